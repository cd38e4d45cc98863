#!/usr/bin/python3
"""How the board-scale benchmarks grow with the board.

Runs a benchmark program (or reads the JSON it wrote with --benchmark_format=json) and prints,
for each benchmark, its time at every factor of the synthetic board (the "percent" argument)
and k of time ~ n^k between the smallest and the largest board, n being the factor.

    bench/growth.py build/bin/bench_board [benchmark options...]
    bench/growth.py --json results.json
"""
import json
import math
import re
import subprocess
import sys
from collections import defaultdict


def load(argv):
    if len(argv) >= 2 and argv[0] == "--json":
        with open(argv[1]) as f:
            return json.load(f)
    out = subprocess.run(argv + ["--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def main(argv):
    if not argv:
        print(__doc__.strip())
        return 2
    data = load(argv)
    series = defaultdict(dict)
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        m = re.search(r"percent:(\d+)", name)
        if not m:
            continue
        family = re.sub(r"/?percent:\d+", "", name)
        series[family][int(m.group(1))] = b["real_time"], b.get("time_unit", "ns")
    for family, points in series.items():
        factors = sorted(points)
        row = "  ".join(f"{f}%: {points[f][0]:.3g} {points[f][1]}" for f in factors)
        k = ""
        if len(factors) >= 2 and points[factors[0]][0] > 0:
            lo, hi = factors[0], factors[-1]
            k = f"  k = {math.log(points[hi][0] / points[lo][0]) / math.log(hi / lo):.2f}"
        print(f"{family}: {row}{k}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
