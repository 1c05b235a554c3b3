// The page: opens a script file or a text source (the file picker, a drop on
// the page, a bundled example), shows its lines with check's findings beside
// them, runs it with the HTML dialogs (and the still-running notice) of
// lns-dialogs.js and keeps the run's transcript (the batch JSON Lines) for
// download. Every text reaches the page as textContent.
import { run, check } from './lns.js';
import { htmlDialogs } from './lns-dialogs.js';

const $ = (id) => document.getElementById(id);

// What the page holds: the open script and what check said of it, the run
// under way, its transcript.
const state = { script: null, summary: '', controller: null, records: [] };

// The dialog caption: the file's base name without its extension, as lns
// captions its dialogs (Dice.LNS and Dice.txt give Dice).
function captionOf(name) {
  const base = name.replace(/^.*[\\/]/, '');
  const dot = base.lastIndexOf('.');
  return dot > 0 ? base.slice(0, dot) : base;
}

// The status line: the script, what check found, how its run stands.
function setStatus(run) {
  $('status').textContent = [state.summary, run].filter(Boolean).join('; ');
}

function chosenSeed() {
  const text = $('seed').value.trim();
  return /^-?[0-9]+$/.test(text) ? Number(text) : undefined;
}

// ---- Opening ----------------------------------------------------------------

async function openFile(file) {
  $('example').value = '';
  await openScript(file.name, new Uint8Array(await file.arrayBuffer()));
}

async function openExample(path) {
  const response = await fetch(`examples/${path}`);
  if (!response.ok) throw new Error(`examples/${path}: ${response.status} ${response.statusText}`);
  await openScript(path, new Uint8Array(await response.arrayBuffer()));
}

async function openScript(name, bytes) {
  stopRun();
  state.script = { name, bytes };
  $('run').disabled = false;
  await showScript();
  startRun();
}

// ---- The line view with check's findings ------------------------------------

async function showScript() {
  const { name, bytes } = state.script;
  const report = await check(bytes, { encoding: $('encoding').value, name });
  renderLines(report.lines, report.findings);
  const errors = report.findings.filter((f) => f.severity === 'error').length;
  const warnings = report.findings.length - errors;
  state.summary = `${name}: ${plural(report.lines.length, 'line')}, ${plural(errors, 'error')}, ` +
                  `${plural(warnings, 'warning')}`;
  setStatus('');
}

function plural(count, word) {
  return `${count} ${word}${count === 1 ? '' : 's'}`;
}

// A finding about the file as a whole (line 0: a file that does not load)
// stands above the lines.
function renderLines(lines, findings) {
  const rows = lines.map((text, index) => lineRow(index + 1, text));
  const whole = document.createElement('div');
  for (const finding of findings) addFinding(rows[finding.line - 1] ?? whole, finding);
  $('file-findings').replaceChildren(...whole.childNodes);
  $('lines').replaceChildren(...rows);
}

function lineRow(number, text) {
  const row = document.createElement('li');
  row.id = `line-${number}`;
  const code = document.createElement('code');
  code.className = 'line-text';
  code.textContent = text;
  row.append(code);
  return row;
}

function addFinding(row, finding) {
  row.classList.add(`has-${finding.severity}`);
  let notes = row.querySelector('.findings');
  if (!notes) {
    notes = document.createElement('ul');
    notes.className = 'findings';
    row.append(notes);
  }
  const note = document.createElement('li');
  note.className = `finding ${finding.severity}`;
  const where = [finding.line, finding.column].filter((n) => n > 0).join(':');
  note.textContent = `${where}${where ? ': ' : ''}${finding.severity}: ${finding.message}`;
  if (finding.family) {
    const family = document.createElement('span');
    family.className = 'family';
    family.textContent = ` [${finding.family}]`;
    note.append(family);
  }
  notes.append(note);
}

function highlightLine(number) {
  for (const row of $('lines').querySelectorAll('.failing')) row.classList.remove('failing');
  const row = $(`line-${number}`);
  if (!row) return;
  row.classList.add('failing');
  row.scrollIntoView({ block: 'center' });
}

// ---- The run ----------------------------------------------------------------

function startRun() {
  stopRun();
  const { name, bytes } = state.script;
  const controller = new AbortController();
  state.controller = controller;
  state.records = [];
  $('transcript').replaceChildren();
  $('download').disabled = true;
  $('stop').disabled = false;
  highlightLine(0);
  setStatus('running');
  run(bytes, {
    name,
    encoding: $('encoding').value,
    seed: chosenSeed(),
    signal: controller.signal,
    dialogs: htmlDialogs,
    onRecord: (text, record) => addRecord(text, record),
  }).then((end) => finishRun(controller, end), (error) => failRun(controller, error));
}

function stopRun() {
  if (state.controller) state.controller.abort();
}

// A record of the transcript: kept as its JSON line, shown as text. The
// end record of a failed line highlights it before the error box opens.
function addRecord(text, record) {
  state.records.push(text);
  $('transcript').append(`${text}\n`);
  if (record.end === 'error' && record.line) highlightLine(record.line);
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
  setStatus(`the run could not go on: ${error.message ?? error}`);
}

function describeEnd(outcome) {
  if (outcome.end === 'finished') return 'finished (the run passed its last line)';
  if (outcome.end === 'end-statement') return 'ended (an End line ran)';
  if (outcome.error === 'interrupted') return 'stopped';
  return outcome.line ? `error at line ${outcome.line} (${outcome.error})` : `error (${outcome.error})`;
}

// ---- The transcript to download ---------------------------------------------

function downloadTranscript() {
  const blob = new Blob(state.records.map((line) => `${line}\n`), { type: 'application/jsonl' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = `${captionOf(state.script.name)}.transcript.jsonl`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// ---- The site: version and bundled examples ---------------------------------

async function loadSite() {
  const response = await fetch('site.json');
  if (!response.ok) return;
  const site = await response.json();
  $('version').textContent = `version ${site.version}`;
  const select = $('example');
  for (const group of site.examples) {
    const optgroup = document.createElement('optgroup');
    optgroup.label = group.label;
    for (const path of group.files) {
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
  $('status').textContent = String(error.message ?? error);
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
  $('encoding').addEventListener('change', () => {
    if (state.script) showScript().catch(reportFailure);
  });
  $('run').addEventListener('click', () => {
    if (state.script) startRun();
  });
  $('stop').addEventListener('click', stopRun);
  $('download').addEventListener('click', downloadTranscript);
  $('controls').addEventListener('submit', (event) => event.preventDefault());
  acceptDrops();
}

wire();
loadSite().catch(reportFailure);
