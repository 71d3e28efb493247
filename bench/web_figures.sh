#!/usr/bin/env bash
# The page's figures (site size, navigation to the first frame, frame rate
# and CPU in the show) in headless Chromium; see bench/web_figures.mjs.
#   bench/web_figures.sh [SITE_DIR] [LOADS] [SHOW_SECONDS]
# Needs the site (./web.sh), chromium and puppeteer-core (npm ci in tests/web).
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:-build-web/site}
shift || true
exec node bench/web_figures.mjs "$site" "$@"
