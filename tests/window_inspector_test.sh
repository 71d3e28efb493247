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
source "$(dirname "$0")/checks.sh"
bin=$(realpath "$1")
compare=$(realpath "$2")
under_xvfb 1600x1000 "$0" "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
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
check_that "G 600 runs the show on to frame 600 and pauses there" shows_soon 600
check_that "the screenshot has square pixels" square_pixels "$(newest_screenshot)"
xdotool key Left
check_that "Left steps back to frame 599, replayed" wait_for shows 599
xdotool key shift+Left
check_that "Shift+Left steps back ten frames, to 589" wait_for shows 589
xdotool key Right
check_that "Right steps forward, to 590" wait_for shows 590
xdotool key g 6 0 0 Return
check_that "G 600 goes back to the frame the run waits at" wait_for shows 600
xdotool key p
sleep 1
check_that "P goes on: the run is past frame 600" bash -c "! '$compare' '$(screenshot)' frame-600.png $title_rows >/dev/null"
xdotool key Escape
check_that "Esc reaches the program again, whose show ends with its report" wait_for test -s out
sleep 1
xdotool key a
wait "$pid"
code=$?
check_that "a key on the final screen ends the run (exit $code)" test "$code" -eq 0
[[ $failures -eq 0 ]] || cat err
checks_done
