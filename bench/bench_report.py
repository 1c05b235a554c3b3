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


def instructions(path):
    """The callgrind counts that scripts/bench wrote, by name; empty without valgrind."""
    if not path.exists():
        return {}
    out = {}
    for line in path.read_text().splitlines():
        name, _, count = line.partition(" ")
        if count.strip():
            out[name] = int(count)
    return out


def load(path):
    return path.read_text().split()[0] if path.exists() else "?"


def main():
    work, lns = Path(sys.argv[1]), sys.argv[2]
    t = medians(work / "times.json")
    m = micro(work / "micro.json")
    ir = instructions(work / "instructions.txt")
    ms = lambda s: s * 1e3
    per_iter = lambda loop, start: (t[loop] - t[start]) / ITERATIONS * 1e9

    lns_ns = per_iter("lns-loop", "lns-start")
    goto_ns = per_iter("lns-loop-after-goto", "lns-start")
    py_ns = per_iter("python-loop", "python-start")
    lua_ns = per_iter("lua-loop", "lua-start")
    numeric_ns = per_iter("lua-numeric-loop", "lua-start")
    # Three lines start in every iteration but the last (no Loop line), and
    # the Do, Exit Do and Msgbox lines once: a {"line":N} record each.
    records = 3 * ITERATIONS + 2
    trace_ns = (t["lns-loop-trace"] - t["lns-loop"]) / records * 1e9
    plain_ns = m["PlainConversionLoop"]
    print(f"Load average (1 minute) {load(work / 'load-before')} before the timed runs, "
          f"{load(work / 'load-after')} after them.")
    print()
    print("| measurement | lns | peer | ratio lns/peer | target |")
    print("|---|---|---|---|---|")
    row("reference loop, whole process", ms(t["lns-loop"]), "ms",
        f"lua5.4 numeric {ms(t['lua-numeric-loop']):.1f} ms, python3 {ms(t['python-loop']):.0f} ms,"
        f" lua5.4 text form {ms(t['lua-loop']):.0f} ms",
        f"{t['lns-loop'] / t['lua-numeric-loop']:.2f}, {t['lns-loop'] / t['python-loop']:.2f}, "
        f"{t['lns-loop'] / t['lua-loop']:.2f}")
    row("reference loop, per iteration (start-up taken off)", lns_ns, "ns",
        f"lua5.4 numeric {numeric_ns:.1f} ns, python3 {py_ns:.0f} ns, lua5.4 text form "
        f"{lua_ns:.0f} ns",
        f"{lns_ns / numeric_ns:.2f}, {lns_ns / py_ns:.2f}, {lns_ns / lua_ns:.2f}",
        "<= 1.0 of lua5.4 numeric", lns_ns <= numeric_ns)
    row("the same loop after Go to 2, per iteration", goto_ns, "ns", f"without {lns_ns:.1f} ns",
        f"{goto_ns / lns_ns:.2f}", "within 5 %", goto_ns <= 1.05 * lns_ns)
    row("--trace, per {\"line\":N} record (the loop with and without)", trace_ns, "ns", "", "",
        "<= 60 ns", trace_ns <= 60)
    if ir:
        step = lambda name: (ir[f"{name}-200000"] - ir[f"{name}-100000"]) / 100000
        loop, goto_loop, trace, goto = step("loop"), step("goto-loop"), step("trace"), step("goto")
        row("instructions per iteration (callgrind)", loop, "", f"per line {loop / 3:.0f}", "",
            "<= 60 a line", loop / 3 <= 60)
        row("instructions per iteration after Go to 2", goto_loop, "", f"without {loop:.0f}",
            f"{goto_loop / loop:.2f}", "within 5 %", goto_loop <= 1.05 * loop)
        row("instructions per Go to line (Go to 1 on line 1)", goto, "", "", "", "<= 100",
            goto <= 100)
        row("instructions per --trace record", (trace - loop) / 3, "", "", "", "")
        row("instructions, one-line script", ir["start"] / 1e6, "M",
            f"lua5.4 -e '' {ir['lua-start'] / 1e6:.2f} M", f"{ir['start'] / ir['lua-start']:.2f}")
        if "check" in ir:
            row("instructions, lns check on 32767 lines", ir["check"] / 1e6, "M")
    row("reference loop in process (lns_bench), per iteration",
        m["ReferenceLoop"] / 100000, "ns", f"plain C++ conversions {plain_ns:.0f} ns",
        f"{m['ReferenceLoop'] / 100000 / plain_ns:.2f}", "<= 0.5 of plain C++",
        m["ReferenceLoop"] / 100000 <= plain_ns / 2)
    row("start-up, one-line batch run", ms(t["lns-start"]), "ms",
        f"lua5.4 -e '' {ms(t['lua-e']):.2f} ms, lua5.4 empty file {ms(t['lua-start']):.2f} ms",
        f"{t['lns-start'] / t['lua-e']:.2f}, {t['lns-start'] / t['lua-start']:.2f}",
        "<= lua5.4 -e ''", t["lns-start"] <= t["lua-e"])
    load_full = t["lns-load"] - t["lns-start"]
    row("loading 32767 lines (start-up taken off)", ms(load_full), "ms",
        f"in process {m['LoadFullProgram'] / 1e6:.2f} ms", "", "< 10 ms", ms(load_full) < 10)
    if "lns-check" in t:
        row("lns check, 32767 lines", ms(t["lns-check"]), "ms", "", "", "<= 20 ms",
            ms(t["lns-check"]) <= 20)
    else:
        row("lns check, 32767 lines", 0, "(no check command in this build)")
    row("a failing If, then 32762 Else lines met by a counter halfway between lines",
        ms(t["lns-else-chain-half"]), "ms", "", "", "linear in the lines")
    for arg, what in (("0", "the full program"), ("1", "a warning on every 12th line")):
        edit = m.get(f"DiagnosticsAfterOneCharacterEdit/{arg}")
        if edit is not None:
            row(f"lns lsp: diagnostics after a one-character edit, 32767 lines ({what}, in process)",
                edit / 1e6, "ms", "", "", "< 50 ms", edit / 1e6 < 50)
    loop_kib = peak_kib([lns, "--ui=batch", str(work / "Reference.LNS")])
    loop10_kib = peak_kib([lns, "--ui=batch", str(work / "Reference10.LNS")], runs=3)
    floor_kib = peak_kib([lns, "--version"])
    lua_kib = peak_kib(["lua5.4", str(work / "reference.lua")])
    numeric_kib = peak_kib(["lua5.4", str(work / "numeric.lua")])
    lua_floor = peak_kib(["lua5.4", str(work / "empty.lua")])
    row("peak memory, reference loop", loop_kib / 1024, "MiB",
        f"lua5.4 numeric {numeric_kib / 1024:.2f} MiB, text form {lua_kib / 1024:.2f} MiB",
        f"{loop_kib / numeric_kib:.2f}, {loop_kib / lua_kib:.2f}", "<= lua5.4",
        loop_kib <= numeric_kib)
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
