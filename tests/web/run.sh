#!/usr/bin/env bash
# The browser test (CI): builds the web build, installs puppeteer-core from npm (it drives Debian's
# chromium; it downloads no browser of its own) and runs browser_test.mjs. Screenshots: build-web/test-shots.
set -euo pipefail
cd "$(dirname "$0")/../.."
site=$(bash tools/web.sh --build | tail -1)
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
node tests/web/browser_test.mjs "$site" build-web/test-shots
