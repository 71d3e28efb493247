#!/usr/bin/env bash
# cmake --install puts the program, its manual page and what ships with it
# in place, and the page documents every option that --help lists.
set -u
cmake=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
"$cmake" --install "$build" --prefix "$work" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
bin="$work/bin/unchained"
page=$(find "$work" -path '*/man6/unchained.6')
[[ -x "$bin" ]] || { echo "FAIL: no program installed"; failures=$((failures + 1)); }
[[ -s "$page" ]] || { echo "FAIL: no manual page installed"; failures=$((failures + 1)); }
# What an installed copy needs beside the program, under the prefix.
shipped=(
  share/doc/unchained/LICENSE
  share/doc/unchained/THIRD-PARTY-NOTICES
)
for file in "${shipped[@]}"; do
  [[ -s "$work/$file" ]] || { echo "FAIL: $file not installed"; failures=$((failures + 1)); }
done
for option in $("$bin" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
  grep -qF -- "${option//-/\\-}" "$page" || { echo "FAIL: the manual page lacks $option"; failures=$((failures + 1)); }
done
for key in F11 F12 Alt+Enter; do
  grep -q "$key" "$page" || { echo "FAIL: the manual page lacks $key"; failures=$((failures + 1)); }
done
echo "$failures failed"
[[ $failures -eq 0 ]]
