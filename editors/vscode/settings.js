// The extension's settings (lns.*), read when they are needed, so that a
// change counts from the next use.
'use strict';

const vscode = require('vscode');

function configuration() {
  return vscode.workspace.getConfiguration('lns');
}

/** The lns program: lns.path, a name looked up on PATH or a full path. */
function program() {
  return configuration().get('path') || 'lns';
}

/** The code page of the script files, and of the ones the texts are packed into. */
function encoding() {
  return configuration().get('encoding') || 'CP932';
}

/**
 * What lns lsp takes as its settings: as initializationOptions when it
 * starts, and (the "lns" section, which the language client sends on every
 * change) as workspace/didChangeConfiguration.
 */
function serverSettings() {
  return {
    encoding: encoding(),
    inlayHints: { lineNumbers: configuration().get('inlayHints.lineNumbers', true) },
  };
}

module.exports = { program, encoding, serverSettings };
