"""lns.js, lns-dialogs.js and <lns-script> in a real headless Chromium: the
transcripts of run() against the native lns run --ui=batch, the HTML boxes
answered with real key presses and clicks, a runaway script stopped, texts
shown as text, check() against lns check, and no request for another origin."""
import base64
import json
import re
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from harness import ROOT, Site, page

LNS = Path(__import__("os").environ.get("LNS_NATIVE", ROOT / "build/default/lns"))
EXAMPLES = ROOT / "examples"

# Answers the boxes from a list as the batch front end does: a message takes
# none, a question yes or no, an input box the line as it stands.
RUN_SCRIPTED = """
const [script, name, answers, seed, trace, done] = arguments;
const { run } = await import('./lns.js');
const given = answers.split('\\n');
if (given[given.length - 1] === '') given.pop();
const next = () => given.shift();
const dialogs = {
  message: async () => {},
  question: async () => /^y(es)?$/i.test(next()),
  input: async () => next(),
};
const records = [];
const bytes = Uint8Array.from(atob(script), (c) => c.charCodeAt(0));
const onLine = trace ? () => {} : undefined;
const end = await run(bytes, { name, dialogs, seed, onLine, onRecord: (text) => records.push(text) });
done({ transcript: records.map((r) => r + '\\n').join(''), end });
"""


def async_script(body):
    """An execute_async_script body that runs `body` as an async function."""
    return ("const done = arguments[arguments.length - 1];"
            "(async (...arguments) => {" + body + "})(...arguments)"
            ".catch((e) => done({ failed: String(e) }));")


def native(*args, cwd, stdin=None):
    return subprocess.run([str(LNS), *args], cwd=cwd, capture_output=True, input=stdin,
                          timeout=60)


def packed(text, folder, name, encoding="CP932"):
    (folder / (name + ".txt")).write_bytes(text)
    done = native("pack", f"--encoding={encoding}", "-o", name, name + ".txt", cwd=folder)
    assert done.returncode == 0, done.stderr
    return (folder / name).read_bytes()


class Browser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site().__enter__()
        cls.scratch = Path(tempfile.mkdtemp(prefix="lns-native-"))
        cls.site.add("empty.html", page(""))

    @classmethod
    def tearDownClass(cls):
        cls.site.__exit__(None, None, None)

    def run_scripted(self, name, script, answers, seed, trace=False):
        self.site.open("empty.html")
        self.site.driver.set_script_timeout(60)
        got = self.site.driver.execute_async_script(
            async_script(RUN_SCRIPTED), base64.b64encode(script).decode(), name, answers,
            str(seed), trace)
        self.assertNotIn("failed", got)
        return got

    # run() with scripted answers writes the native batch transcript byte for
    # byte: a script file, a text source with line records, a Japanese script
    # in CP932, a failing line with check's explanation, a refused text.
    def test_run_transcripts_are_the_native_ones(self):
        japanese = packed((EXAMPLES / "ja/Guess.txt").read_bytes(), self.scratch, "Guess.LNS")
        cases = [
            ("Dice.LNS", (EXAMPLES / "Dice.LNS").read_bytes(), "Dice.answers", False),
            ("Quiz.txt", (EXAMPLES / "Quiz.txt").read_bytes(), "Quiz.answers", True),
            ("Guess.LNS", japanese, "ja/Guess.answers", False),
            ("Broken.txt", b"A = 5\nB = A / x\n", None, False),
            ("Refused.txt", b"Msgbox caf\xc3\xa9\n", None, False),
        ]
        for name, script, answers_file, trace in cases:
            with self.subTest(name):
                answers = (EXAMPLES / answers_file).read_bytes() if answers_file else b""
                (self.scratch / name).write_bytes(script)
                (self.scratch / "answers").write_bytes(answers)
                args = ["run", "--ui=batch", "--answers=answers", "--seed=1", name]
                expected = native(*args[:3], *(["--trace"] if trace else []), *args[3:],
                                  cwd=self.scratch).stdout
                got = self.run_scripted(name, script, answers.decode(), 1, trace)
                self.assertEqual(got["transcript"].encode(), expected)
                self.assertIn('"end"', expected.decode().splitlines()[-1])

    # check() gives lns check's findings and lns unpack's lines.
    def test_check_is_lns_check(self):
        text = b"A = InputBox(Your name?)\nB = MsgBox(Go on?,4)\nC = C+1\nGo to 9\nMsgbox A\n"
        script = packed(text, self.scratch, "Mistakes.LNS")
        self.site.open("empty.html")
        got = self.site.driver.execute_async_script(async_script("""
            const [script] = arguments;
            const { check } = await import('./lns.js');
            const bytes = Uint8Array.from(atob(script), (c) => c.charCodeAt(0));
            done(await check(bytes, { name: 'Mistakes.LNS' }));"""),
            base64.b64encode(script).decode())
        expected = native("check", "Mistakes.LNS", cwd=self.scratch).stdout.decode()
        shown = "".join(
            f"Mistakes.LNS:{f['line']}:" + (f"{f['column']}:" if f["column"] else "") +
            f" {f['severity']}: {f['message']}\n" for f in got["findings"])
        self.assertEqual(shown, expected)
        self.assertIn("error", shown)
        self.assertTrue(all(f["family"] for f in got["findings"]))
        unpacked = native("unpack", "Mistakes.LNS", cwd=self.scratch).stdout.decode()
        self.assertEqual("".join(line + "\n" for line in got["lines"]), unpacked)

    # A code page that the web build does not hold, or a seed that is no
    # number, is refused before anything runs.
    def test_unknown_code_page_and_bad_seed_are_refused(self):
        self.site.open("empty.html")
        got = self.site.driver.execute_async_script(async_script("""
            const { run, check } = await import('./lns.js');
            const refusal = (promise) => promise.then(() => 'resolved', (e) => e.message);
            done([await refusal(run('Msgbox x', { encoding: 'KOI8-R' })),
                  await refusal(check('Msgbox x', { encoding: 'KOI8-R' })),
                  await refusal(run('Msgbox x', { seed: 'seven' }))]);"""))
        self.assertEqual(len(got), 3)
        for message in got[:2]:
            self.assertRegex(message, r"^lns: .*KOI8-R")
        self.assertEqual(got[2], "lns: the seed 'seven' is not a whole number")
        self.assertFalse(self.site.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))

    # The element's Play runs the script in place; each box is answered with
    # real key presses (Enter for the default, Escape) and a click.
    def test_element_plays_with_the_html_boxes(self):
        script = packed(b"A = InputBox(What is your name?)\nB = MsgBox(Play again?, 4)\n"
                        b"C = MsgBox(Sure?, 4)\nMsgbox A\nD = InputBox(Anything?)\n",
                        self.scratch, "Hello.LNS")
        self.site.add("Hello.LNS", script)
        self.site.add("element.html", page("<lns-script src=Hello.LNS></lns-script>"))
        driver = self.site.open("element.html")
        driver.execute_script("document.addEventListener('lns-end', (e) => window.ended = e.detail)")
        play = self.site.wait(lambda d: d.find_element(By.CSS_SELECTOR, "lns-script button"))
        self.assertEqual(play.text, "Play")
        self.assertEqual(play.accessible_name, "Play Hello")
        clicked = time.monotonic()
        play.click()
        box = self.site.open_dialog()
        print(f"\nPlay to the first dialog: {1000 * (time.monotonic() - clicked):.0f} ms")
        self.assertEqual(box.find_element(By.CLASS_NAME, "lns-caption").text, "Hello")
        self.assertEqual(box.find_element(By.CLASS_NAME, "lns-prompt").text, "What is your name?")
        # The boxes' own styles reach a page that has only the script and the element.
        self.assertEqual(box.value_of_css_property("border-top-left-radius"), "6px")
        entry = box.find_element(By.CLASS_NAME, "lns-entry")
        self.assertEqual(driver.switch_to.active_element, entry)
        entry.send_keys("Taro 太郎", Keys.ENTER)
        for prompt, key in (("Play again?", Keys.ENTER), ("Sure?", Keys.ESCAPE)):
            box = self.site.wait(lambda d: self._box_with(prompt))
            buttons = [b.text for b in box.find_elements(By.CSS_SELECTOR, ".lns-buttons button")]
            self.assertEqual(buttons, ["Yes", "No"])
            driver.switch_to.active_element.send_keys(key)
        box = self.site.wait(lambda d: self._box_with("Taro 太郎"))
        box.find_element(By.CSS_SELECTOR, ".lns-buttons button").click()
        box = self.site.wait(lambda d: self._box_with("Anything?"))
        box.find_element(By.CLASS_NAME, "lns-entry").send_keys("typed", Keys.ESCAPE)
        end = self.site.wait(lambda d: d.execute_script("return window.ended"))
        self.assertEqual(end["end"], "finished")
        self.assertEqual({k: v["text"] for k, v in end["vars"].items()},
                         {"A": "Taro 太郎", "B": "1", "C": "2", "D": ""})
        self.assertEqual(driver.find_element(By.CSS_SELECTOR, "lns-script output").text,
                         "finished")
        self.assertFalse(driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))

    # The element's events and stop(): lns-start, a lns-record for each
    # record (the transcript), lns-end; stop() ends the run at its box; a src
    # that cannot be fetched fires lns-error. Each Play is named after its script.
    def test_element_events_and_stop(self):
        self.site.add("Ask.LNS", packed(b"Msgbox One\nMsgbox Two\n", self.scratch, "Ask.LNS"))
        self.site.add("events.html", page(
            "<lns-script id=ask src=Ask.LNS></lns-script>"
            "<lns-script id=gone src=Missing.LNS></lns-script>"))
        driver = self.site.open("events.html")
        driver.execute_script("""
            window.heard = [];
            for (const type of ['lns-start', 'lns-record', 'lns-end', 'lns-error']) {
              document.addEventListener(type, (e) => window.heard.push(
                  [e.target.id, type, e.detail?.text ?? e.detail?.end ?? e.detail?.message ?? e.detail?.name]));
            }""")
        buttons = self.site.wait(lambda d: d.find_elements(By.CSS_SELECTOR, "lns-script button"))
        self.assertEqual([b.accessible_name for b in buttons], ["Play Ask", "Play Missing"])
        buttons[0].click()
        box = self.site.wait(lambda d: self._box_with("One"))
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.site.wait(lambda d: self._box_with("Two"))
        driver.execute_script("document.getElementById('ask').stop()")
        self.site.wait(lambda d: any(h[1] == "lns-end" for h in d.execute_script("return window.heard")))
        buttons[1].click()
        self.site.wait(lambda d: any(h[1] == "lns-error" for h in d.execute_script("return window.heard")))
        heard = driver.execute_script("return window.heard")
        (self.scratch / "answers").write_bytes(b"")
        expected = native("run", "--ui=batch", "--max-steps=1", "Ask.LNS", cwd=self.scratch).stdout
        records = [h[2] for h in heard if h[1] == "lns-record"]
        self.assertEqual(heard[0], ["ask", "lns-start", "Ask.LNS"])
        self.assertEqual(records[0].encode(), expected.splitlines()[0])  # the first box's record
        end = json.loads(records[-1])
        self.assertEqual((end["error"], end["line"]), ("interrupted", 2))
        self.assertEqual(heard[-2], ["ask", "lns-end", "error"])
        self.assertEqual(heard[-1][:2], ["gone", "lns-error"])
        self.assertIn("cannot fetch Missing.LNS: 404", heard[-1][2])
        self.assertFalse(driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))

    # The core is loaded once: run after run and check after check use the
    # same worker, and the WebAssembly is fetched once. A dialog function that
    # throws rejects run() and stops the run; the next run goes on as usual.
    def test_the_core_is_loaded_once_and_a_throwing_dialog_rejects(self):
        self.site.open("empty.html")
        before = self.site.requests.count("/lns-core.wasm")
        got = self.site.driver.execute_async_script(async_script("""
            const { run, check } = await import('./lns.js');
            const quiet = { message: async () => {}, question: async () => true, input: async () => 'x' };
            const ends = [];
            for (let i = 0; i < 3; i += 1) ends.push((await run('Msgbox A\\n', { dialogs: quiet })).end);
            await check('Msgbox A\\n');
            const throwing = { ...quiet, question: () => { throw new Error('no answer here'); } };
            const rejected = await run('A = MsgBox(Sure?, 4)\\nMsgbox never\\n', { dialogs: throwing })
              .then(() => 'resolved', (e) => e.message);
            const failingRecord = await run('Msgbox A\\n', { dialogs: quiet, onRecord: () => {
              throw new Error('record refused'); } }).then(() => 'resolved', (e) => e.message);
            const after = await run('B = 2\\n', { dialogs: quiet });
            done({ ends, rejected, failingRecord, after: after.vars.B.text });"""))
        self.assertEqual(got["ends"], ["finished"] * 3)
        self.assertEqual(got["rejected"], "no answer here")
        self.assertEqual(got["failingRecord"], "record refused")
        self.assertEqual(got["after"], "2")
        self.assertEqual(self.site.requests.count("/lns-core.wasm") - before, 1)

    def _box_with(self, prompt):
        box = self.site.open_dialog()
        return box if box.find_element(By.CLASS_NAME, "lns-prompt").text == prompt else None

    # A script that never asks: after 3 s the still-running notice with the
    # lines run; Stop ends the run as interrupted. A run stopped through its
    # signal while a box is open closes the box and ends as interrupted too,
    # as does a run given a signal aborted already.
    def test_runaway_script_is_stopped(self):
        self.site.add("Loop.LNS", packed(b"A = A + 1\nGo to 1\n", self.scratch, "Loop.LNS"))
        self.site.add("loop.html", page("<lns-script src=Loop.LNS></lns-script>"))
        driver = self.site.open("loop.html")
        # When the click started the run and when the notice came, by the page's clock.
        driver.execute_script("""
            document.addEventListener('lns-end', (e) => window.ended = e.detail);
            document.addEventListener('click', () => window.clickedAt ??= performance.now(), true);
            new MutationObserver(() => {
              if (document.querySelector('dialog.lns-still-running')) window.noticedAt ??= performance.now();
            }).observe(document.documentElement, { childList: true, subtree: true });""")
        self.site.wait(lambda d: d.find_element(By.CSS_SELECTOR, "lns-script button")).click()
        notice = self.site.wait(
            lambda d: next(iter(d.find_elements(By.CSS_SELECTOR, "dialog.lns-still-running")), None))
        self.assertIn("Loop is still running", notice.text)
        # Not before the quiet time (3 s; the clock is coarse by a fraction of a millisecond).
        self.assertGreater(driver.execute_script("return window.noticedAt - window.clickedAt"), 2990)
        first = int(re.search(r"(\d+) lines run", notice.text).group(1))
        self.site.wait(lambda d: int(re.search(r"(\d+) lines run", notice.text).group(1)) > first)
        notice.find_element(By.TAG_NAME, "button").click()
        end = self.site.wait(lambda d: d.execute_script("return window.ended"))
        self.assertEqual((end["end"], end["error"]), ("error", "interrupted"))
        self.assertGreater(2 * int(end["vars"]["A"]["text"]), first)  # two lines a round
        self.assertEqual(driver.find_element(By.CSS_SELECTOR, "lns-script output").text,
                         "interrupted")
        self.assertFalse(driver.find_elements(By.CSS_SELECTOR, "dialog.lns-still-running"))

        got = driver.execute_async_script(async_script("""
            const { run } = await import('./lns.js');
            const stop = new AbortController();
            const ending = run('A = 1\\nMsgbox Stop me\\n', { name: 'Asks.txt', signal: stop.signal });
            while (!document.querySelector('dialog[open]')) await new Promise((r) => setTimeout(r, 10));
            stop.abort();
            const end = await ending;
            const early = await run('Msgbox Never shown\\n', { signal: AbortSignal.abort() });
            done({ end, early, open: document.querySelectorAll('dialog[open]').length });"""))
        self.assertEqual(got["open"], 0)
        self.assertEqual(got["end"]["error"], "interrupted")
        self.assertEqual(got["end"]["message"], "Asks: interrupted at line 2: Msgbox Stop me")
        self.assertEqual(got["early"]["error"], "interrupted")

    # Texts go in as text: markup in a prompt shows as its characters and
    # makes no element (and no request for the image it names).
    def test_markup_shows_as_text(self):
        prompt = '<b>bold</b> <img src=/markup-image.png>'
        self.site.add("markup.html", page(""))
        driver = self.site.open("markup.html")
        driver.execute_script(
            "import('./lns.js').then(({ run }) => run(arguments[0], { name: 'Markup.txt' }))",
            f"Msgbox {prompt}\nA = InputBox({prompt})\n")
        box = self.site.open_dialog()
        self.assertEqual(box.find_element(By.CLASS_NAME, "lns-prompt").text, prompt)
        self.assertFalse(box.find_elements(By.CSS_SELECTOR, "b, img"))
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        box = self.site.wait(lambda d: self._box_with(prompt))
        self.assertFalse(box.find_elements(By.CSS_SELECTOR, ".lns-prompt *"))
        driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertNotIn("/markup-image.png", self.site.requests)

    # Japanese shows in the system's fonts: two prompts of different kana
    # look different (missing glyphs would draw the same empty boxes).
    def test_japanese_prompts_show_their_glyphs(self):
        self.site.add("japanese.html", page(""))
        driver = self.site.open("japanese.html")
        driver.execute_script(
            "import('./lns.js').then(({ run }) => run(arguments[0], { name: 'Kana.txt' }))",
            "Msgbox あいうえお\nMsgbox かきくけこ\n")
        shots = []
        for prompt in ("あいうえお", "かきくけこ"):
            box = self.site.wait(lambda d: self._box_with(prompt))
            self.assertEqual(box.find_element(By.CLASS_NAME, "lns-caption").text, "Kana")
            shots.append(driver.execute_script(
                "const r = document.createRange();"
                "r.selectNodeContents(arguments[0]); return r.getBoundingClientRect().width",
                box.find_element(By.CLASS_NAME, "lns-prompt")))
            shots.append(box.find_element(By.CLASS_NAME, "lns-prompt").screenshot_as_png)
            driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertGreater(shots[0], 40)  # five characters take room
        self.assertNotEqual(shots[1], shots[3])

    # Last (z): every request of the tests above stayed on the page's origin,
    # the worker's own fetches of its module and WebAssembly among them.
    def test_z_no_request_leaves_the_origin(self):
        self.assertIn("/lns-core.wasm", self.site.requests)
        self.assertIn("/lns-worker.js", self.site.requests)
        self.maxDiff = None
        self.assertEqual(self.site.foreign_requests, [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
