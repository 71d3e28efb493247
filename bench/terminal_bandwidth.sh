#!/usr/bin/env bash
# What the terminal front-end costs at a terminal size (160x50 unless told):
# bytes written a second and frames shown a second, over the show alone
# and over a whole run (the loader, the squash, ten seconds of show, the
# fade-out), and the host CPU it takes on top of the same run headless in
# real time. The terminal is a pane of a tmux server of our own; its
# pane's output is copied to a file (pipe-pane). Every frame written ends
# with a status request, so counting those counts the frames.
#   [COLOURS=24|256|16] bench/terminal_bandwidth.sh [path/to/unchained] [COLUMNS ROWS]
set -euo pipefail
bin=$(realpath "${1:-build/unchained}")
columns=${2:-160}
rows=${3:-50}
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }
work=$(mktemp -d)
t() { tmux -S "$work/tmux.socket" "$@"; }
trap 't kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

keys=300:+esc,302:-esc,1000:+esc,1002:-esc  # the show from frame 302 to 1002
TIMEFORMAT='%U %S %R'
{ time "$bin" --headless --realtime --keys "$keys" >/dev/null; } 2>"$work/alone"

# In 24-bit colour, the most a frame costs, whatever tmux's TERM says
# (COLOURS=256 or 16 measures those).
case ${COLOURS:-24} in
  24) colours="COLORTERM=truecolor" ;;
  256) colours="COLORTERM= TERM=xterm-256color" ;;
  *) colours="COLORTERM= TERM=linux" ;;
esac
t new-session -d -s bench -x "$columns" -y "$rows" \
  "sleep 0.5; TIMEFORMAT='%U %S %R'; { time env $colours $bin --terminal --keys $keys >/dev/null; } 2>$work/time"
t pipe-pane -O -t bench "cat >$work/bytes"
server=$(t display -p '#{pid}')
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
server_start=$(cpu_ticks "$server")
# The show's frames, from a second after it starts to a second before it
# ends: the size of the output at those moments.
until [[ -s $work/bytes ]]; do sleep 0.01; done
begin=$(date +%s.%N)
sleep "$(awk 'BEGIN { print 303 / 70.086 + 1 }')"
show_from=$(stat -c %s "$work/bytes")
sleep 8
show_to=$(stat -c %s "$work/bytes")
while t has-session -t bench 2>/dev/null && [[ ! -s $work/time ]]; do server_end=$(cpu_ticks "$server"); sleep 0.1; done
hz=$(getconf CLK_TCK)

frames_in() { head -c "$1" "$work/bytes" | grep -aoF $'\e[5n' | wc -l; }
read -r user system wall <"$work/time"
read -r alone_user alone_system alone_wall <"$work/alone"
total=$(stat -c %s "$work/bytes")
awk -v c="$columns" -v r="$rows" -v total="$total" -v frames="$(frames_in "$total")" -v wall="$wall" \
  -v from="$show_from" -v to="$show_to" -v f0="$(frames_in "$show_from")" -v f1="$(frames_in "$show_to")" \
  -v u="$user" -v s="$system" -v au="$alone_user" -v as="$alone_system" -v aw="$alone_wall" \
  -v ticks="$((server_end - server_start))" -v hz="$hz" 'BEGIN {
    printf "%dx%d terminal (tmux)\n", c, r
    printf "show, 8 s:       %.2f MB/s, %.1f frames shown a second (of 70.09), %.1f kB a frame\n",
           (to - from) / 8 / 1e6, (f1 - f0) / 8, (to - from) / (f1 - f0) / 1e3
    printf "whole run, %.1f s: %.1f MB, %.2f MB/s, %d frames written\n", wall, total / 1e6, total / wall / 1e6, frames
    printf "CPU: unchained %.1f%% of one core; headless in real time %.1f%%: %.1f%% for the terminal front-end\n",
           100 * (u + s) / wall, 100 * (au + as) / aw, 100 * (u + s) / wall - 100 * (au + as) / aw
    printf "     the terminal (tmux server) %.1f%%\n", 100 * ticks / hz / wall
  }'
