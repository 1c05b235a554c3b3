// The extension's debugger registration, with a stand-in for the vscode
// module: the adapter is `lns dap` (from lns.path), and F5 with no
// launch.json launches the open script; no script open, no launch.
'use strict';

const assert = require('assert');
const Module = require('module');
const path = require('path');

const registered = {};
let active = null;
let told = [];
const vscode = {
  workspace: { getConfiguration: () => ({ get: (key) => (key === 'path' ? '/opt/lns' : undefined) }) },
  window: {
    get activeTextEditor() { return active; },
    showInformationMessage: (text) => { told.push(text); return Promise.resolve(); },
  },
  debug: {
    registerDebugConfigurationProvider: (type, provider) => { registered[type + ':provider'] = provider; return {}; },
    registerDebugAdapterDescriptorFactory: (type, factory) => { registered[type + ':factory'] = factory; return {}; },
  },
  DebugAdapterExecutable: class { constructor(command, args) { this.command = command; this.args = args; } },
};
const load = Module._load;
Module._load = function (request, ...rest) {
  return request === 'vscode' ? vscode : load.call(this, request, ...rest);
};

const { registerDebugger } = require(path.join(__dirname, '../../editors/vscode/debugger.js'));
const context = { subscriptions: [] };
registerDebugger(context);
assert.equal(context.subscriptions.length, 2);

const adapter = registered['lns:factory'].createDebugAdapterDescriptor({});
assert.deepEqual([adapter.command, adapter.args], ['/opt/lns', ['dap']]);

const provider = registered['lns:provider'];
active = { document: { languageId: 'lns', uri: { fsPath: '/work/Game.txt' } } };
assert.deepEqual(provider.resolveDebugConfiguration(undefined, {}), {
  type: 'lns', request: 'launch', name: 'Run the open script', program: '/work/Game.txt',
});
const given = { type: 'lns', request: 'launch', name: 'x', program: '/a/B.LNS', ui: 'tty' };
assert.deepEqual(provider.resolveDebugConfiguration(undefined, { ...given }), given);

active = { document: { languageId: 'plaintext', uri: { fsPath: '/work/notes.txt' } } };
Promise.resolve(provider.resolveDebugConfiguration(undefined, {})).then((config) => {
  assert.equal(config, undefined);
  assert.equal(told.length, 1);
  console.log('debugger registration checked');
});
