#!/usr/bin/env python3
"""Two builds of zendrik-cli against each other, byte for byte.

Work on speed must leave every output as it was. This runs `generate` of
both binaries over every size, square width and level with the given seeds,
then `solve` of the puzzles that came out (plain, with --json --log, with
--json --log --no-branch, and with --stats), and any further puzzle files.
The "ms" field of generate's JSON is left out of the comparison: it is a
timing; --ignore leaves out further fields, such as "number" against a build
from before puzzle numbers. Differing runs are printed, with both outputs
kept in --out.

  differential.py OLD NEW [--out DIR] [--seeds 101,202] [--ignore number] [FILE ...]

OLD is typically a build of the commit before the work; a FILE whose name
holds "widthW" is solved with --width W. Exit status 1 when any run differs.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

def field_pattern(names):
    """The JSON fields left out: a number, a string or null each."""
    alternatives = "|".join(re.escape(n) for n in names)
    return re.compile(rb',"(?:' + alternatives.encode() + rb')":(?:\d+|"[^"]*"|null)')


def run(binary, args, ignored, stdin_path=None):
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        p = subprocess.run([binary] + args, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=900)
    finally:
        if stdin_path:
            stdin.close()
    return p.returncode, ignored.sub(b"", p.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("files", nargs="*")
    parser.add_argument("--out", default=None)
    parser.add_argument("--seeds", default="101,202")
    parser.add_argument("--ignore", action="append", default=[])
    args = parser.parse_intermixed_args()
    out = args.out or tempfile.mkdtemp(prefix="zendrik-differential-")
    os.makedirs(out, exist_ok=True)
    seeds = [int(s) for s in args.seeds.split(",")]
    ignored = field_pattern(["ms"] + args.ignore)
    differing = 0

    def compare(what, a, b, tag):
        nonlocal differing
        if a == b:
            return
        differing += 1
        print("DIFF", " ".join(what), flush=True)
        with open(os.path.join(out, "old_" + tag), "wb") as f:
            f.write(a[1])
        with open(os.path.join(out, "new_" + tag), "wb") as f:
            f.write(b[1])

    # Generation: every geometry and level, a few puzzles each; big grids
    # get fewer attempts so that a level they rarely give does not take long.
    geometries = [(n, w) for n in range(4, 17) for w in range(2, n + 1) if n % w == 0]
    puzzles = {}
    runs = 0
    for n, w in geometries:
        for level in (None, "easy", "medium", "difficult", "evil"):
            for seed in seeds:
                cmd = ["generate", "--json", "--size", str(n), "--width", str(w), "--count", "3", "--seed",
                       str(seed), "--max-attempts", "40" if n >= 12 else "120"]
                if level:
                    cmd += ["--level", level]
                a, b = run(args.old, cmd, ignored), run(args.new, cmd, ignored)
                runs += 1
                compare(cmd, a, b, f"generate_{n}_{w}_{level}_{seed}")
                for line in b[1].splitlines():
                    puzzles.setdefault((n, w), []).append(json.loads(line)["puzzle"])
    print(f"generate: {runs} runs, {sum(map(len, puzzles.values()))} puzzles", flush=True)

    # Solving what came out, and the files given.
    inputs = []
    for (n, w), lines in puzzles.items():
        path = os.path.join(out, f"puzzles_{n}_{w}.txt")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        inputs.append((path, ["--width", str(w)]))
    for path in args.files:
        m = re.search(r"width(\d+)", os.path.basename(path))
        inputs.append((path, ["--width", m.group(1)] if m else []))
    solve_runs = 0
    for path, width in inputs:
        for mode in (["solve"], ["solve", "--json", "--log"], ["solve", "--json", "--log", "--no-branch"],
                     ["solve", "--stats"]):
            cmd = mode + width
            a, b = run(args.old, cmd, ignored, path), run(args.new, cmd, ignored, path)
            solve_runs += 1
            compare(cmd + ["<", path], a, b, os.path.basename(path) + "_" + "_".join(mode).replace("-", ""))
    print(f"solve: {solve_runs} runs over {len(inputs)} files", flush=True)
    print(f"{differing} differing runs (outputs kept in {out})")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
