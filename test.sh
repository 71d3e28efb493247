#!/usr/bin/env bash
# Installs what is missing, builds unchained with its tests and runs them.
#   ./test.sh             the whole suite
#   ./test.sh --sanitize  the same, built with AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --tests
build=build
# Tests on explicitly: ./run.sh may have configured the same folder without them.
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DUNCHAINED_WERROR=ON -DUNCHAINED_BUILD_TESTS=ON -DUNCHAINED_BUILD_BENCHMARKS=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
  build=build-sanitize
  flags+=(-DUNCHAINED_SANITIZE=ON -DUNCHAINED_BUILD_BENCHMARKS=OFF)
fi
cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
