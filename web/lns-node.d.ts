// lns under Node: run, check, pack and unpack a script (no document, no Worker).
import type { Dialogs } from './lns-dialogs.js';
import type {
  CheckReport, EndRecord, LineProblem, RunOptions as BrowserRunOptions, ScriptBytes, ScriptOptions,
} from './lns.js';

export type {
  CheckReport, EndRecord, Finding, LineProblem, ScriptBytes, ScriptOptions, TranscriptRecord, Value,
} from './lns.js';
export type { Asked, Dialogs } from './lns-dialogs.js';

export interface RunOptions extends Omit<BrowserRunOptions, 'dialogs'> {
  /** The batch front end's answers, one per line (lns run --answers): the run goes to its end at once. */
  answers?: string[] | string;
  /** Or the functions that answer each dialog. */
  dialogs?: Dialogs;
}

export function run(bytes: ScriptBytes, options: RunOptions): Promise<EndRecord>;
export function check(bytes: ScriptBytes, options?: ScriptOptions): Promise<CheckReport>;
export function pack(text: ScriptBytes, options?: ScriptOptions): Promise<{ bytes: Uint8Array | null; problems: LineProblem[] }>;
export function unpack(bytes: ScriptBytes, options?: ScriptOptions): Promise<{ text: string; problems: LineProblem[] }>;
