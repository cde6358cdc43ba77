#!/usr/bin/env python3
"""Makes benchmark puzzles from random complete grids.

  make_puzzles.py logic N W COUNT SEED   remove half-turn symmetric pairs while
                                          zendrik-cli (no branching) still solves
  make_puzzles.py unique N W COUNT SEED  remove single cells while the puzzle keeps
                                          one solution (may need branching)

Prints one puzzle per line in the character form. Needs build/bin/zendrik-cli
(or ZENDRIK_CLI) for the logic mode.
"""
import json
import os
import random
import subprocess
import sys

CLI = os.environ.get("ZENDRIK_CLI", os.path.join(os.path.dirname(__file__), "../../build/bin/zendrik-cli"))


def symbol(n, v):
    if v == 0:
        return "."
    return chr(ord("A") + v - 1) if n >= 10 else str(v)


def peers(n, w):
    h = n // w
    result = []
    for c in range(n * n):
        x, y = c % n, c // n
        p = set()
        for i in range(n):
            p.add(y * n + i)
            p.add(i * n + x)
        sx, sy = x // w * w, y // h * h
        for dy in range(h):
            for dx in range(w):
                p.add((sy + dy) * n + sx + dx)
        p.discard(c)
        result.append(sorted(p))
    return result


def count_solutions(grid, n, peer, limit):
    """Backtracking count up to limit, most constrained cell first."""
    grid = list(grid)
    full = (1 << n) - 1

    def candidates(c):
        used = 0
        for p in peer[c]:
            if grid[p]:
                used |= 1 << (grid[p] - 1)
        return full & ~used

    def search():
        best, best_mask, best_count = -1, 0, n + 1
        for c in range(n * n):
            if grid[c] == 0:
                m = candidates(c)
                k = bin(m).count("1")
                if k < best_count:
                    best, best_mask, best_count = c, m, k
                    if k <= 1:
                        break
        if best < 0:
            return 1
        total = 0
        m = best_mask
        while m:
            bit = m & -m
            m ^= bit
            grid[best] = bit.bit_length()
            total += search()
            if total >= limit:
                break
        grid[best] = 0
        return total

    return search()


def random_full_grid(n, w, rng, peer):
    grid = [0] * (n * n)
    def fill(c):
        if c == n * n:
            return True
        used = 0
        for p in peer[c]:
            if grid[p]:
                used |= 1 << (grid[p] - 1)
        values = [v for v in range(1, n + 1) if not used & (1 << (v - 1))]
        rng.shuffle(values)
        for v in values:
            grid[c] = v
            if fill(c + 1):
                return True
        grid[c] = 0
        return False

    fill(0)
    return grid


def logic_solves(n, w, grid):
    line = "".join(symbol(n, v) for v in grid)
    out = subprocess.run([CLI, "solve", "--json", "--no-branch", "--width", str(w)], input=line + "\n",
                         capture_output=True, text=True).stdout
    return json.loads(out)["logicSolved"]


def main():
    mode, n, w, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    rng = random.Random(seed)
    peer = peers(n, w)
    for _ in range(count):
        grid = random_full_grid(n, w, rng, peer)
        cells = list(range(n * n))
        rng.shuffle(cells)
        for c in cells:
            if grid[c] == 0:
                continue
            if mode == "logic":
                other = n * n - 1 - c
                kept = grid[c], grid[other]
                grid[c] = grid[other] = 0
                if not logic_solves(n, w, grid):
                    grid[c], grid[other] = kept
            else:
                kept = grid[c]
                grid[c] = 0
                if count_solutions(grid, n, peer, 2) != 1:
                    grid[c] = kept
        print("".join(symbol(n, v) for v in grid), flush=True)


if __name__ == "__main__":
    main()
