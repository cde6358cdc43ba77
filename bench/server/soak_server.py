#!/usr/bin/env python3
"""The puzzle server under a long full-speed load, direct and behind nginx.

16 keep-alive clients (wrk) download 9x9 puzzles while 4 more print 16x16
PDFs beside them, for --seconds (default 600); then the same through nginx
with its default proxy settings (HTTP/1.0 to the server, a new connection
per request). Every second the bank's -wal file and the server's resident
memory are read. The rows say what came out against the targets.

Everything listens on 127.0.0.1 at free ports, and every process started is
stopped at the end, also when a step fails.
"""
import argparse
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def stop(process, first_signal):
    """Asks the process to end, and ends it if it does not within 20 s."""
    process.send_signal(first_signal)
    try:
        process.wait(20)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Server:
    """zendrik-server serve on a free port; its request log is read and dropped."""

    def __init__(self, program, bank):
        self.process = subprocess.Popen(
            [program, "serve", "--listen", "127.0.0.1:0", "--database", bank, "--stock", "0"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.url = None
        for line in self.process.stdout:
            if line.startswith("http"):
                self.url = line.strip()
                break
        if not self.url:
            raise RuntimeError("the server did not start")
        threading.Thread(target=self._drain, daemon=True).start()

    def _drain(self):
        for _ in self.process.stdout:
            pass

    def stop(self):
        stop(self.process, signal.SIGTERM)


class Nginx:
    """nginx in front of the server, default proxy settings, its own prefix."""

    def __init__(self, folder, upstream):
        self.port = free_port()
        prefix = os.path.join(folder, "nginx")
        os.makedirs(os.path.join(prefix, "logs"), exist_ok=True)
        config = os.path.join(prefix, "nginx.conf")
        with open(config, "w") as out:
            out.write(f"""daemon off;
worker_processes 1;
pid {prefix}/nginx.pid;
error_log {prefix}/logs/error.log;
events {{ worker_connections 1024; }}
http {{
    access_log off;
    client_body_temp_path {prefix}/body;
    proxy_temp_path {prefix}/proxy;
    fastcgi_temp_path {prefix}/fastcgi;
    uwsgi_temp_path {prefix}/uwsgi;
    scgi_temp_path {prefix}/scgi;
    server {{
        listen 127.0.0.1:{self.port};
        location / {{ proxy_pass {upstream}; }}
    }}
}}
""")
        self.process = subprocess.Popen(["nginx", "-p", prefix, "-c", config],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.url = f"http://127.0.0.1:{self.port}/"
        for _ in range(100):
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    return
            except OSError:
                time.sleep(0.1)
        self.stop()
        raise RuntimeError("nginx did not start")

    def stop(self):
        stop(self.process, signal.SIGQUIT)


def wrk(url, connections, seconds):
    """wrk with one thread per 8 connections; its output, once it has ended."""
    threads = max(1, min(2, connections // 8))
    return subprocess.Popen(["wrk", f"-t{threads}", f"-c{connections}", f"-d{seconds}s", "--latency",
                             "--timeout", "10s", url],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def parse_wrk(text):
    def number(pattern, default=0.0):
        found = re.search(pattern, text)
        return float(found.group(1)) if found else default

    def ms(pattern):
        found = re.search(pattern + r"\s+([\d.]+)(us|ms|s)\b", text)
        if not found:
            return float("nan")
        value, unit = float(found.group(1)), found.group(2)
        return value / 1000 if unit == "us" else value * 1000 if unit == "s" else value

    errors = 0
    found = re.search(r"Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)", text)
    if found:
        errors += sum(int(g) for g in found.groups())
    errors += int(number(r"Non-2xx or 3xx responses: (\d+)"))
    return {"rps": number(r"Requests/sec:\s+([\d.]+)"), "requests": int(number(r"(\d+) requests in")),
            "p99": ms(r"\b99%"), "failed": errors}


def soak(name, url, bank, pid, print_target, seconds):
    wal = bank + "-wal"
    largest = [0]
    rss_start = rss_mb(pid)
    stop = threading.Event()

    def watch():
        while not stop.is_set():
            try:
                largest[0] = max(largest[0], os.path.getsize(wal))
            except OSError:
                pass
            stop.wait(1)

    watcher = threading.Thread(target=watch)
    watcher.start()
    downloads = wrk(url + "inc/getsudoku.php?l=0&c=9", 16, seconds)
    prints = wrk(url + print_target, 4, seconds)
    download_out, _ = downloads.communicate()
    print_out, _ = prints.communicate()
    stop.set()
    watcher.join()
    rss_end = rss_mb(pid)
    return parse_wrk(download_out), parse_wrk(print_out), largest[0] / 2**20, rss_start, rss_end


def row(what, value, target, met):
    mark = "met" if met else "NOT met"
    print(f"{what:<52} {value:>14}  ({target}, {mark})" if target else f"{what:<52} {value:>14}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--server", default="build/bin/zendrik-server")
    parser.add_argument("--seconds", type=int, default=600, help="length of each of the two soaks")
    args = parser.parse_args()
    for tool in ("wrk", "nginx"):
        if not shutil.which(tool):
            sys.exit(f"soak: {tool} is not installed (Debian package {tool})")
    folder = tempfile.mkdtemp(prefix="zendrik-soak-")
    bank = os.path.join(folder, "bank.sqlite")
    try:
        for size, level, count in ((9, "easy", 300), (16, "evil", 4)):
            subprocess.run([args.server, "fill", "--database", bank, "--size", str(size), "--level", level,
                            "--count", str(count), "--jobs", "2"], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        server = Server(args.server, bank)
        try:
            with urllib.request.urlopen(server.url + "inc/getsudoku.php?l=3&c=16", timeout=10) as reply:
                mask = reply.read().decode()
            print_target = ("inc/sudokuezpdf2p.php?pp=1&level=3&colcount=16&insidetablewidth=4"
                            f"&possiblebinmasks={mask}")
            print(f"{'What':<52} {'value':>14}  (target)", flush=True)
            results = {}
            for name, make_front in (("direct", None), ("nginx", Nginx)):
                front = make_front(folder, server.url) if make_front else None
                try:
                    url = front.url if front else server.url
                    results[name] = soak(name, url, bank, server.process.pid, print_target, args.seconds)
                finally:
                    if front:
                        front.stop()
                down, prints, wal_mb, rss_start, rss_end = results[name]
                label = f"{name}, {args.seconds} s"
                if name == "direct":
                    row(f"{label}: downloads per second", f"{down['rps']:.0f}", "target > 3000",
                        down["rps"] > 3000)
                    row(f"{label}: download p99", f"{down['p99']:.1f} ms", "target < 20 ms", down["p99"] < 20)
                else:
                    row(f"{label}: downloads per second", f"{down['rps']:.0f}", "", True)
                    row(f"{label}: download p99", f"{down['p99']:.1f} ms", "", True)
                row(f"{label}: 16x16 PDFs per second", f"{prints['rps']:.1f}", "", True)
                row(f"{label}: failed requests", f"{down['failed'] + prints['failed']}",
                    "target 0" if name == "nginx" else "",
                    name != "nginx" or down["failed"] + prints["failed"] == 0)
                row(f"{label}: largest -wal", f"{wal_mb:.1f} MB", "target < 16 MB", wal_mb < 16)
                row(f"{label}: RSS start / end", f"{rss_start:.1f} / {rss_end:.1f} MB",
                    "target growth < 10 MB", rss_end - rss_start < 10)
        finally:
            server.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
