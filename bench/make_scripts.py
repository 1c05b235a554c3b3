#!/usr/bin/env python3
"""Writes the scripts that scripts/bench runs into a directory: the reference
loop as a .LNS file and in Python 3 and Lua 5.4, a one-line script, and a full
program list of 32767 lines whose first line ends the run."""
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
    (out / "reference.py").write_text(PYTHON)
    (out / "reference.lua").write_text(LUA)
    (out / "empty.py").write_text("")
    (out / "empty.lua").write_text("")


if __name__ == "__main__":
    main()
