#!/usr/bin/env bash
# The window as a user meets it, under a virtual X server with keys typed
# by xdotool: F12 writes numbered screenshots into the current folder and
# never replaces a file; F11 and Alt+Enter are the host's; Esc reaches the
# program, which then runs its show to the end, and the window holds the
# report and the DOS prompt until a key is pressed; a run ended from outside
# by SIGTERM stops at once with SIGTERM's exit code, 143, and writes its
# timing log. Skipped without xvfb-run or xdotool.
set -u
source "$(dirname "$0")/checks.sh"
bin=$(realpath "$1")
under_xvfb 1024x768 "$0" "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
window_of() { timeout 10 xdotool search --sync --onlyvisible --name '^unchained$' 2>/dev/null | head -1; }
png_width() { od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
is_text_frame() { [[ -s "$1" && "$(png_width "$1")" == 720 ]]; }
is_png_with_aspect() { [[ "$(head -c 8 "$1" | od -An -c | tr -d ' ')" == '211PNG\r\n032\n' ]] && grep -q pHYs "$1"; }

echo keep >unchained-0001.png
"$bin" >out 2>err &
pid=$!
id=$(window_of)
xdotool windowfocus --sync "$id"
xdotool key F12
check_that "F12 writes the next free number" wait_for test -s unchained-0002.png
check_that "the screenshot is a PNG with its pixel aspect" is_png_with_aspect unchained-0002.png
check_that "an existing screenshot is kept" test "$(cat unchained-0001.png)" = keep
xdotool key F11 alt+Return F12
check_that "a second screenshot" wait_for test -s unchained-0003.png
xdotool key Escape
sleep 1
xdotool key Escape
check_that "Esc reaches the program, whose show then ends by itself with its report" wait_for grep -q ip00167 out
sleep 1
check_that "the window holds the final screen" kill -0 "$pid"
xdotool key F12
check_that "what it holds is the text screen (the report's)" wait_for is_text_frame unchained-0004.png
xdotool key a
check_that "until a key is pressed" wait_for bash -c "! kill -0 $pid 2>/dev/null"
wait "$pid"
code=$?
check_that "the run ends with the program's exit code, 0 (got $code)" test "$code" -eq 0

"$bin" --raster --integer-scale --timing-log timing.csv >out 2>err &
pid=$!
window_of >/dev/null
sleep 1
kill -TERM "$pid"
check_that "a run ended from outside stops at once" wait_for bash -c "! kill -0 $pid 2>/dev/null"
wait "$pid"
code=$?
check_that "with exit code 143, SIGTERM's (got $code), and nothing said ($(cat err))" test "$code" -eq 143 -a ! -s err
check_that "frames were handed over and presented" \
  test "$(grep -c '^handed,' timing.csv)" -gt 10 -a "$(grep -c '^presented,' timing.csv)" -gt 10

checks_done
