"""A site that serves the page wrongly, in headless Chromium: one whose
Content-Security-Policy header blocks WebAssembly, and one that lacks the
core's WebAssembly. run() rejects, and the page says what is wrong, in plain
words (not the runtime's own messages)."""
import unittest

from selenium.webdriver.common.by import By

from harness import Site, page
from test_run import async_script

RUN_ONE = """
const { run } = await import('./lns.js');
done(await run('Msgbox x', {}).then(() => 'resolved', (e) => e.message));"""


class Deployment(unittest.TestCase):
    def refusal(self, site):
        site.add("empty.html", page(""))
        site.open("empty.html")
        said = site.driver.execute_async_script(async_script(RUN_ONE))
        site.open("index.html")
        shown = site.wait(lambda d: d.find_element(By.ID, "alert").text)
        self.assertEqual(site.foreign_requests, [])
        for words in (said, shown):
            self.assertNotIn("ASSERTIONS", words)
            self.assertNotIn("undefined", words)
        return said, shown

    def test_webassembly_blocked_by_the_sites_policy(self):
        with Site(headers={"Content-Security-Policy": "script-src 'self'"}) as site:
            said, shown = self.refusal(site)
        self.assertEqual(said, "lns: this page may not run WebAssembly, so the script cannot run: the "
                         "site must allow it (Content-Security-Policy: script-src 'self' "
                         "'wasm-unsafe-eval'), or the browser has it turned off")
        self.assertIn(said, shown)

    def test_the_core_missing_from_the_site(self):
        with Site() as site:
            (site.folder / "lns-core.wasm").unlink()
            said, shown = self.refusal(site)
        self.assertRegex(said, r"^lns: the runner \(http://127\.0\.0\.1:\d+/lns-core\.wasm and "
                         r"lns-core\.mjs beside it\) could not be loaded from the site")
        self.assertIn(said, shown)


if __name__ == "__main__":
    unittest.main(verbosity=2)
