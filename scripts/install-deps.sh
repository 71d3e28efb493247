#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --tests, testing)
# unchained needs, if any are missing; --clang adds Clang, for CI's second
# compiler, and --web emscripten, for the browser build. Without the rights
# to install, it prints the exact command to run and stops.
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libcli11-dev zlib1g-dev console-data)
for option in "$@"; do
  case "$option" in
    --tests) packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool ffmpeg tmux desktop-file-utils appstream) ;;
    --clang) packages+=(clang) ;;
    # The browser build (./web.sh) compiles with emscripten, which brings node.
    --web) packages+=(emscripten) ;;
    *) echo "usage: $0 [--tests] [--clang] [--web]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo apt-get update
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "unchained needs these packages; install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
