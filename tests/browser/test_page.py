"""The page (index.html) in headless Chromium as its user meets it: scripts
opened from the examples menu, the file picker and a drop, each box answered
with real key presses and clicks, the downloaded transcript against the
native lns run --ui=batch, check's findings beside their lines, a failing
line's error box with the line highlighted, Stop, and no request for another
origin and nothing the page's Content-Security-Policy refuses."""
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import Select

from harness import ROOT, Site

LNS = Path(os.environ.get("LNS_NATIVE", ROOT / "build/default/lns"))
EXAMPLES = ROOT / "examples"
# LNS_SHOTS_DIR=docs writes the README's screenshot of the page there.
SHOTS = os.environ.get("LNS_SHOTS_DIR")

# Kept from the page's first moment: what its Content-Security-Policy refused.
WATCH_POLICY = """
window.refused = [];
document.addEventListener('securitypolicyviolation',
    (e) => window.refused.push(`${e.violatedDirective} ${e.blockedURI}`));
"""


def native_run(folder, name, text, answers, seed=1):
    """The native transcript of the script NAME with TEXT and ANSWERS."""
    (folder / name).write_bytes(text)
    (folder / "answers").write_bytes(answers)
    return subprocess.run([str(LNS), "run", "--ui=batch", "--answers=answers", f"--seed={seed}",
                           name], cwd=folder, capture_output=True, timeout=60).stdout


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(width=1100, height=760).__enter__()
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
        self.site.open("index.html")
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
              document.getElementById('lines').dispatchEvent(new DragEvent(type,
                  {bubbles: true, cancelable: true, dataTransfer: transfer}));
            }""", name, list(text))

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

    def downloaded_transcript(self, name):
        path = self.downloads / name
        path.unlink(missing_ok=True)
        self.driver.find_element(By.ID, "download").click()
        self.site.wait(lambda d: path.is_file() and not list(self.downloads.glob("*.crdownload")))
        return path.read_bytes()

    def row(self, number):
        return self.driver.find_element(By.ID, f"line-{number}")

    # ---- the cases -------------------------------------------------------

    # An example from the menu, its boxes answered with Enter, Escape and
    # clicks as Dice.answers answers them: the transcript the page gives for
    # download is the native one.
    def test_example_answered_by_keys_and_clicks_gives_the_native_transcript(self):
        version = subprocess.run([str(LNS), "--version"], capture_output=True, text=True).stdout
        self.assertEqual(self.driver.find_element(By.ID, "version").text,
                         version.splitlines()[0].replace("lns ", "version "))  # "lns 0.1.0"
        self.driver.find_element(By.ID, "seed").send_keys("1")
        Select(self.driver.find_element(By.ID, "example")).select_by_visible_text("Dice.LNS")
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
        self.assertEqual(self.downloaded_transcript("Dice.transcript.jsonl"), expected)

    # check's findings stand beside the lines they are about, none beside a
    # line without one.
    def test_findings_stand_beside_their_lines(self):
        self.pick("Mistakes.txt", b"Msgbox Hello\nC = C+1\nGo to 9\n")
        self.box("Hello")  # the run starts once the lines are shown
        self.assertIn("2:5: warning: the line runs as plain assignment", self.row(2).text)
        self.assertIn("3:7: error: the Go to target '9' is outside 1 to 4", self.row(3).text)
        self.assertFalse(self.row(1).find_elements(By.CLASS_NAME, "finding"))
        self.assertIn("has-error", self.row(3).get_attribute("class"))
        self.assertIn("1 error, 1 warning", self.driver.find_element(By.ID, "status").text)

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
        self.assertEqual(
            [r.get_attribute("id") for r in self.driver.find_elements(By.CSS_SELECTOR, ".failing")],
            ["line-3"])
        self.answer(end["message"], Keys.ENTER)
        self.assertIn("error at line 3 (type-mismatch)", self.ended())

    # A text source dropped on the page or picked runs as the native lns runs it.
    def test_a_dropped_or_picked_text_source_runs(self):
        text = "A = InputBox(お名前は？)\nMsgbox A\n".encode()
        expected = native_run(self.scratch, "Name.txt", text, "太郎\n".encode())
        for put in (self.drop, self.pick):
            with self.subTest(put.__name__):
                self.setUp()
                self.driver.find_element(By.ID, "seed").send_keys("1")
                put("Name.txt", text)
                self.answer("お名前は？", "太郎", Keys.ENTER)
                self.answer("太郎", Keys.ENTER)
                self.ended()
                self.assertEqual(self.downloaded_transcript("Name.transcript.jsonl"), expected)

    # The page's Stop ends a run that never asks anything, after the
    # still-running notice has come.
    def test_stop_ends_a_runaway_run(self):
        self.pick("Forever.txt", b"A = A + 1\nGo to 1\n")
        notice = self.site.wait(lambda d: next(iter(d.find_elements(
            By.CSS_SELECTOR, "dialog.lns-still-running")), None), 10)
        self.assertIn("Forever is still running", notice.text)
        self.driver.find_element(By.ID, "stop").click()
        self.assertIn("stopped", self.ended())
        self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))
        last = self.driver.find_element(By.ID, "transcript").text.splitlines()[-1]
        self.assertEqual(json.loads(last)["error"], "interrupted")


if __name__ == "__main__":
    unittest.main(verbosity=2)
