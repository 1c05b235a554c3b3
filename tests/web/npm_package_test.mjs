// The npm package (build/web/lns-VERSION.tgz, made by npm pack in make web)
// installed into a scratch folder as a user installs it, and its Node API
// used there as a program would: no document, no Worker. Its transcripts,
// findings and files are those of the native lns (LNS_NATIVE), and its
// TypeScript declarations type-check a program that uses them.
//
//   node --test tests/web/npm_package_test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = fileURLToPath(new URL('../..', import.meta.url));
const native = process.env.LNS_NATIVE ?? join(root, 'build/default/lns');
const built = join(root, 'build/web');
const examples = join(root, 'examples');
const version = JSON.parse(readFileSync(join(root, 'web/package.json'), 'utf8')).version;

let folder;
let lns;

// What the native lns writes on standard output (and its status), in `cwd`.
function nativeRun(args, { cwd, env = {} }) {
  const done = spawnSync(native, args, { cwd, env: { ...process.env, ...env } });
  return { stdout: done.stdout, status: done.status };
}

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'lns-npm-'));
  writeFileSync(join(folder, 'package.json'), '{"name": "uses-lns", "private": true, "type": "module"}');
  execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', '--loglevel=error',
    join(built, `lns-${version}.tgz`)], { cwd: folder });
  // Through the package's own name and exports, as a program imports it.
  writeFileSync(join(folder, 'uses.mjs'), "export * from 'lns';\n");
  lns = await import(pathToFileURL(join(folder, 'uses.mjs')));
});

after(() => rmSync(folder, { recursive: true, force: true }));

describe('the package', () => {
  test('holds the files it names and no others', () => {
    const installed = readdirSync(join(folder, 'node_modules/lns')).sort();
    const named = JSON.parse(readFileSync(join(root, 'web/package.json'), 'utf8')).files;
    assert.deepEqual(installed, [...named, 'package.json'].sort());
  });

  test('runs under Node with no document or Worker', () => {
    assert.equal(typeof globalThis.document, 'undefined');
    assert.equal(typeof globalThis.Worker, 'undefined');
    assert.deepEqual(Object.keys(lns).sort(), ['check', 'pack', 'run', 'unpack']);
  });
});

describe('run', () => {
  // Each example with its answers, as lns run --ui=batch --answers --seed
  // writes it; the answers given as their text and as a list of lines.
  const cases = [['Dice.LNS', 'Dice.answers'], ['Quiz.txt', 'Quiz.answers'],
    ['ja/Guess.txt', 'ja/Guess.answers'], ['Menu.txt', 'Menu.answers']];
  for (const [script, answers] of cases) {
    test(`${script} with answers is the native transcript`, async () => {
      const expected = nativeRun(['run', '--ui=batch', `--answers=${answers}`, '--seed=3', script],
        { cwd: examples }).stdout.toString();
      const text = readFileSync(join(examples, answers), 'utf8');
      for (const given of [text, text.split('\n').slice(0, -1)]) {
        const records = [];
        const end = await lns.run(readFileSync(join(examples, script)), {
          name: script, answers: given, seed: 3, onRecord: (line) => records.push(`${line}\n`),
        });
        assert.equal(records.join(''), expected);
        assert.deepEqual(end, JSON.parse(records.at(-1)));
      }
    });
  }

  test('answers that run out end the run as the batch front end ends it', async () => {
    const records = [];
    await lns.run('A = InputBox(Name?)\n', { name: 'Short.txt', answers: [], onRecord: (l) => records.push(`${l}\n`) });
    writeFileSync(join(folder, 'Short.txt'), 'A = InputBox(Name?)\n');
    writeFileSync(join(folder, 'none'), '');
    const expected = nativeRun(['run', '--ui=batch', '--answers=none', 'Short.txt'], { cwd: folder });
    assert.equal(records.join(''), expected.stdout.toString().replace('none', 'answers'));
    assert.match(records.at(-1), /"error":"no-answer"/);
  });

  test('maxSteps ends a script that never ends', async () => {
    const end = await lns.run('A = A + 1\nGo to 1\n', { name: 'Loop.txt', answers: '', maxSteps: 1000 });
    assert.equal(end.error, 'step-limit');
  });

  test('dialogs answer each box as the user would', async () => {
    const asked = [];
    const dialogs = {
      message: ({ caption, prompt }) => asked.push(['message', caption, prompt]),
      question: async ({ prompt }) => asked.push(['question', prompt]) && true,
      input: async ({ prompt }) => (asked.push(['input', prompt]), '山田'),
    };
    const end = await lns.run('A = InputBox(Name?)\nB = MsgBox(Sure?, 4)\nMsgbox A\n', { name: 'Ask.txt', dialogs });
    assert.deepEqual(asked, [['input', 'Name?'], ['question', 'Sure?'], ['message', 'Ask', '山田']]);
    assert.equal(end.vars.A.text, '山田');
    assert.equal(end.vars.B.text, '1');
  });

  test('a dialog that throws rejects the run, which stops', async () => {
    const dialogs = { message() { throw new Error('gone'); }, question: () => true, input: () => '' };
    await assert.rejects(lns.run('Msgbox x\nMsgbox y\n', { dialogs }), /gone/);
    const again = await lns.run('B = 1\n', { dialogs });
    assert.equal(again.end, 'finished');
  });

  test('a signal stops a run that never asks', async () => {
    const stop = new AbortController();
    const running = lns.run('A = A + 1\nGo to 1\n', { name: 'Spin.txt', signal: stop.signal, dialogs: {} });
    setImmediate(() => stop.abort());
    const end = await running;
    assert.equal(end.error, 'interrupted');
    assert.match(end.message, /^Spin: interrupted/);
  });

  test('a run keeps its language while other calls use another', async () => {
    let report = '';
    const dialogs = {
      message: () => lns.check('Go to 9\n', { name: 'Other.txt', language: 'ja' }),
      question: () => true,
      input: () => '',
      error: ({ report: shown }) => { report = shown; },
    };
    await lns.run('Msgbox first\nB = A + x\n', { name: 'Fails.txt', dialogs, language: 'en' });
    assert.match(report, /^Fails: type mismatch at line 2: B = A \+ x\n/);
  });

  test('an unknown code page is refused', async () => {
    await assert.rejects(lns.run('Msgbox x', { encoding: 'KOI8-R', answers: '' }), /^Error: lns: .*KOI8-R/);
  });
});

describe('the tools', () => {
  const text = 'A = InputBox(Your name?)\nC = C+1\nGo to 9\nMsgbox A\n';

  test('check is lns check, in English and in Japanese', async () => {
    writeFileSync(join(folder, 'Mistakes.txt'), text);
    for (const [language, env] of [['en', {}], ['ja', { LANG: 'C.UTF-8', LANGUAGE: 'ja' }]]) {
      const report = await lns.check(text, { name: 'Mistakes.txt', language });
      const shown = report.findings.map((f) =>
        `Mistakes.txt:${f.line}:${f.column ? `${f.column}:` : ''} ${f.severity}: ${f.message}\n`).join('');
      assert.equal(shown, nativeRun(['check', 'Mistakes.txt'], { cwd: folder, env }).stdout.toString());
      assert.equal(report.hovers.length, 4);
      // The hovers too are in the language asked for.
      assert.match(report.hovers[2], language === 'ja' ? /^\*\*3 行目は / : /^\*\*Line 3 runs as /);
    }
  });

  test('pack and unpack are lns pack and lns unpack', async () => {
    writeFileSync(join(folder, 'Quiz.txt'), readFileSync(join(examples, 'Quiz.txt')));
    nativeRun(['pack', '-o', 'Quiz.LNS', 'Quiz.txt'], { cwd: folder });
    const packed = await lns.pack(readFileSync(join(examples, 'Quiz.txt')));
    assert.deepEqual(packed.problems, []);
    assert.deepEqual(Buffer.from(packed.bytes), readFileSync(join(folder, 'Quiz.LNS')));
    const unpacked = await lns.unpack(packed.bytes);
    assert.equal(unpacked.text, nativeRun(['unpack', 'Quiz.LNS'], { cwd: folder }).stdout.toString());
    const refused = await lns.pack('Msgbox ☃\n');
    assert.equal(refused.bytes, null);
    assert.equal(refused.problems[0].line, 1);
  });
});

describe('the TypeScript declarations', () => {
  test('type-check programs for Node and for the browser', () => {
    writeFileSync(join(folder, 'node.mts'), `
import { run, check, pack, unpack, type EndRecord } from 'lns';
const end: EndRecord = await run('Msgbox x', { answers: ['yes'], seed: 1 });
const found = (await check('Msgbox x')).findings.map((f) => f.family + f.line);
const bytes: Uint8Array | null = (await pack('Msgbox x')).bytes;
const text: string = (await unpack(bytes!)).text;
console.log(end.end, found, text);
`);
    writeFileSync(join(folder, 'page.ts'), `
import { run, LnsScript } from 'lns';
import { createDialogs } from 'lns/dialogs';
const element: LnsScript = document.createElement('lns-script');
element.addEventListener('lns-end', (event) => console.log(event.detail.vars));
element.stop();
run('Msgbox x', { dialogs: createDialogs(document.body), onRecord: (text) => console.log(text) });
`);
    const tsc = join(built, 'npm-tools/node_modules/.bin/tsc');
    const common = ['--noEmit', '--strict', '--target', 'es2022', '--skipLibCheck', 'false'];
    for (const args of [
      ['--module', 'nodenext', '--moduleResolution', 'nodenext', '--lib', 'es2022,dom', 'node.mts'],
      ['--module', 'esnext', '--moduleResolution', 'bundler', '--lib', 'es2022,dom', 'page.ts'],
    ]) {
      const done = spawnSync(tsc, [...common, ...args], { cwd: folder, encoding: 'utf8' });
      assert.equal(done.status, 0, done.stdout + done.stderr);
    }
  });
});
