#!/usr/bin/env bash
# Host CPU that a real-time run costs: user + system time over wall time,
# for about ten seconds (700 display frames: loader, squash and show, or
# --frames N of them) and the fade-out.
#   bench/realtime_cpu.sh [path/to/unchained] [--window] [--frames N] [extra options...]
# Without a display it runs --headless --realtime; pass --window to measure
# the SDL window instead (under Xvfb: xvfb-run -a bench/realtime_cpu.sh ... --window).
set -euo pipefail
binary=${1:-build/unchained}
shift || true
mode=(--headless --realtime)
frames=700
while [[ $# -gt 0 ]]; do
  case "$1" in
    --window) mode=(--exit-at-end); shift ;;
    --frames) frames=$2; shift 2 ;;
    *) break ;;
  esac
done
TIMEFORMAT='%U %S %R'
{ time "$binary" "${mode[@]}" --keys "0:-esc,$frames:-esc" "$@" >/dev/null; } 2>/tmp/unchained-cpu.$$
read -r user sys wall </tmp/unchained-cpu.$$
rm -f /tmp/unchained-cpu.$$
awk -v u="$user" -v s="$sys" -v w="$wall" \
  'BEGIN { printf "wall %.2f s, user %.3f s, system %.3f s: %.2f%% of one core\n", w, u, s, 100 * (u + s) / w }'
