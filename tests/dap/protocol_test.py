"""`lns dap` driven by a scripted client over its pipes (and one over a
loopback connection): launch, breakpoints and their checks, stepping, the
variables and the runner, setVariable, failures as exceptions, dialogs
answered in the debug console and in a terminal, pause, terminate, restart,
and malformed messages.

usage: protocol_test.py COMMAND... [-- UNITTEST-ARGS] (the words that start
lns: a path, or "wine lnsc.exe")"""
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dap_client import AdapterError, DapClient  # noqa: E402

ARGS = sys.argv[1:]
# The command, then after "--" what unittest takes (-v, a test's name).
LNS = ARGS[:ARGS.index("--")] if "--" in ARGS else ARGS


class Session(unittest.TestCase):
    def setUp(self):
        self.dir_holder = tempfile.TemporaryDirectory()
        self.dir = self.dir_holder.name
        self.client = None

    def tearDown(self):
        if self.client and self.client.process.poll() is None:
            self.client.process.kill()
            self.client.wait_until_closed()
        self.dir_holder.cleanup()

    def script(self, lines, name="Game.txt"):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        return path

    def answers(self, lines):
        path = os.path.join(self.dir, "answers.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write("".join(line + "\n" for line in lines))
        return path

    def adapter(self):
        self.client = DapClient(LNS + ["dap"], cwd=self.dir)
        return self.client

    def transcript(self):
        with open(os.path.join(self.dir, "t.jsonl"), encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def variables(self, reference):
        found = self.client.request("variables", {"variablesReference": reference})["variables"]
        return {v["name"]: v for v in found}

    def frame(self):
        frames = self.client.request("stackTrace", {"threadId": 1})["stackFrames"]
        self.assertEqual(len(frames), 1)
        return frames[0]


class Breakpoints(Session):
    GAME = ["A = InputBox(Your name?)", "B = 5", "If A = Taro Then", "Msgbox Hello",
            "Else", "Msgbox Who?", "End If", "C = B + 1", "End", "Msgbox never"]

    def test_hit_step_inspect_set_and_finish(self):
        program = self.script(self.GAME)
        c = self.adapter()
        set_ = c.start({"program": program, "answers": self.answers(["Taro"]),
                        "transcript": os.path.join(self.dir, "t.jsonl")},
                       [{"line": 4}, {"line": 10}])
        first, never = set_["breakpoints"]
        self.assertTrue(first["verified"])
        self.assertFalse(never["verified"])
        self.assertIn("can never run", never["message"])
        stopped = c.event("stopped")
        self.assertEqual(stopped["reason"], "breakpoint")
        self.assertEqual(stopped["hitBreakpointIds"], [first["id"]])
        self.assertEqual(self.frame()["line"], 4)
        self.assertIn("Msgbox Hello", self.frame()["name"])
        scopes = c.request("scopes", {"frameId": 1})["scopes"]
        self.assertEqual([s["name"] for s in scopes], ["Variables", "Runner"])
        a = self.variables(1)["A"]
        self.assertEqual((a["value"], a["type"]), ("Taro", "text"))
        runner = self.variables(2)
        self.assertEqual((runner["ProgramCounter"]["value"], runner["ProgramCounter"]["type"]),
                         ("2", "integer16"))
        jump = runner["pending jump"]
        self.assertIn("line 7", jump["value"])  # the Else at line 5 gives way to the End If
        parts = self.variables(jump["variablesReference"])
        self.assertEqual(parts["JumpFrom"]["value"], "4")
        self.assertEqual(runner["last dialog"]["value"], "input: Your name?")
        self.assertEqual(runner["its answer"]["value"], "Taro")

        c.request("next", {"threadId": 1})
        self.assertEqual(c.event("stopped")["reason"], "step")
        self.assertEqual(self.frame()["line"], 7)  # the pending jump fell due
        # A value read as an assignment reads it: a letter gives that variable's text form.
        set_b = c.request("setVariable", {"variablesReference": 1, "name": "B", "value": "A"})
        self.assertEqual((set_b["value"], set_b["type"]), ("Taro", "text"))
        c.request("setVariable", {"variablesReference": 1, "name": "B", "value": "41"})
        for bad in ["", "InputBox(Name?)"]:
            with self.assertRaises(AdapterError) as refused:
                c.request("setVariable", {"variablesReference": 1, "name": "B", "value": bad})
            self.assertIn("B = ", str(refused.exception))
        c.request("continue", {"threadId": 1})
        self.assertEqual(c.event("exited")["exitCode"], 0)
        c.event("terminated")
        self.assertEqual(c.stop(), 0)
        end = self.transcript()[-1]
        self.assertEqual(end["end"], "end-statement")
        self.assertEqual(end["vars"]["B"], {"kind": "text", "text": "41"})
        self.assertEqual(end["vars"]["C"], {"kind": "number", "text": "42"})

    def test_lines_outside_the_script_are_refused(self):
        program = self.script(self.GAME)
        c = self.adapter()
        c.request("initialize", {"adapterID": "lns"})
        c.request("launch", {"program": program, "answers": self.answers(["Taro"])})
        c.event("initialized")
        for line in [0, 11]:
            with self.assertRaises(AdapterError) as refused:
                c.request("setBreakpoints", {"source": {"path": program},
                                             "breakpoints": [{"line": 2}, {"line": line}]})
            self.assertIn("line %d is outside the script, whose lines are 1 to 10" % line,
                          str(refused.exception))
        # The refusals changed nothing: the run goes to its end.
        c.request("configurationDone")
        self.assertEqual(c.event("exited")["exitCode"], 0)
        self.assertEqual(c.stop(), 0)

    def test_conditions_hit_counts_and_logpoints(self):
        program = self.script(["Do", "A = A + 1", "If A = 6 Then", "Exit Do", "End If", "Loop"])
        c = self.adapter()
        states = c.start({"program": program}, [
            {"line": 2, "logMessage": "A was {A}"},
            {"line": 3, "condition": "A = 3"},
            {"line": 4, "hitCondition": ">= 1"},
            {"line": 1, "condition": "X"},
            {"line": 1, "hitCondition": "often"}])["breakpoints"]
        self.assertEqual([s["verified"] for s in states], [True, True, True, False, False])
        self.assertIn("does not read as an If line's", states[3]["message"])
        self.assertIn("hit condition 'often'", states[4]["message"])
        c.event("stopped")
        self.assertEqual(self.variables(1)["A"]["value"], "3")
        c.request("continue", {"threadId": 1})
        self.assertEqual(c.event("stopped")["hitBreakpointIds"], [states[2]["id"]])
        self.assertEqual(self.variables(1)["A"]["value"], "6")
        c.request("continue", {"threadId": 1})
        c.event("exited")
        self.assertEqual(c.output("console"),
                         "".join("A was %d\n" % a for a in range(6)))
        self.assertEqual(c.stop(), 0)

    def test_a_watched_variable_stops_the_run_after_it_changed(self):
        program = self.script(["A = 1", "B = 2", "B = 2", "A = A + 1", "Msgbox A"])
        c = self.adapter()
        c.request("initialize", {"adapterID": "lns"})
        c.request("launch", {"program": program, "stopOnEntry": True})
        c.event("initialized")
        c.request("configurationDone")
        self.assertEqual(c.event("stopped")["reason"], "entry")
        self.assertEqual(self.frame()["line"], 1)
        info = c.request("dataBreakpointInfo", {"variablesReference": 1, "name": "A"})
        self.assertEqual(info["dataId"], "A")
        c.request("setDataBreakpoints", {"breakpoints": [{"dataId": "A"}]})
        seen = []
        for _ in range(2):
            c.request("continue", {"threadId": 1})
            stopped = c.event("stopped")
            self.assertEqual(stopped["reason"], "data breakpoint")
            seen.append((stopped["description"], self.frame()["line"]))
        self.assertEqual(seen, [("A changed from 0 to 1", 2), ("A changed from 1 to 2", 5)])
        c.request("continue", {"threadId": 1})
        c.event("exited")
        self.assertEqual(c.stop(), 0)


class Failures(Session):
    def test_a_failure_stops_before_the_run_ends(self):
        program = self.script(["A = 5", "B = A + x", "Msgbox never"])
        c = self.adapter()
        c.start({"program": program, "transcript": os.path.join(self.dir, "t.jsonl")})
        stopped = c.event("stopped")
        self.assertEqual(stopped["reason"], "exception")
        self.assertEqual(self.frame()["line"], 2)
        info = c.request("exceptionInfo", {"threadId": 1})
        self.assertEqual(info["exceptionId"], "type-mismatch")
        self.assertIn("Game: type mismatch at line 2: B = A + x", info["description"])
        self.assertIn("the second operand 'x' at character 9", info["description"])
        self.assertEqual(self.variables(1)["A"]["value"], "5")
        c.request("continue", {"threadId": 1})
        self.assertEqual(c.event("exited")["exitCode"], 1)
        self.assertEqual(c.stop(), 0)
        self.assertEqual(self.transcript()[-1]["error"], "type-mismatch")

    def test_no_answer_left_stops_at_the_dialog(self):
        program = self.script(["Msgbox hi", "A = InputBox(Name?)"])
        c = self.adapter()
        c.start({"program": program, "answers": self.answers([])})
        self.assertEqual(c.event("stopped")["reason"], "exception")
        self.assertEqual(self.frame()["line"], 2)
        self.assertEqual(c.request("exceptionInfo", {"threadId": 1})["exceptionId"], "no-answer")
        c.request("terminate")
        self.assertEqual(c.event("exited")["exitCode"], 1)  # the failure, not a stop
        self.assertEqual(c.stop(), 0)


class Control(Session):
    def test_pause_an_endless_loop_then_terminate(self):
        program = self.script(["Do", "A = A + 1", "Loop"])
        c = self.adapter()
        c.start({"program": program, "transcript": os.path.join(self.dir, "t.jsonl")})
        c.request("pause", {"threadId": 1})
        self.assertEqual(c.event("stopped")["reason"], "pause")
        self.assertIn(self.frame()["line"], [1, 2, 3])  # where the pause found it
        c.request("terminate")
        self.assertEqual(c.event("exited")["exitCode"], 130)
        c.event("terminated")
        self.assertEqual(c.stop(), 0)
        self.assertEqual(self.transcript()[-1]["error"], "interrupted")

    def test_restart_runs_the_script_again(self):
        program = self.script(["A = A + 1", "Msgbox A"])
        c = self.adapter()
        c.start({"program": program, "stopOnEntry": True}, [{"line": 2}])
        c.event("stopped")
        c.request("continue", {"threadId": 1})
        c.event("stopped")
        self.assertEqual(self.variables(1)["A"]["value"], "1")
        c.request("restart")
        self.assertEqual(c.event("stopped")["reason"], "entry")
        self.assertEqual(self.variables(2)["lines run"]["value"], "0")
        c.request("continue", {"threadId": 1})
        self.assertEqual(c.event("stopped")["reason"], "breakpoint")
        self.assertEqual(self.variables(1)["A"]["value"], "1")
        self.assertEqual(c.stop(), 0)

    def test_malformed_messages_get_an_error_and_the_adapter_goes_on(self):
        c = self.adapter()
        c.send_raw(b"not json at all")
        c.process.stdin.write(b"Content-Type: x\r\n\r\n")
        c.send({"seq": 7, "type": "request"})
        with self.assertRaises(AdapterError) as unknown:
            c.request("fly")
        self.assertEqual(str(unknown.exception), "unknown request 'fly'")
        with self.assertRaises(AdapterError) as no_program:
            c.request("launch", {"program": 5})
        self.assertIn("do not read", str(no_program.exception))
        self.assertIn("supportsConfigurationDoneRequest", c.request("initialize", {}))
        said = c.output("stderr")
        self.assertIn("a message is no JSON object", said)
        self.assertIn("the header has no Content-Length", said)
        self.assertEqual(c.stop(), 0)


class Dialogs(Session):
    def test_the_debug_console_answers(self):
        program = self.script(["A = InputBox(Your name?)", "B = MsgBox(Go on?, 4)", "Msgbox A"])
        c = self.adapter()
        c.start({"program": program, "transcript": os.path.join(self.dir, "t.jsonl")})
        while "Your name" not in c.output("stdout"):
            c.event("output")
        c.request("evaluate", {"expression": "Taro", "context": "repl"})
        while "Go on" not in c.output("stdout"):
            c.event("output")
        with self.assertRaises(AdapterError):
            c.request("evaluate", {"expression": "perhaps", "context": "repl"})
        c.request("evaluate", {"expression": "n", "context": "repl"})
        self.assertEqual(c.event("exited")["exitCode"], 0)
        self.assertEqual(c.stop(), 0)
        self.assertEqual(self.transcript()[:3], [
            {"dialog": "input", "caption": "Game", "prompt": "Your name?", "answer": "Taro"},
            {"dialog": "question", "caption": "Game", "prompt": "Go on?", "answer": "no"},
            {"dialog": "message", "caption": "Game", "prompt": "Taro"}])

    @unittest.skipIf(any(w.lower().endswith(".exe") for w in LNS) or
                     not os.path.exists("/dev/full"), "needs a Linux program and /dev/full")
    def test_a_dialog_record_that_cannot_be_written_ends_the_run(self):
        # Answered in the console, and by the front end at once.
        for in_console in [True, False]:
            with self.subTest(in_console=in_console):
                program = self.script(["A = InputBox(Your name?)" if in_console else "Msgbox hi",
                                       "Msgbox A"])
                launch = {"program": program, "transcript": "/dev/full"}
                if not in_console:
                    launch["answers"] = self.answers([])
                c = self.adapter()
                c.start(launch)
                if in_console:
                    while "Your name" not in c.output("stdout"):
                        c.event("output")
                    c.request("evaluate", {"expression": "Taro", "context": "repl"})
                self.assertEqual(c.event("exited")["exitCode"], 1)
                c.event("terminated")
                self.assertIn("cannot write transcript file /dev/full", c.output("stderr"))
                self.assertEqual(c.stop(), 0)

    def test_the_clients_terminal_shows_them(self):
        program = self.script(["A = InputBox(Your name?)", "Msgbox A"])
        c = self.adapter()
        c.request("initialize", {"adapterID": "lns", "supportsRunInTerminalRequest": True})
        c.send({"seq": 900, "type": "request", "command": "launch",
                "arguments": {"program": program, "ui": "tty",
                              "transcript": os.path.join(self.dir, "t.jsonl")}})
        while not c.reverse_requests:
            c._next(60)
        asked = c.reverse_requests[0]
        self.assertEqual(asked["command"], "runInTerminal")
        env = dict(os.environ, **asked["arguments"]["env"])
        # The terminal: a pipe whose lines answer the boxes.
        command = asked["arguments"]["args"]
        if command[0].lower().endswith(".exe"):  # a Windows program, under Wine as the adapter
            command = LNS[:-1] + command
        terminal = subprocess.Popen(command, env=env, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        c.send({"seq": 901, "type": "response", "request_seq": asked["seq"], "success": True,
                "command": "runInTerminal", "body": {"processId": terminal.pid}})
        c.response(900)
        c.event("initialized")
        c.request("configurationDone")
        shown, _ = terminal.communicate(b"Hanako\n\n", timeout=60)
        self.assertEqual(c.event("exited")["exitCode"], 0)
        self.assertEqual(c.stop(), 0)
        self.assertIn(b"Your name?", shown)
        self.assertEqual(self.transcript()[0]["answer"], "Hanako")


class Connection(Session):
    def test_one_client_over_a_loopback_connection(self):
        server = subprocess.Popen(LNS + ["dap", "--port=0"], stderr=subprocess.PIPE)
        line = server.stderr.readline().decode()
        self.assertIn("listening on 127.0.0.1:", line)
        port = int(line.rsplit(":", 1)[1])
        with socket.create_connection(("127.0.0.1", port)) as s:
            reader = s.makefile("rb")
            body = json.dumps({"seq": 1, "type": "request", "command": "initialize",
                               "arguments": {"adapterID": "lns"}}).encode()
            s.sendall(b"Content-Length: %d\r\n\r\n" % len(body) + body)
            header = reader.readline()
            self.assertTrue(header.startswith(b"Content-Length: "))
            reader.readline()
            reply = json.loads(reader.read(int(header.split(b":")[1])))
            self.assertTrue(reply["success"])
            self.assertEqual(reply["command"], "initialize")
            reader.close()  # the connection ends: so does the adapter
        self.assertEqual(server.wait(60), 0)
        server.stderr.close()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + (ARGS[ARGS.index("--") + 1:] if "--" in ARGS else []))
