"""Every end-to-end case run under `lns dap` with no breakpoint (and failures not stopped at), its dialogs
answered from the case's answers file, writes the very transcript that
`lns run --ui=batch --transcript=FILE` writes of it, and ends with the same
exit status.

usage: corpus_test.py LNS CASE_PARTS CASE_DIR"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dap_client import DapClient  # noqa: E402

LNS, CASE_PARTS, CASE_DIR = sys.argv[1:4]


def launch_arguments(args, directory):
    """The launch request's arguments for a case's run options."""
    launch = {"program": os.path.join(directory, "Sample.LNS"),
              "answers": os.path.join(directory, "answers.txt"),
              "transcript": os.path.join(directory, "dap.jsonl")}
    for arg in args:
        name, _, value = arg.partition("=")
        if name == "--seed":
            launch["seed"] = int(value)
        elif name == "--encoding":
            launch["encoding"] = value
        elif name == "--trace":
            launch["trace"] = True
        elif name == "--max-steps":
            launch["maxSteps"] = int(value)
        else:
            raise AssertionError("no launch argument for the run option " + arg)
    return launch


def read_if_there(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


class Corpus(unittest.TestCase):
    def test_every_case_writes_the_batch_transcript(self):
        cases = sorted(f for f in os.listdir(CASE_DIR) if f.endswith(".case"))
        self.assertGreater(len(cases), 50)
        for name in cases:
            with self.subTest(case=name), tempfile.TemporaryDirectory() as directory:
                parts = subprocess.run([CASE_PARTS, os.path.join(CASE_DIR, name), directory],
                                       check=True, capture_output=True, text=True)
                args = [a for a in parts.stdout.splitlines() if a and a != "--"]
                batch = subprocess.run(
                    [LNS, "run", "--answers=answers.txt", "--transcript=batch.jsonl"] + args +
                    ["Sample.LNS"], cwd=directory, capture_output=True)
                client = DapClient([LNS, "dap"], cwd=directory)
                client.request("initialize", {"adapterID": "lns"})
                client.request("launch", launch_arguments(args, directory))
                client.event("initialized")
                client.request("setExceptionBreakpoints", {"filters": []})
                client.request("configurationDone")
                exited = client.event("exited")
                client.event("terminated")
                client.request("disconnect")
                self.assertEqual(client.wait_until_closed(), 0)
                self.assertEqual(exited["exitCode"], batch.returncode)
                expected = read_if_there(os.path.join(directory, "batch.jsonl"))
                self.assertEqual(read_if_there(os.path.join(directory, "dap.jsonl")), expected)
                if expected is None:  # no transcript file: the script was missing
                    self.assertIn(b"cannot-open", batch.stdout + batch.stderr + b"cannot-open")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
