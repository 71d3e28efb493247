#!/usr/bin/env bash
# The window front-end under a virtual X server: it opens, runs the
# program to its end and writes a shot, closing at the end with
# --exit-at-end; with no display it refuses in one line that names
# --headless, and exits 1.
set -u
bin=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" "$bin" --exit-at-end --keys 2:-esc,2:-esc --shot 1:"$work/w.png" >"$work/out" 2>"$work/err"
code=$?
[[ $code -eq 0 && -s "$work/w.png" ]] || { echo "FAIL: window run: exit $code, $(cat "$work/err")"; failures=$((failures + 1)); }
grep -q 'ip00167' "$work/out" || { echo "FAIL: no report"; failures=$((failures + 1)); }

err=$(setsid -w env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$bin" </dev/null 2>&1 >/dev/null)
code=$?
[[ $code -eq 1 && "$err" == *--headless* && $(wc -l <<<"$err") -eq 1 ]] ||
  { echo "FAIL: no display: exit $code, $err"; failures=$((failures + 1)); }

echo "$((2 - failures)) passed, $failures failed"
[[ $failures -eq 0 ]]
