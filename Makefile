# The two commands of the README, and a few helpers around them.
PRESET ?= default
JOBS ?= $(shell nproc)

.PHONY: demo test build deps sanitize fuzz-smoke clean

deps:
	scripts/install-deps

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

## Runs the bundled example script in the terminal.
demo: build
	cd examples && ../build/$(PRESET)/lns --ui=tty Dice.LNS

## Builds and runs the whole test suite.
test: build
	ctest --preset $(PRESET)

## The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(MAKE) test PRESET=sanitize

## Each fuzz target for a short fixed number of runs (scripts/fuzz runs them longer).
FUZZ_RUNS ?= 20000
fuzz-smoke: deps
	scripts/fuzz all runs=$(FUZZ_RUNS)

clean:
	rm -rf build
