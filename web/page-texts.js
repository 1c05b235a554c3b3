// The page's own texts in English and Japanese. The elements of index.html
// name theirs with data-text (their text), data-placeholder and data-title;
// app.js says the rest with say(). What the runner says (reports, findings)
// comes from the core, in the language chosen here.

const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;

export const TEXTS = {
  en: {
    language: 'Language',
    tagline: 'Write and run .LNS scripts in this page. Your files stay in the browser.',
    open: 'Open…',
    example: 'Example',
    choose: '(choose)',
    seed: 'Seed',
    clock: 'clock',
    seedTitle: 'a whole number; empty draws from the clock',
    codePage: 'Code page',
    cp932: 'CP932 (Japanese)',
    cp1252: 'CP1252 (Western)',
    textEncoding: 'Text encoding',
    fromAuto: 'As the text says',
    run: 'Run',
    stop: 'Stop',
    share: 'Copy link',
    downloadLns: 'Download as .LNS',
    downloadTxt: 'as .txt',
    downloadTranscript: 'Download transcript',
    hint: 'Type a script below, open a script (NAME.LNS) or a text source (any other name: one line ' +
      'per script line) with Open…, drop it on the page, or pick an example.',
    link: 'Link to this script',
    script: 'Script',
    transcript: 'Transcript',
    drop: 'Drop the script to open and run it',
    editorLabel: 'Script text',
    version: (v) => `version ${v}`,
    summary: (name, lines, errors, warnings) =>
      `${name}: ${plural(lines, 'line', 'lines')}, ${plural(errors, 'error', 'errors')}, ` +
      `${plural(warnings, 'warning', 'warnings')}`,
    running: 'running',
    finished: 'finished (the run passed its last line)',
    ended: 'ended (an End line ran)',
    stopped: 'stopped',
    errorAt: (line, token) => `error at line ${line} (${token})`,
    error: (token) => `error (${token})`,
    cannotGoOn: (why) => `the run could not go on: ${why}`,
    linkCopied: 'The link is copied: it holds the script itself, so whoever opens it gets this text.',
    linkShown: 'The link is in the field above: copy it from there.',
    badLink: 'This link does not hold a script that can be read: it may have been cut short when it ' +
      'was copied. Nothing was opened.',
    noExample: (name) => `There is no example called ${name}.`,
    packRefused: (problem) => `The text cannot be packed into a script file: ${problem}`,
    cannotFetch: (what, why) => `${what} could not be fetched: ${why}`,
    step: 'Step',
    continue: 'Continue',
    variables: 'Variables',
    breakpointHint: 'Click beside a line number (or press F9 on the line) to stop the run there.',
    standing: (line, reason) => `Stopped before line ${line} (${reason === 'step' ? 'one line run' : 'breakpoint'})`,
    pausedStatus: (line) => `stopped before line ${line}`,
    unverified: (line, why) => `The breakpoint at line ${line} never stops the run: ${why}`,
  },
  ja: {
    language: '言語',
    tagline: 'このページで .LNS スクリプトを書いて実行できます。ファイルはブラウザーの外に出ません。',
    open: '開く…',
    example: 'サンプル',
    choose: '（選択）',
    seed: 'シード',
    clock: '時計',
    seedTitle: '整数。空欄なら時計から乱数を引きます',
    codePage: 'コードページ',
    cp932: 'CP932（日本語）',
    cp1252: 'CP1252（西欧）',
    textEncoding: 'テキストのエンコーディング',
    fromAuto: 'テキストの示すとおり',
    run: '実行',
    stop: '停止',
    share: 'リンクをコピー',
    downloadLns: '.LNS でダウンロード',
    downloadTxt: '.txt で',
    downloadTranscript: '記録をダウンロード',
    hint: '下にスクリプトを入力するか、スクリプト（NAME.LNS）やテキストソース（それ以外の名前: 1 行が ' +
      'スクリプトの 1 行）を「開く…」で開くか、ページにドロップするか、サンプルを選んでください。',
    link: 'このスクリプトへのリンク',
    script: 'スクリプト',
    transcript: '記録',
    drop: 'ドロップすると開いて実行します',
    editorLabel: 'スクリプトのテキスト',
    version: (v) => `バージョン ${v}`,
    summary: (name, lines, errors, warnings) =>
      `${name}: ${lines} 行、エラー ${errors} 件、警告 ${warnings} 件`,
    running: '実行中',
    finished: '終了（最後の行を過ぎました）',
    ended: '終了（End 行を実行しました）',
    stopped: '停止しました',
    errorAt: (line, token) => `${line} 行目でエラー（${token}）`,
    error: (token) => `エラー（${token}）`,
    cannotGoOn: (why) => `実行を続けられませんでした: ${why}`,
    linkCopied: 'リンクをコピーしました。リンクはスクリプトそのものを含むので、開いた人にはこのテキストが届きます。',
    linkShown: 'リンクは上の欄にあります。そこからコピーしてください。',
    badLink: 'このリンクからは読めるスクリプトが得られません。コピーの際に途中で切れたのかもしれません。何も開いていません。',
    noExample: (name) => `${name} というサンプルはありません。`,
    packRefused: (problem) => `テキストをスクリプトファイルにできません: ${problem}`,
    cannotFetch: (what, why) => `${what} を取得できませんでした: ${why}`,
    step: 'ステップ',
    continue: '続行',
    variables: '変数',
    breakpointHint: '行番号の横をクリックする（またはその行で F9 を押す）と、実行がそこで止まります。',
    standing: (line, reason) => `${line} 行目の前で停止（${reason === 'step' ? '1 行実行' : 'ブレークポイント'}）`,
    pausedStatus: (line) => `${line} 行目の前で停止`,
    unverified: (line, why) => `${line} 行目のブレークポイントで実行が止まることはありません: ${why}`,
  },
};

/** The language of the page for the browser's languages: Japanese or English. */
export function browserLanguage(languages) {
  for (const language of languages ?? []) {
    const code = language.toLowerCase();
    if (code.startsWith('ja')) return 'ja';
    if (code.startsWith('en')) return 'en';
  }
  return 'en';
}
