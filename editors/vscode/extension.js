// The LNS extension: the language client of `lns lsp` (language-client.js),
// the commands that run the current script (run-commands.js) and the
// debugger, `lns dap` (debugger.js). Each part registers what it contributes
// from its own activate.
'use strict';

const languageClient = require('./language-client');
const runCommands = require('./run-commands');
const { registerDebugger } = require('./debugger');

/** Gives the extension's API: languageClient() is the client of the moment. */
async function activate(context) {
  runCommands.activate(context);
  registerDebugger(context);
  return { languageClient: await languageClient.activate(context) };
}

function deactivate() {
  return languageClient.stop();
}

module.exports = { activate, deactivate };
