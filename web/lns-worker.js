// The runs of a page in a Web Worker, so that a script that never asks
// anything cannot freeze the page. web/lns.js starts it, keeps it once it is
// ready and hands it one run at a time (and any number of checks, answered
// between the run's slices). The two talk in messages:
//
//   page → worker  {type: 'start', run, bytes, options, breakpoints}
//                                                         options: as Core.start takes them;
//                                                         breakpoints: [{line, condition, ...}]
//                                                         with options' debug
//                  {type: 'answer', run, code, text}      code: 1 OK, 6 Yes, 7 No
//                  {type: 'stop', run}
//                  {type: 'resume', run, action, breakpoints}  a stopped run goes on:
//                                                         action 'continue' or 'next'
//                                                         (breakpoints: set anew first)
//                  {type: 'check', id, bytes, options}    also 'pack' and 'unpack'
//   worker → page  {type: 'ready'}                        the core has loaded
//                  {type: 'failed', reason}               it has not: why, in plain words
//                  {type: 'records', run, records}        records written meanwhile
//                  {type: 'dialog', run, dialog: {kind, caption, prompt}}
//                  {type: 'running', run, lines}          3 s and more without a dialog
//                  {type: 'end', run, end, report}        end: the end record, parsed;
//                                                         report: a failure's, in the user's language
//                  {type: 'breakpoints', run, states}     a run's breakpoints as set:
//                                                         [{line, verified, message}]
//                  {type: 'paused', run, stopped}         it stands: {reason, description,
//                                                         line, breakpoints, variables, runner}
//                  {type: 'log', run, lines}              what its logpoints wrote
//                  {type: 'refused', run, message}        a code page it does not know, say
//                  {type: 'done', id, reply}              a tool's reply
//
// `records` is the batch transcript's JSON Lines text, byte for byte as
// `lns run --ui=batch` writes it.
import { Core, drive, endRecordOf } from './lns-session.js';

let core = null;
try {
  const { default: createLnsCore } = await import('./lns-core.mjs');
  core = new Core(await createLnsCore());
} catch (error) {
  postMessage({ type: 'failed', reason: String(error?.message ?? error) });
}

// A zero-delay turn of the event loop (setTimeout is clamped when nested).
const channel = new MessageChannel();
const turns = [];
channel.port1.onmessage = () => turns.shift()?.();
const nextTurn = () => new Promise((resolve) => {
  turns.push(resolve);
  channel.port2.postMessage(0);
});

let current = null; // the run going on: {run, stopped, answered}

async function start({ run, bytes, options, breakpoints }) {
  const going = { run, stopped: false, answered: null, resumed: null };
  current = going;
  try {
    const standing = core.start(new Uint8Array(bytes), options);
    if (standing.state === 'refused') {
      postMessage({ type: 'refused', run, message: standing.message });
      return;
    }
    if (breakpoints && standing.state !== 'ended') {
      const set = core.breakpoints(standing.session, breakpoints);
      if (set.state === 'refused') throw new Error(set.message);
      postMessage({ type: 'breakpoints', run, states: set.breakpoints });
    }
    const last = await drive(core, standing, {
      records: (records) => postMessage({ type: 'records', run, records }),
      ask: (dialog) => new Promise((resolve) => {
        going.answered = resolve;
        postMessage({ type: 'dialog', run, dialog });
      }),
      stopped: () => going.stopped,
      paused: (stopped) => new Promise((resolve) => {
        going.resumed = resolve;
        postMessage({ type: 'paused', run, stopped });
      }),
      breakpoints: (states) => postMessage({ type: 'breakpoints', run, states }),
      log: (lines) => postMessage({ type: 'log', run, lines }),
      running: (lines) => postMessage({ type: 'running', run, lines }),
      nextTurn,
    });
    postMessage({ type: 'end', run, end: endRecordOf(last.records), report: last.report ?? '' });
  } catch (error) {
    postMessage({ type: 'refused', run, message: String(error?.message ?? error) });
  } finally {
    if (current === going) current = null;
  }
}

function answer({ run, code, text }) {
  if (current?.run !== run || !current.answered) return;
  const answered = current.answered;
  current.answered = null;
  answered({ code, text });
}

function resume({ run, action, breakpoints }) {
  if (current?.run !== run || !current.resumed) return;
  const resumed = current.resumed;
  current.resumed = null;
  resumed({ action, breakpoints });
}

function stop({ run }) {
  if (current?.run !== run) return;
  current.stopped = true;
  const answered = current.answered;
  const resumed = current.resumed;
  current.answered = null;
  current.resumed = null;
  answered?.(null);
  resumed?.(null);
}

function tool({ type, id, bytes, options }) {
  let reply;
  try {
    reply = core[type](new Uint8Array(bytes), options);
  } catch (error) {
    reply = { state: 'refused', message: String(error?.message ?? error) };
  }
  postMessage({ type: 'done', id, reply });
}

const handlers = { start, answer, resume, stop, check: tool, pack: tool, unpack: tool };
onmessage = ({ data }) => handlers[data.type]?.(data);
if (core) postMessage({ type: 'ready' });
