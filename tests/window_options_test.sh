#!/usr/bin/env bash
# The window's start options under a virtual X server with no window
# manager, the bare case where fullscreen is the program's own to do:
# --scale sizes the window in multiples of 640x480, --fullscreen starts it
# covering the display, and F11 covers the display and gives the window
# back its place and size. --verbose names the driver and renderer; without
# it nothing reaches standard error. Skipped without xvfb-run or xdotool.
set -u
bin=$(realpath "$1")
if [[ -z "${UNCHAINED_UNDER_XVFB:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
  command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }
  UNCHAINED_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1600x1200x24" bash "$0" "$@"
fi
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
pid=
failures=0
passes=0
check() {  # check WHAT WANT GOT
  if [[ $2 == "$3" ]]; then passes=$((passes + 1)); else echo "FAIL: $1: want $2, got $3"; failures=$((failures + 1)); fi
}
window_of() { timeout 10 xdotool search --sync --onlyvisible --name '^unchained$' 2>/dev/null | head -1; }
# WIDTHxHEIGHT+X+Y of the window on the screen, once it has held still.
geometry_now() {
  [[ -n $1 ]] || { echo "no window"; return; }  # xwininfo without an id waits for a click
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h "+" x "+" y }'
}
geometry() {
  local before now
  now=$(geometry_now "$1")
  for _ in $(seq 20); do
    sleep 0.2
    before=$now
    now=$(geometry_now "$1")
    [[ $now == "$before" ]] && break
  done
  echo "$now"
}
start() {  # start OPTIONS...: the program in a window, its id in $id
  "$bin" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  id=$(window_of)
}
stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# Sizes at the start: NAME|OPTIONS|GEOMETRY, then the geometry after F11
# and after F11 again.
while IFS='|' read -r name options want after_f11 after_f11_again; do
  # shellcheck disable=SC2086
  start $options
  check "$name: the window" "$want" "$(geometry "$id")"
  [[ -n $id ]] || { echo "FAIL: $name: no window opened: $(head -c 300 "$work/err")"; failures=$((failures + 1)); continue; }
  xdotool key --window "$id" F11
  check "$name: after F11" "$after_f11" "$(geometry "$id")"
  xdotool key --window "$id" F11
  check "$name: after F11 again" "$after_f11_again" "$(geometry "$id")"
  check "$name: nothing on standard error" "" "$(cat "$work/err")"
  stop
done <<'CASES'
by default 960x720||960x720+320+240|1600x1200+0+0|960x720+320+240
--scale 1|--scale 1|640x480+480+360|1600x1200+0+0|640x480+480+360
--scale 2|--scale 2 --integer-scale|1280x960+160+120|1600x1200+0+0|1280x960+160+120
--fullscreen|--fullscreen|1600x1200+0+0|960x720+320+240|1600x1200+0+0
--fullscreen --scale 1|--fullscreen --scale 1|1600x1200+0+0|640x480+480+360|1600x1200+0+0
CASES

start --verbose
sleep 1
stop
check "--verbose names the video driver and the renderer" 1 "$(grep -c '^unchained: SDL video driver x11, ' "$work/err")"

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
