#!/usr/bin/env bash
# The key-stream fuzzer's long run: many more seeded streams, and longer
# ones, than the unit test's fixed list, through the sanitizer build by
# default (./test.sh --sanitize builds it).
#   bench/key_fuzz.sh [FUZZER] [FIRST_SEED] [STREAMS] [FRAMES]
# e.g. bench/key_fuzz.sh build-sanitize/tests/key_stream_fuzz 1000 400 7000
set -euo pipefail
cd "$(dirname "$0")/.."
fuzzer=${1:-build-sanitize/tests/key_stream_fuzz}
[[ -x $fuzzer ]] || { echo "no fuzzer at $fuzzer: build it with ./test.sh --sanitize, or name it" >&2; exit 2; }
exec "$fuzzer" "${2:-1000}" "${3:-400}" "${4:-7000}"
