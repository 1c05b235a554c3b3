// The page's script view: the script's text in a CodeMirror editor, its lines
// numbered in the gutter, what check finds shown under the lines it is about
// (and the column marked), the failing line of a run highlighted, and what
// each line runs as (the language server's hover text) shown when the pointer
// rests on it. Bundled into lns-editor.js by make web (esbuild).
//
// The view lives in a shadow root of its parent: there CodeMirror gives its
// styles (and the theme below) to the browser as constructed style sheets,
// which a page whose Content-Security-Policy allows no inline style still
// applies; the page's colours reach it as CSS custom properties.
//
// The gutters are kept in one compartment, so that another gutter (a column
// of breakpoints, say) is added with `view.addGutter(extension)` beside the
// line numbers without rebuilding the view.
import {
  Compartment, EditorState, RangeSetBuilder, StateEffect, StateField, Transaction,
} from '@codemirror/state';
import {
  Decoration, EditorView, WidgetType, drawSelection, highlightActiveLine, hoverTooltip, keymap, lineNumbers,
} from '@codemirror/view';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';

export { breakpointGutter, breakpointLines, showStanding } from './breakpoints.js';

const setFindings = StateEffect.define(); // {findings, hovers}
const setFailing = StateEffect.define(); // a line number from 1, 0 for none

// One finding as check writes it: "LINE[:COLUMN]: SEVERITY: MESSAGE [family]".
function findingText(finding) {
  const where = [finding.line, finding.column].filter((n) => n > 0).join(':');
  return `${where}${where ? ': ' : ''}${finding.severity}: ${finding.message}`;
}

/** A finding as a list item, its family apart (the page's own list uses it too). */
export function findingItem(document, finding) {
  const note = document.createElement('li');
  note.className = `lns-finding ${finding.severity}`;
  note.textContent = findingText(finding);
  if (finding.family) {
    const family = document.createElement('span');
    family.className = 'lns-family';
    family.textContent = ` [${finding.family}]`;
    note.append(family);
  }
  return note;
}

// The findings of one line, shown as a block under it.
class FindingsWidget extends WidgetType {
  constructor(line, findings) {
    super();
    this.line = line;
    this.findings = findings;
  }

  eq(other) {
    return other.line === this.line &&
      JSON.stringify(other.findings) === JSON.stringify(this.findings);
  }

  toDOM(view) {
    const list = view.dom.ownerDocument.createElement('ul');
    list.className = 'lns-findings';
    list.dataset.line = String(this.line);
    for (const finding of this.findings) list.append(findingItem(view.dom.ownerDocument, finding));
    return list;
  }

  ignoreEvent() {
    return false;
  }
}

// The decorations of the findings: the line's shade, the column's mark, the
// block of texts under the line.
function findingDecorations(doc, findings) {
  const byLine = new Map();
  for (const finding of findings) {
    if (finding.line < 1 || finding.line > doc.lines) continue;
    if (!byLine.has(finding.line)) byLine.set(finding.line, []);
    byLine.get(finding.line).push(finding);
  }
  const builder = new RangeSetBuilder();
  for (const number of [...byLine.keys()].sort((a, b) => a - b)) {
    const line = doc.line(number);
    const found = byLine.get(number);
    const worst = found.some((f) => f.severity === 'error') ? 'error' : 'warning';
    builder.add(line.from, line.from, Decoration.line({ class: `lns-has-${worst}` }));
    const columns = found.filter((f) => f.column > 0 && f.column - 1 < line.length)
      .map((f) => f.column - 1).sort((a, b) => a - b);
    let last = -1;
    for (const column of columns) {
      if (column <= last) continue;
      builder.add(line.from + column, line.to, Decoration.mark({ class: `lns-mark-${worst}` }));
      last = line.length;
    }
    builder.add(line.to, line.to,
      Decoration.widget({ widget: new FindingsWidget(number, found), block: true, side: 1 }));
  }
  return builder.finish();
}

// What check found, mapped through the edits made since; its hover texts.
const findingsField = StateField.define({
  create: () => ({ decorations: Decoration.none, hovers: [] }),
  update(value, transaction) {
    let { decorations, hovers } = value;
    decorations = decorations.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (effect.is(setFindings)) {
        decorations = findingDecorations(transaction.state.doc, effect.value.findings);
        hovers = effect.value.hovers ?? [];
      }
    }
    return { decorations, hovers };
  },
  provide: (field) => EditorView.decorations.from(field, (value) => value.decorations),
});

const failingField = StateField.define({
  create: () => Decoration.none,
  update(decorations, transaction) {
    decorations = decorations.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (!effect.is(setFailing)) continue;
      const doc = transaction.state.doc;
      decorations = effect.value >= 1 && effect.value <= doc.lines
        ? Decoration.set([Decoration.line({ class: 'lns-failing' }).range(doc.line(effect.value).from)])
        : Decoration.none;
    }
    return decorations;
  },
  provide: (field) => EditorView.decorations.from(field),
});

// Markdown of the hover texts as elements: paragraphs, **strong** and `code`;
// every text through textContent.
function markdownInto(document, parent, markdown) {
  for (const paragraph of markdown.split(/\n\n+/)) {
    const p = document.createElement('p');
    for (const piece of paragraph.split(/(\*\*[^*]+\*\*|`[^`]+`)/)) {
      if (!piece) continue;
      if (piece.startsWith('**') && piece.endsWith('**') && piece.length > 4) {
        const strong = document.createElement('strong');
        strong.textContent = piece.slice(2, -2);
        p.append(strong);
      } else if (piece.startsWith('`') && piece.endsWith('`') && piece.length > 2) {
        const code = document.createElement('code');
        code.textContent = piece.slice(1, -1);
        p.append(code);
      } else {
        p.append(piece);
      }
    }
    parent.append(p);
  }
}

const lineHover = hoverTooltip((view, pos) => {
  const line = view.state.doc.lineAt(pos);
  const text = view.state.field(findingsField).hovers[line.number - 1];
  if (!text) return null;
  return {
    pos: line.from,
    end: line.to,
    above: true,
    create() {
      const dom = view.dom.ownerDocument.createElement('div');
      dom.className = 'lns-hover';
      markdownInto(view.dom.ownerDocument, dom, text);
      return { dom };
    },
  };
}, { hoverTime: 300 });

// The look of the view, the finding blocks and the hover text.
const theme = EditorView.theme({
  '&': { fontSize: '16px', color: 'var(--ink, #1d1f21)', background: 'var(--paper, #fff)', maxHeight: '70vh' },
  '&.cm-focused': { outline: '2px solid var(--accent, #1a5fb4)', outlineOffset: '1px' },
  '.cm-scroller': { fontFamily: 'ui-monospace, "DejaVu Sans Mono", "IPAGothic", monospace', lineHeight: '1.5' },
  '.cm-content': { minHeight: '12em' },
  '.cm-gutters': {
    background: 'var(--shade, #f4f5f7)', color: 'var(--muted, #5c6166)',
    borderRight: '1px solid var(--line, #d5d8dc)',
  },
  '.cm-activeLine, .cm-activeLineGutter': { background: '#eef3fb' },
  '.cm-activeLineGutter': { color: 'var(--ink, #1d1f21)' },
  '.lns-has-warning': { background: 'var(--warning-shade, #fff4d6)', boxShadow: 'inset 3px 0 var(--warning, #8a5a00)' },
  '.lns-has-error': { background: 'var(--error-shade, #fde7e5)', boxShadow: 'inset 3px 0 var(--error, #b3261e)' },
  '.lns-mark-error': { textDecoration: 'underline wavy var(--error, #b3261e)' },
  '.lns-mark-warning': { textDecoration: 'underline wavy var(--warning, #8a5a00)' },
  '.cm-line.lns-failing': { background: 'var(--error, #b3261e)', color: '#fff' },
  '.lns-findings': {
    margin: '0 0 0.2rem', padding: '0 0.4rem 0 1.5rem', listStyle: 'none', fontSize: '0.85rem',
    fontFamily: 'system-ui, "IPAGothic", sans-serif', lineHeight: '1.4',
  },
  '.lns-finding.error': { color: 'var(--error, #b3261e)' },
  '.lns-finding.warning': { color: 'var(--warning, #8a5a00)' },
  '.lns-finding .lns-family': { color: 'var(--muted, #5c6166)' },
  '.cm-tooltip.cm-tooltip-hover': {
    maxWidth: 'min(36em, 90vw)', border: '1px solid var(--line, #d5d8dc)', background: 'var(--paper, #fff)',
  },
  '.lns-hover': { padding: '0.2rem 0.6rem', fontFamily: 'system-ui, "IPAGothic", sans-serif', fontSize: '0.9rem' },
  '.lns-hover p': { margin: '0.3rem 0' },
});

/**
 * The script view in `parent`. `label` names the editor for assistive
 * technology; `onEdit()` is called after each change the user makes.
 */
export function createScriptView(parent, { label, onEdit }) {
  const gutters = new Compartment();
  let extraGutters = [];
  const shadow = parent.attachShadow({ mode: 'open' });
  const view = new EditorView({
    parent: shadow,
    root: shadow,
    state: EditorState.create({
      doc: '',
      extensions: [
        gutters.of([lineNumbers()]),
        history(),
        drawSelection(),
        highlightActiveLine(),
        EditorView.lineWrapping,
        theme,
        keymap.of([...defaultKeymap, ...historyKeymap, indentWithTab]),
        findingsField,
        failingField,
        lineHover,
        EditorView.contentAttributes.of({ 'aria-label': label, spellcheck: 'false', autocorrect: 'off' }),
        EditorView.updateListener.of((update) => {
          const byUser = update.transactions.some((t) => t.annotation(Transaction.userEvent));
          if (update.docChanged && byUser) onEdit();
        }),
      ],
    }),
  });
  return {
    view,
    /** The text as it stands, lines joined by line feeds. */
    text: () => view.state.doc.toString(),
    /** Replaces the whole text (not an edit of the user's: no onEdit). */
    setText(text) {
      view.dispatch({
        changes: { from: 0, to: view.state.doc.length, insert: text },
        effects: [setFindings.of({ findings: [], hovers: [] }), setFailing.of(0)],
      });
    },
    /** Shows check's findings and the lines' hover texts. */
    setFindings(findings, hovers) {
      view.dispatch({ effects: setFindings.of({ findings, hovers }) });
    },
    /** Highlights line `number` (from 1; 0 for none) and brings it into view. */
    highlightLine(number) {
      const effects = [setFailing.of(number)];
      if (number >= 1 && number <= view.state.doc.lines) {
        effects.push(EditorView.scrollIntoView(view.state.doc.line(number).from, { y: 'center' }));
      }
      view.dispatch({ effects });
    },
    /** Adds a gutter (a CodeMirror extension) after the line numbers. */
    addGutter(extension) {
      extraGutters = [...extraGutters, extension];
      view.dispatch({ effects: gutters.reconfigure([lineNumbers(), ...extraGutters]) });
    },
  };
}
