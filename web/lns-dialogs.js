// The dialogs of a run as modal HTML <dialog> boxes, captioned with the
// script's base name, as the desktop shows them:
//
//   message   the text and OK (Enter or Escape)
//   question  Yes (the default: Enter) and No (Escape)
//   input     an entry field, OK (Enter) and Cancel (Escape: the empty answer)
//   error     the report of a failed run, and OK
//
// and the still-running notice with its Stop button. Every text goes in
// through textContent, never as markup: "<b>" shows as those three
// characters. Fonts are the system's own (Japanese included). Nothing is
// fetched. `createDialogs(root)` makes a set whose boxes live in `root`
// (document.body by default); `htmlDialogs` is the set in the document's body.

const STYLE = `
.lns-dialog { font: 15px system-ui, sans-serif; min-width: 18em; max-width: min(40em, 90vw);
  padding: 0; border: 1px solid #888; border-radius: 6px; box-shadow: 0 4px 24px #0004; }
.lns-dialog::backdrop { background: #0003; }
.lns-dialog .lns-caption { margin: 0; padding: 6px 12px; font-size: 13px; font-weight: 600;
  background: #eee; border-bottom: 1px solid #ccc; }
.lns-dialog .lns-prompt { margin: 14px 12px; white-space: pre-wrap; overflow-wrap: anywhere;
  max-height: 60vh; overflow: auto; }
.lns-dialog .lns-entry { display: block; box-sizing: border-box; width: calc(100% - 24px);
  margin: 0 12px 12px; font: inherit; padding: 3px 5px; }
.lns-dialog .lns-buttons { display: flex; justify-content: flex-end; gap: 8px; padding: 0 12px 12px; }
.lns-dialog button { font: inherit; min-width: 6em; padding: 3px 10px; }
.lns-dialog.lns-still-running { position: fixed; inset: auto 16px 16px auto; margin: 0; }
`;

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

// The value of a button that gives the entry field's text.
const ENTERED = Symbol('entered');

// A box captioned `caption` with `prompt`; `buttons` are [label, value]
// pairs, the first the default (Enter); Escape gives `escape`. With `entry`,
// an entry field whose text the value ENTERED gives. Resolves to the value of
// the button that closed it; an aborted `signal` closes it with `escape`.
function box(root, { caption, prompt, buttons, escape, entry = false, signal, role = 'dialog' }) {
  const document = root.ownerDocument;
  addStyle(document);
  const dialog = element(document, 'dialog', 'lns-dialog');
  dialog.setAttribute('role', role);
  const title = element(document, 'h2', 'lns-caption', caption);
  title.id = `lns-caption-${Math.random().toString(36).slice(2)}`;
  dialog.setAttribute('aria-labelledby', title.id);
  const text = element(document, 'p', 'lns-prompt', prompt);
  dialog.append(title, text);
  const field = entry ? element(document, 'input', 'lns-entry') : null;
  if (field) {
    field.type = 'text';
    field.setAttribute('aria-label', prompt);
    dialog.append(field);
  }
  const row = element(document, 'div', 'lns-buttons');
  dialog.append(row);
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
      const button = element(document, 'button', '', label);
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
// the lines run so far, and Stop. Not modal: the page stays usable.
function stillRunningNotice(root) {
  let dialog = null;
  let count = null;
  return {
    show({ caption, lines, stop }) {
      const document = root.ownerDocument;
      if (!dialog) {
        addStyle(document);
        dialog = element(document, 'dialog', 'lns-dialog lns-still-running');
        dialog.setAttribute('role', 'status');
        const title = element(document, 'h2', 'lns-caption', caption);
        const text = element(document, 'p', 'lns-prompt', `${caption} is still running`);
        count = element(document, 'p', 'lns-prompt lns-lines');
        const row = element(document, 'div', 'lns-buttons');
        const button = element(document, 'button', '', 'Stop');
        button.type = 'button';
        button.addEventListener('click', () => stop());
        row.append(button);
        dialog.append(title, text, count, row);
        root.append(dialog);
        dialog.show();
        button.focus();
      }
      count.textContent = `${lines} ${lines === 1 ? 'line' : 'lines'} run`;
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
    message: ({ caption, prompt, signal }) =>
      box(root, { caption, prompt, buttons: [['OK', undefined]], escape: undefined, signal })
        .then(() => undefined),
    question: ({ caption, prompt, signal }) =>
      box(root, { caption, prompt, buttons: [['Yes', true], ['No', false]], escape: false, signal }),
    input: ({ caption, prompt, signal }) =>
      box(root, {
        caption, prompt, entry: true, buttons: [['OK', ENTERED], ['Cancel', '']], escape: '', signal,
      }),
    error: ({ caption, report, signal }) =>
      box(root, {
        caption, prompt: report, buttons: [['OK', undefined]], escape: undefined, signal,
        role: 'alertdialog',
      }).then(() => undefined),
    stillRunning: (state) => notice.show(state),
    hideStillRunning: () => notice.hide(),
  };
}

/// The dialogs in the document's body; what run() uses when given none.
export const htmlDialogs = typeof document === 'undefined' ? null : createDialogs();
