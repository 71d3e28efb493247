#!/usr/bin/env bash
# Installs what is missing, builds unchained and starts the intro.
# Options after the script's name go to the program (see --help). It builds
# in build/, apart from ./test.sh's folders, so neither rebuilds the other's work.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DUNCHAINED_BUILD_TESTS=OFF -DUNCHAINED_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build --target unchained -j "$(nproc)"
exec build/unchained "$@"
