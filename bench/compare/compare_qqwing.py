#!/usr/bin/env python3
"""Zendrik against QQWing, in one run, as ratios.

Each row runs the two programs alternately, five rounds of each, on one
processor, and gives the median of the rounds' ratios with the lowest and
highest. Times are the processor time (user + system) of the child
process, which a busy shared machine disturbs less than the wall clock;
the --jobs row is about parallel throughput and so uses the wall clock.
Peak memory is the child's maximum resident set size, as GNU time reports
it: a child forked from this script starts with the script's own size as
its peak, which the kernel keeps through exec.

  compare_qqwing.py [--zendrik PATH] [--repeats K] [--quick]

--quick skips the long sparse-grid rows (10 s and 30 s budgets).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


class Run:
    def __init__(self, cpu, wall, peak_mb, out):
        self.cpu, self.wall, self.peak_mb, self.out = cpu, wall, peak_mb, out


# The processor every single-threaded run is held to. On the development
# machine (a virtual one) each processor has its slow minutes, a third
# slower, at its own times: two programs compared on different processors
# measure the processors.
ONE_CPU = {min(os.sched_getaffinity(0))}


def run(argv, stdin_path=None, peak=False, pinned=True):
    """Runs argv to the end, on ONE_CPU when pinned; its processor time, wall
    time, output, and with peak its peak memory (0 otherwise)."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    out = tempfile.TemporaryFile()
    peak_file = tempfile.NamedTemporaryFile(mode="r") if peak else None
    if peak:
        argv = ["/usr/bin/time", "-f", "%M", "-o", peak_file.name] + argv
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdin=stdin, stdout=out, stderr=subprocess.DEVNULL,
                            preexec_fn=(lambda: os.sched_setaffinity(0, ONE_CPU)) if pinned else None)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if stdin_path:
        stdin.close()
    out.seek(0)
    text = out.read().decode()
    if proc.returncode not in (0, 1):
        sys.exit(f"compare: {' '.join(argv)} ended with status {proc.returncode}")
    peak_mb = int(peak_file.read().split()[-1]) / 1024.0 if peak else 0.0
    return Run(usage.ru_utime + usage.ru_stime, wall, peak_mb, text)


def alternate(repeats, *commands):
    """Runs the commands in turn, repeats times; a list of runs per command."""
    results = [[] for _ in commands]
    for _ in range(repeats):
        for i, command in enumerate(commands):
            results[i].append(command())
    return results


def median(runs, key):
    return statistics.median(key(r) for r in runs)


def round_ratios(ours, theirs, our_key, their_key):
    """The ratio of each round's two runs: the median, and the lowest and
    highest. The machine's speed drifts by a third and more over seconds to
    minutes, so runs of one round, seconds apart, share its speed far more
    often than runs a minute apart do; the ratio of two medians would mix
    rounds of both speeds."""
    ratios = sorted(our_key(a) / their_key(b) for a, b in zip(ours, theirs))
    return statistics.median(ratios), ratios[0], ratios[-1]


def spread(ratios):
    return f"rounds {ratios[1]:.2f}x to {ratios[2]:.2f}x"


def load():
    """The machine's load over the last minute, printed with every row."""
    return f"load {os.getloadavg()[0]:.1f}"


def row(what, ratio, target, detail):
    mark = "met" if ratio <= target else "NOT met"
    print(f"{what:<58} {ratio:6.2f}x  (target <= {target}x, {mark})  {detail}, {load()}", flush=True)


def per_puzzle(run_, count):
    return run_.cpu / count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zendrik", default=os.path.join(HERE, "../../build/bin/zendrik-cli"))
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    z = args.zendrik
    k = args.repeats
    qqwing = "qqwing"

    work = tempfile.mkdtemp(prefix="zendrik-compare-")
    puzzles = os.path.join(work, "expert.txt")
    # A fresh set of QQWing's own expert puzzles for this run.
    with open(puzzles, "w") as f:
        subprocess.run([qqwing, "--generate", "1000", "--difficulty", "expert", "--one-line"], stdout=f,
                       check=True)
    print(f"{'What':<58} {'ratio':>7}", flush=True)

    # Rating and solving the same file. One pass over 1,000 puzzles takes a
    # tenth of a second, too short to time on a shared machine: both programs
    # read the file ten times over, and the times are given per pass.
    passes = 10
    repeated = os.path.join(work, "expert_repeated.txt")
    with open(puzzles) as source, open(repeated, "w") as f:
        f.write(source.read() * passes)
    z_solve, z_plain, q_solve = alternate(
        k, lambda: run([z, "solve"], repeated), lambda: run([z, "solve", "--no-branch"], repeated),
        lambda: run([qqwing, "--solve"], repeated))
    q = median(q_solve, lambda r: r.cpu)
    cpu = lambda r: r.cpu
    solve_ratios = round_ratios(z_solve, q_solve, cpu, cpu)
    row("solve, 1,000 QQWing expert puzzles", solve_ratios[0], 0.4,
        f"zendrik {median(z_solve, cpu) / passes:.3f} s, qqwing {q / passes:.3f} s, {spread(solve_ratios)}")
    plain_ratios = round_ratios(z_plain, q_solve, cpu, cpu)
    row("solve --no-branch, the same puzzles", plain_ratios[0], 0.2,
        f"zendrik {median(z_plain, cpu) / passes:.3f} s, {spread(plain_ratios)}")

    # Generation, per puzzle; QQWing's expert 9x9 generation is the yardstick
    # of both rows. Zendrik's seeds change with the repeat, so that a row
    # measures the same puzzles in every run of this script. How long a
    # puzzle takes varies with the draws on both sides: 50 of QQWing's expert
    # puzzles took from 18 to 38 ms each in six runs, so both sides make
    # enough puzzles that their draws move the evil row by a few percent,
    # not by a third. A 16x16 run of ten puzzles took 45 ms, short enough
    # for the process's start and the machine's drift to move its rows by a
    # tenth and more: they make forty.
    evil_count, big_count, any_count, qq_count = 40, 40, 200, 200
    seed = iter(range(1, 20 * k + 1))
    z_evil, z_big, z_big_evil, z_any, q_gen = alternate(
        k,
        lambda: run([z, "generate", "--level", "evil", "--count", str(evil_count), "--seed", str(next(seed))]),
        lambda: run([z, "generate", "--size", "16", "--count", str(big_count), "--seed", str(next(seed))]),
        lambda: run([z, "generate", "--size", "16", "--level", "evil", "--count", str(big_count), "--seed",
                     str(next(seed))]),
        lambda: run([z, "generate", "--count", str(any_count), "--seed", str(next(seed))]),
        lambda: run([qqwing, "--generate", str(qq_count), "--difficulty", "expert", "--symmetry", "rotate180",
                     "--one-line"]))
    q = median(q_gen, lambda r: per_puzzle(r, qq_count))
    q_key = lambda r: per_puzzle(r, qq_count)
    for what, runs, count, target in (("9x9 evil generation per puzzle vs QQWing expert", z_evil, evil_count, 0.7),
                                      ("16x16 generation per puzzle vs QQWing expert 9x9", z_big, big_count, 0.3),
                                      ("16x16 evil generation per puzzle vs QQWing expert 9x9", z_big_evil,
                                       big_count, 0.25),
                                      ("9x9 any level per puzzle vs QQWing expert", z_any, any_count, 0.03)):
        ratios = round_ratios(runs, q_gen, lambda r: per_puzzle(r, count), q_key)
        ours = median(runs, lambda r: per_puzzle(r, count))
        row(what, ratios[0], target,
            f"zendrik {ours * 1000:.2f} ms, qqwing {q * 1000:.1f} ms, {spread(ratios)}")

    # Memory: an empty 16x16 grid, two solutions wanted.
    empty = os.path.join(work, "empty16.txt")
    with open(empty, "w") as f:
        f.write("." * 256 + "\n")
    runs = alternate(k, lambda: run([z, "solve"], empty, peak=True))[0]
    peak = median(runs, lambda r: r.peak_mb)
    print(f"{'peak memory, empty 16x16 solve':<58} {peak:6.0f} MB (target < 50 MB)"
          f"  {median(runs, lambda r: r.cpu):.2f} s, {load()}", flush=True)

    # Memory: the worst sparse 15x15 grid we found, at the default budget and a longer one.
    if not args.quick:
        sparse = os.path.join(HERE, "sparse15.txt")
        for budget in (None, 30000):
            extra = [] if budget is None else ["--time-limit", str(budget)]
            r = run([z, "solve"] + extra, sparse, peak=True)
            label = "default budget" if budget is None else f"{budget // 1000} s budget"
            print(f"{'peak memory, sparse 15x15, ' + label:<58} {r.peak_mb:6.0f} MB (target < 256 MB)"
                  f"  {r.cpu:.1f} s, {load()}", flush=True)

    # Throughput on two threads against one, the same seeded puzzles; enough
    # of them that start-up and the last puzzle of a thread do not dominate.
    jobs_count = 1000
    one, two = alternate(
        k, lambda: run([z, "generate", "--count", str(jobs_count), "--seed", "3", "--jobs", "1"], pinned=False),
        lambda: run([z, "generate", "--count", str(jobs_count), "--seed", "3", "--jobs", "2"], pinned=False))
    speedup = median(one, lambda r: r.wall) / median(two, lambda r: r.wall)
    print(f"{'--jobs 2 vs --jobs 1, throughput':<58} {speedup:6.2f}x  (target >= 1.9x on a quiet machine;"
          f" {os.cpu_count()} processors, {load()})", flush=True)


if __name__ == "__main__":
    main()
