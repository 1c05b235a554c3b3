#!/usr/bin/env bash
# Runs the DebugClient suite against LNS (the first argument): its npm
# packages from the committed package-lock.json (npm ci, once), then Node's
# test runner. Skips (77) where Node or npm is missing.
set -euo pipefail
cd "$(dirname "$0")"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "dap.debug_client: skipped (no node or npm; LNS_WITH_EDITORS=1 scripts/install-deps)"
  exit 77
fi
if [ ! -d node_modules/@vscode/debugadapter-testsupport ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
LNS="$1" node --test debug_client.test.mjs
