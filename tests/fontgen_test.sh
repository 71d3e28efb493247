#!/usr/bin/env bash
# The font tool refuses a recipe that would build a wrong ROM font, naming
# the file, the line and the cell: a gap, an overlap, a glyph cut off by
# moving it up, a source of another height, a blank where a glyph belongs,
# a bitmap row of the wrong width; and a good recipe builds both headers.
set -u
tool=$1
fonts=$2
recipe16=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

# expect NAME PATTERN RECIPE-TEXT: the tool fails on it, stderr matching PATTERN
expect() {
  local name=$1 pattern=$2
  printf '%b' "$3" >"$work/$name.txt"
  local err
  err=$("$tool" "$work/out-$name" "$fonts" "$recipe16" "$work/$name.txt" 2>&1 >/dev/null)
  local got=$?
  if [[ $got -ne 1 ]] || ! grep -qE -- "$pattern" <<<"$err" || [[ -e "$work/out-$name/rom_fonts.h" ]]; then
    echo "FAIL: $name -> exit $got (want 1), stderr: $err"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}

expect gap 'gap.txt: cell FFh is given by no statement' 'lines 8\ntake gr8x8 00-FE\n'
expect overlap 'overlap.txt:3: cell 7Fh is already given' 'lines 8\ntake gr8x8 00-7F\ntake iso01a-8x8 7F-FF\n'
expect cut "cut.txt:2: cp865-8x14 glyph 08h is lit on line 0, which 'up 1' would cut off" \
  'lines 14\ntake cp865-8x14 00-FF up 1\n'
expect height 'height.txt:2: default8x16 is 16 lines high, this font 8' 'lines 8\ntake default8x16 00-FF\n'
expect blank 'blank.txt: cell 41h is blank' 'lines 8\ntake gr8x8 00-40 42-FF\nglyph 41\n........\n........\n........\n........\n........\n........\n........\n........\n'
expect row 'row.txt:5: expected a row of 8' 'lines 8\ntake gr8x8 00-40 42-FF\nglyph 41 # A\n..##....\n.####.\n'
expect missing 'no-such-font.psf.gz not found.*console-data' 'lines 8\ntake no-such-font 00-FF\n'

# A recipe may move glyphs into other cells; the headers name each glyph's origin.
printf 'lines 8\ntake gr8x8 00-40 42-FF\ntake iso01a-8x8 41 # the CGA A\n' >"$work/good.txt"
if "$tool" "$work/good" "$fonts" "$recipe16" "$work/good.txt" &&
  grep -q '^    0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00,  // 41h U+0041 iso01a-8x8$' "$work/good/rom_fonts.h" &&
  grep -q 'kCp437Font = kRomFont8x16' "$work/good/cp437_font.h"; then
  passes=$((passes + 1))
else
  echo "FAIL: a good recipe did not build"
  failures=$((failures + 1))
fi

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
