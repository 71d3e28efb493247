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
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[[ -x "$bin" ]] || fail "no program installed"
[[ -s "$page" ]] || fail "no manual page installed"

# The desktop entry names the id the icons and the metainfo go by.
entries=("$work"/share/applications/*.desktop)
[[ ${#entries[@]} -eq 1 && -f "${entries[0]}" ]] || fail "expected one desktop entry, found ${entries[*]}"
id=$(basename "${entries[0]}" .desktop)

# What an installed copy needs beside the program, under the prefix.
shipped=(
  share/doc/unchained/LICENSE
  share/doc/unchained/THIRD-PARTY-NOTICES
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/bash-completion/completions/unchained
  share/zsh/vendor-completions/_unchained
  share/fish/vendor_completions.d/unchained.fish
)
icon_sizes=(48 64 128 256)
for size in "${icon_sizes[@]}"; do shipped+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for file in "${shipped[@]}"; do
  [[ -s "$work/$file" ]] || fail "$file not installed"
done

# Each PNG is as large as its folder says: the width and height in the header.
for size in "${icon_sizes[@]}"; do
  png="$work/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ -f "$png" ]] || continue
  read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$png")
  width=$(((w3 << 24) | (w2 << 16) | (w1 << 8) | w0)) height=$(((h3 << 24) | (h2 << 16) | (h1 << 8) | h0))
  [[ $width -eq $size && $height -eq $size ]] || fail "the ${size}x${size} icon is ${width}x${height}"
done

entry_key() { sed -n "s/^$1=//p" "${entries[0]}"; }
[[ $(entry_key Icon) == "$id" ]] || fail "the desktop entry's icon is $(entry_key Icon), not $id"
[[ -x "$work/bin/$(entry_key Exec | cut -d' ' -f1)" ]] || fail "the desktop entry runs $(entry_key Exec), not the installed program"
metainfo="$work/share/metainfo/$id.metainfo.xml"
release=$(grep -m1 -oP '<release version="\K[^"]+' "$metainfo")
[[ "unchained $release" == "$("$bin" --version)" ]] || fail "the metainfo's newest release is $release, the program is $("$bin" --version)"

# The validators Debian's desktops and software centres use, where installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "${entries[0]}" || fail "desktop-file-validate refuses the desktop entry"
else
  echo "desktop-file-validate not installed (Debian package desktop-file-utils): not checked"
fi
if command -v appstreamcli >/dev/null; then
  # validate-tree also checks that the metainfo's desktop entry is there.
  appstreamcli validate-tree --no-net "$work" || fail "appstreamcli refuses the metainfo"
else
  echo "appstreamcli not installed (Debian package appstream): not checked"
fi

for option in $("$bin" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
  grep -qF -- "${option//-/\\-}" "$page" || { echo "FAIL: the manual page lacks $option"; failures=$((failures + 1)); }
done
for key in F11 F12 Alt+Enter; do
  grep -q "$key" "$page" || { echo "FAIL: the manual page lacks $key"; failures=$((failures + 1)); }
done
echo "$failures failed"
[[ $failures -eq 0 ]]
