// lns dap through @vscode/debugadapter-testsupport's DebugClient, the client
// side that VS Code's own adapters are tested with, against the real binary
// (LNS names it): a breakpoint hit, stepping, the variables, setVariable, a
// failure stopped at as an exception, logpoints, terminate, and refusals.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { mkdtempSync, writeFileSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const require = createRequire(import.meta.url);
const { DebugClient } = require("@vscode/debugadapter-testsupport");

const lns = process.env.LNS;
assert.ok(lns, "LNS names the lns binary");

async function withSession(lines, body) {
  const dir = mkdtempSync(join(tmpdir(), "lns-dap-"));
  const program = join(dir, "Game.txt");
  writeFileSync(program, lines.join("\n") + "\n");
  const dc = new DebugClient(lns, "dap", "lns");
  dc.defaultTimeout = 60000;
  await dc.start();
  try {
    await body(dc, program, dir);
  } finally {
    await dc.stop();
    rmSync(dir, { recursive: true, force: true });
  }
}

const game = ["A = 2", "B = A + 3", "Msgbox B", "C = B * 2", "End"];

test("a breakpoint is hit, the run steps and shows its variables", () =>
  withSession(game, async (dc, program, dir) => {
    const answers = join(dir, "answers.txt");
    writeFileSync(answers, "");
    await dc.hitBreakpoint({ program, answers }, { path: program, line: 3 });
    const variables = async () => {
      const scopes = await dc.scopesRequest({ frameId: 1 });
      assert.deepEqual(scopes.body.scopes.map((s) => s.name), ["Variables", "Runner"]);
      const found = await dc.variablesRequest({
        variablesReference: scopes.body.scopes[0].variablesReference,
      });
      return Object.fromEntries(found.body.variables.map((v) => [v.name, v]));
    };
    assert.equal((await variables()).B.value, "5");
    assert.equal((await variables()).B.type, "number");
    await Promise.all([dc.nextRequest({ threadId: 1 }), dc.assertStoppedLocation("step", { line: 4 })]);
    const set = await dc.setVariableRequest({ variablesReference: 1, name: "B", value: "B + 1" });
    assert.equal(set.body.value, "6");
    await Promise.all([
      dc.nextRequest({ threadId: 1 }),
      dc.assertStoppedLocation("step", { line: 5, path: program }),
    ]);
    assert.equal((await variables()).C.value, "12");
    await Promise.all([dc.continueRequest({ threadId: 1 }), dc.waitForEvent("terminated")]);
  }));

test("a failure stops the run as an exception, with check's explanation", () =>
  withSession(["A = 1", "B = A + x"], async (dc, program) => {
    await Promise.all([
      dc.configurationSequence(),
      dc.launch({ program }),
      dc.assertStoppedLocation("exception", { line: 2 }),
    ]);
    const info = await dc.exceptionInfoRequest({ threadId: 1 });
    assert.equal(info.body.exceptionId, "type-mismatch");
    assert.match(info.body.description, /neither a variable A to D nor a digit/);
    const exited = dc.waitForEvent("exited");
    await dc.continueRequest({ threadId: 1 });
    assert.equal((await exited).body.exitCode, 1);
  }));

test("logpoints write, terminate ends the run, bad requests are refused", () =>
  withSession(["Do", "A = A + 1", "Loop"], async (dc, program, dir) => {
    const transcript = join(dir, "t.jsonl");
    const initialized = dc.waitForEvent("initialized");
    await dc.launch({ program, transcript });
    await initialized;
    await assert.rejects(
      dc.setBreakpointsRequest({ source: { path: program }, breakpoints: [{ line: 9 }] }),
      /line 9 is outside the script, whose lines are 1 to 3/,
    );
    await dc.setBreakpointsRequest({
      source: { path: program },
      breakpoints: [{ line: 2, logMessage: "A={A}" }, { line: 3, condition: "A = 3" }],
    });
    const logged = dc.assertOutput("console", "A=0\nA=1\nA=2\n");
    const stopped = dc.assertStoppedLocation("breakpoint", { line: 3 });
    await dc.configurationDoneRequest();
    await Promise.all([logged, stopped]);
    await assert.rejects(dc.customRequest("jump"), /unknown request 'jump'/);
    await assert.rejects(
      dc.setVariableRequest({ variablesReference: 1, name: "A", value: "" }),
      /A = .* stores nothing/,
    );
    const exited = dc.waitForEvent("exited");
    await dc.terminateRequest({});
    assert.equal((await exited).body.exitCode, 130);
    const end = JSON.parse(readFileSync(transcript, "utf8").trim().split("\n").pop());
    assert.equal(end.error, "interrupted");
    assert.equal(end.vars.A.text, "3");
  }));
