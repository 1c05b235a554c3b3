// The page, a playground: the script's text in an editor with check's
// findings under its lines as the author types (and what each line runs as
// when the pointer rests on it), Run with the text as it stands, the HTML
// dialogs (and the still-running notice) of lns-dialogs.js, the run's
// transcript (the batch JSON Lines) for download, the script for download as
// a script file or a text, a link that holds the script, the bundled examples
// (also as ?example=NAME), and the page's texts in English or Japanese. A
// script comes from the editor, the file picker, a drop on the page, an
// example or a link. Every text reaches the page as textContent.
import { check, pack, preload, run } from './lns.js';
import { htmlDialogs } from './lns-dialogs.js';
import { TEXTS, browserLanguage } from './page-texts.js';
import { holdsScript, linkTo, scriptOfLink } from './share-link.js';

const $ = (id) => document.getElementById(id);
const CHECK_AFTER = 150; // ms of quiet typing before the text is checked again

// What the page holds: the open script (its name, the bytes it was opened
// from, and whether the text has been edited since), what check said of it,
// the run under way, its transcript, the site's examples.
const state = {
  script: { name: 'Script.txt', bytes: null, edited: true },
  summary: '',
  runStatus: '', // how the run stands, after the summary in the status line
  checks: 0,
  controller: null,
  records: [],
  examples: [],
  site: null,
};
let say = TEXTS.en;
// The script view (lns-editor.js). When the address opens a script, its run
// comes first: the editor is loaded once the first box is up (or the run has
// ended, or after a moment), so that it does not hold up that box.
let scriptView = null;
let findingItem = null;
let editor = null; // the module lns-editor.js: the breakpoints' gutter and lines
let boxAsked = null;
// Resolves when the first run's first box is asked for (or nothing is to run).
const firstBoxAsked = new Promise((resolve) => { boxAsked = resolve; });
const EDITOR_AT_THE_LATEST = 500; // ms

// The dialog caption: the file's base name without its extension, as lns
// captions its dialogs (Dice.LNS and Dice.txt give Dice).
function captionOf(name) {
  const base = name.replace(/^.*[\\/]/, '');
  const dot = base.lastIndexOf('.');
  return dot > 0 ? base.slice(0, dot) : base;
}

function language() {
  return document.documentElement.lang;
}

// The status line: the script, what check found, how its run stands.
function setStatus(run) {
  state.runStatus = run;
  $('status').textContent = [state.summary, run].filter(Boolean).join('; ');
}

// Something that went wrong, said at once.
function setAlert(text) {
  $('alert').textContent = text;
}

function chosenSeed() {
  const text = $('seed').value.trim();
  return /^[0-9]+$/.test(text) ? text : undefined;
}

// The script as it is to run, check or pack: the bytes it was opened from
// while its text is as opened, else the text as a text source (UTF-8).
function currentScript() {
  const { name, bytes, edited } = state.script;
  if (!edited && bytes) return { name, bytes, from: $('from').value };
  return { name: `${captionOf(name)}.txt`, bytes: scriptView.text(), from: 'UTF-8' };
}

// ---- The page's language ----------------------------------------------------

function useLanguage(code) {
  say = TEXTS[code] ?? TEXTS.en;
  document.documentElement.lang = code;
  $('language').value = code;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = say[element.dataset.text];
  }
  for (const element of document.querySelectorAll('[data-placeholder]')) {
    element.placeholder = say[element.dataset.placeholder];
  }
  for (const element of document.querySelectorAll('[data-title]')) {
    element.title = say[element.dataset.title];
  }
  scriptView?.view.contentDOM.setAttribute('aria-label', say.editorLabel);
  if (state.site) $('version').textContent = say.version(state.site.version);
}

function chosenLanguage() {
  try {
    const kept = localStorage.getItem('lns-language');
    if (kept && TEXTS[kept]) return kept;
  } catch {
    // storage that is turned off keeps no choice
  }
  return browserLanguage(navigator.languages);
}

// ---- Opening ----------------------------------------------------------------

async function openFile(file) {
  $('example').value = '';
  await openScript(file.name, new Uint8Array(await file.arrayBuffer()), true);
}

async function fetchExample(path) {
  if (!state.examples.includes(path)) throw new Error(say.noExample(path));
  let response;
  try {
    response = await fetch(`examples/${path}`);
  } catch (error) {
    throw new Error(say.cannotFetch(path, error.message));
  }
  if (!response.ok) throw new Error(say.cannotFetch(path, `${response.status} ${response.statusText}`));
  return new Uint8Array(await response.arrayBuffer());
}

// An example from the list goes into the editor; Run runs it.
async function openExample(path) {
  await openScript(path, await fetchExample(path));
}

// Opens a script: its lines (as lns unpack prints them, or as packing reads
// a text) go into the editor with check's findings; with `running`, the run
// starts at once, while they are being shown.
async function openScript(name, bytes, running = false) {
  stopRun();
  setAlert('');
  state.script = { name, bytes, edited: false };
  if (running) startRun();
  const report = await check(bytes, { encoding: $('encoding').value, from: $('from').value, name });
  await viewReady;
  // Another script was opened meanwhile, or the author has begun to type.
  if (state.script.bytes !== bytes || state.script.edited) return;
  scriptView.setText(report.lines.join('\n'));
  showFindings(report);
}

// A link's script goes into the editor and runs.
async function openLink(hash) {
  let script;
  try {
    script = await scriptOfLink(hash);
  } catch {
    setAlert(say.badLink);
    boxAsked();
    return;
  }
  if (script.encoding && [...$('encoding').options].some((o) => o.value === script.encoding)) {
    $('encoding').value = script.encoding;
  }
  await openScript(script.name, new TextEncoder().encode(script.text), true);
}

// ---- check's findings -------------------------------------------------------

function showFindings(report) {
  scriptView.setFindings(report.findings, report.hovers);
  const whole = report.findings.filter((f) => f.line < 1);
  $('file-findings').replaceChildren(...whole.map((f) => findingItem(document, f)));
  const errors = report.findings.filter((f) => f.severity === 'error').length;
  const warnings = report.findings.filter((f) => f.severity === 'warning').length;
  state.summary = say.summary(state.script.name, report.lines.length, errors, warnings);
  setStatus(state.runStatus);
}

// Checks the script as it stands; a reply that a later check overtook is dropped.
async function checkAgain() {
  const asked = ++state.checks;
  const { name, bytes, from } = currentScript();
  const report = await check(bytes, { encoding: $('encoding').value, from, name });
  if (asked === state.checks) showFindings(report);
}

let checkTimer = 0;
function edited() {
  state.script.edited = true;
  clearTimeout(checkTimer);
  checkTimer = setTimeout(() => checkAgain().catch(reportFailure), CHECK_AFTER);
}

// ---- The run ----------------------------------------------------------------

function startRun() {
  stopRun();
  const { name, bytes, from } = currentScript();
  const controller = new AbortController();
  state.controller = controller;
  state.records = [];
  $('transcript').replaceChildren();
  $('download').disabled = true;
  $('stop').disabled = false;
  scriptView?.highlightLine(0);
  setAlert('');
  setStatus(say.running);
  const told = (kind) => (options) => {
    boxAsked();
    return htmlDialogs[kind](options);
  };
  const dialogs = { ...htmlDialogs, message: told('message'), question: told('question'), input: told('input') };
  run(bytes, {
    name,
    encoding: $('encoding').value,
    from,
    seed: chosenSeed(),
    language: language(),
    signal: controller.signal,
    dialogs,
    onRecord: (text, record) => addRecord(text, record),
    ...breakpointOptions(controller),
  }).then((end) => finishRun(controller, end), (error) => failRun(controller, error)).finally(boxAsked);
}

function stopRun() {
  if (state.controller) state.controller.abort();
}

// ---- Breakpoints and stepping -------------------------------------------------

function breakpointsSet() {
  return editor && scriptView ? editor.breakpointLines(scriptView.view).map((line) => ({ line })) : [];
}

// The run's options for the breakpoints in the gutter (none: it runs as always).
function breakpointOptions(controller) {
  const breakpoints = breakpointsSet();
  $('breakpoint-notes').replaceChildren();
  if (breakpoints.length === 0) return {};
  return {
    breakpoints,
    onBreakpoints: (states) => {
      const notes = states.filter((b) => !b.verified).map((b) => {
        const note = document.createElement('li');
        note.textContent = say.unverified(b.line, b.message);
        return note;
      });
      $('breakpoint-notes').replaceChildren(...notes);
    },
    onPause: (stopped) => standAt(controller, stopped),
  };
}

// The run stands before a line: the line shaded, the variables shown; Step
// and Continue say how it goes on (with the breakpoints as they are then),
// Stop ends it.
function standAt(controller, stopped) {
  editor.showStanding(scriptView.view, stopped.line);
  $('paused-where').textContent = say.standing(stopped.line, stopped.reason);
  const rows = stopped.variables.map((v) => {
    const row = document.createElement('tr');
    for (const text of [v.name, v.value, v.type]) {
      const cell = document.createElement('td');
      cell.textContent = text;
      row.append(cell);
    }
    return row;
  });
  $('variables').tBodies[0].replaceChildren(...rows);
  $('paused').hidden = false;
  setStatus(say.pausedStatus(stopped.line));
  $('continue').focus();
  return new Promise((resolve) => {
    const done = (action) => () => {
      $('step').onclick = $('continue').onclick = null;
      controller.signal.removeEventListener('abort', stop);
      $('paused').hidden = true;
      editor.showStanding(scriptView.view, 0);
      if (action !== 'stop') setStatus(say.running);
      resolve({ action, breakpoints: breakpointsSet() });
    };
    const stop = done('stop');
    $('step').onclick = done('next');
    $('continue').onclick = done('continue');
    controller.signal.addEventListener('abort', stop, { once: true });
  });
}

// A record of the transcript: kept as its JSON line, shown as text. The
// end record of a failed line highlights it before the error box opens.
function addRecord(text, record) {
  state.records.push(text);
  $('transcript').append(`${text}\n`);
  if (record.end === 'error' && record.line) scriptView?.highlightLine(record.line);
}

function finishRun(controller, end) {
  if (state.controller !== controller) return;
  state.controller = null;
  $('stop').disabled = true;
  $('download').disabled = state.records.length === 0;
  setStatus(describeEnd(end));
}

function failRun(controller, error) {
  if (state.controller !== controller) return;
  state.controller = null;
  $('stop').disabled = true;
  setStatus('');
  setAlert(say.cannotGoOn(error.message ?? error));
}

function describeEnd(outcome) {
  if (outcome.end === 'finished') return say.finished;
  if (outcome.end === 'end-statement') return say.ended;
  if (outcome.error === 'interrupted') return say.stopped;
  return outcome.line ? say.errorAt(outcome.line, outcome.error) : say.error(outcome.error);
}

// ---- Downloads and the link -------------------------------------------------

function download(name, parts, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob(parts, { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

function downloadTranscript() {
  download(`${captionOf(state.script.name)}.transcript.jsonl`,
    state.records.map((line) => `${line}\n`), 'application/jsonl');
}

// The script file: the one opened while its text is as opened, else the
// text packed with the code page, as lns pack packs it.
async function downloadScriptFile() {
  const { name, bytes, from } = currentScript();
  const caption = captionOf(name);
  if (bytes instanceof Uint8Array && /\.lns$/i.test(name)) {
    download(`${caption}.LNS`, [bytes], 'application/octet-stream');
    return;
  }
  const packed = await pack(bytes, { encoding: $('encoding').value, from, language: language() });
  if (packed.problems.length) {
    const [first] = packed.problems;
    setAlert(say.packRefused(`${first.line ? `${first.line}: ` : ''}${first.message}`));
    return;
  }
  download(`${caption}.LNS`, [packed.bytes], 'application/octet-stream');
}

function downloadText() {
  const text = scriptView.text();
  download(`${captionOf(state.script.name)}.txt`, [text.endsWith('\n') || !text ? text : `${text}\n`],
    'text/plain;charset=utf-8');
}

async function shareLink() {
  const link = await linkTo(location.href, {
    name: `${captionOf(state.script.name)}.txt`, encoding: $('encoding').value, text: scriptView.text(),
  });
  $('link').value = link;
  $('link-row').hidden = false;
  try {
    await navigator.clipboard.writeText(link);
    setStatus(say.linkCopied);
  } catch {
    $('link').select();
    setStatus(say.linkShown);
  }
}

// ---- The site: version and bundled examples ---------------------------------

async function loadSite() {
  const response = await fetch('site.json');
  if (!response.ok) return;
  const site = await response.json();
  state.site = site;
  $('version').textContent = say.version(site.version);
  const select = $('example');
  for (const group of site.examples) {
    const optgroup = document.createElement('optgroup');
    optgroup.label = group.label;
    for (const path of group.files) {
      state.examples.push(path);
      const option = document.createElement('option');
      option.value = path;
      option.textContent = path.replace(/^.*\//, '');
      optgroup.append(option);
    }
    select.append(optgroup);
  }
}

// ---- Wiring -----------------------------------------------------------------

function reportFailure(error) {
  setAlert(String(error.message ?? error));
}

function acceptDrops() {
  const cover = $('drop-cover');
  let depth = 0;
  const hasFiles = (event) => [...event.dataTransfer.types].includes('Files');
  document.addEventListener('dragenter', (event) => {
    if (!hasFiles(event)) return;
    depth += 1;
    cover.hidden = false;
  });
  document.addEventListener('dragleave', () => {
    depth = Math.max(0, depth - 1);
    if (depth === 0) cover.hidden = true;
  });
  document.addEventListener('dragover', (event) => {
    if (hasFiles(event)) event.preventDefault();
  });
  document.addEventListener('drop', (event) => {
    if (!hasFiles(event)) return;
    event.preventDefault();
    depth = 0;
    cover.hidden = true;
    const [file] = event.dataTransfer.files;
    if (file) openFile(file).catch(reportFailure);
  });
}

function wire() {
  $('file').addEventListener('change', (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    if (file) openFile(file).catch(reportFailure);
  });
  $('example').addEventListener('change', (event) => {
    if (event.target.value) openExample(event.target.value).catch(reportFailure);
  });
  for (const id of ['encoding', 'from']) {
    $(id).addEventListener('change', () => {
      const { name, bytes, edited } = state.script;
      if (!edited && bytes) openScript(name, bytes).catch(reportFailure);
      else checkAgain().catch(reportFailure);
    });
  }
  $('language').addEventListener('change', () => {
    useLanguage($('language').value);
    try {
      localStorage.setItem('lns-language', $('language').value);
    } catch {
      // the choice lasts as long as the page
    }
    checkAgain().catch(reportFailure);
  });
  $('run').addEventListener('click', startRun);
  $('stop').addEventListener('click', stopRun);
  $('share').addEventListener('click', () => shareLink().catch(reportFailure));
  $('download').addEventListener('click', downloadTranscript);
  $('download-lns').addEventListener('click', () => downloadScriptFile().catch(reportFailure));
  $('download-txt').addEventListener('click', downloadText);
  $('controls').addEventListener('submit', (event) => event.preventDefault());
  acceptDrops();
}

// What the address asks for: a script in its link, or a bundled example.
async function openAddress() {
  if (holdsScript(location.hash)) {
    await openLink(location.hash);
    return;
  }
  const example = new URLSearchParams(location.search).get('example');
  if (example) {
    await sitesLoaded;
    await openScript(example, await fetchExample(example), true);
  }
}

let sitesLoaded = null; // the site's version and examples
let viewReady = null; // the script view is made

// The core and the site's list load side by side, then the editor; a link's
// script runs as soon as the core is there.
async function start() {
  preload().catch(reportFailure);
  useLanguage(chosenLanguage());
  sitesLoaded = loadSite();
  const opening = holdsScript(location.hash) || new URLSearchParams(location.search).has('example');
  const opened = openAddress().catch((error) => {
    boxAsked();
    throw error;
  });
  const moment = new Promise((resolve) => { setTimeout(resolve, EDITOR_AT_THE_LATEST); });
  viewReady = (opening ? Promise.race([firstBoxAsked, moment]) : Promise.resolve())
    .then(() => import('./lns-editor.js')).then((view) => {
    findingItem = view.findingItem;
    editor = view;
    scriptView = view.createScriptView($('editor'), { label: say.editorLabel, onEdit: edited });
    scriptView.addGutter(view.breakpointGutter(() => $('breakpoint-notes').replaceChildren()));
  });
  await viewReady;
  wire();
  await sitesLoaded;
  await opened;
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('lns-offline.js').catch(() => {
      // without it the page works as long as the site can be reached
    });
  }
}

window.addEventListener('hashchange', () => {
  if (holdsScript(location.hash)) openLink(location.hash).catch(reportFailure);
});

start().catch(reportFailure);
