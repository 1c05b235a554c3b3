// The script view's breakpoints: a gutter beside the line numbers in which a
// click (or F9 on the cursor's line) sets or takes away a breakpoint, and the
// line at which a run stands, shaded. The page passes the lines to run() as
// its breakpoints; the markers move with the text as it is edited.
import { RangeSet, StateEffect, StateField } from '@codemirror/state';
import { Decoration, EditorView, GutterMarker, gutter, keymap } from '@codemirror/view';

const toggleBreakpoint = StateEffect.define(); // the position of the line's start
const setStanding = StateEffect.define(); // a line number from 1, 0 for none

class BreakpointMarker extends GutterMarker {
  toDOM(view) {
    const dot = view.dom.ownerDocument.createElement('span');
    dot.className = 'lns-breakpoint';
    dot.textContent = '●';
    return dot;
  }
}

const marker = new BreakpointMarker();

const breakpointField = StateField.define({
  create: () => RangeSet.empty,
  update(set, transaction) {
    set = set.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (!effect.is(toggleBreakpoint)) continue;
      let there = false;
      set.between(effect.value, effect.value, (from) => { there = there || from === effect.value; });
      set = there
        ? set.update({ filter: (from) => from !== effect.value })
        : set.update({ add: [marker.range(effect.value)] });
    }
    return set;
  },
});

const standingField = StateField.define({
  create: () => Decoration.none,
  update(decorations, transaction) {
    decorations = decorations.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (!effect.is(setStanding)) continue;
      const doc = transaction.state.doc;
      decorations = effect.value >= 1 && effect.value <= doc.lines
        ? Decoration.set([Decoration.line({ class: 'lns-standing' }).range(doc.line(effect.value).from)])
        : Decoration.none;
    }
    return decorations;
  },
  provide: (field) => EditorView.decorations.from(field),
});

const theme = EditorView.theme({
  '.lns-breakpoints .cm-gutterElement': { cursor: 'pointer', minWidth: '1.2em', textAlign: 'center' },
  '.lns-breakpoint': { color: 'var(--error, #b3261e)' },
  '.cm-line.lns-standing': { background: 'var(--accent-shade, #dbe8fb)', boxShadow: 'inset 3px 0 var(--accent, #1a5fb4)' },
});

/**
 * The gutter of breakpoints, for the script view's addGutter. `onChange()`
 * is called after the user set or took away one.
 */
export function breakpointGutter(onChange) {
  const toggleAt = (view, from) => {
    view.dispatch({ effects: toggleBreakpoint.of(from) });
    onChange?.();
    return true;
  };
  return [
    breakpointField,
    standingField,
    gutter({
      class: 'lns-breakpoints',
      markers: (view) => view.state.field(breakpointField),
      initialSpacer: () => marker,
      renderEmptyElements: true, // every line's cell, so that each can be clicked
      domEventHandlers: { mousedown: (view, line) => toggleAt(view, line.from) },
    }),
    keymap.of([{
      key: 'F9',
      run: (view) => toggleAt(view, view.state.doc.lineAt(view.state.selection.main.head).from),
    }]),
    theme,
  ];
}

/** The lines (from 1) that have a breakpoint, in order. */
export function breakpointLines(view) {
  const lines = [];
  const set = view.state.field(breakpointField, false);
  if (!set) return lines;
  for (let at = set.iter(); at.value; at.next()) lines.push(view.state.doc.lineAt(at.from).number);
  return lines;
}

/** Shades line `number` (from 1; 0 for none), where the run stands, and brings it into view. */
export function showStanding(view, number) {
  const effects = [setStanding.of(number)];
  if (number >= 1 && number <= view.state.doc.lines) {
    effects.push(EditorView.scrollIntoView(view.state.doc.line(number).from, { y: 'center' }));
  }
  view.dispatch({ effects });
}
