#!/usr/bin/env python3
"""Times `lns dap` as a client meets it, beside `lns run` in the same run:
the reference loop (10^6 iterations) run whole under the adapter with no
breakpoint (initialize to terminated, the process started and ended) against
`lns run --ui=batch` of the same script; the same with one breakpoint set on
a line the loop passes but that never stops it (a condition that never holds),
which checks every line; and `next` answered on a 32767-line script (the
request written to the `stopped` event read). Medians and spreads.
Usage: dap_times.py LNS DIR (DIR holds Reference.LNS from make_scripts.py)"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "dap"))
from dap_client import DapClient  # noqa: E402


def timed(run, times):
    spent = []
    for _ in range(times):
        start = time.perf_counter()
        run()
        spent.append(time.perf_counter() - start)
    return spent


def dap_run(lns, program, breakpoints):
    def run():
        c = DapClient([lns, "dap"])
        c.start({"program": program}, breakpoints)
        c.event("terminated")
        c.stop()
    return run


def next_times(lns, directory, steps):
    program = os.path.join(directory, "Steps.txt")
    with open(program, "w") as f:
        f.write("A = A + 1\n" * 32767)
    c = DapClient([lns, "dap"])
    c.start({"program": program, "stopOnEntry": True})
    c.event("stopped")
    spent = []
    for _ in range(steps):
        start = time.perf_counter()
        c.request("next", {"threadId": 1})
        c.event("stopped")
        spent.append(time.perf_counter() - start)
    c.request("terminate")
    c.stop()
    return spent


def show(name, spent, unit=1e3, unit_name="ms"):
    median = statistics.median(spent) * unit
    print(f"| {name} | {median:.2f} {unit_name} | {min(spent) * unit:.2f}–{max(spent) * unit:.2f} |")
    return median


def main():
    lns, directory = sys.argv[1], sys.argv[2]
    runs = int(os.environ.get("LNS_BENCH_RUNS", "10"))
    loop = os.path.join(directory, "Reference.LNS")
    batch = lambda: subprocess.run([lns, "--ui=batch", loop], check=True, capture_output=True)
    print("| measurement | median | range |")
    print("|---|---|---|")
    # Alternated, so that both see the same load.
    plain, adapted, checked = [], [], []
    for _ in range(runs):
        plain += timed(batch, 1)
        adapted += timed(dap_run(lns, loop, None), 1)
        checked += timed(dap_run(lns, loop, [{"line": 4, "condition": "A = never"}]), 1)
    p = show("reference loop, lns run --ui=batch", plain)
    a = show("reference loop under lns dap, no breakpoint", adapted)
    c = show("reference loop under lns dap, a breakpoint checked on every line", checked)
    show("next answered, 32767-line script", next_times(lns, directory, 200))
    print(f"\nunder the adapter / plain run: {a / p:.2f} (target <= 1.2); "
          f"with a breakpoint: {c / p:.2f}")


if __name__ == "__main__":
    main()
