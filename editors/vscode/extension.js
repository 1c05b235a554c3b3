// The LNS extension: starts `lns lsp` as the language server of .LNS script
// texts, and restarts it when the lns.path setting changes; registers the
// debugger (debugger.js).
'use strict';

const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');
const { registerDebugger } = require('./debugger');

let client;

function serverCommand() {
  return vscode.workspace.getConfiguration('lns').get('path') || 'lns';
}

function startClient() {
  const command = serverCommand();
  client = new LanguageClient(
    'lns',
    'LNS',
    { command, args: ['lsp'] },
    { documentSelector: [{ language: 'lns' }] }
  );
  return client.start();
}

async function activate(context) {
  registerDebugger(context);
  context.subscriptions.push(
    vscode.workspace.onDidChangeConfiguration(async (event) => {
      if (!event.affectsConfiguration('lns.path')) return;
      if (client) await client.stop();
      await startClient();
    })
  );
  try {
    await startClient();
  } catch (error) {
    vscode.window.showErrorMessage(
      `LNS: cannot start '${serverCommand()} lsp' (${error.message}); ` +
        'set lns.path to the lns program'
    );
  }
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
