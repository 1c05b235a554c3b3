// The extension under Node with the stand-in `vscode` module and its real
// language client, which starts the real `lns lsp` (LNS names the program).
'use strict';

const assert = require('node:assert');
const Module = require('node:module');
const path = require('node:path');
const { test } = require('node:test');

const standIn = path.join(__dirname, 'vscode-stand-in.js');
const resolve = Module._resolveFilename;
Module._resolveFilename = function (request, ...rest) {
  return request === 'vscode' ? standIn : resolve.call(this, request, ...rest);
};
const vscode = require('vscode');
const extension = require('..');

const lns = process.env.LNS;

// Waits for `done` to hold, checking every few milliseconds; fails after a minute.
async function until(what, done) {
  for (let i = 0; i < 6000; ++i) {
    if (done()) return;
    await new Promise((r) => setTimeout(r, 10));
  }
  assert.fail('waited in vain for ' + what);
}

test('the extension', async (t) => {
  assert.ok(lns, 'LNS names the lns program');
  const { settings, shown, terminals, commands, changeSettings } = vscode.standIn;
  const context = { subscriptions: [] };
  settings['lns.path'] = path.join(__dirname, 'no-such-lns');
  const api = await extension.activate(context);

  // The language client shows its own error beside the extension's.
  const ours = () => shown.error.filter((text) => text.startsWith('LNS: '));

  await t.test('a server that cannot start is told', () => {
    assert.equal(ours().length, 1, shown.error);
    assert.match(ours()[0], /^LNS: cannot start '.*no-such-lns lsp' \(.*ENOENT.*\); set lns\.path/);
  });

  await t.test('lns.path set after a failed start starts the server', async () => {
    // A code page that lns does not know: the server says so, which shows
    // that the setting reached it.
    await changeSettings({ 'lns.path': lns, 'lns.encoding': 'NO-SUCH-CODE-PAGE' });
    const client = api.languageClient();
    await until('the client to run', () => client.isRunning());
    assert.equal(client.initializeResult.serverInfo.name, 'lns');
    await until('the server to warn', () => shown.warning.length > 0);
    assert.match(shown.warning[0], /unknown encoding 'NO-SUCH-CODE-PAGE'/);
    assert.equal(ours().length, 1, 'no further error: ' + shown.error);
  });

  await t.test('lns.path changed again: the running server gives way to a new one', async () => {
    const before = api.languageClient();
    await changeSettings({ 'lns.path': lns, 'lns.encoding': 'CP932' });
    const after = api.languageClient();
    assert.notStrictEqual(after, before);
    assert.ok(!before.isRunning());
    await until('the new client to run', () => after.isRunning());
  });

  const script = path.join(__dirname, 'Game.lns.txt');
  const editor = (document) => ({ document: { languageId: 'lns', isUntitled: false,
    isDirty: false, uri: vscode.standIn.fileUri(script), save: async () => true, ...document } });

  await t.test('the script runs in the terminal', async () => {
    vscode.window.activeTextEditor = editor({});
    await commands['lns.runInTerminal']();
    assert.deepEqual(terminals, [{ name: 'LNS: Game.lns.txt', shellPath: lns,
      shellArgs: ['run', '--ui=tty', '--encoding=CP932', script], cwd: __dirname }]);
  });

  await t.test('a script is saved before it runs; an untitled one is not run', async () => {
    let saved = 0;
    vscode.window.activeTextEditor = editor({ isDirty: true, save: async () => ++saved > 0 });
    await commands['lns.runInTerminal']();
    assert.equal(saved, 1);
    vscode.window.activeTextEditor = editor({ isUntitled: true });
    await commands['lns.runInTerminal']();
    assert.equal(terminals.length, 2);
    assert.match(shown.error.at(-1), /save the script as a file to run it/);
  });

  await t.test('a run with the desktop dialogs that fails is told', async () => {
    // No such file: lns says so, and the extension shows it.
    vscode.window.activeTextEditor = editor({ uri: vscode.standIn.fileUri(script + '.missing') });
    const errors = shown.error.length;
    await commands['lns.runWithDialogs']();
    assert.equal(shown.error.length, errors + 1);
    assert.match(shown.error.at(-1), /--ui=gui --encoding=CP932 .*Game\.lns\.txt\.missing' ended with status \d+: lns: /);
  });

  await t.test('the debugger is lns dap, from lns.path', () => {
    const { debuggers } = vscode.standIn;
    const adapter = debuggers['lns:factory'].createDebugAdapterDescriptor({});
    assert.deepEqual([adapter.command, adapter.args], [lns, ['dap']]);
    assert.ok(debuggers['lns:provider'].resolveDebugConfiguration);
  });

  await t.test('deactivating stops the server', async () => {
    const client = api.languageClient();
    await extension.deactivate();
    assert.ok(!client.isRunning());
  });
});
