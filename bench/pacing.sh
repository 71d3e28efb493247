#!/usr/bin/env bash
# How evenly a real-time run hands over its display frames: about a minute
# of show with --timing-log, then the spread of the intervals between
# successive retrace hand-overs (min, median, 99th percentile, max) and the
# total drift against the display's 25,175,000 / 359,200 Hz: how far the
# last hundred frames lie from where the first hundred put the ideal clock
# (medians, so that one late wake-up at either end does not count as drift).
# In the window the same is given for the presents.
#   bench/pacing.sh [path/to/unchained] [--window] [--frames N] [extra options...]
# Without --window it runs --headless --realtime; for the window under Xvfb:
#   SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24" bench/pacing.sh build/unchained --window
set -euo pipefail
binary=${1:-build/unchained}
shift || true
mode=(--headless --realtime)
window=0
frames=4400  # about 62.8 s: the loader screen, then a minute of show
while [[ $# -gt 0 ]]; do
  case "$1" in
    --window) mode=(--exit-at-end) window=1; shift ;;
    --frames) frames=$2; shift 2 ;;
    *) break ;;
  esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$binary" "${mode[@]}" --keys "0:-esc,$frames:-esc" --timing-log "$work/log" "$@" >/dev/null

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print 0 }'; }

# report KIND: the figures for the log's lines of that kind.
report() {
  local kind=$1
  grep "^$kind," "$work/log" | sort -t, -k2,2n >"$work/$kind" || true
  local count
  count=$(wc -l <"$work/$kind")
  if [[ $count -lt 2 ]]; then
    echo "$kind: too few frames"
    return
  fi
  # Intervals in ms; each moment's lead or lag on the ideal clock in ms.
  awk -F, -v gaps="$work/gaps" -v early="$work/early" -v late="$work/late" -v count="$count" '
    BEGIN { period = 359200 / 25175000 * 1e9 }
    NR == 1 { first = $2; first_ns = $3 }
    NR > 1 { printf "%.6f\n", ($3 - last_ns) / 1e6 > gaps }
    {
      off = ($3 - first_ns - ($2 - first) * period) / 1e6
      if (NR <= 100) print off > early
      if (NR > count - 100) print off > late
      last_ns = $3; last = $2
    }
    END { printf "%d %.1f\n", last - first + 1, (last_ns - first_ns) / 1e9 > "/dev/stdout" }' "$work/$kind" >"$work/span"
  local covered seconds start end
  read -r covered seconds <"$work/span"
  start=$(median "$work/early")
  end=$(median "$work/late")
  sort -n "$work/gaps" | awk -v kind="$kind" -v count="$count" -v covered="$covered" -v seconds="$seconds" \
    -v start="$start" -v end="$end" '
    { gap[NR] = $1 }
    END {
      p99 = int(NR * 0.99 + 0.5); if (p99 < 1) p99 = 1
      drift = end - start
      printf "%s: %d of %d frames over %s s; interval min %.3f, median %.3f, p99 %.3f, max %.3f ms (ideal 14.268); drift %+.3f ms (%+.2f ppm)\n",
        kind, count, covered, seconds, gap[1], gap[int((NR + 1) / 2)], gap[p99], gap[NR], drift, drift / (seconds * 1e3) * 1e6
    }'
}
report handed
if [[ $window == 1 ]]; then report presented; fi
