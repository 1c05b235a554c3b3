#!/usr/bin/env python3
"""Prints the table of scripts/bench: medians of the hyperfine runs, the
microbenchmarks' medians, peak memory from wait4, ratios and targets."""
import json
import subprocess
import sys
from pathlib import Path

ITERATIONS = 1000000


def medians(path):
    data = json.loads(Path(path).read_text())
    return {r["command"]: r["median"] for r in data["results"]}


def micro(path):
    data = json.loads(Path(path).read_text())
    out = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
            out[b["run_name"]] = b["real_time"] * scale
    return out


def peak_kib(argv, runs=5):
    """Median peak resident set of a command, in KiB, as GNU time reports it
    (started from a small process, so that the peak is the command's own)."""
    peaks = []
    for _ in range(runs):
        done = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
        peaks.append(int(done.stderr.strip().splitlines()[-1]))
    return sorted(peaks)[len(peaks) // 2]


def row(name, value, unit, peer="", ratio="", target="", met=None):
    verdict = "" if met is None else ("met" if met else "MISSED")
    print(f"| {name} | {value:.3g} {unit} | {peer} | {ratio} | {target} {verdict} |".replace("  ", " "))


def main():
    work, lns = Path(sys.argv[1]), sys.argv[2]
    t = medians(work / "times.json")
    m = micro(work / "micro.json")
    ms = lambda s: s * 1e3
    per_iter = lambda loop, start: (t[loop] - t[start]) / ITERATIONS * 1e9

    lns_ns = per_iter("lns-loop", "lns-start")
    py_ns = per_iter("python-loop", "python-start")
    lua_ns = per_iter("lua-loop", "lua-start")
    plain_ns = m["PlainConversionLoop"]
    print("| measurement | lns | peer | ratio lns/peer | target |")
    print("|---|---|---|---|---|")
    row("reference loop, whole process", ms(t["lns-loop"]), "ms",
        f"python3 {ms(t['python-loop']):.0f} ms, lua5.4 {ms(t['lua-loop']):.0f} ms",
        f"{t['lns-loop'] / t['python-loop']:.2f}, {t['lns-loop'] / t['lua-loop']:.2f}")
    row("reference loop, per iteration (start-up taken off)", lns_ns, "ns",
        f"python3 {py_ns:.0f} ns, lua5.4 {lua_ns:.0f} ns",
        f"{lns_ns / py_ns:.2f}, {lns_ns / lua_ns:.2f}", "<= 150 ns, <= 0.5 of python3",
        lns_ns <= 150 and lns_ns <= py_ns / 2)
    row("reference loop in process (lns_bench), per iteration",
        m["ReferenceLoop"] / 100000, "ns", f"plain C++ conversions {plain_ns:.0f} ns",
        f"{m['ReferenceLoop'] / 100000 / plain_ns:.2f}", "<= 0.5 of plain C++",
        m["ReferenceLoop"] / 100000 <= plain_ns / 2)
    row("start-up, one-line batch run", ms(t["lns-start"]), "ms",
        f"lua5.4 empty file {ms(t['lua-start']):.2f} ms",
        f"{t['lns-start'] / t['lua-start']:.2f}", "<= lua5.4", t["lns-start"] <= t["lua-start"])
    load = t["lns-load"] - t["lns-start"]
    row("loading 32767 lines (start-up taken off)", ms(load), "ms",
        f"in process {m['LoadFullProgram'] / 1e6:.2f} ms", "", "< 10 ms", ms(load) < 10)
    if "lns-check" in t:
        row("lns check, 32767 lines", ms(t["lns-check"]), "ms", "", "", "< 50 ms",
            ms(t["lns-check"]) < 50)
    else:
        row("lns check, 32767 lines", 0, "(no check command in this build)")
    for arg, what in (("0", "the full program"), ("1", "a warning on every 12th line")):
        edit = m.get(f"DiagnosticsAfterOneCharacterEdit/{arg}")
        if edit is not None:
            row(f"lns lsp: diagnostics after a one-character edit, 32767 lines ({what}, in process)",
                edit / 1e6, "ms", "", "", "< 50 ms", edit / 1e6 < 50)
    loop_kib = peak_kib([lns, "--ui=batch", str(work / "Reference.LNS")])
    loop10_kib = peak_kib([lns, "--ui=batch", str(work / "Reference10.LNS")], runs=3)
    floor_kib = peak_kib([lns, "--version"])
    lua_kib = peak_kib(["lua5.4", str(work / "reference.lua")])
    lua_floor = peak_kib(["lua5.4", str(work / "empty.lua")])
    row("peak memory, reference loop", loop_kib / 1024, "MiB",
        f"lua5.4 {lua_kib / 1024:.2f} MiB", f"{loop_kib / lua_kib:.2f}",
        "<= lua5.4 + C++ runtime")
    row("peak memory, reference loop with 10^7 iterations", loop10_kib / 1024, "MiB", "",
        f"{loop10_kib / loop_kib:.2f} of 10^6", "no growth with steps (peaks vary by some 200 KiB"
        " from run to run; a byte a step would be 9 MB)",
        loop10_kib <= loop_kib + 512)
    row("peak memory, process floor (lns --version / lua5.4 empty file)", floor_kib / 1024,
        "MiB", f"lua5.4 {lua_floor / 1024:.2f} MiB", "",
        f"loop above floor: lns {(loop_kib - floor_kib) / 1024:.2f} MiB, "
        f"lua5.4 {(lua_kib - lua_floor) / 1024:.2f} MiB",
        loop_kib - floor_kib <= lua_kib - lua_floor)
    full_kib = peak_kib([lns, "--ui=batch", str(work / "Full.LNS")])
    row("peak memory, 32767-line program list loaded", full_kib / 1024, "MiB", "", "",
        f"{(full_kib - floor_kib) * 1024 / 32767:.0f} bytes a line above the floor")


if __name__ == "__main__":
    main()
