#!/usr/bin/env bash
# The program started where there is no display, as on a server, in a
# container or over SSH without forwarding: no DISPLAY, no WAYLAND_DISPLAY,
# no SDL_VIDEODRIVER. Without a terminal it says so in one line and exits 1
# at once; at a terminal it shows the intro there. A driver that shows
# nothing still runs the window when the user asks for it by name.
#   tests/no_display_test.sh path/to/unchained
set -u
source "$(dirname "$0")/checks.sh"
bin=$(realpath "$1")
work=$(mktemp -d)
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER)

# No terminal either (setsid: no controlling terminal), with and without
# the runtime folder whose absence libwayland would complain about.
for case in "no runtime folder|-u XDG_RUNTIME_DIR" "a runtime folder|XDG_RUNTIME_DIR=$work" "named but unreachable|SDL_VIDEODRIVER=x11"; do
  IFS='|' read -r name environment <<<"$case"
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  timeout 10 setsid -w "${no_display[@]}" $environment "$bin" </dev/null >"$work/out" 2>"$work/err"
  code=$?
  elapsed_ms=$((($(date +%s%N) - start) / 1000000))
  err=$(cat "$work/err")
  check "$name: exit 1" "$([[ $code -eq 1 ]]; echo $?)" "exit $code, $err"
  check "$name: within two seconds" "$([[ $elapsed_ms -lt 2000 ]]; echo $?)" "$elapsed_ms ms"
  check "$name: one line saying what to do" \
    "$([[ $(wc -l <"$work/err") -eq 1 && $err == "unchained: "*--terminal*--headless* ]]; echo $?)" "$err"
  check "$name: nothing on standard output" "$([[ ! -s $work/out ]]; echo $?)"
done
err=$("${no_display[@]}" -u XDG_RUNTIME_DIR "$bin" </dev/null 2>&1 >/dev/null | head -c 300)
check "no display is named as such" "$([[ $err == "unchained: no display (no X11 or Wayland server): "* ]]; echo $?)" "$err"

# A driver that shows nothing, asked for by name, runs the window there.
timeout 60 setsid -w "${no_display[@]}" SDL_VIDEODRIVER=offscreen "$bin" --exit-at-end --keys 2:-esc,2:-esc </dev/null >"$work/out" 2>"$work/err"
code=$?
check "SDL_VIDEODRIVER=offscreen runs the program to its end" \
  "$([[ $code -eq 0 ]] && grep -q ip00167 "$work/out"; echo $?)" "exit $code, $(head -c 300 "$work/err")"

if ! command -v tmux >/dev/null; then
  echo "$passes passed, $failures failed (tmux is not installed: the terminal fallback was not tried)"
  [[ $failures -eq 0 ]] && exit 77
  exit 1
fi

# At a terminal: the intro is shown there, from the loader screen to the
# report on the screen the user returns to.
t new-session -d -s fallback -x 100 -y 30 \
  "${no_display[*]} -u XDG_RUNTIME_DIR $bin 2>$work/fallback.err; echo \"exit \$?\"; exec sleep 600"
pane_shows fallback "if you're a member press"
check "at a terminal the loader screen is shown there" $?
t send-keys -t fallback Escape
pane_shows fallback $'\u2580'
check "the show is drawn there" $?
t send-keys -t fallback Escape
pane_shows fallback "exit 0"
check "Escape ends it with exit code 0" $? "$(t capture-pane -p -t fallback | tail -3)"
check "the report is left on the terminal" "$(t capture-pane -p -t fallback | grep -q ip00167; echo $?)"
check "nothing on standard error" "$([[ ! -s $work/fallback.err ]]; echo $?)" "$(head -c 300 "$work/fallback.err")"

# At a terminal, but with standard output going elsewhere: not the user's
# terminal to take over, so the one line again.
t new-session -d -s redirected -x 100 -y 30 \
  "${no_display[*]} $bin >$work/redirected.out 2>$work/redirected.err; echo \"exit \$?\"; exec sleep 600"
pane_shows redirected "exit "
check "standard output redirected: exit 1 with the one line" \
  "$(t capture-pane -p -t redirected | grep -q 'exit 1' && [[ $(wc -l <"$work/redirected.err") -eq 1 ]]; echo $?)" \
  "$(cat "$work/redirected.err")"

checks_done
