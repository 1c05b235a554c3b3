// A stand-in for the `vscode` module, for running the extension and its
// real language client under Node: what the tests look at is made for them
// (settings, messages shown, output channels, terminals, commands, the active
// editor); everything else answers anything with a harmless value.
'use strict';

// A value that is every function, class and object at once: calling it,
// constructing it or reading any member of it gives itself again.
function anything() {
  const target = function () {};
  const proxy = new Proxy(target, {
    get(_, key) {
      if (key === 'then') return undefined; // not a promise
      if (key === Symbol.iterator) return function* () {};
      if (key === Symbol.toPrimitive) return () => '';
      if (key === 'length') return 0;
      return proxy;
    },
    apply: () => proxy,
    construct: () => proxy,
  });
  return proxy;
}

// Every member that the stand-in does not give itself is `anything`.
function withTheRest(object) {
  return new Proxy(object, {
    get(target, key) {
      return key in target ? target[key] : anything();
    },
  });
}

class EventEmitter {
  constructor() {
    this.listeners = [];
    this.event = (listener) => {
      this.listeners.push(listener);
      return { dispose: () => (this.listeners = this.listeners.filter((l) => l !== listener)) };
    };
  }
  fire(value) {
    return Promise.all(this.listeners.map((listener) => listener(value)));
  }
  dispose() {
    this.listeners = [];
  }
}

class Disposable {
  static from(...disposables) {
    return new Disposable(() => disposables.forEach((d) => d && d.dispose && d.dispose()));
  }
  constructor(onDispose) {
    this.onDispose = onDispose;
  }
  dispose() {
    if (this.onDispose) this.onDispose();
  }
}

function fileUri(path) {
  return { scheme: 'file', fsPath: path, path, toString: () => 'file://' + path };
}

const settings = {}; // 'lns.path' and so on
const shown = { error: [], warning: [], information: [] };
const channels = [];
const terminals = [];
const commands = {};
const debuggers = {}; // 'lns:provider' and 'lns:factory'
const configurationChanged = new EventEmitter();

function message(kind) {
  return (text) => {
    shown[kind].push(text);
    return Promise.resolve(undefined);
  };
}

const window = withTheRest({
  activeTextEditor: undefined,
  showErrorMessage: message('error'),
  showWarningMessage: message('warning'),
  showInformationMessage: message('information'),
  createOutputChannel(name) {
    const channel = withTheRest({
      name,
      text: '',
      append(text) {
        channel.text += text;
      },
      appendLine(line) {
        channel.text += line + '\n';
      },
      dispose() {},
    });
    channels.push(channel);
    return channel;
  },
  createTerminal(options) {
    terminals.push(options);
    return withTheRest({ show() {} });
  },
});

const workspace = withTheRest({
  workspaceFolders: undefined,
  textDocuments: [],
  notebookDocuments: [],
  getConfiguration(section) {
    const prefix = section ? section + '.' : '';
    return withTheRest({
      get: (key, otherwise) => (prefix + key in settings ? settings[prefix + key] : otherwise),
      has: (key) => prefix + key in settings,
    });
  },
  onDidChangeConfiguration: configurationChanged.event,
  getWorkspaceFolder: () => undefined,
});

/** Changes settings, and tells the extension as VS Code does. */
async function changeSettings(changes) {
  Object.assign(settings, changes);
  await configurationChanged.fire({
    affectsConfiguration: (section) =>
      Object.keys(changes).some((key) => key === section || key.startsWith(section + '.')),
  });
}

module.exports = withTheRest({
  version: '1.82.0',
  EventEmitter,
  Disposable,
  Uri: withTheRest({ file: fileUri, parse: (text) => fileUri(text.replace(/^file:\/\//, '')) }),
  window,
  workspace,
  commands: withTheRest({
    registerCommand(id, run) {
      commands[id] = run;
      return new Disposable(() => delete commands[id]);
    },
    executeCommand: (id, ...args) => (commands[id] ? commands[id](...args) : undefined),
  }),
  languages: withTheRest({ match: () => 0 }),
  debug: withTheRest({
    registerDebugConfigurationProvider(type, provider) {
      debuggers[type + ':provider'] = provider;
      return new Disposable();
    },
    registerDebugAdapterDescriptorFactory(type, factory) {
      debuggers[type + ':factory'] = factory;
      return new Disposable();
    },
  }),
  DebugAdapterExecutable: class {
    constructor(command, args) {
      this.command = command;
      this.args = args;
    }
  },
  env: withTheRest({ appName: 'stand-in', language: 'en', uiKind: 1 }),
  // What the tests look at.
  standIn: { settings, shown, channels, terminals, commands, debuggers, changeSettings, fileUri },
});
