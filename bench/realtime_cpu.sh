#!/usr/bin/env bash
# Host CPU that a real-time run costs: user + system time over wall time,
# for about ten seconds (700 display frames: loader, squash and show) and the fade-out.
#   bench/realtime_cpu.sh [path/to/unchained] [extra options...]
# Without a display it runs --headless --realtime; pass --window to measure
# the SDL window instead (under Xvfb: xvfb-run -a bench/realtime_cpu.sh ... --window).
set -euo pipefail
binary=${1:-build/unchained}
shift || true
mode=(--headless --realtime)
if [[ "${1:-}" == "--window" ]]; then mode=(--exit-at-end); shift; fi
TIMEFORMAT='%U %S %R'
{ time "$binary" "${mode[@]}" --keys 0:-esc,700:-esc "$@" >/dev/null; } 2>/tmp/unchained-cpu.$$
read -r user sys wall </tmp/unchained-cpu.$$
rm -f /tmp/unchained-cpu.$$
awk -v u="$user" -v s="$sys" -v w="$wall" \
  'BEGIN { printf "wall %.2f s, user %.3f s, system %.3f s: %.2f%% of one core\n", w, u, s, 100 * (u + s) / w }'
