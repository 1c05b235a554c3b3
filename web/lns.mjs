#!/usr/bin/env node
// The web build of lns as a command under Node:
//
//   node web/lns.mjs run --answers=FILE [--seed=N] [--trace] ... SCRIPT
//
// It is the native command line itself (lns run, check, pack, unpack) compiled
// to WebAssembly with the batch front end: the same transcript on standard
// output, reports on standard error and exit status. Files are read and
// written through Node's own file system (Emscripten's NODERAWFS). The build
// (make web) writes build/web/lns.js; LNS_JS names another one.
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const built = process.env.LNS_JS || fileURLToPath(new URL('../build/web/lns.js', import.meta.url));
// The program takes its arguments, and its own name (for the rule that runs
// NAME.LNS), from this process: process.argv[1] is this file or a link to it.
createRequire(import.meta.url)(built);
