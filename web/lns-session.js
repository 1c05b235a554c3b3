// What the browser's worker (lns-worker.js) and the Node API (lns-node.mjs)
// share: the core's calls (the lns_* functions of the WebAssembly), the loop
// that runs a started run a slice of lines at a time, handing out each
// dialog and taking its answer, and the small helpers of run() on either
// side. The core is one instance, loaded once; any number of runs go on in
// it, each known by its number.

export const ANSWER = { ok: 1, yes: 6, no: 7 };

const QUIET_TIME = 3000; // ms without a dialog before the still-running notice
const SLICE_TIME = 20; // ms of running before the loop lets other work in
const NOTICE_EVERY = 200; // ms between updates of the notice

/** The bytes of a script given as a Uint8Array, an ArrayBuffer or a string (its UTF-8). */
export function asBytes(bytes) {
  if (bytes instanceof Uint8Array) return bytes.slice();
  if (bytes instanceof ArrayBuffer) return new Uint8Array(bytes.slice(0));
  if (ArrayBuffer.isView(bytes)) {
    return new Uint8Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
  }
  if (typeof bytes === 'string') return new TextEncoder().encode(bytes);
  throw new TypeError('lns: a script is a Uint8Array, an ArrayBuffer or a string');
}

/** The base name without its extension, as the desktop captions a script ("lns" for none). */
export function captionOf(name) {
  if (!name) return 'lns';
  const base = name.split(/[\\/]/).pop();
  const dot = base.lastIndexOf('.');
  return dot > 0 ? base.slice(0, dot) : base;
}

/**
 * The options of a core call as the core reads them: "key=value" lines
 * (`fields`), and the answers' text when there are answers.
 */
export function coreOptions({ name, encoding, from, seed, maxSteps, language, trace, answers, debug } = {}) {
  const given = {
    name, encoding, from, seed, maxSteps, language: language ?? 'en', trace: trace ? 1 : '', debug: debug ? 1 : '',
  };
  let fields = '';
  for (const [key, value] of Object.entries(given)) {
    if (value === undefined || value === null || value === '') continue;
    const text = String(value);
    if (/[\r\n]/.test(text)) throw new TypeError(`lns: the ${key} holds a line break`);
    fields += `${key}=${text}\n`;
  }
  if (answers === undefined) return { fields };
  return { fields, answers: Array.isArray(answers) ? answers.map((a) => `${a}\n`).join('') : String(answers) };
}

/**
 * Splits the records text into records and hands each on: its JSON Lines
 * text and the record parsed; a line record also to `onLine` with its number.
 */
export function handRecords(text, { onRecord, onLine }) {
  for (const line of text.split('\n')) {
    if (!line) continue;
    const record = JSON.parse(line);
    if (onLine && 'line' in record && Object.keys(record).length === 1) onLine(record.line);
    onRecord?.(line, record);
  }
}

/** The end record: the last record of an ended run's records. */
export function endRecordOf(records) {
  const written = records.trimEnd().split('\n');
  return JSON.parse(written[written.length - 1]);
}

/** The answer code and text for a dialog's answer as the dialogs give it. */
export function answerOf(kind, given) {
  if (kind === 'message') return { code: ANSWER.ok, text: '' };
  if (kind === 'question') return { code: given ? ANSWER.yes : ANSWER.no, text: '' };
  return { code: ANSWER.ok, text: String(given ?? '') };
}

/** The core, an instance of the Emscripten module: its calls with bytes and options. */
export class Core {
  constructor(module) {
    this.module = module;
  }

  // Calls lns_NAME(bytes, size, fields[, answers, size]) with the bytes in
  // the module's memory; `options` as coreOptions makes them.
  withBytes(name, bytes, { fields, answers }, withAnswers = false) {
    const m = this.module;
    const held = [bytes, ...(withAnswers && answers !== undefined ? [new TextEncoder().encode(answers)] : [])];
    const pointers = held.map((b) => {
      const pointer = m._malloc(Math.max(b.length, 1));
      m.HEAPU8.set(b, pointer);
      return pointer;
    });
    const types = ['number', 'number', 'string'];
    const args = [pointers[0], bytes.length, fields];
    if (withAnswers) {
      types.push('number', 'number');
      args.push(pointers[1] ?? 0, held.length > 1 ? held[1].length : -1);
    }
    try {
      return JSON.parse(m.ccall(`lns_${name}`, 'string', types, args));
    } finally {
      for (const pointer of pointers) m._free(pointer);
    }
  }

  start(bytes, options) {
    return this.withBytes('start', bytes, options, true);
  }

  step(session, lines) {
    return JSON.parse(this.module.ccall('lns_step', 'string', ['number', 'number'], [session, lines]));
  }

  answer(session, { code, text }, lines) {
    return JSON.parse(this.module.ccall('lns_answer', 'string', ['number', 'number', 'string', 'number'],
      [session, code, text ?? '', lines]));
  }

  stop(session) {
    return JSON.parse(this.module.ccall('lns_stop', 'string', ['number'], [session]));
  }

  /** Sets the breakpoints of a run started with `debug`: their states, or {state: 'refused'}. */
  breakpoints(session, breakpoints) {
    return JSON.parse(this.module.ccall('lns_breakpoints', 'string', ['number', 'string'],
      [session, JSON.stringify(breakpoints)]));
  }

  /** Lets a stopped run go on: `how` is 'continue' or 'next'. */
  resume(session, how, lines) {
    return JSON.parse(this.module.ccall('lns_resume', 'string', ['number', 'string', 'number'],
      [session, how, lines]));
  }

  check(bytes, options) {
    return this.withBytes('check', bytes, options);
  }

  /** {bytes} (the script file) or {problems}. */
  pack(bytes, options) {
    const reply = this.withBytes('pack', bytes, options);
    if (reply.size === undefined) return reply;
    const at = this.module.ccall('lns_bytes', 'number', [], []);
    return { bytes: this.module.HEAPU8.slice(at, at + reply.size) };
  }

  unpack(bytes, options) {
    return this.withBytes('unpack', bytes, options);
  }
}

/**
 * Runs a started run (`standing`: the reply of Core.start) to its end and
 * gives its last standing. `hooks`:
 *   records(text)        the records written since the last call
 *   ask(dialog)          resolves to the dialog's answer ({code, text}); null when stopped
 *   stopped()            true once the run is to stop
 *   running(lines)       after QUIET_TIME without a dialog, now and then
 *   nextTurn()           resolves once other work has had its turn
 *   paused(stopped)      a run with breakpoints stands (stopped: {reason, line,
 *                        variables, ...}); resolves to {action: 'continue' or
 *                        'next', breakpoints?} to go on, null to stop
 *   log(lines)           what its logpoints wrote
 */
export async function drive(core, standing, hooks) {
  const session = standing.session;
  const now = () => performance.now();
  let budget = 1000; // lines per call, grown to fill a slice
  let quietSince = now();
  let lastNotice = -Infinity;
  const told = (reply) => {
    if (reply.state === 'refused') throw new Error(`lns: ${reply.message}`);
    if (reply.records) hooks.records(reply.records);
    if (reply.log) hooks.log?.(reply.log);
    return reply;
  };
  told(standing);
  while (standing.state !== 'ended') {
    if (hooks.stopped()) {
      standing = told(core.stop(session));
    } else if (standing.state === 'stopped') {
      const resume = await hooks.paused(standing.stopped);
      if (resume?.breakpoints) {
        const set = core.breakpoints(session, resume.breakpoints);
        if (set.state === 'refused') throw new Error(`lns: ${set.message}`);
        hooks.breakpoints?.(set.breakpoints);
      }
      standing = told(hooks.stopped() || !resume ? core.stop(session) : core.resume(session, resume.action, budget));
      quietSince = now();
      lastNotice = -Infinity;
    } else if (standing.state === 'dialog') {
      const answer = await hooks.ask(standing.dialog);
      standing = told(hooks.stopped() || !answer ? core.stop(session) : core.answer(session, answer, budget));
      quietSince = now();
      lastNotice = -Infinity;
    } else {
      // A slice at once (the first one shows the first box without waiting
      // for other work), then the others' turn.
      const started = now();
      while (standing.state === 'running' && !hooks.stopped() && now() - started < SLICE_TIME) {
        const before = now();
        standing = told(core.step(session, budget));
        const took = now() - before;
        if (took < SLICE_TIME / 4) budget = Math.min(budget * 2, 1 << 24);
        if (took > SLICE_TIME) budget = Math.max(budget >> 1, 1);
      }
      if (standing.state !== 'running') continue;
      if (now() - quietSince >= QUIET_TIME && now() - lastNotice >= NOTICE_EVERY) {
        lastNotice = now();
        hooks.running(standing.lines);
      }
      await hooks.nextTurn();
    }
  }
  return standing;
}
