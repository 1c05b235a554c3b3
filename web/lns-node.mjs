// lns under Node, as a library: run, check, pack and unpack a script with the
// core compiled to WebAssembly, without a browser (no document, no Worker).
// The core is loaded once, on the first call, and every later call uses it.
//
//   import { run } from 'lns';
//   const end = await run(bytes, { name: 'Game.LNS', answers: ['Taro', 'yes'], seed: 7 });
//
// A run with `answers` is lns run --ui=batch --answers: the batch front end
// answers each dialog from them and the run goes to its end in one call (give
// `maxSteps` for a script that may never end). A run with `dialogs` asks
// those functions, as the page's boxes are asked, a slice of lines at a time.
import { createRequire } from 'node:module';
import {
  Core, answerOf, asBytes, captionOf, coreOptions, drive, endRecordOf, handRecords,
} from './lns-session.js';

let loading = null;

// The core, loaded on the first call.
function theCore() {
  loading ??= createRequire(import.meta.url)('./lns-core-node.cjs')().then((module) => new Core(module));
  return loading;
}

function refusedUnless(reply) {
  if (reply.state === 'refused') throw new Error(`lns: ${reply.message}`);
  return reply;
}

/**
 * Runs a script and resolves to its end record. Options: name, seed,
 * encoding, from, language, maxSteps, answers (an array of answer lines, or
 * their text) or dialogs ({message, question, input, error?, stillRunning?,
 * hideStillRunning?}, as in the browser), onRecord, onLine, signal. Rejects
 * when the run cannot start, or when a function of `dialogs` (or onRecord,
 * onLine) throws or rejects: the run is stopped then.
 */
export async function run(bytes, options = {}) {
  const { answers, dialogs, onRecord, onLine, signal } = options;
  if (answers === undefined && !dialogs) {
    throw new TypeError('lns: run() under Node takes answers or dialogs');
  }
  const core = await theCore();
  const script = asBytes(bytes);
  const started = refusedUnless(core.start(script, coreOptions({ ...options, trace: Boolean(onLine) })));
  const hand = (records) => handRecords(records, { onRecord, onLine });
  if (started.state === 'ended') {
    hand(started.records);
    return endRecordOf(started.records);
  }
  const caption = captionOf(options.name);
  const dialogStop = new AbortController();
  const stopNow = () => dialogStop.abort();
  signal?.addEventListener('abort', stopNow, { once: true });
  if (signal?.aborted) stopNow();
  let failure = null; // what a callback threw
  const guarded = async (call) => {
    try {
      return await call();
    } catch (error) {
      failure ??= error;
      dialogStop.abort();
      return null;
    }
  };
  let records = '';
  try {
    const last = await drive(core, started, {
      records: (text) => {
        records = text;
        if (failure) return;
        try {
          hand(text);
        } catch (error) {
          failure = error;
          dialogStop.abort();
        }
      },
      ask: (dialog) => guarded(async () => {
        dialogs.hideStillRunning?.();
        const given = await dialogs[dialog.kind]({
          caption: dialog.caption, prompt: dialog.prompt, signal: dialogStop.signal, stop: stopNow,
        });
        return answerOf(dialog.kind, given);
      }),
      stopped: () => dialogStop.signal.aborted,
      running: (lines) => guarded(() => dialogs.stillRunning?.({ caption, lines, stop: stopNow })),
      nextTurn: () => new Promise((resolve) => setImmediate(resolve)),
    });
    if (failure) throw failure;
    await guarded(() => dialogs.hideStillRunning?.());
    const end = endRecordOf(last.records || records);
    if (end.end === 'error' && end.error !== 'interrupted' && dialogs.error) {
      await dialogs.error({ caption, report: last.report || end.message });
    }
    return end;
  } finally {
    signal?.removeEventListener('abort', stopNow);
  }
}

/** What `lns check` finds, the lines and their hover texts, as check() in the browser. */
export async function check(bytes, options = {}) {
  const { lines, findings, hovers } = refusedUnless((await theCore()).check(asBytes(bytes), coreOptions(options)));
  return { lines, findings, hovers };
}

/** The script file that `lns pack` makes of a text: {bytes, problems}. */
export async function pack(text, options = {}) {
  const reply = refusedUnless((await theCore()).pack(asBytes(text), coreOptions(options)));
  return { bytes: reply.bytes ?? null, problems: reply.problems ?? [] };
}

/** The text that `lns unpack` makes of a script file: {text, problems}. */
export async function unpack(bytes, options = {}) {
  const { text, problems } = refusedUnless((await theCore()).unpack(asBytes(bytes), coreOptions(options)));
  return { text, problems };
}
