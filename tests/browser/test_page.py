"""The page (index.html) in headless Chromium as its user meets it: scripts
opened from the examples list, the file picker, a drop, a link and typed into
the editor, each box answered with real key presses and clicks, the
downloaded transcript and script files against the native lns, check's
findings under their lines as the author types, a line's hover text, a failing
line's error box with the line highlighted, Stop from the page and from each
box, the page offline after one visit, and no request for another origin and
nothing the page's Content-Security-Policy refuses."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import Select

from harness import ROOT, Site

LNS = Path(os.environ.get("LNS_NATIVE", ROOT / "build/default/lns"))
AXE = ROOT / "build/web/npm-tools/node_modules/axe-core/axe.min.js"
EXAMPLES = ROOT / "examples"
# LNS_SHOTS_DIR=docs writes the README's screenshot of the page there.
SHOTS = os.environ.get("LNS_SHOTS_DIR")

# Kept from the page's first moment: what its Content-Security-Policy refused.
WATCH_POLICY = """
window.refused = [];
document.addEventListener('securitypolicyviolation',
    (e) => window.refused.push(`${e.violatedDirective} ${e.blockedURI}`));
"""

# The lines of the script view, and the numbers of those highlighted as failing.
VIEW_LINES = """
const lines = [...document.getElementById('editor').shadowRoot.querySelectorAll('.cm-line')];
return [lines.map((l) => l.textContent),
        lines.flatMap((l, i) => l.classList.contains('lns-failing') ? [i + 1] : [])];
"""


def native(*args, cwd, env=None):
    return subprocess.run([str(LNS), *args], cwd=cwd, capture_output=True, timeout=60,
                          env={**os.environ, **(env or {})})


def native_run(folder, name, text, answers, seed=1, *options):
    """The native transcript of the script NAME with TEXT and ANSWERS."""
    (folder / name).write_bytes(text)
    (folder / "answers").write_bytes(answers)
    return native("run", "--ui=batch", "--answers=answers", f"--seed={seed}", *options, name,
                  cwd=folder).stdout


class PageTest(unittest.TestCase):
    """A browser on the page, shared by a class's tests."""
    language = "en-US"

    @classmethod
    def setUpClass(cls):
        cls.site = Site(width=1100, height=760, language=cls.language).__enter__()
        cls.driver = cls.site.driver
        cls.scratch = Path(tempfile.mkdtemp(prefix="lns-page-"))
        cls.downloads = cls.scratch / "downloads"
        cls.picked = cls.scratch / "picked"
        cls.picked.mkdir()
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": str(cls.downloads)})
        cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": WATCH_POLICY})

    @classmethod
    def tearDownClass(cls):
        cls.site.__exit__(None, None, None)
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        self.load("index.html")

    def load(self, address):
        self.site.open(address)
        self.site.wait(lambda d: d.find_element(By.ID, "version").text)

    def tearDown(self):
        self.assertEqual(self.driver.execute_script("return window.refused"), [])
        self.assertEqual(self.site.foreign_requests, [])

    # ---- what a user does ------------------------------------------------

    def pick(self, name, text):
        (self.picked / name).write_bytes(text)
        self.driver.find_element(By.ID, "file").send_keys(str(self.picked / name))

    def drop(self, name, text):
        """Drops a file on the page as a file manager does: dragenter, dragover
        and drop with the file in their DataTransfer (WebDriver cannot drag
        from outside the browser)."""
        self.driver.execute_script("""
            const [name, bytes] = arguments;
            const transfer = new DataTransfer();
            transfer.items.add(new File([new Uint8Array(bytes)], name));
            for (const type of ['dragenter', 'dragover', 'drop']) {
              document.getElementById('editor').dispatchEvent(new DragEvent(type,
                  {bubbles: true, cancelable: true, dataTransfer: transfer}));
            }""", name, list(text))

    def choose_example(self, name):
        Select(self.driver.find_element(By.ID, "example")).select_by_visible_text(name)
        self.site.wait(lambda d: self.view_lines()[0][0])

    def click(self, element_id):
        self.driver.find_element(By.ID, element_id).click()

    def box(self, prompt):
        """The open box once it shows PROMPT."""
        def shown(driver):
            box = self.site.open_dialog()
            return box if box.find_element(By.CLASS_NAME, "lns-prompt").text == prompt else None
        return self.site.wait(shown)

    def answer(self, prompt, *keys, click=None):
        """Answers the box showing PROMPT with key presses or a click on a button."""
        box = self.box(prompt)
        if click:
            box.find_element(By.XPATH, f".//button[text()='{click}']").click()
        else:
            self.driver.switch_to.active_element.send_keys(*keys)
        self.site.wait(expected_conditions.staleness_of(box))  # a box leaves once answered

    def ended(self):
        self.site.wait(lambda d: d.find_element(By.ID, "stop").get_attribute("disabled"), 30)
        return self.driver.find_element(By.ID, "status").text

    def downloaded(self, button, name):
        path = self.downloads / name
        path.unlink(missing_ok=True)
        self.click(button)
        self.site.wait(lambda d: path.is_file() and not list(self.downloads.glob("*.crdownload")))
        return path.read_bytes()

    def stop_from_box(self):
        """Ends the run with the open box's Stop script."""
        self.site.open_dialog().find_element(By.CLASS_NAME, "lns-stop-script").click()
        self.assertIn("stopped", self.ended())

    def view_lines(self):
        return self.driver.execute_script(VIEW_LINES)

    def findings_under(self, line):
        return self.driver.execute_script(
            "const found = document.getElementById('editor').shadowRoot"
            "  .querySelector(`.lns-findings[data-line='${arguments[0]}']`);"
            "return found ? found.innerText : ''", line)

    def type_in_editor(self, *keys):
        self.site.shadow("editor").find_element(By.CSS_SELECTOR, ".cm-content").click()
        self.driver.switch_to.active_element.send_keys(*keys)


class Page(PageTest):
    # An example from the list, run with Run and its boxes answered with
    # Enter, Escape and clicks as Dice.answers answers them: the transcript
    # the page gives for download is the native one.
    def test_example_answered_by_keys_and_clicks_gives_the_native_transcript(self):
        version = native("--version", cwd=self.scratch).stdout.decode()
        self.assertEqual(self.driver.find_element(By.ID, "version").text,
                         version.splitlines()[0].replace("lns ", "version "))  # "lns 0.1.0"
        self.driver.find_element(By.ID, "seed").send_keys("1")
        self.choose_example("Dice.LNS")
        self.click("run")
        welcome = "Welcome to the dice game! Guess what the die shows."
        box = self.box(welcome)
        self.assertEqual(box.find_element(By.CLASS_NAME, "lns-caption").text, "Dice")
        self.answer(welcome, Keys.ENTER)
        self.box("What is your name?")
        self.driver.switch_to.active_element.send_keys("Taro")
        if SHOTS:
            self.driver.save_screenshot(str(ROOT / SHOTS / "web-page.png"))
        self.answer("What is your name?", Keys.ENTER)
        self.answer("Taro", click="OK")
        self.answer("Your guess, from 1 to 6?", "6", Keys.ENTER)
        self.answer("Right! One point.", Keys.ENTER)
        self.answer("Roll again?", Keys.ENTER)  # Yes, the default
        self.answer("Your guess, from 1 to 6?", "3", Keys.ENTER)
        self.answer("Right! One point.", click="OK")
        self.answer("Roll again?", Keys.ESCAPE)  # No
        self.answer("Your score:", Keys.ENTER)
        self.answer("2", Keys.ESCAPE)
        self.answer("Play a new game?", click="No")
        self.answer("Goodbye!", Keys.ENTER)
        self.assertIn("ended (an End line ran)", self.ended())
        expected = native_run(self.scratch, "Dice.LNS", (EXAMPLES / "Dice.LNS").read_bytes(),
                              (EXAMPLES / "Dice.answers").read_bytes())
        self.assertEqual(self.downloaded("download", "Dice.transcript.jsonl"), expected)

    # check's findings stand under the lines they are about, none under a
    # line without one; resting the pointer on a line shows what it runs as.
    def test_findings_stand_under_their_lines_and_hover_says_what_a_line_does(self):
        self.pick("Mistakes.txt", b"Msgbox Hello\nC = C+1\nGo to 9\n")
        self.box("Hello")  # the run starts once the lines are shown
        self.assertIn("2:5: warning: the line runs as plain assignment", self.findings_under(2))
        self.assertIn("3:7: error: the Go to target '9' is outside 1 to 4", self.findings_under(3))
        self.assertIn("[go-to-target]", self.findings_under(3))
        self.assertEqual(self.findings_under(1), "")
        self.assertIn("1 error, 1 warning", self.driver.find_element(By.ID, "status").text)
        self.answer("Hello", Keys.ENTER)
        self.site.open_dialog().send_keys(Keys.ENTER)  # the error box of line 3
        self.ended()
        line = self.site.shadow("editor").find_elements(By.CSS_SELECTOR, ".cm-line")[0]
        # Onto the line's third character (offsets count from its middle).
        ActionChains(self.driver).move_to_element_with_offset(
            line, -line.size["width"] // 2 + 25, 0).perform()
        hover = self.site.wait(lambda d: next(iter(self.site.shadow("editor").find_elements(
            By.CSS_SELECTOR, ".lns-hover")), None))
        self.assertTrue(hover.text.startswith("Line 1 runs as"), hover.text)
        self.assertIn("Hello", hover.text)

    # Typing into the editor: the findings follow the text as it is typed
    # and mended, and Run runs the text as it stands (the native transcript
    # of that text as a text source).
    def test_typing_updates_the_findings_and_run_takes_the_text(self):
        self.type_in_editor("A = InputBox(Your name?)", Keys.ENTER, "Msgbox A", Keys.ENTER,
                            "Go to 9")
        self.site.wait(lambda d: "Go to target '9' is outside" in self.findings_under(3))
        self.assertIn("1 error", self.driver.find_element(By.ID, "status").text)
        self.driver.switch_to.active_element.send_keys(Keys.BACKSPACE * 8)
        self.site.wait(lambda d: not self.findings_under(3) and
                       "0 errors" in d.find_element(By.ID, "status").text)
        self.driver.find_element(By.ID, "seed").send_keys("1")
        self.click("run")
        self.answer("Your name?", "花子", Keys.ENTER)
        self.answer("花子", Keys.ENTER)
        self.assertIn("finished", self.ended())
        expected = native_run(self.scratch, "Script.txt",
                              "A = InputBox(Your name?)\nMsgbox A\n".encode(), "花子\n".encode())
        self.assertEqual(self.downloaded("download", "Script.transcript.jsonl"), expected)

    # Breakpoints in the gutter (a click, or F9 on the cursor's line) stop the
    # run before their line: the line shaded, the variables shown; Step runs
    # one line, Continue runs on; a line that can never run says so. The
    # transcript is the native run's all the same.
    def test_breakpoints_stop_the_run_and_it_steps(self):
        lines = ["A = 5", "B = A + 1", "Msgbox B", "C = B + 1", "End", "Msgbox never"]
        self.type_in_editor(Keys.ENTER.join(lines))
        self.site.wait(lambda d: self.view_lines()[0] == lines)
        self.driver.switch_to.active_element.send_keys(Keys.F9)  # on the last line
        markers = [e for e in self.site.shadow("editor").find_elements(
            By.CSS_SELECTOR, ".lns-breakpoints .cm-gutterElement") if e.is_displayed()]
        markers[1].click()  # line 2
        self.driver.find_element(By.ID, "seed").send_keys("1")
        self.click("run")
        where = self.driver.find_element(By.ID, "paused-where")
        self.site.wait(lambda d: where.is_displayed() and "line 2" in where.text)
        self.assertIn("never stops the run: this line can never run",
                      self.driver.find_element(By.ID, "breakpoint-notes").text)
        standing = self.site.shadow("editor").find_element(By.CSS_SELECTOR, ".lns-standing")
        self.assertEqual(standing.text, "B = A + 1")

        def variables():
            rows = self.driver.find_elements(By.CSS_SELECTOR, "#variables tbody tr")
            return {r.find_elements(By.TAG_NAME, "td")[0].text:
                    (r.find_elements(By.TAG_NAME, "td")[1].text,
                     r.find_elements(By.TAG_NAME, "td")[2].text) for r in rows}
        self.assertEqual(variables()["A"], ("5", "text"))
        self.click("step")
        self.site.wait(lambda d: where.is_displayed() and "line 3" in where.text)
        self.assertEqual(variables()["B"], ("6", "number"))
        self.click("continue")
        self.answer("6", Keys.ENTER)
        self.assertIn("ended", self.ended())
        self.assertFalse(where.is_displayed())
        expected = native_run(self.scratch, "Script.txt", ("\n".join(lines) + "\n").encode(), b"")
        self.assertEqual(self.downloaded("download", "Script.transcript.jsonl"), expected)

    # The script as a script file is lns pack's (the file opened, while its
    # text is as opened), and as a text the editor's text.
    def test_downloads_as_lns_and_as_txt(self):
        self.choose_example("Quiz.txt")
        (self.scratch / "Quiz.txt").write_bytes((EXAMPLES / "Quiz.txt").read_bytes())
        packed = native("pack", "-o", "Quiz.LNS", "Quiz.txt", cwd=self.scratch)
        self.assertEqual(packed.returncode, 0, packed.stderr)
        self.assertEqual(self.downloaded("download-lns", "Quiz.LNS"),
                         (self.scratch / "Quiz.LNS").read_bytes())
        self.assertEqual(self.downloaded("download-txt", "Quiz.txt"),
                         (EXAMPLES / "Quiz.txt").read_bytes())
        self.choose_example("Dice.LNS")
        self.assertEqual(self.downloaded("download-lns", "Dice.LNS"),
                         (EXAMPLES / "Dice.LNS").read_bytes())
        # A character that CP932 cannot hold keeps the text from packing.
        self.type_in_editor(Keys.END, Keys.ENTER, "Msgbox café ☃")
        self.click("download-lns")
        self.site.wait(lambda d: "cannot be packed" in d.find_element(By.ID, "alert").text)

    # A line that fails: the error box shows the native report while the line
    # is highlighted in the view (and only that line).
    def test_a_failing_line_shows_the_error_box_and_is_highlighted(self):
        text = b"Msgbox Hello\nA = 5\nB = A + x\nMsgbox never\n"
        end = json.loads(native_run(self.scratch, "Fails.txt", text, b"").splitlines()[-1])
        self.pick("Fails.txt", text)
        self.answer("Hello", Keys.ENTER)
        box = self.box(end["message"])
        self.assertEqual(box.get_attribute("role"), "alertdialog")
        self.assertEqual(box.find_element(By.CLASS_NAME, "lns-caption").text, "Fails")
        # The boxes' styles hold under the page's style-src 'self'.
        self.assertEqual(box.value_of_css_property("border-top-left-radius"), "6px")
        self.assertEqual(self.view_lines()[1], [3])
        self.answer(end["message"], Keys.ENTER)
        self.assertIn("error at line 3 (type-mismatch)", self.ended())

    # A text source dropped on the page or picked runs as the native lns runs
    # it; one in CP932 with the text encoding chosen as CP932.
    def test_a_dropped_or_picked_text_source_runs(self):
        text = "A = InputBox(お名前は？)\nMsgbox A\n"
        cases = [(self.drop, text.encode(), ""), (self.pick, text.encode(), ""),
                 (self.pick, text.encode("cp932"), "CP932")]
        for put, data, encoding in cases:
            with self.subTest(put.__name__, encoding=encoding):
                self.setUp()
                self.driver.find_element(By.ID, "seed").send_keys("1")
                if encoding:
                    Select(self.driver.find_element(By.ID, "from")).select_by_value(encoding)
                put("Name.txt", data)
                self.answer("お名前は？", "太郎", Keys.ENTER)
                self.answer("太郎", Keys.ENTER)
                self.ended()
                options = [f"--from={encoding}"] if encoding else []
                expected = native_run(self.scratch, "Name.txt", data, "太郎\n".encode(), 1, *options)
                self.assertEqual(self.downloaded("download", "Name.transcript.jsonl"), expected)

    # The page's Stop ends a run that never asks anything, after the
    # still-running notice has come, which took no focus from the page.
    def test_stop_ends_a_runaway_run(self):
        self.pick("Forever.txt", b"A = A + 1\nGo to 1\n")
        self.driver.find_element(By.ID, "seed").click()
        notice = self.site.wait(lambda d: next(iter(d.find_elements(
            By.CSS_SELECTOR, "dialog.lns-still-running")), None), 10)
        self.assertIn("Forever is still running", notice.text)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "seed")
        self.click("stop")
        self.assertIn("stopped", self.ended())
        self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))
        last = self.driver.find_element(By.ID, "transcript").text.splitlines()[-1]
        self.assertEqual(json.loads(last)["error"], "interrupted")

    # Every box of a run has its own Stop script, which the modal box does not
    # cover: it ends the run at the line that asked, with the end record, and
    # asks nothing more.
    def test_every_box_can_end_the_script(self):
        script = b"Msgbox First\nA = MsgBox(Go on?, 4)\nB = InputBox(Name?)\nMsgbox never\n"
        for prompt, line, answers in (("First", 1, []), ("Go on?", 2, ["First"]),
                                      ("Name?", 3, ["First", "Go on?"])):
            with self.subTest(prompt):
                self.setUp()
                self.pick("Asks.txt", script)
                for earlier in answers:
                    self.answer(earlier, Keys.ENTER)
                box = self.box(prompt)
                stop = box.find_element(By.CLASS_NAME, "lns-stop-script")
                self.assertEqual(stop.accessible_name, "Stop script (Asks)")
                stop.click()
                self.assertIn("stopped", self.ended())
                self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))
                end = json.loads(self.driver.find_element(By.ID, "transcript").text.splitlines()[-1])
                self.assertEqual((end["error"], end["line"]), ("interrupted", line))

    # Copy link gives a link that holds the script: opened, it runs the same
    # text; ?example=NAME opens a bundled example; a link that does not
    # decode says so and opens nothing.
    def test_a_link_holds_the_script(self):
        self.choose_example("Quiz.txt")
        self.type_in_editor(Keys.CONTROL, Keys.HOME, Keys.NULL, "Msgbox Shared!", Keys.ENTER)
        self.click("share")
        link = self.site.wait(lambda d: d.find_element(By.ID, "link").get_attribute("value"))
        self.assertTrue(link.startswith(self.site.url + "index.html#script="), link)
        self.assertNotIn("Quiz", link)  # compressed, not the text itself
        self.driver.get("about:blank")
        self.site.requests.clear()
        self.driver.get(link)
        self.answer("Shared!", Keys.ENTER)
        first = (EXAMPLES / "Quiz.txt").read_text().splitlines()[0]
        self.site.wait(lambda d: self.view_lines()[0][1:2] == [first])
        self.assertFalse(any("script=" in path for path in self.site.requests))
        self.stop_from_box()

        self.load("index.html?example=Dice.LNS")
        self.box("Welcome to the dice game! Guess what the die shows.")
        self.stop_from_box()

        self.load("index.html#script=AbCdEf")
        alert = self.site.wait(lambda d: d.find_element(By.ID, "alert").text)
        self.assertIn("does not hold a script that can be read", alert)
        self.assertEqual(self.view_lines()[0], [""])
        self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))

    # Choosing in the Example list with the arrow keys opens the example in
    # the editor and starts no run.
    def test_arrow_keys_in_the_example_list_start_no_run(self):
        select = self.driver.find_element(By.ID, "example")
        select.send_keys(Keys.ARROW_DOWN)
        self.site.wait(lambda d: self.view_lines()[0][0].startswith("Msgbox Welcome"))
        select.send_keys(Keys.ARROW_DOWN)
        self.site.wait(lambda d: self.view_lines()[0][0] ==
                       (EXAMPLES / "Dice.txt").read_text().splitlines()[0])
        self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))
        self.assertTrue(self.driver.find_element(By.ID, "stop").get_attribute("disabled"))
        self.assertEqual(self.driver.find_element(By.ID, "transcript").text, "")

    # After one visit the page works with the site out of reach: the page,
    # the runner and the examples come from the offline copy, and nothing is
    # asked of the network.
    def test_z_offline_after_one_visit(self):
        # Once the offline copy is in place, a load of the page is answered by it.
        self.driver.set_script_timeout(60)
        self.driver.execute_async_script(
            "navigator.serviceWorker.ready.then(() => arguments[arguments.length - 1]())")
        self.load("index.html")
        self.assertTrue(self.driver.execute_script("return navigator.serviceWorker.controller !== null"))
        self.site.down = True
        try:
            self.load("index.html")
            self.choose_example("Guess.txt")
            self.click("run")
            self.site.wait(lambda d: self.site.open_dialog())
            # Nothing went to the network but the browser's own look for a
            # newer service worker.
            self.assertEqual(set(self.site.unanswered) - {"/lns-offline.js"}, set())
            self.stop_from_box()
        finally:
            self.site.down = False


# What axe-core finds against WCAG 2.2 A and AA in the page as it stands.
RUN_AXE = """
const done = arguments[arguments.length - 1];
axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa',
                                                   'wcag22aa']}})
  .then((r) => done(r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`)));
"""

# Every control a finger presses, with its size, in the page and its boxes.
TARGETS = """
return [...document.querySelectorAll('button, select, input:not([type=file]), label.button')]
  .filter((e) => e.getClientRects().length && !e.closest('[hidden]'))
  .map((e) => [e.id || e.className || e.textContent, e.getBoundingClientRect().width,
               e.getBoundingClientRect().height,
               e.tagName === 'INPUT' ? parseFloat(getComputedStyle(e).fontSize) : 16]);
"""


class Accessible(PageTest):
    def axe(self):
        self.driver.execute_script(AXE.read_text())
        return self.driver.execute_async_script(RUN_AXE)

    def assert_targets(self):
        for name, width, height, font in self.driver.execute_script(TARGETS):
            with self.subTest(name):
                self.assertGreaterEqual(min(width, height), 44)
                self.assertGreaterEqual(font, 16)

    # axe-core finds nothing against WCAG 2.2 AA (contrast among it) on the
    # page with findings, a failing line highlighted and a box open; every
    # control is at least 44 px each way, and an entry field's text 16 px or
    # more (so that a phone does not zoom in).
    def test_the_page_and_its_boxes_pass_axe_and_are_big_enough_to_touch(self):
        self.pick("Mistakes.txt", b"A = InputBox(Name?)\nC = C+1\nB = A + x\n")
        box = self.box("Name?")
        self.assertEqual(self.axe(), [])
        self.assert_targets()
        self.driver.switch_to.active_element.send_keys("Taro", Keys.ENTER)
        self.site.open_dialog().send_keys(Keys.ENTER)  # the error box of line 3
        self.ended()
        self.site.wait(lambda d: self.view_lines()[1] == [3])
        self.assertEqual(self.axe(), [])
        self.assert_targets()

    # Each box is named by its caption and described by its prompt in the
    # accessibility tree; the entry field is named by the prompt.
    def test_a_boxs_prompt_is_its_description(self):
        self.pick("Asks.txt", "A = InputBox(お名前は？)\n".encode())
        self.box("お名前は？")
        tree = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        value = lambda node, key: node.get(key, {}).get("value")
        dialogs = [n for n in tree if value(n, "role") == "dialog"]
        self.assertEqual([(value(n, "name"), value(n, "description")) for n in dialogs],
                         [("Asks", "お名前は？")])
        fields = [n for n in tree if value(n, "role") == "textbox" and value(n, "name") == "お名前は？"]
        self.assertEqual(len(fields), 1)

    # The still-running notice says "NAME is still running" once, as a
    # status, and counts the lines outside any live region.
    def test_the_still_running_notice_counts_in_silence(self):
        self.pick("Forever.txt", b"A = A + 1\nGo to 1\n")
        self.site.wait(lambda d: d.find_elements(By.CSS_SELECTOR, "dialog.lns-still-running"), 10)
        live = self.driver.execute_script("""
            const notice = document.querySelector('dialog.lns-still-running');
            const count = notice.querySelector('.lns-lines');
            return [[...notice.querySelectorAll('[role=status], [aria-live]')].map((e) => e.textContent),
                    Boolean(count.closest('[role=status], [role=alert], [aria-live]'))];""")
        self.assertEqual(live, [["Forever is still running"], False])
        self.click("stop")
        self.ended()


class JapanesePage(PageTest):
    language = "ja-JP"

    # A browser that prefers Japanese gets the page, check's findings, the
    # boxes and the error report in Japanese (as the native lns says them
    # with LANGUAGE=ja), and the transcript in English as always; the switch
    # gives the page in English.
    def test_the_page_speaks_the_browsers_language_and_switches(self):
        self.assertEqual(self.driver.find_element(By.ID, "run").text, "実行")
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "html").get_attribute("lang"), "ja")
        text = b"A = MsgBox(Go on?, 4)\nC = C+1\nB = A + x\n"
        (self.scratch / "Mistakes.txt").write_bytes(text)
        japanese = {"LANG": "C.UTF-8", "LANGUAGE": "ja"}
        checked = native("check", "Mistakes.txt", cwd=self.scratch, env=japanese).stdout.decode()
        (self.scratch / "answers").write_bytes(b"yes\n")
        answered = ["run", "--ui=batch", "--answers=answers", "--seed=1", "Mistakes.txt"]
        report = native(*answered, cwd=self.scratch, env=japanese)
        self.driver.find_element(By.ID, "seed").send_keys("1")
        self.pick("Mistakes.txt", text)
        box = self.box("Go on?")
        self.assertEqual([b.text for b in box.find_elements(By.CSS_SELECTOR, ".lns-buttons button")],
                         ["はい", "いいえ"])
        for line in checked.splitlines():
            self.assertIn(line.split(":", 2)[2].strip(), self.findings_under(int(line.split(":")[1])))
        self.answer("Go on?", Keys.ENTER)
        error_box = self.site.open_dialog()
        self.assertEqual(error_box.find_element(By.CLASS_NAME, "lns-prompt").text + "\n",
                         report.stderr.decode())
        error_box.send_keys(Keys.ENTER)
        self.ended()
        self.assertEqual(self.downloaded("download", "Mistakes.transcript.jsonl"), report.stdout)

        Select(self.driver.find_element(By.ID, "language")).select_by_value("en")
        self.assertEqual(self.driver.find_element(By.ID, "run").text, "Run")
        self.site.wait(lambda d: "arithmetic needs a variable" in self.findings_under(2))
        self.load("index.html")  # the choice is kept
        self.assertEqual(self.driver.find_element(By.ID, "run").text, "Run")


if __name__ == "__main__":
    unittest.main(verbosity=2)
