#!/usr/bin/env bash
# Installs what is missing, builds unchained with its tests and runs them,
# warnings as errors. Each kind of build has a folder of its own, apart from
# ./run.sh's build/, so alternating them rebuilds nothing:
#   ./test.sh             the whole suite                     in build-tests/
#   ./test.sh --sanitize  built with AddressSanitizer, UBSan  in build-sanitize/
#   ./test.sh --tsan      built with ThreadSanitizer          in build-tsan/
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --tests
build=build-tests
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DUNCHAINED_WERROR=ON -DUNCHAINED_BUILD_TESTS=ON -DUNCHAINED_BUILD_BENCHMARKS=ON)
case "${1:-}" in
  "") ;;
  --sanitize) build=build-sanitize flags+=(-DUNCHAINED_SANITIZE=ON -DUNCHAINED_BUILD_BENCHMARKS=OFF) ;;
  --tsan) build=build-tsan flags+=(-DUNCHAINED_TSAN=ON -DUNCHAINED_BUILD_BENCHMARKS=OFF) ;;
  *) echo "usage: $0 [--sanitize | --tsan]" >&2; exit 2 ;;
esac
cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
