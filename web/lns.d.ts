// lns in the browser: run, check, pack and unpack a script; <lns-script>.
import type { Dialogs } from './lns-dialogs.js';

export type { Asked, Dialogs } from './lns-dialogs.js';

/** A script file's bytes or a text source's (a string is taken as its UTF-8). */
export type ScriptBytes = Uint8Array | ArrayBuffer | ArrayBufferView | string;

/** A variable's value in the end record. */
export interface Value {
  kind: 'text' | 'number';
  text: string;
}

/** The end record: the last record of the batch transcript. */
export interface EndRecord {
  end: 'finished' | 'end-statement' | 'error';
  /** The error's token (interrupted, type-mismatch, ...). */
  error?: string;
  /** The line that failed or was stopped, from 1. */
  line?: number;
  /** The whole report, in English. */
  message?: string;
  vars: Record<string, Value>;
}

/** A record of the transcript, parsed. */
export type TranscriptRecord = Record<string, unknown>;

export interface ScriptOptions {
  /** The script's file name: its base name captions the boxes; not ending in .LNS: a text source. */
  name?: string;
  /** The script file's code page: CP932 (the default), CP1252, UTF-8. */
  encoding?: string;
  /** A text source's encoding without a byte-order mark (UTF-8 by default). */
  from?: string;
  /** The language of reports and findings: 'en' or 'ja' (default: the page's lang). */
  language?: string;
}

export interface RunOptions extends ScriptOptions {
  /** The boxes (default: the HTML boxes in document.body). */
  dialogs?: Dialogs;
  /** Reproducible random draws, as --seed=N. */
  seed?: number | string;
  /** Ends the run with step-limit when line N+1 would start, as --max-steps=N. */
  maxSteps?: number | string;
  /** Called as each line starts (from 1); turns on the line records, as --trace does. */
  onLine?: (line: number) => void;
  /** Called with each transcript record: its JSON Lines text and the record parsed. */
  onRecord?: (text: string, record: TranscriptRecord) => void;
  /** Aborting stops the run (it resolves with the interrupted end record). */
  signal?: AbortSignal;
  /** Breakpoints: the run stops before such a line and onPause says how it goes on. */
  breakpoints?: Breakpoint[];
  /** The run stands (at a breakpoint, after a step): resolves to how it goes on. */
  onPause?: (stopped: Stopped) => Promise<Resume> | Resume;
  /** The breakpoints as the runner took them: a line no run can select is not verified. */
  onBreakpoints?: (states: BreakpointState[]) => void;
  /** What logpoints wrote. */
  onLog?: (lines: string[]) => void;
}

export interface Breakpoint {
  /** From 1. */
  line: number;
  /** "A = 3": stops only while it holds, as an If line's condition. */
  condition?: string;
  /** "3" (from the 3rd hit on), ">= 3", "> 3", "< 3", "<= 3", "= 3", "% 3". */
  hitCondition?: string;
  /** Writes this ({A} to {D} put in) instead of stopping. */
  logMessage?: string;
}

export interface BreakpointState {
  line: number;
  verified: boolean;
  /** Why it is not verified. */
  message: string;
}

export interface ShownValue {
  name: string;
  value: string;
  type: string;
  parts?: ShownValue[];
}

export interface Stopped {
  reason: 'breakpoint' | 'step' | 'data breakpoint' | 'pause' | 'entry' | 'exception';
  description: string;
  /** The line that runs next, from 1. */
  line: number;
  /** The breakpoints (by their index in the list) that stopped it. */
  breakpoints: number[];
  /** A to D with their kinds and text forms. */
  variables: ShownValue[];
  /** The counter, the pending jump, Text7, the last dialog and its answer. */
  runner: ShownValue[];
}

export interface Resume {
  /** continue: until a breakpoint; next: one line; stop: ends the run (interrupted). */
  action: 'continue' | 'next' | 'stop';
  /** Breakpoints set anew before it goes on. */
  breakpoints?: Breakpoint[];
}

export interface Finding {
  /** From 1; 0 for the file as a whole. */
  line: number;
  /** In characters from 1; 0 for the whole line. */
  column: number;
  severity: 'error' | 'warning' | 'note';
  message: string;
  /** The rule that found it, as editors show it for its code. */
  family: string;
}

export interface CheckReport {
  /** The script's lines, as lns unpack prints them. */
  lines: string[];
  findings: Finding[];
  /** What each line runs as, in Markdown (the language server's hover text). */
  hovers: string[];
}

export interface LineProblem {
  /** From 1; 0 for the file as a whole. */
  line: number;
  message: string;
}

export function run(bytes: ScriptBytes, options?: RunOptions): Promise<EndRecord>;
export function check(bytes: ScriptBytes, options?: ScriptOptions): Promise<CheckReport>;
export function pack(text: ScriptBytes, options?: ScriptOptions): Promise<{ bytes: Uint8Array | null; problems: LineProblem[] }>;
export function unpack(bytes: ScriptBytes, options?: ScriptOptions): Promise<{ text: string; problems: LineProblem[] }>;
/** Loads the core, so that the first run starts at once. */
export function preload(): Promise<void>;

/** <lns-script src="Game.LNS">: a Play button that runs the script in place. */
export class LnsScript extends HTMLElement {
  /** Runs the script (as Play does). */
  play(): Promise<void>;
  /** Ends the run going on, if any (interrupted). */
  stop(): void;
}

declare global {
  interface HTMLElementTagNameMap {
    'lns-script': LnsScript;
  }
  interface HTMLElementEventMap {
    'lns-start': CustomEvent<{ name: string }>;
    'lns-record': CustomEvent<{ text: string; record: TranscriptRecord }>;
    'lns-end': CustomEvent<EndRecord>;
    'lns-error': CustomEvent<Error>;
  }
}
