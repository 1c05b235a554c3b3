// The commands that run the script of the active editor with lns: in VS
// Code's terminal (the terminal front end) and with the desktop dialogs.
'use strict';

const childProcess = require('child_process');
const path = require('path');
const vscode = require('vscode');
const settings = require('./settings');

/** The file of the active LNS editor, saved; nothing when there is none. */
async function scriptToRun() {
  const editor = vscode.window.activeTextEditor;
  if (!editor || editor.document.languageId !== 'lns') {
    vscode.window.showErrorMessage('LNS: open an LNS script to run it');
    return undefined;
  }
  const document = editor.document;
  if (document.isUntitled || document.uri.scheme !== 'file') {
    vscode.window.showErrorMessage('LNS: save the script as a file to run it');
    return undefined;
  }
  if (document.isDirty && !(await document.save())) {
    vscode.window.showErrorMessage(`LNS: ${document.uri.fsPath} could not be saved`);
    return undefined;
  }
  return document.uri.fsPath;
}

/** The command line of a run of `file` with the front end `ui`. */
function runArguments(ui, file) {
  return ['run', `--ui=${ui}`, `--encoding=${settings.encoding()}`, file];
}

async function runInTerminal() {
  const file = await scriptToRun();
  if (!file) return;
  const terminal = vscode.window.createTerminal({
    name: `LNS: ${path.basename(file)}`,
    shellPath: settings.program(),
    shellArgs: runArguments('tty', file),
    cwd: path.dirname(file),
  });
  terminal.show();
}

/** Runs with the desktop dialogs; resolves when the run ends. */
async function runWithDialogs() {
  const file = await scriptToRun();
  if (!file) return;
  const program = settings.program();
  const args = runArguments('gui', file);
  await new Promise((resolve) => {
    childProcess.execFile(program, args, { cwd: path.dirname(file) }, (error, stdout, stderr) => {
      if (error) {
        const why = stderr.trim() || error.message;
        vscode.window.showErrorMessage(
          `LNS: '${program} ${args.join(' ')}' ended` +
            (typeof error.code === 'number' ? ` with status ${error.code}` : '') +
            `: ${why}`
        );
      }
      resolve();
    });
  });
}

function activate(context) {
  context.subscriptions.push(
    vscode.commands.registerCommand('lns.runInTerminal', runInTerminal),
    vscode.commands.registerCommand('lns.runWithDialogs', runWithDialogs)
  );
}

module.exports = { activate };
