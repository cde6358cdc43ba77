#!/usr/bin/env python3
"""A click storm: the desktop program on a virtual screen of its own (Xvfb),
driven by random clicks and keys on whatever windows it shows.

The puzzle download goes to a stand-in server on 127.0.0.1 that answers with
puzzles, empty replies, garbage and error statuses; web addresses the program
opens go to a stub instead of a browser. Every dialog that stays up is
clicked through, so the run never waits on a modal box.

At the end the dialogs get Escape and the main window is closed as a window
manager would close it, so that LeakSanitizer looks at a normal exit.

The run fails when the program dies, when its windows stop answering for
HANG_SECONDS (measured with the _NET_WM_PING message that window managers use
for the same purpose: the program answers it from its event loop), or when a
sanitizer writes a report. It ends by itself and stops only what it started.
"""
import argparse
import http.server
import os
import random
import shutil
import subprocess
import sys
import threading
import time
import urllib.parse

from Xlib import X, XK, display, error, protocol
from Xlib.ext import xtest

HANG_SECONDS = 10
PING_EVERY = 1.0
# A dialog on top this long gets Return, then Escape, until it goes.
DIALOG_PATIENCE = 4.0
KEYS = (
    [str(d) for d in range(10)]
    + [chr(c) for c in range(ord("a"), ord("q"))]
    + ["KP_%d" % d for d in range(10)]
    + ["Left", "Right", "Up", "Down", "Home", "End", "Prior", "Next", "Tab", "ISO_Left_Tab"]
    + ["Return", "Escape", "space", "BackSpace", "Delete", "Insert", "F1", "F10", "period", "minus"]
)
MODIFIERS = ["Control_L", "Shift_L", "Alt_L"]


def default_width(n):
    """The square width the program takes for n columns (1 when none fits)."""
    b = round(n**0.5)
    while b > 1 and n % b:
        b -= 1
    return b


def puzzle_mask_string(n, rng):
    """A mask string of a solvable-looking n x n puzzle: a complete grid of the
    usual square width with some cells emptied."""
    w = max(default_width(n), 1)
    h = n // w
    full = (1 << n) - 1
    fields = []
    for x in range(n):
        for y in range(n):
            value = (w * (y % h) + y // h + x) % n
            fields.append("%04X" % (full if rng.random() < 0.6 else 1 << value))
    return "".join(fields)


class StandInServer(http.server.ThreadingHTTPServer):
    """The puzzle server's download request, with every kind of answer."""

    daemon_threads = True

    def __init__(self, seed):
        super().__init__(("127.0.0.1", 0), StandInHandler)
        self.rng = random.Random(seed)
        self.lock = threading.Lock()
        self.served = {}

    def count(self, kind):
        with self.lock:
            self.served[kind] = self.served.get(kind, 0) + 1


class StandInHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path != "/inc/getsudoku.php":
            return self.answer("not found", 404, b"no such page")
        try:
            n = int(query["c"][0])
        except (KeyError, ValueError):
            return self.answer("bad request", 400, b"bad request")
        with self.server.lock:
            kind = self.server.rng.choices(
                ["puzzle", "empty", "garbage", "short", "server error"], [6, 1, 1, 1, 1]
            )[0]
            mask = puzzle_mask_string(max(1, min(n, 16)), self.server.rng)
        body = {
            "puzzle": mask.encode(),
            "empty": b"",
            "garbage": b"<html><body>Database error: \x00\xff too many connections</body></html>",
            "short": mask[: len(mask) // 2].encode(),
            "server error": b"internal error",
        }[kind]
        self.answer(kind, 500 if kind == "server error" else 200, body)

    def answer(self, kind, status, body):
        self.server.count(kind)
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class Screen:
    """The virtual screen, seen and driven as a user would."""

    def __init__(self, name):
        self.display = display.Display(name)
        # Windows vanish between a look and a click; such errors mean nothing here.
        self.display.set_error_handler(lambda *args: None)
        self.root = self.display.screen().root
        # The program sends its ping answers to the root window.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.wm_protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.ping_atom = self.display.intern_atom("_NET_WM_PING")
        self.delete_atom = self.display.intern_atom("WM_DELETE_WINDOW")

    def windows(self):
        """Viewable top-level windows, bottom to top: (window, x, y, width, height, popup)."""
        shown = []
        for window in self.root.query_tree().children:
            try:
                attributes = window.get_attributes()
                if attributes.map_state != X.IsViewable:
                    continue
                g = window.get_geometry()
            except error.XError:
                continue
            if g.width > 1 and g.height > 1:
                shown.append((window, g.x, g.y, g.width, g.height, bool(attributes.override_redirect)))
        return shown

    def answers_pings(self, window):
        try:
            return self.ping_atom in (window.get_wm_protocols() or [])
        except error.XError:
            return False

    def ping(self, window, stamp):
        event = protocol.event.ClientMessage(
            window=window,
            client_type=self.wm_protocols,
            data=(32, [self.ping_atom, stamp, window.id, 0, 0]),
        )
        window.send_event(event, event_mask=0)
        self.display.flush()

    def close(self, window):
        """What a window manager sends when the user closes a window."""
        event = protocol.event.ClientMessage(
            window=window, client_type=self.wm_protocols, data=(32, [self.delete_atom, X.CurrentTime, 0, 0, 0])
        )
        window.send_event(event, event_mask=0)
        self.display.flush()

    def ping_answers(self):
        """Stamps of the ping answers that arrived since the last call."""
        stamps = []
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == X.ClientMessage and event.data[1][0] == self.ping_atom:
                stamps.append(event.data[1][1])
        return stamps

    def move(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=x, y=y)
        self.display.sync()

    def button(self, number, press):
        xtest.fake_input(self.display, X.ButtonPress if press else X.ButtonRelease, number)
        self.display.sync()

    def focus(self, window):
        window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
        self.display.sync()

    def key(self, name, modifiers=()):
        codes = [self.display.keysym_to_keycode(XK.string_to_keysym(m)) for m in modifiers]
        code = self.display.keysym_to_keycode(XK.string_to_keysym(name))
        if code == 0:
            return
        for c in codes:
            xtest.fake_input(self.display, X.KeyPress, c)
        xtest.fake_input(self.display, X.KeyPress, code)
        xtest.fake_input(self.display, X.KeyRelease, code)
        for c in reversed(codes):
            xtest.fake_input(self.display, X.KeyRelease, c)
        self.display.sync()


class Storm:
    def __init__(self, screen, program, rng, stats):
        self.screen = screen
        self.program = program
        self.rng = rng
        self.stats = stats
        self.held = None  # (button, actions left before it is let go)
        self.main_window = None
        self.top_since = {}  # window id -> when it came on top
        self.nudged = {}  # window id -> when it was last nudged
        self.pending = {}  # ping stamp -> when it was sent
        self.stamp = 0
        self.last_ping = 0.0
        self.ping_cache = {}

    def step(self):
        shown = self.screen.windows()
        if not shown:
            return
        if self.main_window is None:
            self.main_window = next((w for w, *_, popup in shown if not popup), None)
        top = shown[-1]
        if self.nudge_dialog(top):
            return
        target = top if self.rng.random() < 0.7 else self.rng.choice(shown)
        window, x, y, width, height, popup = target
        roll = self.rng.random()
        if self.held is not None:
            button, left = self.held
            if left <= 0:
                self.screen.button(button, False)
                self.held = None
            else:
                self.held = (button, left - 1)
        if roll < 0.55:
            self.click(x + self.rng.randrange(width), y + self.rng.randrange(height))
        elif roll < 0.95:
            if not popup:
                self.screen.focus(window)
            name = self.rng.choice(KEYS)
            modifiers = [m for m in MODIFIERS if self.rng.random() < 0.08]
            self.screen.key(name, modifiers)
            self.stats["keys"] += 1
        else:
            self.screen.move(x + self.rng.randrange(width), y + self.rng.randrange(height))
            self.screen.button(self.rng.choice([4, 5]), True)
            self.screen.button(self.rng.choice([4, 5]), False)
            self.stats["wheel turns"] += 1

    def click(self, x, y):
        self.screen.move(x, y)
        if self.held is not None:
            return
        button = self.rng.choice([1, 1, 1, 1, 1, 1, 3])
        self.screen.button(button, True)
        if self.rng.random() < 0.1:
            # Held across a few actions: the Solution button shows while held.
            self.held = (button, self.rng.randrange(1, 6))
        else:
            self.screen.button(button, False)
        self.stats["clicks"] += 1

    def nudge_dialog(self, top):
        window = top[0]
        now = time.monotonic()
        if window.id == getattr(self.main_window, "id", None):
            return False
        since = self.top_since.setdefault(window.id, now)
        if now - since < DIALOG_PATIENCE or now - self.nudged.get(window.id, 0) < 1.0:
            return False
        self.nudged[window.id] = now
        if not top[5]:
            self.screen.focus(window)
        self.screen.key(self.rng.choice(["Return", "Escape"]))
        self.stats["dialogs clicked through"] += 1
        return True

    def close_program(self, seconds):
        """Escape on every dialog, then the main window closed; True when the
        program ended by itself within SECONDS."""
        end = time.monotonic() + seconds
        while self.program.poll() is None and time.monotonic() < end:
            shown = self.screen.windows()
            if shown:
                window, *_, popup = shown[-1]
                if window.id == getattr(self.main_window, "id", None):
                    self.screen.close(window)
                else:
                    if not popup:
                        self.screen.focus(window)
                    self.screen.key("Escape")
            time.sleep(0.5)
        return self.program.poll() is not None

    def check_alive(self):
        """Sends pings, collects answers; returns a reason when the program has hung."""
        now = time.monotonic()
        for stamp in self.screen.ping_answers():
            for sent in [s for s in self.pending if s <= stamp]:
                self.stats["longest ping answer (ms)"] = max(
                    self.stats["longest ping answer (ms)"], int((now - self.pending.pop(sent)) * 1000)
                )
            self.stats["pings answered"] += 1
        if now - self.last_ping >= PING_EVERY:
            self.last_ping = now
            for window, *_ in self.screen.windows():
                if window.id not in self.ping_cache:
                    self.ping_cache[window.id] = self.screen.answers_pings(window)
                if self.ping_cache[window.id]:
                    self.stamp += 1
                    self.pending[self.stamp] = now
                    self.screen.ping(window, self.stamp)
        if self.pending and now - min(self.pending.values()) > HANG_SECONDS:
            return "no window answered for %d s" % HANG_SECONDS
        return None


def start_xvfb(work):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=[write_end],
        stdout=subprocess.DEVNULL,
        stderr=open(os.path.join(work, "xvfb.log"), "w"),
    )
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                raise RuntimeError("Xvfb did not start; see %s/xvfb.log" % work)
            number += chunk
    return xvfb, ":" + number.decode().strip()


def program_environment(work, screen_name, server_url):
    """The program's world for the run: its own screen, settings, browser stub."""
    # The language menu saves its choice: into this run's own settings store.
    config = os.path.join(work, "config")
    stubs = os.path.join(work, "bin")
    os.makedirs(stubs)
    opener = os.path.join(stubs, "xdg-open")
    with open(opener, "w") as script:
        script.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % os.path.join(work, "opened-urls"))
    os.chmod(opener, 0o755)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    environment = dict(os.environ)
    environment.pop("WAYLAND_DISPLAY", None)
    environment.update(
        {
            "DISPLAY": screen_name,
            "QT_QPA_PLATFORM": "xcb",
            "XDG_CONFIG_HOME": config,
            "XDG_DATA_HOME": os.path.join(work, "data"),
            "XDG_CACHE_HOME": os.path.join(work, "cache"),
            "XDG_RUNTIME_DIR": runtime,
            "ZENDRIK_PUZZLE_SERVER": server_url,
            "PATH": stubs + os.pathsep + environment.get("PATH", ""),
            "BROWSER": opener,
            "DEFAULT_BROWSER": opener,
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(runtime, "no-bus"),
            "ASAN_OPTIONS": "detect_leaks=1:log_path=" + os.path.join(work, "asan"),
            "UBSAN_OPTIONS": "print_stacktrace=1:log_path=" + os.path.join(work, "ubsan"),
        }
    )
    return environment


def sanitizer_reports(work):
    return sorted(
        os.path.join(work, name) for name in os.listdir(work) if name.startswith(("asan.", "ubsan."))
    )


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("seconds", type=float)
    parser.add_argument("--work", required=True, help="folder for the run's files (emptied first)")
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 32)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    rng = random.Random(seed)
    stats = dict.fromkeys(
        ["clicks", "keys", "wheel turns", "dialogs clicked through", "pings answered"], 0
    )
    stats["longest ping answer (ms)"] = 0

    server = StandInServer(seed)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    server_url = "http://127.0.0.1:%d/" % server.server_address[1]
    xvfb, screen_name = start_xvfb(args.work)
    program = None
    fault = None
    try:
        program = subprocess.Popen(
            [args.program],
            env=program_environment(args.work, screen_name, server_url),
            stdout=open(os.path.join(args.work, "program.out"), "w"),
            stderr=subprocess.STDOUT,
        )
        screen = Screen(screen_name)
        storm = Storm(screen, program, rng, stats)
        print("storm: seed %d, %s s, program pid %d on %s" % (seed, args.seconds, program.pid, screen_name))
        end = time.monotonic() + args.seconds
        while time.monotonic() < end and fault is None:
            if program.poll() is not None:
                fault = "the program exited with status %d" % program.returncode
                break
            storm.step()
            fault = storm.check_alive()
            time.sleep(rng.uniform(0.01, 0.06))
        # The last pings get their full time to be answered.
        while fault is None and storm.pending and program.poll() is None:
            fault = storm.check_alive()
            time.sleep(0.1)
        if fault is None and program.poll() is not None:
            fault = "the program exited with status %d" % program.returncode
        if fault is None:
            if not storm.close_program(15):
                print("storm: the program did not close within 15 s; stopped instead")
            elif program.returncode == 0:
                print("storm: the program closed through its main window")
            else:
                fault = "the program closed with status %d" % program.returncode
    finally:
        if program is not None:
            stop(program)
        stop(xvfb)
        server.shutdown()

    reports = sanitizer_reports(args.work)
    if reports and fault is None:
        fault = "a sanitizer report was written"
    for report in reports:
        print("==== %s" % report)
        print(open(report, errors="replace").read())
    urls = os.path.join(args.work, "opened-urls")
    stats["web addresses opened"] = sum(1 for _ in open(urls)) if os.path.exists(urls) else 0
    for kind, count in sorted(server.served.items()):
        stats["downloads answered: " + kind] = count
    print("storm: " + ", ".join("%s %d" % item for item in stats.items()))
    if fault is not None:
        print("storm: FAILED (seed %d): %s; the program's output is in %s/program.out" % (seed, fault, args.work))
        return 1
    print("storm: no crash, hang or sanitizer report in %s s" % args.seconds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
