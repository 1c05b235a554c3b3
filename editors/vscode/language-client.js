// The language client of `lns lsp`: started when the extension is
// activated, and started again when lns.path changes, whether the server
// that ran before started or not.
'use strict';

const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');
const settings = require('./settings');

let client; // the client of the server that runs now, or failed to start
let channel; // the LNS output channel, kept from one client to the next

function newClient() {
  return new LanguageClient(
    'lns',
    'LNS',
    { command: settings.program(), args: ['lsp'] },
    {
      documentSelector: [{ language: 'lns' }],
      initializationOptions: settings.serverSettings(),
      synchronize: { configurationSection: 'lns' },
      outputChannel: channel,
    }
  );
}

async function start() {
  client = newClient();
  try {
    await client.start();
  } catch (error) {
    // The client rejects with a text, and shows its own error too.
    vscode.window.showErrorMessage(
      `LNS: cannot start '${settings.program()} lsp' (${error.message || error}); ` +
        'set lns.path to the lns program'
    );
  }
}

/** Stops the client, and lets it go whether or not its server started. */
async function stop() {
  const old = client;
  client = undefined;
  if (!old) return;
  try {
    await old.dispose();
  } catch (error) {
    // It was not running (its start failed): there is nothing to stop.
  }
}

/**
 * Starts the client, and starts it again whenever lns.path changes. Gives
 * a function that gives the client of the moment (for the extension's API).
 */
async function activate(context) {
  channel = vscode.window.createOutputChannel('LNS');
  context.subscriptions.push(
    channel,
    vscode.workspace.onDidChangeConfiguration(async (event) => {
      if (!event.affectsConfiguration('lns.path')) return;
      await stop();
      await start();
    }),
    { dispose: stop }
  );
  await start();
  return () => client;
}

module.exports = { activate, stop };
