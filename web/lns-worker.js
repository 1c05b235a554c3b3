// The run of one script in a Web Worker, so that a script that never asks
// anything cannot freeze the page. web/lns.js starts it; the two talk in
// messages:
//
//   page → worker  {type: 'start', bytes, name, encoding, from, seed, trace}
//                  {type: 'answer', code, text}       code: 1 OK, 6 Yes, 7 No
//                  {type: 'stop'}
//                  {type: 'check', id, bytes, name, encoding, from}
//   worker → page  {type: 'dialog', dialog: {kind, caption, prompt}, records, lines}
//                  {type: 'records', records, lines}  records written meanwhile
//                  {type: 'running', lines}           3 s and more without a dialog
//                  {type: 'end', end, records, lines} end: the end record, parsed
//                  {type: 'checked', id, lines, findings} or {type: 'checked', id, refused}
//                  {type: 'refused', message}         a code page it does not know, say
//
// `records` is the batch transcript's JSON Lines text written since the last
// message, byte for byte as `lns run --ui=batch` writes it. The run goes a
// slice of lines at a time and lets the worker's messages in between, so that
// Stop is heard however long the run goes on without a dialog.
import createLnsCore from './lns-core.mjs';

const QUIET_TIME = 3000; // ms without a dialog before the still-running notice
const SLICE_TIME = 20; // ms of running before the worker looks at its messages
const NOTICE_EVERY = 200; // ms between updates of the notice

const core = await createLnsCore();

// Calls a core function with the script's bytes in the module's memory.
function withBytes(bytes, call) {
  const pointer = core._malloc(Math.max(bytes.length, 1));
  core.HEAPU8.set(bytes, pointer);
  try {
    return call(pointer, bytes.length);
  } finally {
    core._free(pointer);
  }
}

function reply(text) {
  return JSON.parse(text);
}

let quietSince = 0; // when the last dialog was answered (or the run started)
let lastNotice = 0;
let budget = 1000; // lines per call, grown to fill a slice
let stopped = false;
let running = false;

// Hands a reply of the core to the page: a dialog, the end, or (while the
// run goes on) the records written and, after the quiet time, the notice.
function tell(standing) {
  const { state, records, lines } = standing;
  if (state === 'dialog') {
    postMessage({ type: 'dialog', dialog: standing.dialog, records, lines });
  } else if (state === 'ended') {
    const written = records.trimEnd().split('\n');
    postMessage({ type: 'end', end: JSON.parse(written[written.length - 1]), records, lines });
  } else if (state === 'refused') {
    postMessage({ type: 'refused', message: standing.message });
  } else {
    if (records) postMessage({ type: 'records', records, lines });
    const now = performance.now();
    if (now - quietSince >= QUIET_TIME && now - lastNotice >= NOTICE_EVERY) {
      lastNotice = now;
      postMessage({ type: 'running', lines });
    }
  }
  return state === 'running';
}

// A zero-delay turn of the event loop (setTimeout is clamped when nested).
const channel = new MessageChannel();
let resumeTurn = null;
channel.port1.onmessage = () => resumeTurn();
const nextTurn = () => new Promise((resolve) => {
  resumeTurn = resolve;
  channel.port2.postMessage(0);
});

// Runs slices until a dialog waits or the run ends; `first` is the reply of
// the call that started or answered.
async function runOn(first) {
  running = true;
  let goesOn = tell(first);
  while (goesOn) {
    await nextTurn();
    if (stopped) {
      tell(reply(core.ccall('lns_stop', 'string', [], [])));
      break;
    }
    const started = performance.now();
    while (goesOn && performance.now() - started < SLICE_TIME) {
      const before = performance.now();
      const standing = reply(core.ccall('lns_step', 'string', ['number'], [budget]));
      const took = performance.now() - before;
      if (took < SLICE_TIME / 4) budget = Math.min(budget * 2, 1 << 24);
      if (took > SLICE_TIME) budget = Math.max(budget >> 1, 1);
      goesOn = tell(standing);
    }
  }
  running = false;
}

function start({ bytes, name = '', encoding = '', from = '', seed = '', trace = false }) {
  stopped = false;
  quietSince = performance.now();
  const standing = withBytes(new Uint8Array(bytes), (pointer, size) =>
    core.ccall('lns_start', 'string',
      ['number', 'number', 'string', 'string', 'string', 'string', 'number'],
      [pointer, size, name, encoding, from, String(seed ?? ''), trace ? 1 : 0]));
  return runOn(reply(standing));
}

function answer({ code, text = '' }) {
  quietSince = performance.now();
  lastNotice = 0;
  const standing = core.ccall('lns_answer', 'string', ['number', 'string', 'number'],
    [code, text, budget]);
  return runOn(reply(standing));
}

function stop() {
  stopped = true;
  // With a dialog waiting (or the run not yet going) nothing else will look.
  if (!running) tell(reply(core.ccall('lns_stop', 'string', [], [])));
}

function check({ id, bytes, name = '', encoding = '', from = '' }) {
  const result = withBytes(new Uint8Array(bytes), (pointer, size) =>
    core.ccall('lns_check', 'string', ['number', 'number', 'string', 'string', 'string'],
      [pointer, size, name, encoding, from]));
  const { state, message, lines, findings } = reply(result);
  postMessage(state === 'refused' ? { type: 'checked', id, refused: message }
    : { type: 'checked', id, lines, findings });
}

const handlers = { start, answer, stop, check };
onmessage = ({ data }) => handlers[data.type]?.(data);
postMessage({ type: 'ready' });
