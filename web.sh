#!/usr/bin/env bash
# Builds unchained for a web browser: a self-contained static site in
# build-web/site/ (index.html and its files), to put on any web server.
#   ./web.sh                 installs what is missing, builds the native
#                            content generators, then the site
#   ./web.sh --serve [PORT]  the same, then serves the site on 127.0.0.1
#                            (port 8000 unless given) until Ctrl+C
#   ./web.sh --test          the same, with the native program, and runs the
#                            page's tests (node; headless Chromium if there)
# UNCHAINED_WEB_BUILD names another folder than build-web.
set -euo pipefail
cd "$(dirname "$0")"

mode=build
port=8000
case "${1:-}" in
  "") ;;
  --serve)
    mode=serve
    if [[ $# -ge 2 ]]; then port=$2; fi
    if ! [[ "$port" =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
      echo "web.sh: --serve takes a port number from 1 to 65535, not \"$port\"" >&2
      exit 2
    fi
    ;;
  --test) mode=test ;;
  *)
    echo "usage: ./web.sh [--serve [PORT] | --test]" >&2
    exit 2
    ;;
esac

scripts/install-deps.sh --web
out=${UNCHAINED_WEB_BUILD:-$PWD/build-web}
host=$out/host
wasm=$out/wasm
# Debian's emscripten finds its JavaScript tools' modules (acorn) only here.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# The generators are host tools: a native build runs them, and the web
# build takes the headers they write.
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DUNCHAINED_BUILD_TESTS=OFF -DUNCHAINED_BUILD_BENCHMARKS=OFF >/dev/null
host_targets=(unchained_font_header unchained_art_header)
if [[ $mode == test ]]; then host_targets+=(unchained); fi
cmake --build "$host" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${host_targets[@]}"

web_flags=(-DCMAKE_BUILD_TYPE=Release "-DUNCHAINED_HOST_GENERATED=$host/generated" "-DUNCHAINED_SITE_DIR=$out/site"
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node)")
if [[ $mode == test ]]; then
  web_flags+=(-DUNCHAINED_BUILD_TESTS=ON -DUNCHAINED_WERROR=ON "-DUNCHAINED_NATIVE_PROGRAM=$host/unchained")
else
  web_flags+=(-DUNCHAINED_BUILD_TESTS=OFF)
fi
emcmake cmake -S . -B "$wasm" "${web_flags[@]}" >/dev/null
cmake --build "$wasm" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
echo "web.sh: the site is in $out/site"

case $mode in
  serve) exec node src/frontends/web/serve.mjs "$out/site" "$port" ;;
  test) ctest --test-dir "$wasm" --output-on-failure --no-tests=error ;;
esac
