// lns for web pages: run a .LNS script (or a text source) in a Web Worker with
// its dialogs shown on the page, check, pack or unpack one, or put one on a
// page with
//
//   <script type="module" src="lns.js"></script>
//   <lns-script src="Game.LNS"></lns-script>
//
// run(bytes, options) resolves to the run's end record, as the batch
// transcript's last line has it ({end, error, line, message, vars}); see
// web/README.md. Everything it loads comes from beside this file. The
// workers that hold the core are kept once they have loaded it: a later run
// or check starts at once.
import { htmlDialogs } from './lns-dialogs.js';
import { answerOf, asBytes, captionOf, coreOptions, handRecords } from './lns-session.js';

const WORKER = new URL('./lns-worker.js', import.meta.url);

// Why the core could not load, in plain words, from what the browser said.
function coreFailure(reason) {
  const said = String(reason ?? '');
  if (/unsafe-eval|Content Security Policy|no native wasm/i.test(said)) {
    return new Error('lns: this page may not run WebAssembly, so the script cannot run: the site ' +
      "must allow it (Content-Security-Policy: script-src 'self' 'wasm-unsafe-eval'), or the " +
      'browser has it turned off');
  }
  if (/magic word|HTTP status|wasm binary|fetch|NetworkError|import/i.test(said)) {
    return new Error(`lns: the runner (${new URL('lns-core.wasm', WORKER)} and lns-core.mjs beside ` +
      'it) could not be loaded from the site: a file is missing, or not served as ' +
      'application/wasm (.wasm) and text/javascript (.mjs)');
  }
  return new Error(`lns: the runner could not start (${said || 'the browser gave no reason'})`);
}

// A worker with the core in it: its runs and tool calls, by number.
class CoreWorker {
  constructor() {
    this.busy = false; // a run is going on in it
    this.runs = new Map();
    this.calls = new Map();
    this.worker = new Worker(WORKER, { type: 'module' });
    this.ready = new Promise((resolve, reject) => {
      this.worker.onmessage = ({ data }) => {
        if (data.type === 'ready') resolve(this);
        else if (data.type === 'failed') reject(coreFailure(data.reason));
        else if (data.type === 'done') this.calls.get(data.id)?.(data.reply);
        else this.runs.get(data.run)?.(data);
      };
      // A worker script that does not load says nothing of why.
      this.worker.onerror = (event) => {
        event.preventDefault();
        const failure = new Error(`lns: ${WORKER} could not be loaded or failed: the site must ` +
          'serve it and the files beside it as text/javascript (.js, .mjs) and application/wasm ' +
          '(.wasm)');
        reject(failure);
        for (const hear of this.runs.values()) hear({ type: 'refused', message: failure.message });
      };
    });
    this.ready.catch(() => workers.splice(workers.indexOf(this), 1));
  }
}

const workers = [];
let counter = 0;

// A worker with no run going on; a new one when all have one.
function idleWorker() {
  let found = workers.find((w) => !w.busy);
  if (!found) {
    found = new CoreWorker();
    workers.push(found);
  }
  return found;
}

// A core call of a tool (check, pack, unpack), answered between a run's slices.
async function callTool(type, bytes, options) {
  const core = await (workers[0] ?? idleWorker()).ready;
  const id = ++counter;
  const script = asBytes(bytes);
  const fields = coreOptions(options);
  const reply = await new Promise((resolve) => {
    core.calls.set(id, resolve);
    core.worker.postMessage({ type, id, bytes: script.buffer, options: fields }, [script.buffer]);
  });
  core.calls.delete(id);
  if (reply.state === 'refused') throw new Error(`lns: ${reply.message}`);
  return reply;
}

// The language of the page's texts: `lang` of the document, when it is set.
function pageLanguage() {
  return typeof document === 'undefined' ? 'en' : document.documentElement.lang || 'en';
}

/**
 * Loads the core, so that the first run or check starts at once; resolves
 * once it has loaded, rejects (in plain words) when it cannot.
 */
export async function preload() {
  await (workers[0] ?? idleWorker()).ready;
}

/**
 * Runs a script. `bytes`: a script file's bytes, or a text source's (a
 * string is taken as its UTF-8). Options: name, dialogs, seed, encoding,
 * from, language, maxSteps, onLine, onRecord, signal, and for breakpoints
 * and stepping breakpoints, onPause, onBreakpoints, onLog (web/README.md).
 * Resolves to the end record; rejects when the run cannot start at all (a
 * code page that is not known, a core that cannot load) or when a function
 * of `dialogs` (or onRecord, onLine) throws or rejects: the run is stopped then.
 */
export async function run(bytes, options = {}) {
  const { dialogs = htmlDialogs, onLine, onRecord, signal, breakpoints, onPause, onBreakpoints, onLog } = options;
  const script = asBytes(bytes);
  const caption = captionOf(options.name);
  const language = options.language ?? pageLanguage();
  const debug = Boolean(breakpoints || onPause);
  const fields = coreOptions({ ...options, language, trace: Boolean(onLine), answers: undefined, debug });
  const worker = idleWorker();
  worker.busy = true;
  try {
    await worker.ready;
  } catch (error) {
    worker.busy = false;
    throw error;
  }
  const id = ++counter;
  const dialogStop = new AbortController(); // closes an open box when the run stops
  return new Promise((resolve, reject) => {
    let settled = false;
    const stop = () => worker.worker.postMessage({ type: 'stop', run: id });
    const aborted = () => {
      stop();
      dialogStop.abort();
    };
    const settle = (how, value) => {
      if (settled) return;
      settled = true;
      worker.runs.delete(id);
      worker.busy = false;
      signal?.removeEventListener('abort', aborted);
      try {
        dialogs.hideStillRunning?.();
      } finally {
        how(value);
      }
    };
    const failed = (error) => {
      aborted();
      settle(reject, error);
    };
    worker.runs.set(id, async (data) => {
      try {
        if (data.type === 'records') {
          handRecords(data.records, { onRecord, onLine });
        } else if (data.type === 'running') {
          dialogs.stillRunning?.({ caption, lines: data.lines, stop: aborted });
        } else if (data.type === 'dialog' && !dialogStop.signal.aborted) {
          dialogs.hideStillRunning?.();
          const { kind, prompt } = data.dialog;
          const given = await dialogs[kind]({
            caption: data.dialog.caption, prompt, signal: dialogStop.signal, stop: aborted,
          });
          if (!dialogStop.signal.aborted) {
            worker.worker.postMessage({ type: 'answer', run: id, ...answerOf(kind, given) });
          }
        } else if (data.type === 'breakpoints') {
          onBreakpoints?.(data.states);
        } else if (data.type === 'log') {
          onLog?.(data.lines);
        } else if (data.type === 'paused') {
          const resume = onPause ? await onPause(data.stopped) : { action: 'continue' };
          if (!resume || resume.action === 'stop') {
            aborted();
          } else {
            worker.worker.postMessage({ type: 'resume', run: id, action: resume.action, breakpoints: resume.breakpoints });
          }
        } else if (data.type === 'end') {
          const { end } = data;
          dialogs.hideStillRunning?.();
          if (end.end === 'error' && end.error !== 'interrupted' && dialogs.error) {
            await dialogs.error({ caption, report: data.report || end.message });
          }
          settle(resolve, end);
        } else if (data.type === 'refused') {
          settle(reject, new Error(data.message.startsWith('lns: ') ? data.message : `lns: ${data.message}`));
        }
      } catch (error) {
        failed(error);
      }
    });
    signal?.addEventListener('abort', aborted, { once: true });
    worker.worker.postMessage({
      type: 'start', run: id, bytes: script.buffer, options: fields, breakpoints: debug ? breakpoints ?? [] : undefined,
    }, [script.buffer]);
    if (signal?.aborted) aborted(); // once the run has started, so that it ends interrupted
  });
}

/**
 * What `lns check` finds in a script, its lines (as `lns unpack` prints
 * them) and what each line does (the language server's hover text, in
 * Markdown): {lines, findings: [{line, column, severity, message, family}],
 * hovers}. Options: name, encoding, from, language, as for run(); rejects for
 * a code page or text encoding it does not know.
 */
export async function check(bytes, options = {}) {
  const { lines, findings, hovers } =
    await callTool('check', bytes, { ...options, language: options.language ?? pageLanguage() });
  return { lines, findings, hovers };
}

/**
 * The script file that `lns pack` makes of a text: {bytes, problems}, bytes
 * a Uint8Array (null when a problem keeps the text from packing), problems
 * [{line, message}]. Options: encoding, from, language.
 */
export async function pack(text, options = {}) {
  const reply = await callTool('pack', text, { ...options, language: options.language ?? pageLanguage() });
  return { bytes: reply.bytes ?? null, problems: reply.problems ?? [] };
}

/**
 * The text that `lns unpack` makes of a script file: {text, problems}.
 * Options: encoding, language.
 */
export async function unpack(bytes, options = {}) {
  const { text, problems } =
    await callTool('unpack', bytes, { ...options, language: options.language ?? pageLanguage() });
  return { text, problems };
}

const PLAY = { en: (name) => `Play ${name}`, ja: (name) => `${name} を再生` };

/**
 * <lns-script src="Game.LNS"> shows a Play button that runs the script in
 * place with the HTML dialogs. Attributes: src (required, same origin), name
 * (default: src's file name), seed, encoding, from. While a run goes on the
 * button is disabled; stop() ends it (interrupted). Events (they bubble):
 * lns-start as the run starts, lns-record with each transcript record
 * ({text, record}), lns-end with the end record, lns-error when the script
 * cannot be fetched or the run cannot start (detail: the Error).
 */
export class LnsScript extends HTMLElement {
  connectedCallback() {
    if (this.button) return;
    this.button = document.createElement('button');
    this.button.type = 'button';
    this.button.textContent = 'Play';
    this.status = document.createElement('output');
    this.status.className = 'lns-status';
    this.button.addEventListener('click', () => this.play());
    this.append(this.button, ' ', this.status);
    this.nameButton();
  }

  static get observedAttributes() {
    return ['src', 'name'];
  }

  attributeChangedCallback() {
    this.nameButton();
  }

  // The script's name as the user knows it: `name`, else src's file name.
  scriptName() {
    const src = this.getAttribute('src') ?? '';
    return this.getAttribute('name') ?? decodeURIComponent(src.split(/[?#]/)[0].split('/').pop());
  }

  // The button's accessible name says which script it plays.
  nameButton() {
    if (!this.button) return;
    const language = (this.closest('[lang]')?.lang ?? 'en').startsWith('ja') ? 'ja' : 'en';
    this.button.setAttribute('aria-label', PLAY[language](captionOf(this.scriptName())));
  }

  fire(type, detail) {
    this.dispatchEvent(new CustomEvent(type, { detail, bubbles: true }));
  }

  /** Ends the run going on, if any: it ends interrupted. */
  stop() {
    this.controller?.abort();
  }

  async play() {
    if (this.controller) return;
    const src = this.getAttribute('src');
    const controller = new AbortController();
    this.controller = controller;
    this.button.disabled = true;
    this.status.textContent = '';
    try {
      let response;
      try {
        response = await fetch(new URL(src, document.baseURI), { signal: controller.signal });
      } catch (error) {
        throw new Error(`lns: cannot fetch ${src}: ${error.message}`);
      }
      if (!response.ok) throw new Error(`lns: cannot fetch ${src}: ${response.status} ${response.statusText}`);
      const bytes = new Uint8Array(await response.arrayBuffer());
      this.fire('lns-start', { name: this.scriptName() });
      const end = await run(bytes, {
        name: this.scriptName(),
        seed: this.getAttribute('seed') ?? undefined,
        encoding: this.getAttribute('encoding') ?? undefined,
        from: this.getAttribute('from') ?? undefined,
        signal: controller.signal,
        onRecord: (text, record) => this.fire('lns-record', { text, record }),
      });
      this.status.textContent = end.end === 'error' ? end.error : end.end;
      this.fire('lns-end', end);
    } catch (error) {
      this.status.textContent = error.message;
      this.fire('lns-error', error);
    } finally {
      this.controller = null;
      this.button.disabled = false;
    }
  }
}

if (typeof customElements !== 'undefined' && !customElements.get('lns-script')) {
  customElements.define('lns-script', LnsScript);
}
