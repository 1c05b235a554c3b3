// The dialogs of a run as modal HTML <dialog> boxes, captioned with the
// script's base name, as the desktop shows them:
//
//   message   the text and OK (Enter or Escape)
//   question  Yes (the default: Enter) and No (Escape)
//   input     an entry field, OK (Enter) and Cancel (Escape: the empty answer)
//   error     the report of a failed run, and OK
//
// and the still-running notice with its Stop button. While a box is open the
// page behind it takes no clicks or keys, so each box of a run has its own
// "Stop script" in its caption bar, which ends the run (interrupted) without
// answering. Every text goes in through textContent, never as markup: "<b>"
// shows as those three characters. Fonts are the system's own (Japanese
// included). Nothing is fetched. The buttons' words are English or Japanese,
// as the `lang` of the page (or of the element the boxes are put into) says.
// `createDialogs(root)` makes a set whose boxes live in `root`
// (document.body by default); `htmlDialogs` is the set in the document's body.

const STYLE = `
.lns-dialog { font: 16px system-ui, sans-serif; color: #1d1f21; background: #fff;
  min-width: 18em; max-width: min(40em, 92vw); padding: 0; border: 1px solid #6b6f73;
  border-radius: 6px; box-shadow: 0 4px 24px #0004; }
.lns-dialog::backdrop { background: #0003; }
.lns-dialog .lns-title { display: flex; align-items: center; gap: 8px; background: #ececec;
  border-bottom: 1px solid #c4c4c4; padding: 0 0 0 12px; }
.lns-dialog .lns-caption { flex: 1; margin: 0; padding: 6px 0; font-size: 14px; font-weight: 600; }
.lns-dialog .lns-prompt { margin: 14px 12px; white-space: pre-wrap; overflow-wrap: anywhere;
  max-height: 60vh; overflow: auto; }
.lns-dialog .lns-entry { display: block; box-sizing: border-box; width: calc(100% - 24px);
  min-height: 44px; margin: 0 12px 12px; font: inherit; font-size: 16px; padding: 4px 6px; }
.lns-dialog .lns-buttons { display: flex; justify-content: flex-end; gap: 8px; padding: 0 12px 12px; }
.lns-dialog button { font: inherit; min-width: 6em; min-height: 44px; padding: 4px 12px; }
.lns-dialog .lns-stop-script { min-width: 44px; font-size: 14px; border: 0; border-left: 1px solid #c4c4c4;
  border-radius: 0 6px 0 0; background: transparent; color: #8c1d18; }
.lns-dialog .lns-stop-script:hover, .lns-dialog .lns-stop-script:focus-visible { background: #f9dedc; }
.lns-dialog.lns-still-running { position: fixed; inset: auto 16px 16px auto; margin: 0; }
`;

const WORDS = {
  en: {
    ok: 'OK', yes: 'Yes', no: 'No', cancel: 'Cancel', stop: 'Stop', stopScript: 'Stop script',
    stopScriptNamed: (name) => `Stop script (${name})`,
    stillRunning: (name) => `${name} is still running`,
    linesRun: (n) => `${n} ${n === 1 ? 'line' : 'lines'} run`,
  },
  ja: {
    ok: 'OK', yes: 'はい', no: 'いいえ', cancel: 'キャンセル', stop: '停止', stopScript: 'スクリプトを停止',
    stopScriptNamed: (name) => `スクリプトを停止（${name}）`,
    stillRunning: (name) => `${name} は実行中です`,
    linesRun: (n) => `${n} 行を実行`,
  },
};

/** The words of the boxes put into `root`: Japanese where its language is. */
function wordsFor(root) {
  const lang = root.closest?.('[lang]')?.getAttribute('lang') ?? '';
  return lang.toLowerCase().startsWith('ja') ? WORDS.ja : WORDS.en;
}

const styled = new WeakSet();

// The boxes' styles as a constructed sheet adopted by the document: no
// <style> element, so that a page whose Content-Security-Policy allows no
// inline style (style-src 'self') still styles them.
function addStyle(document) {
  if (styled.has(document)) return;
  styled.add(document);
  const sheet = new document.defaultView.CSSStyleSheet();
  sheet.replaceSync(STYLE);
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
}

function element(document, tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

let boxes = 0; // for the ids that tie a box to its caption and prompt

// The value of a button that gives the entry field's text.
const ENTERED = Symbol('entered');

// A box captioned `caption` with `prompt`; `buttons` are [label, value]
// pairs, the first the default (Enter); Escape gives `escape`. With `entry`,
// an entry field whose text the value ENTERED gives. With `stop`, the
// caption bar's Stop script calls it (the run's signal then closes the box).
// Resolves to the value of the button that closed it; an aborted `signal`
// closes it with `escape`.
function box(root, { caption, prompt, buttons, escape, entry = false, signal, stop, role = 'dialog' }) {
  const document = root.ownerDocument;
  const words = wordsFor(root);
  addStyle(document);
  const id = `lns-box-${++boxes}`;
  const dialog = element(document, 'dialog', 'lns-dialog');
  dialog.setAttribute('role', role);
  const bar = element(document, 'div', 'lns-title');
  const title = element(document, 'h2', 'lns-caption', caption);
  title.id = `${id}-caption`;
  bar.append(title);
  const text = element(document, 'p', 'lns-prompt', prompt);
  text.id = `${id}-prompt`;
  dialog.setAttribute('aria-labelledby', title.id);
  dialog.setAttribute('aria-describedby', text.id);
  dialog.append(bar, text);
  const field = entry ? element(document, 'input', 'lns-entry') : null;
  if (field) {
    field.type = 'text';
    field.setAttribute('aria-labelledby', text.id);
    dialog.append(field);
  }
  const row = element(document, 'div', 'lns-buttons');
  dialog.append(row);
  if (stop) {
    const ender = element(document, 'button', 'lns-stop-script', words.stopScript);
    ender.type = 'button';
    ender.setAttribute('aria-label', words.stopScriptNamed(caption));
    ender.addEventListener('click', () => stop());
    bar.append(ender);
  }
  root.append(dialog);
  return new Promise((resolve) => {
    const close = (value) => {
      if (!dialog.isConnected) return;
      const answer = value === ENTERED ? field.value : value;
      dialog.close();
      dialog.remove();
      signal?.removeEventListener('abort', aborted);
      resolve(answer);
    };
    const aborted = () => close(escape);
    const made = buttons.map(([label, value]) => {
      const button = element(document, 'button', '', words[label]);
      button.type = 'button';
      button.addEventListener('click', () => close(value));
      row.append(button);
      return button;
    });
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault(); // Escape: our answer, not the browser's
      close(escape);
    });
    dialog.addEventListener('keydown', (event) => {
      if (event.isComposing) return; // Enter ends an input method's composition
      if (event.key === 'Escape') {
        event.preventDefault();
        close(escape);
      } else if (event.key === 'Enter' && event.target.tagName !== 'BUTTON') {
        event.preventDefault();
        close(buttons[0][1]);
      }
    });
    if (signal?.aborted) {
      aborted();
      return;
    }
    signal?.addEventListener('abort', aborted);
    dialog.showModal();
    (field ?? made[0]).focus();
  });
}

// The notice of a run that goes on without a dialog: "NAME is still running",
// the lines run so far, and Stop. Not modal: the page stays usable, and the
// focus stays where the user has it. "NAME is still running" is said once (a
// status); the count changes in silence.
function stillRunningNotice(root) {
  let dialog = null;
  let count = null;
  return {
    show({ caption, lines, stop }) {
      const document = root.ownerDocument;
      const words = wordsFor(root);
      if (!dialog) {
        addStyle(document);
        const id = `lns-box-${++boxes}`;
        dialog = element(document, 'dialog', 'lns-dialog lns-still-running');
        const bar = element(document, 'div', 'lns-title');
        const title = element(document, 'h2', 'lns-caption', caption);
        title.id = `${id}-caption`;
        bar.append(title);
        dialog.setAttribute('aria-labelledby', title.id);
        const text = element(document, 'p', 'lns-prompt');
        text.setAttribute('role', 'status');
        count = element(document, 'p', 'lns-prompt lns-lines');
        const row = element(document, 'div', 'lns-buttons');
        const button = element(document, 'button', '', words.stop);
        button.type = 'button';
        button.addEventListener('click', () => stop());
        row.append(button);
        dialog.append(bar, text, count, row);
        root.append(dialog);
        // show() would move the focus into the notice: it stays where it was.
        const focused = document.activeElement;
        dialog.show();
        if (focused && focused !== document.body) focused.focus({ preventScroll: true });
        else document.activeElement?.blur();
        // Filled once the status is in the page, so that it is announced.
        text.textContent = words.stillRunning(caption);
      }
      count.textContent = words.linesRun(lines);
    },
    hide() {
      dialog?.remove();
      dialog = count = null;
    },
  };
}

/// A set of dialogs whose boxes are put into `root`.
export function createDialogs(root = document.body) {
  const notice = stillRunningNotice(root);
  return {
    message: ({ caption, prompt, signal, stop }) =>
      box(root, { caption, prompt, buttons: [['ok', undefined]], escape: undefined, signal, stop })
        .then(() => undefined),
    question: ({ caption, prompt, signal, stop }) =>
      box(root, { caption, prompt, buttons: [['yes', true], ['no', false]], escape: false, signal, stop }),
    input: ({ caption, prompt, signal, stop }) =>
      box(root, {
        caption, prompt, entry: true, buttons: [['ok', ENTERED], ['cancel', '']], escape: '', signal, stop,
      }),
    error: ({ caption, report, signal }) =>
      box(root, {
        caption, prompt: report, buttons: [['ok', undefined]], escape: undefined, signal,
        role: 'alertdialog',
      }).then(() => undefined),
    stillRunning: (state) => notice.show(state),
    hideStillRunning: () => notice.hide(),
  };
}

/// The dialogs in the document's body; what run() uses when given none.
export const htmlDialogs = typeof document === 'undefined' ? null : createDialogs();
