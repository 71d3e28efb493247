#!/usr/bin/env bash
# The terminal front-end in tmux panes: the loader screen drawn as text
# (at 80x24 too), the show as half-block pictures re-fitted when the pane
# is resized, keys typed with send-keys, the report left in standard
# output, and the terminal given back exactly (settings, alternate screen,
# cursor, keypad) after a normal end, Ctrl+C, SIGTERM, SIGHUP, a crash
# signal and a stop.
#   tests/terminal_test.sh path/to/unchained
set -u
source "$(dirname "$0")/checks.sh"
bin=$(realpath "$1")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
work=$(mktemp -d)
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT

loader_text="if you're a member press"
upper_half=$'\u2580'

# start NAME COLUMNS ROWS [OPTIONS...]: unchained --terminal in a pane of
# its own, inside a shell that notes the terminal's settings before and
# after and the exit code, then stays so the pane can be read. The shell
# outlives a Ctrl+C meant for the program.
start() {
  local name=$1 columns=$2 rows=$3
  shift 3
  t new-session -d -s "$name" -x "$columns" -y "$rows" \
    "trap true INT; stty -g >$work/$name.before; $bin --terminal $* >$work/$name.out 2>$work/$name.err; echo \$? >$work/$name.code; stty -g >$work/$name.after; exec sleep 600"
}
flags() { t display -p -t "$1" '#{alternate_on} #{cursor_flag} #{keypad_flag}'; }
program_pid() { pgrep -P "$(t display -p -t "$1" '#{pane_pid}')" -x unchained; }
wait_end() {  # wait_end NAME: until the program has ended; prints its exit code
  local end=$((SECONDS + 30))
  while ((SECONDS < end)); do
    [[ -s $work/$1.after ]] && { cat "$work/$1.code"; return 0; }
    sleep 0.1
  done
  echo timeout
}
given_back() {  # given_back NAME: the terminal as it was before the run
  cmp -s "$work/$1.before" "$work/$1.after" && [[ $(flags "$1") == "0 1 0" ]]
}

# A whole run: the loader as text, Escape starts the show, drawn in half
# blocks; Space freezes it; Escape ends it; the report is in the file, the
# terminal as before.
start run 160 50
pane_shows run "$loader_text"
check "the loader screen is drawn as text" $?
check "while running: alternate screen, no cursor, keypad application mode" "$([[ $(flags run) == "1 0 1" ]]; echo $?)" "$(flags run)"
# tmux would take the graphics query for the pane's title: it is not asked.
check "inside tmux the graphics protocol is not asked for" "$([[ $(t display -p -t run '#{pane_title}') != *Gi=* ]]; echo $?)"
t send-keys -t run Escape
pane_shows run "$upper_half"
check "the show is drawn in half blocks" $?
sleep 1
left_margin=$(pane run | sed -n '25p' | cut -c1-13)
check "the picture is fitted at 4:3 and centred" "$([[ -z ${left_margin// /} ]] && pane run | sed -n '25p' | grep -qF "$upper_half"; echo $?)"
first=$(pane run)
sleep 0.3
check "the show moves" "$([[ $(pane run) != "$first" ]]; echo $?)"
t send-keys -t run Space
sleep 0.5
first=$(pane run)
sleep 0.5
check "Space freezes it" "$([[ $(pane run) == "$first" ]]; echo $?)"
t resize-window -t run -x 120 -y 30
sleep 1
row=$(pane run | sed -n '15p')
check "re-fitted to a resized pane" "$([[ -z $(cut -c1-20 <<<"$row" | tr -d ' ') && $(cut -c21-100 <<<"$row") == *"$upper_half"* ]]; echo $?)" "$row"
t send-keys -t run Escape
code=$(wait_end run)
check "Escape ends the show, exit code 0" "$([[ $code == 0 ]]; echo $?)" "exit $code, $(cat "$work/run.err")"
check "the report is in standard output" "$(grep -q 'ip00167' "$work/run.out"; echo $?)"
check "nothing on standard error" "$([[ ! -s $work/run.err ]]; echo $?)" "$(head -c 300 "$work/run.err")"
check "the terminal is given back" "$(given_back run; echo $?)" "$(flags run)"

# Standard output on the terminal itself: the report appears on the screen
# the user returns to.
t new-session -d -s console -x 160 -y 50 "$bin --terminal; echo done; exec sleep 600"
pane_shows console "$loader_text"
t send-keys -t console Escape
pane_shows console "$upper_half"
t send-keys -t console Escape
pane_shows console done
check "the report printed to the terminal is on the main screen" "$(pane console | grep -q 'ip00167'; echo $?)"

# Ways out by signal: the terminal is given back, the signal still ends the run.
for way in "C-c 130" "TERM 143" "HUP 129" "SEGV 139"; do
  read -r signal expected <<<"$way"
  name=sig$signal
  start "$name" 160 50
  pane_shows "$name" "$loader_text"
  if [[ $signal == C-c ]]; then t send-keys -t "$name" C-c; else kill -"$signal" "$(program_pid "$name")"; fi
  code=$(wait_end "$name")
  # A sanitizer's own handler reports a SEGV and exits 1 (ASan) or 66 (TSan).
  [[ $signal == SEGV && ($code == 1 || $code == 66) ]] && code=139
  check "$signal ends the run" "$([[ $code == "$expected" ]]; echo $?)" "exit $code"
  check "$signal: the terminal is given back" "$(given_back "$name"; echo $?)" "$(flags "$name")"
done

# Ctrl+Z stops the program and gives the terminal back; continuing takes it
# again and draws the screen anew.
start stop 160 50
pane_shows stop "$loader_text"
t send-keys -t stop C-z
sleep 1
check "stopped: the terminal is given back" "$([[ $(flags stop) == "0 1 0" ]]; echo $?)" "$(flags stop)"
kill -CONT -- -"$(ps -o pgid= "$(program_pid stop)" | tr -d ' ')"
pane_shows stop "$loader_text" 5
check "continued: the screen is drawn again" $?
check "continued: the terminal is taken again" "$([[ $(flags stop) == "1 0 1" ]]; echo $?)" "$(flags stop)"
t send-keys -t stop Escape
pane_shows stop "$upper_half"
t send-keys -t stop Escape
code=$(wait_end stop)
check "after a stop the run ends normally" "$([[ $code == 0 ]]; echo $?)" "exit $code"
check "after a stop the terminal is given back" "$(given_back stop; echo $?)"

# The most common terminal, 80x24: the loader screen gives up blank rows
# and stays text, at 24 rows and at 10 (its own ten rows, nothing else).
start std 80 24
pane_shows std "$loader_text"
check "80x24: the loader screen is drawn as text" $?
check "80x24: no half blocks on it" "$(! pane std | grep -qF "$upper_half"; echo $?)"
t resize-window -t std -x 80 -y 10
sleep 1
check "80x10: still text, the prompt's row kept" "$(pane std | grep -qF "$loader_text" && ! pane std | grep -qF "$upper_half"; echo $?)" "$(pane std)"
kill -TERM "$(program_pid std)"
wait_end std >/dev/null

# Colours as the terminal takes them, read from the bytes the program
# writes (pipe-pane), over the loader, the squash and the show: 256-colour
# codes alone where TERM says 256 colours and COLORTERM nothing, the 16
# ANSI colours for the Linux console and a VT100, 24-bit where COLORTERM
# says so.
for way in "c256 TERM=xterm-256color" "c16 TERM=linux" "cvt TERM=vt100" "c24 COLORTERM=truecolor TERM=xterm"; do
  read -r name environment <<<"$way"
  t new-session -d -s "$name" -x 100 -y 30 \
    "sleep 0.3; env -u COLORTERM $environment $bin --terminal --keys 100:+esc,102:-esc,200:+esc,202:-esc >/dev/null 2>&1; echo \$? >$work/$name.code; exec sleep 600"
  t pipe-pane -O -t "$name" "cat >$work/$name.bytes"
done
for name in c256 c16 cvt c24; do
  end=$((SECONDS + 30))
  until [[ -s $work/$name.code ]] || ((SECONDS > end)); do sleep 0.1; done
done
# The kinds of colour set in NAME's bytes: 38;2 and 48;2 (24-bit), 38;5 and
# 48;5 (256 colours), ansi (30-37, 40-47, 90-97, 100-107).
colours() {
  grep -aoE $'\e\\[[0-9;]*m' "$work/$1.bytes" | sed 's/^.\[//; s/m$//' | awk -F';' '{
    for (i = 1; i <= NF; i++) {
      if ($i == 38 || $i == 48) { kind[$i ";" $(i + 1)] = 1; i += $(i + 1) == 2 ? 4 : 2 }
      else if ($i != "" && $i != 0) kind["ansi"] = 1
    }
  } END { for (k in kind) print k }' | sort | tr '\n' ' '
}
check "TERM=xterm-256color without COLORTERM: 256-colour codes only" "$([[ $(colours c256) == "38;5 48;5 " ]]; echo $?)" "$(colours c256)"
check "TERM=linux: the 16 colours only" "$([[ $(colours c16) == "ansi " ]]; echo $?)" "$(colours c16)"
check "TERM=vt100: the 16 colours only" "$([[ $(colours cvt) == "ansi " ]]; echo $?)" "$(colours cvt)"
check "COLORTERM=truecolor: 24-bit colours" "$([[ $(colours c24) == "38;2 48;2 " ]]; echo $?)" "$(colours c24)"
check "each colour run ends normally" "$([[ $(cat $work/c256.code $work/c16.code $work/cvt.code $work/c24.code | tr -d '\n') == 0000 ]]; echo $?)"

# A pane too small for 80 columns: the text screen is drawn as a picture.
start small 70 20
sleep 5
check "a text screen too big for the pane is drawn as a picture" \
  "$(! pane small | grep -qF "$loader_text" && pane small | grep -qF "$upper_half"; echo $?)"
kill -TERM "$(program_pid small)"
wait_end small >/dev/null

# Without a controlling terminal there is nothing to draw on: one line, exit 1.
err=$(setsid -w "$bin" --terminal </dev/null 2>&1 >/dev/null)
code=$?
check "no terminal: refused in one line" "$([[ $code -eq 1 && $(wc -l <<<"$err") -eq 1 ]]; echo $?)" "exit $code: $err"

checks_done
