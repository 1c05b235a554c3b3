// The LNS debugger: `lns dap` as the debug adapter of the "lns" type, and
// the launch configuration that F5 makes for the open script when there is
// no launch.json.
'use strict';

const vscode = require('vscode');
const settings = require('./settings');

// Fills in a launch of the open script when F5 finds no configuration.
const configurationProvider = {
  resolveDebugConfiguration(folder, config) {
    if (!config.type && !config.request && !config.name) {
      const editor = vscode.window.activeTextEditor;
      if (editor && editor.document.languageId === 'lns') {
        config.type = 'lns';
        config.request = 'launch';
        config.name = 'Run the open script';
        config.program = editor.document.uri.fsPath;
      }
    }
    if (!config.program) {
      return vscode.window
        .showInformationMessage('LNS: open a script to debug, or name it as "program"')
        .then(() => undefined);
    }
    return config;
  },
};

const adapterFactory = {
  createDebugAdapterDescriptor() {
    return new vscode.DebugAdapterExecutable(settings.program(), ['dap']);
  },
};

function registerDebugger(context) {
  context.subscriptions.push(
    vscode.debug.registerDebugConfigurationProvider('lns', configurationProvider),
    vscode.debug.registerDebugAdapterDescriptorFactory('lns', adapterFactory)
  );
}

module.exports = { registerDebugger };
