"""The browser-test harness: the built site (build/web/site) and a test's own
files served from 127.0.0.1, and Debian's headless Chromium driven through
chromium-driver with Selenium.

Every request the browser makes, from the page and from its workers, goes
through the server as the browser's proxy (loopback included), so the
harness sees them all: one for another origin is answered 403 and kept in
`foreign_requests`, but for the calls home of the browser itself (its
update and time services: no page content asks for them, they carry no
Referer, and no flag turns them all off), which go to `browser_requests`.

    with Site() as site:
        site.add("Hello.LNS", packed_bytes)
        site.add("page.html", "<lns-script src=Hello.LNS></lns-script>...")
        driver = site.open("page.html")

`Site(headers={...})` sends those headers with every file (a site's
Content-Security-Policy, say); `site.down = True` makes the server drop every
request of the origin unanswered, as a network that has gone away does.
"""
import http.server
import os
import shutil
import tempfile
import threading
import urllib.parse
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

ROOT = Path(__file__).resolve().parents[2]
BUILT_SITE = Path(os.environ.get("LNS_SITE", ROOT / "build/web/site"))
CHROMIUM = os.environ.get("LNS_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("LNS_CHROMEDRIVER", "/usr/bin/chromedriver")

# Where Chromium itself calls home, whatever page is open.
BROWSER_SERVICES = {"accounts.google.com", "clients2.google.com", "update.googleapis.com",
                    "optimizationguide-pa.googleapis.com", "content-autofill.googleapis.com"}

TYPES = {".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm",
         ".html": "text/html; charset=utf-8", ".css": "text/css", ".LNS": "application/octet-stream",
         ".txt": "text/plain; charset=utf-8", ".png": "image/png", ".svg": "image/svg+xml",
         ".json": "application/json", ".webmanifest": "application/manifest+json"}


class _Handler(http.server.BaseHTTPRequestHandler):
    """Serves the site's folder; as the proxy, refuses every other origin."""

    def refuse(self, what, host):
        site = self.server.site
        own = host.split(":")[0] in BROWSER_SERVICES and not self.headers.get("Referer")
        (site.browser_requests if own else site.foreign_requests).append(what)
        self.send_error(403, "another origin")

    def do_GET(self):
        site = self.server.site
        target = urllib.parse.urlsplit(self.path)
        if target.scheme and target.netloc != site.host:
            self.refuse(f"{self.command} {self.path}", target.netloc)
            return
        if site.down:
            site.unanswered.append(target.path)
            self.close_connection = True
            return
        site.requests.append(target.path)
        relative = os.path.normpath(urllib.parse.unquote(target.path).lstrip("/"))
        if relative == ".":
            relative = "index.html"
        path = site.folder / relative
        if relative.startswith("..") or not path.is_file():
            self.send_error(404)
            return
        body = path.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(path.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for name, value in site.headers.items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    do_HEAD = do_GET

    def do_POST(self):
        self.refuse(f"POST {self.path}", urllib.parse.urlsplit(self.path).netloc)

    def do_CONNECT(self):  # https through the proxy: always another origin
        self.refuse(f"CONNECT {self.path}", self.path)

    def log_message(self, *args):
        pass


class Site:
    """A scratch folder with the built site's files, served on 127.0.0.1, and
    a headless Chromium that uses the server as its proxy."""

    def __init__(self, width=900, height=700, headers=None, language="en-US"):
        self.size = (width, height)
        self.headers = headers or {}
        self.language = language
        self.down = False  # the origin answers nothing
        self.unanswered = []  # paths asked while it was down
        self.requests = []  # paths asked of the origin, in order
        self.foreign_requests = []  # every request for anything else
        self.browser_requests = []  # the browser's own calls home
        self.driver = None

    def __enter__(self):
        if not (BUILT_SITE / "lns-core.wasm").is_file():
            raise RuntimeError(f"{BUILT_SITE} has no lns-core.wasm: build it with make web")
        self.folder = Path(tempfile.mkdtemp(prefix="lns-browser-"))
        for built in BUILT_SITE.iterdir():
            (self.folder / built.name).symlink_to(built)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), _Handler)
        self.server.site = self
        self.host = f"127.0.0.1:{self.server.server_port}"
        self.url = f"http://{self.host}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.driver = self._start_chromium()
        return self

    def __exit__(self, *exc):
        if self.driver:
            self.driver.quit()
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def _start_chromium(self):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--disable-gpu", "--disable-dev-shm-usage",
                         f"--window-size={self.size[0]},{self.size[1]}",
                         f"--proxy-server=http://{self.host}", "--proxy-bypass-list=<-loopback>",
                         "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", f"--lang={self.language}",
                         # the browser's own calls home, which no page makes
                         "--disable-features=NetworkTimeServiceQuerying,ChromeWhatsNewUI",
                         "--disable-default-apps", "--disable-domain-reliability",
                         "--no-pings", "--disable-client-side-phishing-detection",
                         "--disable-breakpad", "--metrics-recording-only",
                         "--allow-pre-commit-input", "--password-store=basic",
                         "--use-mock-keychain", "--disable-extensions"):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {"intl.accept_languages": self.language})
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses root
        return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)

    def add(self, name, content):
        """Puts a file into the site: bytes as they are, a str as UTF-8."""
        path = self.folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        if path.is_symlink():
            path.unlink()
        path.write_bytes(content.encode() if isinstance(content, str) else content)

    def open(self, name):
        self.driver.get(self.url + name)
        return self.driver

    def wait(self, condition, timeout=15):
        return WebDriverWait(self.driver, timeout, poll_frequency=0.02).until(condition)

    def shadow(self, host_id):
        """The shadow root of the element `host_id` (the page's script view)."""
        return self.driver.find_element(By.ID, host_id).shadow_root

    def open_dialog(self, timeout=15):
        """The modal box that is open (the still-running notice is not modal)."""
        return self.wait(lambda d: next(iter(d.find_elements(
            By.CSS_SELECTOR, "dialog.lns-dialog[open]:not(.lns-still-running)")), None), timeout)


def page(body, head=""):
    """A test page that loads lns.js as its module."""
    return ("<!doctype html><html lang=en><meta charset=utf-8><title>lns test</title>"
            f"<script type=module src=lns.js></script>{head}<body>{body}</body></html>")
