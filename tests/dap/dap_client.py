"""A scripted client of the Debug Adapter Protocol over pipes: Content-Length
framing, requests with their responses, and events waited for by name."""
import json
import os
import queue
import subprocess
import threading


class AdapterError(Exception):
    pass


class DapClient:
    def __init__(self, command, cwd=None, env=None):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        cwd=cwd, env=env)
        self.seq = 1
        self.messages = queue.Queue()
        self.events = []  # every event, in order
        self.reverse_requests = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        out = self.process.stdout
        while True:
            length = None
            while True:
                line = out.readline()
                if not line:
                    self.messages.put(None)
                    return
                line = line.strip()
                if not line:
                    break
                name, _, value = line.decode().partition(":")
                if name.lower() == "content-length":
                    length = int(value)
            self.messages.put(json.loads(out.read(length)))

    def send_raw(self, body):
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def send(self, message):
        self.send_raw(json.dumps(message).encode())

    def _next(self, timeout):
        message = self.messages.get(timeout=timeout)
        if message is None:
            raise AdapterError("the adapter closed its output")
        if message.get("type") == "event":
            self.events.append(message)
        if message.get("type") == "request":
            self.reverse_requests.append(message)
        return message

    def request(self, command, arguments=None, timeout=60):
        """The response's body; AdapterError with the message of a refusal."""
        seq = self.seq
        self.seq += 1
        message = {"seq": seq, "type": "request", "command": command}
        if arguments is not None:
            message["arguments"] = arguments
        self.send(message)
        return self.response(seq, timeout)

    def response(self, seq, timeout=60):
        while True:
            message = self._next(timeout)
            if message.get("type") == "response" and message.get("request_seq") == seq:
                if not message["success"]:
                    raise AdapterError(message.get("message", ""))
                return message.get("body", {})

    def event(self, name, timeout=60):
        """The next event of that name not yet taken."""
        for i, e in enumerate(self.events):
            if e["event"] == name and not e.get("_taken"):
                e["_taken"] = True
                return e.get("body", {})
        while True:
            message = self._next(timeout)
            if message.get("type") == "event" and message["event"] == name:
                message["_taken"] = True
                return message.get("body", {})

    def wait_until_closed(self, timeout=60):
        """The adapter's exit status, once its output has ended."""
        try:
            while True:
                self._next(timeout)
        except AdapterError:
            pass
        status = self.process.wait(timeout)
        self.process.stdin.close()
        self.process.stdout.close()
        return status

    def start(self, launch, breakpoints=None, source=None, failures=True):
        """initialize, launch, the breakpoints (lines of `source`) and configurationDone."""
        self.request("initialize", {"adapterID": "lns", "linesStartAt1": True,
                                    "supportsRunInTerminalRequest": True})
        self.request("launch", launch)
        self.event("initialized")
        result = None
        if breakpoints is not None:
            result = self.request("setBreakpoints", {"source": {"path": source or launch["program"]},
                                                     "breakpoints": breakpoints})
        if not failures:
            self.request("setExceptionBreakpoints", {"filters": []})
        self.request("configurationDone")
        return result

    def stop(self):
        """disconnect, and the adapter's exit status."""
        self.request("disconnect")
        return self.wait_until_closed()

    def output(self, category=None):
        return "".join(e["body"]["output"] for e in self.events
                       if e["event"] == "output" and
                       (category is None or e["body"].get("category") == category))
