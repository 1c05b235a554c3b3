# The two commands of the README, and a few helpers around them.
PRESET ?= default
JOBS ?= $(shell nproc)

.PHONY: demo test build deps install sanitize fuzz-smoke clean windows windows-test web web-test \
	web-serve browser-test dist dist-windows editors editors-test

deps:
	scripts/install-deps

# The build says nothing but its warnings and errors (on standard error).
build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS) >/dev/null

## Builds lns alone (no tests, only the packages that needs) and runs the
## bundled example script in the terminal.
demo:
	LNS_FOR_DEMO=1 scripts/install-deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target lns >/dev/null
	cd examples && ../build/release/lns --ui=tty Dice.LNS

## Builds the release preset with everything an install ships (lns, the GTK module, the
## Japanese catalogue) and installs it stripped under PREFIX, below DESTDIR when that is given;
## an install on this machine (no DESTDIR) also updates the desktop's MIME and entry caches.
PREFIX ?= /usr/local
install:
	LNS_FOR_INSTALL=1 scripts/install-deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) >/dev/null
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)" --strip >/dev/null
	@if [ -z "$(DESTDIR)" ]; then \
	  ! command -v update-mime-database >/dev/null || update-mime-database "$(PREFIX)/share/mime"; \
	  ! command -v update-desktop-database >/dev/null || \
	    update-desktop-database "$(PREFIX)/share/applications"; \
	fi
	@echo "install: lns is in $(DESTDIR)$(PREFIX)/bin"

## Builds and runs the whole test suite.
test: build
	ctest --preset $(PRESET) -j $(JOBS)

## Builds lns.exe for Windows (build/windows/lns.exe).
windows:
	LNS_WITH_WINDOWS=1 scripts/install-deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)

## Tests lns.exe under Wine: the end-to-end suite and the desktop dialogs.
windows-test:
	JOBS=$(JOBS) scripts/windows-test

## Builds lns for the web: build/web/lns.js (WebAssembly inside), run by web/lns.mjs under Node,
## and the site for pages: build/web/site (web/ with lns-core.mjs and lns-core.wasm).
web:
	LNS_WITH_WEB=1 scripts/install-deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

## Builds the page and serves it on 127.0.0.1 for trying it (WEB_PORT=8017).
WEB_PORT ?= 8017
web-serve: web
	@echo "web-serve: the page is at http://127.0.0.1:$(WEB_PORT)/ (build/web/site; Ctrl+C ends it)"
	python3 -m http.server --bind 127.0.0.1 --directory build/web/site $(WEB_PORT)

## Tests the web build under Node: the unit tests and the end-to-end suite.
web-test:
	JOBS=$(JOBS) scripts/web-test

## Tests the site in headless Chromium: lns.js, the HTML dialogs, <lns-script>.
browser-test:
	JOBS=$(JOBS) scripts/browser-test

## The Debian packages build/dist/lns_VERSION_amd64.deb and lns-gtk_VERSION_amd64.deb, checked
## by lintian, installed, used and purged in a throw-away root (scripts/dist).
dist:
	JOBS=$(JOBS) scripts/dist

## The Windows zip build/windows/lns-VERSION-windows-x64.zip, its examples run under Wine, built twice
## to the same bytes (scripts/dist-windows).
dist-windows:
	JOBS=$(JOBS) scripts/dist-windows

## The VS Code extension: build/editors/lns.vsix, its manifest checked.
editors:
	LNS_WITH_EDITORS=1 scripts/install-deps
	scripts/build-editors

## The editor pieces' tests: the grammar's table of lines, the VS Code extension under Node
## (with lns lsp), then make editors.
editors-test:
	LNS_WITH_EDITORS=1 scripts/install-deps
	scripts/test-grammar
	JOBS=$(JOBS) scripts/test-vscode-extension
	scripts/build-editors

## The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(MAKE) test PRESET=sanitize

## Each fuzz target for a short fixed number of runs (scripts/fuzz runs them longer).
FUZZ_RUNS ?= 20000
fuzz-smoke: deps
	JOBS=$(JOBS) scripts/fuzz all runs=$(FUZZ_RUNS)

clean:
	rm -rf build
