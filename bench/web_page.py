#!/usr/bin/env python3
"""The page's figures beside the native build's, in one run:

    bench/web_page.py SITE NATIVE_LNS [RUNS]

SITE is the staged page (build/web/site), NATIVE_LNS the native lns. Prints a
Markdown table: the download size of the page's files (raw and gzip -9, the
editor's share apart), the time from opening a script to its first dialog in
headless Chromium, from opening a link that holds a script to its first
dialog (warm: the page visited once, its service worker in place), from
run() to the first dialog of a run and of the next one on the same page, and
the reference loop (bench/make_scripts.py) in the page against the native
build, per iteration with the time of a one-line script (Msgbox A) taken off
either. Medians of RUNS (default 5).
"""
import base64
import functools
import gzip
import http.server
import pathlib
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

ITERATIONS = 10**6

# Page-clock times: from the file input's change event to the first <dialog>
# that opens, and what that dialog says.
WATCH_FIRST_DIALOG = """
window.benchOpened = null; window.benchShown = null; window.benchPrompt = null;
document.getElementById('file').addEventListener('change',
    () => { window.benchOpened = performance.now(); }, {capture: true});
new MutationObserver((changes) => {
  for (const change of changes) {
    const box = change.target;
    if (window.benchShown === null && box.open && !box.classList.contains('lns-still-running')) {
      window.benchShown = performance.now();
      window.benchPrompt = box.textContent;
    }
  }
}).observe(document.body, {subtree: true, attributes: true, attributeFilter: ['open']});
"""


# From the navigation's start (the page's clock starts there) to the first box.
WATCH_FROM_START = """
window.benchShown = null;
new MutationObserver((changes) => {
  for (const change of changes) {
    const box = change.target;
    if (window.benchShown === null && box.open && !box.classList.contains('lns-still-running')) {
      window.benchShown = performance.now();
    }
  }
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['open']});
"""

# run() to the first dialog of the script arguments[1] (base64; default
# Msgbox A), arguments[0] times on the same page: the page's first run, then
# the runs after it in the worker that the first one left.
RUN_TO_DIALOG = """
const done = arguments[arguments.length - 1];
const [count, packed] = arguments;
(async () => {
  const { run } = await import('./lns.js');
  const script = packed ? Uint8Array.from(atob(packed), (c) => c.charCodeAt(0)) : 'Msgbox A\\n';
  const times = [];
  for (let i = 0; i < count; i += 1) {
    let shown = 0;
    const started = performance.now();
    await run(script, { name: packed ? 'Reference.LNS' : 'One.txt',
                        dialogs: { message: async () => { shown = performance.now(); },
                                   question: async () => true, input: async () => '' } });
    times.push(shown - started);
  }
  done(times);
})();
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the site and notes the files asked for."""

    asked = set()

    def do_GET(self):
        self.asked.add(self.path.split('?')[0].lstrip('/') or 'index.html')
        super().do_GET()

    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=str(site))
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser():
    options = webdriver.ChromeOptions()
    for flag in ('--headless=new', '--no-sandbox', '--disable-gpu', '--window-size=1200,900'):
        options.add_argument(flag)
    options.binary_location = '/usr/bin/chromium'
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


def open_to_first_dialog(driver, url, script):
    """Milliseconds from opening SCRIPT with the file picker to its first dialog."""
    driver.get(url)
    WebDriverWait(driver, 10).until(
        lambda d: d.execute_script("return document.getElementById('version').textContent"))
    driver.execute_script(WATCH_FIRST_DIALOG)
    driver.find_element(By.ID, 'file').send_keys(str(script))
    WebDriverWait(driver, 120, poll_frequency=0.02).until(
        lambda d: d.execute_script('return window.benchShown !== null'))
    return driver.execute_script('return window.benchShown - window.benchOpened')


def link_to_first_dialog(driver, link):
    """Milliseconds from opening LINK (a page visited before) to its first dialog."""
    driver.get('about:blank')
    driver.get(link)
    WebDriverWait(driver, 30, poll_frequency=0.02).until(
        lambda d: d.execute_script('return window.benchShown !== null'))
    return driver.execute_script('return window.benchShown')


def native_ms(lns, script):
    started = time.perf_counter()
    subprocess.run([lns, '--ui=batch', str(script)], check=True, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - started) * 1000


def page_sizes(site, asked):
    """The page's own files that it loaded to run a script (not the examples
    that its offline copy keeps), and their sizes."""
    files = [site / name for name in sorted(asked)
             if (site / name).is_file() and not name.startswith('examples/')]
    raw = sum(p.stat().st_size for p in files)
    packed = sum(len(gzip.compress(p.read_bytes(), 9)) for p in files)
    return files, raw, packed


def median_of(runs, measure):
    return statistics.median(measure() for _ in range(runs))


def write_scripts(lns, folder):
    here = pathlib.Path(__file__).resolve().parent
    subprocess.run([sys.executable, here / 'make_scripts.py', folder], check=True,
                   stdout=subprocess.DEVNULL)
    (folder / 'Start.txt').write_text('Msgbox A\n')
    subprocess.run([lns, 'pack', folder / 'Start.txt'], check=True)


def main():
    site, lns = (pathlib.Path(a).resolve() for a in sys.argv[1:3])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    folder = tempfile.TemporaryDirectory()
    scripts = pathlib.Path(folder.name)
    write_scripts(lns, scripts)
    server = serve(site)
    url = f'http://127.0.0.1:{server.server_port}/'
    driver = browser()
    try:
        QuietHandler.asked.clear()
        # The first time in a fresh browser fetches and compiles the WebAssembly.
        cold = open_to_first_dialog(driver, url, site / 'examples/Dice.LNS')
        page_load = driver.execute_script(
            "return performance.getEntriesByType('navigation')[0].loadEventEnd")
        first = median_of(runs, lambda: open_to_first_dialog(driver, url, site / 'examples/Dice.LNS'))
        loaded = set(QuietHandler.asked)
        page_loop = median_of(runs, lambda: open_to_first_dialog(driver, url, scripts / 'Reference.LNS'))
        page_one = median_of(runs, lambda: open_to_first_dialog(driver, url, scripts / 'Start.LNS'))
        driver.get(url + 'index.html')
        link = driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "import('./share-link.js').then(({ linkTo }) => linkTo(location.href,"
            " { name: 'Dice.txt', encoding: 'CP932', text: arguments[0] })).then(done);",
            (site / 'examples/Dice.txt').read_text())
        driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': WATCH_FROM_START})
        link_to_first_dialog(driver, link)  # the service worker takes the page's files
        from_link = median_of(runs, lambda: link_to_first_dialog(driver, link))
        driver.get(url + 'index.html')
        starts = driver.execute_async_script(RUN_TO_DIALOG, runs + 1, '')
        reference = base64.b64encode((scripts / 'Reference.LNS').read_bytes()).decode()
        driver.set_script_timeout(120)
        kept_loop = statistics.median(
            driver.execute_async_script(RUN_TO_DIALOG, runs + 1, reference)[1:])
    finally:
        driver.quit()
        server.shutdown()
    native_loop = median_of(runs, lambda: native_ms(lns, scripts / 'Reference.LNS'))
    native_one = median_of(runs, lambda: native_ms(lns, scripts / 'Start.LNS'))
    per_page = (page_loop - page_one) / ITERATIONS * 1e6
    per_kept = (kept_loop - statistics.median(starts[1:])) / ITERATIONS * 1e6
    per_native = (native_loop - native_one) / ITERATIONS * 1e6
    files, raw, packed = page_sizes(site, loaded - {'examples/Dice.LNS'})

    print('| measurement | native | page (Chromium) | ratio page/native | target |')
    print('|---|---|---|---|---|')
    print(f'| reference loop, open to its dialog / whole process | {native_loop:.1f} ms '
          f'| {page_loop:.1f} ms | {page_loop / native_loop:.2f} | |')
    print(f'| one-line script, open to its dialog / whole process | {native_one:.1f} ms '
          f'| {page_one:.1f} ms | | |')
    print(f'| reference loop, per iteration (one-line time taken off) | {per_native:.1f} ns '
          f'| {per_page:.1f} ns | {per_page / per_native:.2f} | <= 1.5 |')
    print(f'| reference loop, per iteration, run again in the page (its core kept) | {per_native:.1f} ns '
          f'| {per_kept:.1f} ns | {per_kept / per_native:.2f} | <= 1.5 |')
    print(f'| loading the page, fresh browser (to its load event) | | {page_load:.1f} ms | | |')
    print(f'| opening Dice.LNS to its first dialog, fresh browser | | {cold:.1f} ms | | < 300 ms |')
    print(f'| opening Dice.LNS to its first dialog, again | | {first:.1f} ms | | < 300 ms |')
    print(f'| opening a link that holds Dice.txt to its first dialog, warm | | {from_link:.1f} ms '
          f'| | < 150 ms |')
    print(f'| run() to its first dialog, the page\'s first run | | {starts[0]:.1f} ms | | |')
    print(f'| run() to its first dialog, a later run | | {statistics.median(starts[1:]):.1f} ms '
          f'| | < 10 ms |')
    editor = site / 'lns-editor.js'
    editor_packed = len(gzip.compress(editor.read_bytes(), 9)) if editor in files else 0
    print(f'| the page\'s files ({len(files)}), raw | | {raw:,} B | | < 1 MB |')
    print(f'| the page\'s files, gzip -9 | | {packed:,} B | | < 300 KB |')
    print(f'| the same without the editor (lns-editor.js), gzip -9 | | {packed - editor_packed:,} B '
          f'| | < 300 KB |')
    for path in files:
        print(f'|   {path.name} | | {path.stat().st_size:,} B '
              f'({len(gzip.compress(path.read_bytes(), 9)):,} B gzipped) | | |')


if __name__ == '__main__':
    main()
