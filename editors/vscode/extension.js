// The LNS extension: the language client of `lns lsp` (language-client.js)
// and the commands that run the current script (run-commands.js). Each part
// registers what it contributes from its own activate.
'use strict';

const languageClient = require('./language-client');
const runCommands = require('./run-commands');

/** Gives the extension's API: languageClient() is the client of the moment. */
async function activate(context) {
  runCommands.activate(context);
  return { languageClient: await languageClient.activate(context) };
}

function deactivate() {
  return languageClient.stop();
}

module.exports = { activate, deactivate };
