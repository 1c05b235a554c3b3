#!/usr/bin/env python3
"""Times `lns lsp` as an editor meets it: the time from writing a one-character
didChange into the server's standard input to reading the diagnostics it
publishes for that version, in a 32767-line text source. Prints the median
and the spread in ms. Usage: lsp_edit_times.py LNS [EDITS]"""
import json
import subprocess
import sys
import time

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from make_scripts import BODY  # noqa: E402


def send(server, message):
    body = json.dumps(dict(message, jsonrpc="2.0")).encode()
    server.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
    server.stdin.flush()


def receive(server):
    length = 0
    while True:
        line = server.stdout.readline()
        if line in (b"\r\n", b""):
            break
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    return json.loads(server.stdout.read(length))


def diagnostics_for(server, version):
    while True:
        m = receive(server)
        if m.get("method") == "textDocument/publishDiagnostics" and m["params"].get("version") == version:
            return m


def main():
    lns, edits = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 40
    lines = ["End"] + BODY * ((32767 - 1) // len(BODY))
    lines += ["B = Hello, world"] * (32767 - len(lines))
    uri = "file:///bench/Full.txt"
    server = subprocess.Popen([lns, "lsp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    send(server, {"id": 1, "method": "initialize", "params": {"capabilities": {}}})
    receive(server)
    send(server, {"method": "textDocument/didOpen", "params": {"textDocument": {
        "uri": uri, "languageId": "lns", "version": 1, "text": "\n".join(lines)}}})
    diagnostics_for(server, 1)
    times = []
    for version in range(2, edits + 2):
        typed = version % 2 == 0
        change = {"range": {"start": {"line": 2, "character": 9},
                            "end": {"line": 2, "character": 9 if typed else 10}},
                  "text": "2" if typed else ""}
        start = time.perf_counter()
        send(server, {"method": "textDocument/didChange", "params": {
            "textDocument": {"uri": uri, "version": version}, "contentChanges": [change]}})
        diagnostics_for(server, version)
        times.append((time.perf_counter() - start) * 1e3)
    send(server, {"id": 2, "method": "shutdown"})
    receive(server)
    send(server, {"method": "exit"})
    server.wait(timeout=10)
    times.sort()
    print(f"median {times[len(times) // 2]:.1f} ms, fastest {times[0]:.1f} ms, "
          f"slowest {times[-1]:.1f} ms over {len(times)} edits")


if __name__ == "__main__":
    main()
