#!/usr/bin/env python3
"""Writes the scripts that scripts/bench runs into a directory: the reference
loop as a .LNS file (also after a Go to, and at 10^5 and 2 x 10^5 iterations
for callgrind) and in Python 3 and Lua 5.4 (with the runner's text comparison,
and Lua's own numeric loop), a one-line script, a script of one Go to line
that jumps to itself, a full program list of 32767 lines whose first line ends
the run, and a failing If before a chain of Else lines reached with a
counter halfway between two lines."""
import struct
import sys
from pathlib import Path

ITERATIONS = 1000000


def record(line):
    data = line.encode("ascii")
    return struct.pack("<HH", 8, len(data)) + data


def script(lines):
    return b"".join(record(l) for l in lines) + record("End!")


def reference(iterations):
    return ["Do", "A = A + 1", f"If A = {iterations} Then", "Exit Do", "End If", "Loop",
            "Msgbox A"]



BODY = ["Do", "A = A + 1", "If A = 1000000 Then", "Exit Do", "Else", "B = Hello, world",
        "End If", "Loop", "C = Int((6 * Rnd) + 1)", "Msgbox A", "D = C * B", "Go to 2"]

# The same loop in the peers: A is a double, the test compares its text form
# with 15 significant digits, as the runner does.
PYTHON = f"""a = 0.0
while True:
    a = a + 1
    if format(a, ".15g") == "{ITERATIONS}":
        break
print(format(a, ".15g"))
"""
LUA = f"""local A = 0.0
while true do
  A = A + 1
  if string.format("%.15g", A) == "{ITERATIONS}" then break end
end
print(string.format("%.15g", A))
"""


# Lua's numeric loop, the way it is written in Lua.
LUA_NUMERIC = f"""local a = 0 while true do a = a + 1 if a == {ITERATIONS} then break end end
"""


def main():
    out = Path(sys.argv[1])
    # Whole copies of the body, so that every block is closed, then plain lines.
    full = ["End"] + BODY * ((32767 - 1) // len(BODY))
    full += ["B = Hello, world"] * (32767 - len(full))
    (out / "Reference.LNS").write_bytes(script(reference(ITERATIONS)))
    # Ten times as many steps, to show that memory does not grow with them.
    (out / "Reference10.LNS").write_bytes(script(reference(10 * ITERATIONS)))
    (out / "One.LNS").write_bytes(script(["End"]))
    (out / "Full.LNS").write_bytes(script(full))
    for n in (100000, 200000):
        (out / f"Reference{n}.LNS").write_bytes(script(reference(n)))
        (out / f"GoToReference{n}.LNS").write_bytes(script(["Go to 2"] + reference(n)))
    (out / "GoToReference.LNS").write_bytes(script(["Go to 2"] + reference(ITERATIONS)))
    (out / "GoTo.LNS").write_bytes(script(["Go to 1"]))
    # Go to 3.5 leaves the counter at 2.5, then 3.5: every Else line scans
    # with a counter halfway between two lines.
    chain = ["Go to 3.5", "B = 1", "If A = 1 Then"] + ["Else"] * (32767 - 5) + ["End If", "End"]
    (out / "ElseChainHalf.LNS").write_bytes(script(chain))
    (out / "numeric.lua").write_text(LUA_NUMERIC)
    (out / "reference.py").write_text(PYTHON)
    (out / "reference.lua").write_text(LUA)
    (out / "empty.py").write_text("")
    (out / "empty.lua").write_text("")


if __name__ == "__main__":
    main()
