#!/usr/bin/env bash
# CI for the browser build, on a fresh Debian machine: installs what is
# missing (emscripten through ./web.sh, chromium, npm) and the pinned
# puppeteer-core (npm ci; it never downloads a browser), then builds the
# site with the native program beside it and runs the page's tests under
# node and in headless Chromium (./web.sh --test).
set -euo pipefail
cd "$(dirname "$0")/../.."

missing=()
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
# Everything is installed now: a browser test that cannot start fails.
UNCHAINED_REQUIRE_BROWSER=1 ./web.sh --test
