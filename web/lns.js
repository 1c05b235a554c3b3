// lns for web pages: run a .LNS script (or a text source) in a Web Worker with
// its dialogs shown on the page, check one, or put one on a page with
//
//   <script type="module" src="lns.js"></script>
//   <lns-script src="Game.LNS"></lns-script>
//
// run(bytes, options) resolves to the run's end record, as the batch
// transcript's last line has it ({end, error, line, message, vars}); see
// web/README.md. Everything it loads comes from beside this file.
import { htmlDialogs } from './lns-dialogs.js';

const WORKER = new URL('./lns-worker.js', import.meta.url);
const ANSWER = { ok: 1, yes: 6, no: 7 };

function asBytes(bytes) {
  if (bytes instanceof Uint8Array) return bytes.slice();
  if (bytes instanceof ArrayBuffer) return new Uint8Array(bytes.slice(0));
  if (typeof bytes === 'string') return new TextEncoder().encode(bytes);
  throw new TypeError('lns: a script is a Uint8Array, an ArrayBuffer or a string');
}

// A worker that has loaded the core.
function startWorker() {
  const worker = new Worker(WORKER, { type: 'module' });
  return new Promise((resolve, reject) => {
    worker.onmessage = ({ data }) => data.type === 'ready' && resolve(worker);
    worker.onerror = (event) => reject(new Error(`lns: the worker failed: ${event.message}`));
  });
}

// The base name without its extension, as the desktop captions a script.
function captionOf(name) {
  if (!name) return 'lns';
  const base = name.split(/[\\/]/).pop();
  const dot = base.lastIndexOf('.');
  return dot > 0 ? base.slice(0, dot) : base;
}

/**
 * Runs a script. `bytes`: a script file's bytes, or a text source's (a
 * string is taken as its UTF-8). Options:
 *   name      the script's file name: its base name captions the dialogs, and a
 *             name not ending in .LNS is a text source (default: none, caption
 *             "lns", told apart by the bytes as `lns run -` tells them)
 *   dialogs   {message, question, input, error?, stillRunning?, hideStillRunning?}
 *             (default: the HTML boxes of lns-dialogs.js)
 *   seed      reproducible random draws, as --seed=N
 *   encoding  the script file's code page (default CP932; also UTF-8, CP1252)
 *   from      a text source's encoding without a byte-order mark (default UTF-8)
 *   onLine    called with each line's number (from 1) as it starts; turns on the
 *             line records, as --trace does
 *   onRecord  called with each transcript record: its JSON Lines text (no line
 *             feed) and the record parsed
 *   signal    an AbortSignal: aborting stops the run (the end record says interrupted)
 * Resolves to the end record; rejects when the run cannot start at all (a
 * code page that is not known, say) or when a dialog of `dialogs` rejects.
 */
export async function run(bytes, options = {}) {
  const { dialogs = htmlDialogs, seed, encoding, from, onLine, onRecord, name, signal } = options;
  const script = asBytes(bytes);
  const worker = await startWorker();
  const caption = captionOf(name);
  const dialogStop = new AbortController(); // closes an open box when the run stops
  let ended = false;
  const stop = () => !ended && worker.postMessage({ type: 'stop' });
  const recordAll = (records) => {
    for (const text of records.split('\n')) {
      if (!text) continue;
      const record = JSON.parse(text);
      if (onLine && 'line' in record && Object.keys(record).length === 1) onLine(record.line);
      onRecord?.(text, record);
    }
  };
  const answer = async (dialog) => {
    const asked = { caption: dialog.caption, prompt: dialog.prompt, signal: dialogStop.signal };
    if (dialog.kind === 'message') {
      await dialogs.message(asked);
      return { code: ANSWER.ok };
    }
    if (dialog.kind === 'question') {
      return { code: (await dialogs.question(asked)) ? ANSWER.yes : ANSWER.no };
    }
    return { code: ANSWER.ok, text: String((await dialogs.input(asked)) ?? '') };
  };
  try {
    return await new Promise((resolve, reject) => {
      const aborted = () => {
        stop();
        dialogStop.abort();
      };
      signal?.addEventListener('abort', aborted, { once: true });
      worker.onmessage = async ({ data }) => {
        if (data.records) recordAll(data.records);
        if (data.type === 'running') {
          dialogs.stillRunning?.({ caption, lines: data.lines, stop: aborted });
        } else if (data.type === 'dialog' && !dialogStop.signal.aborted) {
          dialogs.hideStillRunning?.();
          let given;
          try {
            given = await answer(data.dialog);
          } catch (error) {
            ended = true; // dialogs that cannot answer end the run without an end record
            reject(error);
            return;
          }
          if (!dialogStop.signal.aborted) worker.postMessage({ type: 'answer', ...given });
        } else if (data.type === 'end') {
          ended = true;
          signal?.removeEventListener('abort', aborted);
          dialogs.hideStillRunning?.();
          const { end } = data;
          if (end.end === 'error' && end.error !== 'interrupted' && dialogs.error) {
            await dialogs.error({ caption, report: end.message });
          }
          resolve(end);
        } else if (data.type === 'refused') {
          if (!ended) reject(new Error(`lns: ${data.message}`));
        }
      };
      worker.postMessage({
        type: 'start', bytes: script.buffer, name: name ?? '', encoding: encoding ?? '',
        from: from ?? '', seed: seed ?? '', trace: Boolean(onLine),
      }, [script.buffer]);
      if (signal?.aborted) aborted(); // once the run has started, so that it ends interrupted
    });
  } finally {
    worker.terminate();
  }
}

let checker = null; // one worker for every check
let checks = 0;

/**
 * What `lns check` finds in a script, and its lines (as `lns unpack` prints
 * them) for a line view: {lines: [text, ...], findings: [{line, column,
 * severity, message, family}, ...]}. `line` counts from 1 (0: the file as a
 * whole), `column` in characters from 1 (0: the whole line), `severity` is
 * error, warning or note, `family` the rule that found it (as lns lsp's code).
 * Options: name, encoding, from, as for run(); rejects for a code page or text
 * encoding it does not know.
 */
export async function check(bytes, { name, encoding, from } = {}) {
  const script = asBytes(bytes);
  checker ??= startWorker();
  const worker = await checker;
  const id = ++checks;
  return new Promise((resolve, reject) => {
    const heard = ({ data }) => {
      if (data.type !== 'checked' || data.id !== id) return;
      worker.removeEventListener('message', heard);
      if (data.refused) reject(new Error(`lns: ${data.refused}`));
      else resolve({ lines: data.lines, findings: data.findings });
    };
    worker.addEventListener('message', heard);
    worker.postMessage({
      type: 'check', id, bytes: script.buffer, name: name ?? '', encoding: encoding ?? '',
      from: from ?? '',
    }, [script.buffer]);
  });
}

/**
 * <lns-script src="Game.LNS"> shows a Play button that runs the script in
 * place with the HTML dialogs. Attributes: src (required, same origin), name
 * (default: src's file name), seed, encoding, from. While a run goes on the
 * button is disabled; when it ends the element fires `lns-end` with the end
 * record as its detail and shows how it ended beside the button.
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
  }

  async play() {
    const src = this.getAttribute('src');
    this.button.disabled = true;
    this.status.textContent = '';
    try {
      const response = await fetch(new URL(src, document.baseURI));
      if (!response.ok) throw new Error(`lns: cannot fetch ${src}: ${response.status}`);
      const name = this.getAttribute('name') ?? decodeURIComponent(src.split(/[?#]/)[0]);
      const end = await run(new Uint8Array(await response.arrayBuffer()), {
        name,
        seed: this.getAttribute('seed') ?? undefined,
        encoding: this.getAttribute('encoding') ?? undefined,
        from: this.getAttribute('from') ?? undefined,
      });
      this.status.textContent = end.end === 'error' ? end.error : end.end;
      this.dispatchEvent(new CustomEvent('lns-end', { detail: end, bubbles: true }));
    } catch (error) {
      this.status.textContent = error.message;
    } finally {
      this.button.disabled = false;
    }
  }
}

if (typeof customElements !== 'undefined' && !customElements.get('lns-script')) {
  customElements.define('lns-script', LnsScript);
}
