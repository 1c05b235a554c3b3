// The HTML boxes of a run (lns/dialogs).

/** What a box is asked with. */
export interface Asked {
  /** The script's base name. */
  caption: string;
  /** The text to show, as text (never markup). */
  prompt: string;
  /** Aborts when the run is stopped while the box is open: close it then. */
  signal: AbortSignal;
  /** Ends the run (interrupted) without answering. */
  stop: () => void;
}

export interface Dialogs {
  /** Resolves once the user has pressed OK. */
  message(asked: Asked): unknown;
  /** Resolves to true for Yes, false for No. */
  question(asked: Asked): boolean | Promise<boolean>;
  /** Resolves to the entered text; '' for Cancel. */
  input(asked: Asked): string | Promise<string>;
  /** Shows the report of a run that ended with an error other than interrupted. */
  error?(failed: { caption: string; report: string; signal?: AbortSignal }): unknown;
  /** Called now and then while the run goes on 3 s and more without a dialog. */
  stillRunning?(state: { caption: string; lines: number; stop: () => void }): void;
  /** The still-running notice goes. */
  hideStillRunning?(): void;
}

/** A set of boxes put into `root` (document.body by default). */
export function createDialogs(root?: Element): Required<Dialogs>;

/** The boxes in the document's body (null where there is no document). */
export const htmlDialogs: Required<Dialogs> | null;
