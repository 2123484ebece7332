#!/usr/bin/env python3
"""Prints each translated section's share of a build and its test run, against the per-section
budget CONTRIBUTING.md keeps (CI budget), so a landing that overspends shows in the log.

A section's share is the compile and link time of its library (game/sectionNN/) and of its test
programs and benchmarks (tests/sectionNN/, bench/sectionNN/), read from the build's .ninja_log, and
the run time of its test programs' entries (every case alone and the program whole), read from
CTest's cost record of the last test run. Both are given as a part of the whole build and the whole
test run, which holds from machine to machine and whatever the load: a step's seconds in the log
are wall time, longer when more steps share the cores.

    tools/section-shares.py [build folder, default build-sanitize]

It only reports: timings vary from machine to machine, so nothing fails on them.
"""
import collections
import json
import os
import re
import subprocess
import sys

# Each section's part of the whole build and of the whole test run, in percent: see
# CONTRIBUTING.md's CI budget.
BUDGET_BUILD = 1.2
BUDGET_TEST = 0.6

SECTION_PATH = re.compile(r"(?:^|/)(game|tests|bench)/section(\d\d)/")


def ninja_steps(build):
    """Each step's first output and its seconds. An output built again later appears again further
    down, and a step of several outputs (a link and its test list) once for each."""
    latest = {}
    with open(os.path.join(build, ".ninja_log"), encoding="utf-8") as log:
        for line in log:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 5:
                continue
            latest[fields[3]] = (int(fields[0]), int(fields[1]), fields[4])
    steps = {}
    for output, step in sorted(latest.items()):
        if step not in steps:
            steps[step] = output
    return {output: (end - start) / 1000.0 for (start, end, _), output in steps.items()}


def build_shares(steps):
    shares = collections.defaultdict(lambda: {"game": 0.0, "tests": 0.0, "bench": 0.0})
    total = 0.0
    for output, seconds in steps.items():
        total += seconds
        match = SECTION_PATH.search(output)
        if match:
            shares[match.group(2)][match.group(1)] += seconds
    return shares, total


def test_programs(build):
    """Each CTest entry's program, from CTest's own listing."""
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    programs = {}
    for test in json.loads(listing).get("tests", []):
        command = test.get("command") or []
        # A program's entries (.each, .whole) run it directly; a benchmark's once-run goes through cmake.
        if command:
            programs[test["name"]] = command[0]
    return programs


def test_costs(build):
    costs = {}
    path = os.path.join(build, "Testing", "Temporary", "CTestCostData.txt")
    if not os.path.exists(path):
        return costs
    with open(path, encoding="utf-8") as record:
        for line in record:
            if line.startswith("---"):
                break
            fields = line.split()
            if len(fields) == 3:
                costs[fields[0]] = float(fields[2])
    return costs


def test_shares(build):
    shares = collections.defaultdict(float)
    total = 0.0
    costs = test_costs(build)
    if not costs:
        return shares, total
    for name, program in test_programs(build).items():
        cost = costs.get(name, 0.0)
        total += cost
        match = SECTION_PATH.search(program)
        if match:
            shares[match.group(2)] += cost
    return shares, total


def percent(part, whole):
    return 100.0 * part / whole if whole > 0 else 0.0


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-sanitize"
    built, build_total = build_shares(ninja_steps(build))
    tested, test_total = test_shares(build)
    print(f"Each section's part of {build}: its steps of {build_total:.0f} s built and its entries of "
          f"{test_total:.0f} s tested (budget {BUDGET_BUILD}% and {BUDGET_TEST}% each)")
    print(f"{'section':>7} {'library':>8} {'tests':>8} {'bench':>8} {'built':>7} {'tested':>8} {'built%':>7} {'tested%':>8}")
    for nn in sorted(set(built) | set(tested)):
        parts = built[nn]
        steps = parts["game"] + parts["tests"] + parts["bench"]
        run = tested.get(nn, 0.0)
        over = []
        if percent(steps, build_total) > BUDGET_BUILD:
            over.append("build over budget")
        if percent(run, test_total) > BUDGET_TEST:
            over.append("tests over budget")
        note = "  " + ", ".join(over) if over else ""
        print(f"{nn:>7} {parts['game']:8.1f} {parts['tests']:8.1f} {parts['bench']:8.1f} {steps:7.1f} {run:8.1f} "
              f"{percent(steps, build_total):6.2f}% {percent(run, test_total):7.2f}%{note}")
    steps = sum(v["game"] + v["tests"] + v["bench"] for v in built.values())
    run = sum(tested.values())
    print(f"{'all':>7} {'':>8} {'':>8} {'':>8} {steps:7.1f} {run:8.1f} {percent(steps, build_total):6.2f}% "
          f"{percent(run, test_total):7.2f}%")


if __name__ == "__main__":
    try:
        main()
    except (OSError, ValueError, subprocess.CalledProcessError) as error:
        # A report only: a build without a log or a test record has no shares to print.
        print(f"section shares: {error}")
