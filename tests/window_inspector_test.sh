#!/usr/bin/env bash
# The inspector in the window (--inspect) under a virtual X server, keys
# typed by xdotool: G and a frame number run the show on to that frame and
# pause there; Left and Shift+Left step back by replay, Right forward; each
# frame shown is, below its title line, the picture a headless run takes of
# the same frame (so also none of the inspector's keys reached the
# program: its key table and the keyboard controller are in the picture);
# F12 writes it with square pixels; P goes on, and the program's keys
# reach it again. Skipped without xvfb-run or xdotool.
set -u
bin=$(realpath "$1")
compare=$(realpath "$2")
if [[ -z "${UNCHAINED_UNDER_XVFB:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
  command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }
  UNCHAINED_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
passes=0
check() {  # check WHAT CONDITION...
  local what=$1
  shift
  if "$@"; then passes=$((passes + 1)); else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
wait_for() {  # up to ten seconds
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}
window_of() { timeout 10 xdotool search --sync --onlyvisible --name '^unchained$' 2>/dev/null | head -1; }
script=0:-esc
title_rows=20  # the title line says whether the frame was replayed
headless_shot() { "$bin" --headless --inspect --keys "$script" --frames $(($1 + 1)) --shot "$1:$2" 2>/dev/null; }
# F12, and the name of the screenshot it wrote (numbered on from those there).
screenshot() {
  local name
  name=$(printf 'unchained-%04d.png' $(($(find . -maxdepth 1 -name 'unchained-*.png' | wc -l) + 1)))
  xdotool key F12
  wait_for test -s "$name" && sleep 0.2 && echo "$name"
}
newest_screenshot() { find . -maxdepth 1 -name 'unchained-*.png' | sort | tail -1; }
shows() {  # shows FRAME: a screenshot now is that frame's picture
  local name
  name=$(screenshot) || return 1
  "$compare" "$name" "frame-$1.png" "$title_rows" >/dev/null
}
shows_soon() {  # the same within twenty seconds, for a run going on to it
  for _ in $(seq 40); do shows "$1" && return 0; sleep 0.5; done
  return 1
}
square_pixels() {  # the pHYs chunk of $1 says 1:1
  local at
  at=$(grep -boa pHYs "$1" | head -1 | cut -d: -f1)
  [[ -n "$at" && "$(od -An -tu1 -j $((at + 4)) -N8 "$1" | tr -s ' ')" == " 0 0 0 1 0 0 0 1" ]]
}

for frame in 589 590 599 600; do headless_shot "$frame" "frame-$frame.png"; done
"$bin" --inspect --keys "$script" >out 2>err &
pid=$!
id=$(window_of)
xdotool windowfocus --sync "$id"
xdotool mousemove 1 1  # off the picture: no DAC entry hovered, as in the headless shots
sleep 1
xdotool key p g 6 0 0 Return
check "G 600 runs the show on to frame 600 and pauses there" shows_soon 600
check "the screenshot has square pixels" square_pixels "$(newest_screenshot)"
xdotool key Left
check "Left steps back to frame 599, replayed" wait_for shows 599
xdotool key shift+Left
check "Shift+Left steps back ten frames, to 589" wait_for shows 589
xdotool key Right
check "Right steps forward, to 590" wait_for shows 590
xdotool key g 6 0 0 Return
check "G 600 goes back to the frame the run waits at" wait_for shows 600
xdotool key p
sleep 1
check "P goes on: the run is past frame 600" bash -c "! '$compare' '$(screenshot)' frame-600.png $title_rows >/dev/null"
xdotool key Escape
check "Esc reaches the program again, whose show ends with its report" wait_for test -s out
sleep 1
xdotool key a
wait "$pid"
code=$?
check "a key on the final screen ends the run (exit $code)" test "$code" -eq 0
[[ $failures -eq 0 ]] || cat err
echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
