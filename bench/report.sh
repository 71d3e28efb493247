#!/usr/bin/env bash
# Runs every benchmark the README's Figures quote and prints the README's
# table in Markdown, headed by the machine, the date and the build.
#   bench/report.sh [--quick] [--build-type TYPE] [--build DIR]
# It builds the program and the benchmarks as a user would run them: the
# build type of ./run.sh (Release) unless told, in build-bench/ (tests on
# only for the slow-terminal program). Google Benchmark figures are medians
# of three repetitions, the scripts' figures one run each. --quick leaves
# out the runs that take real time (CPU shares, pacing, the terminal), some
# four minutes of them. The machine should be otherwise idle; on a shared
# one the real-time maxima in particular wander.
# A figure that needs a missing tool (Xvfb, tmux, ffmpeg) says so in its row.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
build_type=Release
build=build-bench
while [[ $# -gt 0 ]]; do
  case "$1" in
    --quick) quick=1; shift ;;
    --build-type) build_type=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--quick] [--build-type TYPE] [--build DIR]" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh --tests
command -v jq >/dev/null || { echo "bench/report.sh reads Google Benchmark's JSON with jq: apt-get install jq" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
progress() { echo "report: $*" >&2; }
progress "building in $build ($build_type)"
{
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$build_type" -DUNCHAINED_BUILD_TESTS=ON -DUNCHAINED_BUILD_BENCHMARKS=ON &&
    cmake --build "$build" --target unchained unchained_bench terminal_slow_pty -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
} >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
bin=$build/unchained

# --- Google Benchmark ---------------------------------------------------------
progress "benchmarks"
"$build/bench/unchained_bench" \
  --benchmark_filter='Headless|LoaderMorph|DrawFrame|RenderGraphics|RenderText|RenderRaster|WindowScale|Inspector|Replay|TerminalFrames/160/50/|TerminalKittyFrames' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/bench.json" --benchmark_out_format=json >/dev/null 2>&1
# bench NAME FIELD: the median's field; times (real_time) in microseconds.
bench() {
  jq -r --arg name "${1}_median" --arg field "$2" '
    .benchmarks[] | select(.name == $name) |
    if $field == "real_time" then
      .real_time * ({"ns": 0.001, "us": 1, "ms": 1000, "s": 1e6}[.time_unit])
    else .[$field] end' "$work/bench.json"
}
# fmt FORMAT VALUE...: printf through awk, which rounds as printf does.
fmt() { awk -v f="$1" 'BEGIN { for (i = 1; i < ARGC; ++i) a[i] = ARGV[i]; printf f, a[1], a[2], a[3], a[4] }' "${@:2}"; }
# Thousands with a comma, to three significant figures.
thousands() {
  awk -v v="$1" 'BEGIN {
    e = 1; while (v >= 1000 * e) e *= 10; v = int(v / e + 0.5) * e
    s = sprintf("%d", v); out = ""
    while (length(s) > 3) { out = "," substr(s, length(s) - 2) out; s = substr(s, 1, length(s) - 3) }
    print s out
  }'
}
# Thousands with a comma, as they are.
commas() { sed ':a; s/\B[0-9]\{3\}\>/,&/; ta' <<<"$1"; }
# Microseconds, three significant figures.
micro() { awk -v v="$1" 'BEGIN { printf (v >= 100 ? "%.0f" : (v >= 10 ? "%.1f" : "%.2f")), v }'; }

# --- start-up ------------------------------------------------------------------
# startup ARGS...: median wall time of 21 runs in ms.
startup() {
  for _ in $(seq 21); do
    local t0 t1
    t0=$(date +%s%N)
    "$bin" "$@" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000))
  done | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[11] / 1000 }'
}
progress "start-up"
startup_version=$(startup --version)
startup_headless=$(startup --headless --frames 1)

# --- recording -------------------------------------------------------------------
# A whole run as the README's recording example makes it: show until frame
# 2000, the fade-out, the tail on the final screen.
record_keys=0:-esc,2000:-esc
# seconds COMMAND...: wall seconds the command takes.
seconds() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null
  t1=$(date +%s%N)
  awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.2f", ns / 1e9 }'
}
progress "recording a PNG folder"
png_seconds=$(seconds "$bin" --headless --keys "$record_keys" --record "$work/frames")
recorded_frames=$(find "$work/frames" -name 'frame-*.png' | wc -l)
rm -rf "$work/frames"
display_seconds=$(fmt "%.1f" "$(awk -v n="$recorded_frames" 'BEGIN { print n / (25175000 / 359200) }')")
# per_frame SECONDS: milliseconds a recorded frame, and the whole time.
per_frame() { echo "$(fmt "%.2f" "$(awk -v s="$1" -v n="$recorded_frames" 'BEGIN { print 1000 * s / n }')") ms a frame ($(fmt "%.1f" "$1") s)"; }
png_row="$(per_frame "$png_seconds") on all $(nproc) cores"
if command -v taskset >/dev/null && (($(nproc) >= 4)); then
  png4_seconds=$(seconds taskset -c 0-3 "$bin" --headless --keys "$record_keys" --record "$work/frames4")
  rm -rf "$work/frames4"
  png_row="$png_row / $(per_frame "$png4_seconds") on 4"
fi
if command -v ffmpeg >/dev/null; then
  progress "recording MP4 and WebM"
  mp4_seconds=$(seconds "$bin" --headless --keys "$record_keys" --record "$work/show.mp4")
  webm_seconds=$(seconds "$bin" --headless --keys "$record_keys" --record "$work/show.webm")
  rm -f "$work/show.mp4" "$work/show.webm"
  video_row=$(awk -v m="$mp4_seconds" -v w="$webm_seconds" -v d="$display_seconds" \
    'BEGIN { printf "%.1f s / %.1f s: %.1f× / %.1f× real time", m, w, d / m, d / w }')
else
  video_row="not measured: no ffmpeg"
fi

# --- real time -------------------------------------------------------------------
skipped="not run (--quick)"
cpu_headless=$skipped cpu_window=$skipped pacing_headless=$skipped pacing_window=$skipped
terminal_rate=$skipped terminal_cpu=$skipped slow_terminal=$skipped cpu_inspect=$skipped
terminal_colours=$skipped key_fuzz=$skipped
# share LINE: the share of a core from realtime_cpu.sh's line.
share() { sed -n 's/.*: \([0-9.]*\)% of one core/\1/p' <<<"$1"; }
wall() { sed -n 's/^wall \([0-9.]*\) s.*/\1/p' <<<"$1"; }
# The pacing line's figures: min, median, p99, max and the drift.
pacing() {
  sed -n 's/.*interval min \([0-9.]*\), median \([0-9.]*\), p99 \([0-9.]*\), max \([0-9.]*\) ms.*drift \([-+0-9.]*\) ms (\([-+0-9.]*\) ppm).*/\1 \2 \3 \4 \5 \6/p' \
    <<<"$1"
}
if [[ $quick == 0 ]]; then
  progress "CPU of --headless --realtime"
  line=$(bench/realtime_cpu.sh "$bin")
  cpu_headless="$(share "$line") % of one core ($(fmt "%.1f" "$(wall "$line")") s)"

  progress "pacing of --headless --realtime"
  line=$(bench/pacing.sh "$bin")
  read -r mn md p99 mx drift ppm <<<"$(pacing "$line")"
  pacing_headless="min $mn, median $md, p99 $p99, max $mx ms; drift $drift ms ($ppm ppm)"

  if command -v xvfb-run >/dev/null; then
    xvfb() { SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }
    progress "CPU of the window under Xvfb"
    short=$(xvfb bench/realtime_cpu.sh "$bin" --window)
    long=$(xvfb bench/realtime_cpu.sh "$bin" --window --frames 2800)
    # During the show: what the 2,100 frames more of show cost over the time they took.
    show=$(awk -v a="$short" -v b="$long" 'BEGIN {
      split(a, x, /[ ,:]+/); split(b, y, /[ ,:]+/)
      printf "%.2f", 100 * ((y[5] + y[8]) - (x[5] + x[8])) / (y[2] - x[2]) }')
    cpu_window="$(share "$short") % of one core over the whole run ($(fmt "%.1f" "$(wall "$short")") s); $show % during the show"
    progress "CPU of the window with --inspect under Xvfb"
    fitted=$(xvfb bench/realtime_cpu.sh "$bin" --window --inspect)
    wide=$(SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1920x1200x24" bench/realtime_cpu.sh "$bin" --window --inspect)
    cpu_inspect="$(share "$fitted") % / $(share "$wide") % of one core ($(share "$short") % without the inspector)"
    progress "pacing of the window under Xvfb"
    lines=$(xvfb bench/pacing.sh "$bin" --window)
    read -r _ hmd hp99 hmx hdrift _ <<<"$(pacing "$(grep '^handed' <<<"$lines")")"
    read -r _ pmd pp99 pmx pdrift _ <<<"$(pacing "$(grep '^presented' <<<"$lines")")"
    pacing_window="hand-overs median $hmd, p99 $hp99, max $hmx ms, drift $hdrift ms; presents median $pmd, p99 $pp99, max $pmx ms, drift $pdrift ms"
  else
    cpu_window="not measured: no xvfb-run"
    pacing_window=$cpu_window cpu_inspect=$cpu_window
  fi

  if command -v tmux >/dev/null; then
    progress "the terminal at 160x50"
    lines=$(bench/terminal_bandwidth.sh "$bin" 160 50)
    terminal_rate=$(awk '
      /^show/ { show = sprintf("%s MB/s and %s frames shown a second (%s kB a frame)", $4, $6, $13) }
      /^whole run/ { whole = sprintf("%s MB/s, %s frames written", $7, $9); secs = $3 }
      END { printf "%s / %s over the whole %s s run", show, whole, secs }' <<<"$lines")
    terminal_cpu=$(awk '/^CPU/ { printf "%s of one core (%s over headless)", $3, $12 }' <<<"$lines" | sed 's/%/ %/g')
    # colours BITS: the show's rate and bytes a frame in that many colours.
    colours() {
      COLOURS=$1 bench/terminal_bandwidth.sh "$bin" 160 50 | awk '/^show/ { printf "%s MB/s (%s kB a frame), %s", $4, $13, $6 }'
    }
    progress "the terminal in 256 and 16 colours"
    c256=$(colours 256)
    c16=$(colours 16)
    terminal_colours="${c256%, *} / ${c16%, *}, ${c16##*, } frames shown a second"
  else
    terminal_rate="not measured: no tmux"
    terminal_cpu=$terminal_rate terminal_colours=$terminal_rate
  fi

  progress "a slow terminal"
  line=$("$build/tests/terminal_slow_pty" "$bin" 100000 | head -1)
  read -r took display written of < <(sed -n 's/.*the run took \([0-9.]*\) s (\([0-9.]*\) s of display), [0-9]* bytes, \([0-9]*\) frames written of about \([0-9]*\)/\1 \2 \3 \4/p' <<<"$line")
  slow_terminal="$took s for $display s of display; $(commas "$written") of $(commas "$of") frames written, the rest dropped"

  progress "the key-stream fuzzer under AddressSanitizer and UBSan (building it in $build-sanitize)"
  {
    cmake -S . -B "$build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUNCHAINED_SANITIZE=ON -DUNCHAINED_BUILD_TESTS=ON \
      -DUNCHAINED_BUILD_BENCHMARKS=OFF &&
      cmake --build "$build-sanitize" --target key_stream_fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
  } >"$work/sanitize.log" 2>&1 || { cat "$work/sanitize.log" >&2; exit 1; }
  line=$(bench/key_fuzz.sh "$build-sanitize/tests/key_stream_fuzz" 1000 400 7000 | tail -1)
  key_fuzz=$(sed -n 's/.*: \([0-9]*\) key bytes, [0-9]* ended by the program, \([0-9]*\) with faults; \([0-9.]*\) s.*/\2 \1 \3/p' <<<"$line" |
    awk '{ printf "%d faults, %.0f s (%.2f million key bytes)", $1, $3, $2 / 1e6 }')
fi

# --- the table -------------------------------------------------------------------
cores=$(nproc --all)
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER_ID "\(.*\)")/\1/p; s/^set(CMAKE_CXX_COMPILER_VERSION "\(.*\)")/\1/p' \
  "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake | paste -sd' ')
tb=$(bench BM_TerminalFrames/160/50/iterations:1 us_per_frame)
td=$(bench BM_TerminalFrames/160/50/iterations:1 draw_us_per_frame)
tbytes=$(bench BM_TerminalFrames/160/50/iterations:1 bytes_per_frame)
# morph ROWS: the morph's time and its share of the whole run.
morph() {
  awk -v m="$(bench "BM_LoaderMorph/rows:$1" real_time)" -v w="$(bench "BM_HeadlessDisplayFrames/frames:2000/rows:$1" real_time)" \
    'BEGIN { printf "%.2f ms (%.0f %%)", m / 1000, 100 * m / w }'
}
quoted() { printf '`bench/report.sh`: `%s`' "$1"; }

cat <<EOF
Measured by \`bench/report.sh\`$([[ $quick == 1 ]] && echo " --quick") on $(date -u +%Y-%m-%d): $cpu, $cores cores, $(uname -m), $compiler, $build_type build;
Google Benchmark figures are medians of three repetitions, the scripts' one run each.

| What | Figure | How to reproduce |
|---|---|---|
| Headless display frames per second of host time, whole runs with loader, squash and show, no shots: 25 / 50 text rows | $(thousands "$(bench BM_HeadlessDisplayFrames/frames:2000/rows:25 items_per_second)") / $(thousands "$(bench BM_HeadlessDisplayFrames/frames:2000/rows:50 items_per_second)") | $(quoted "unchained_bench --benchmark_filter=Headless") |
| The loader's morph of the start screen, and its share of the whole run: 25 / 50 text rows | $(morph 25) / $(morph 50) | $(quoted "unchained_bench --benchmark_filter='Headless\|LoaderMorph'") |
| One \`draw_frame\` of the show on the software PC, its retrace wait included | $(micro "$(bench BM_DrawFrame real_time)") µs | $(quoted "unchained_bench --benchmark_filter=DrawFrame") |
| Turning a 320×200 display frame into RGB pixels | $(micro "$(bench BM_RenderGraphicsFrame real_time)") µs | $(quoted "unchained_bench --benchmark_filter=RenderGraphics") |
| Turning a 720×400 text frame into RGB pixels / decoding it from the adapter first | $(micro "$(bench BM_RenderTextFrame real_time)") / $(micro "$(bench BM_RenderTextFrameDecoded real_time)") µs | $(quoted "unchained_bench --benchmark_filter=RenderText") |
| A \`--raster\` frame, 320×400, with a whole palette load (768 DAC changes) inside its picture | $(micro "$(bench BM_RenderRasterFrame real_time)") µs | $(quoted "unchained_bench --benchmark_filter=RenderRaster") |
| The window's own scaling without a GPU, 320×200 into 960×720: every row / a quarter of the rows changed | $(micro "$(bench BM_WindowScaleWholeFrame/320/200 real_time)") / $(micro "$(bench BM_WindowScaleChangedRows real_time)") µs | $(quoted "unchained_bench --benchmark_filter=WindowScale") |
| Start-up to exit: \`--version\` / \`--headless --frames 1\` (medians of 21 runs) | $startup_version / $startup_headless ms | $(quoted "time unchained --version") |
| Host CPU of \`--headless --realtime\`, a run of 700 frames, then the fade-out | $cpu_headless | $(quoted "bench/realtime_cpu.sh") |
| Host CPU of the window, the same run, under Xvfb with the software renderer (960×720); during the show: what 2,100 frames more of show add | $cpu_window | $(quoted "xvfb-run bench/realtime_cpu.sh --window") |
| The inspector (\`--inspect\`) at a show frame: capturing what it shows at the hand-over / composing its picture over the one drawn two frames before, as the window does / afresh | $(micro "$(bench BM_InspectorCapture real_time)") µs / $(fmt "%.2f" "$(awk -v t="$(bench BM_InspectorComposeAgain real_time)" 'BEGIN { print t / 1000 }')") ms / $(fmt "%.2f" "$(awk -v t="$(bench BM_InspectorComposeAfresh real_time)" 'BEGIN { print t / 1000 }')") ms | $(quoted "unchained_bench --benchmark_filter=Inspector") |
| Stepping back by replay: a fresh machine run headless from the start to frame 600 / 6,000 | $(fmt "%.1f" "$(awk -v t="$(bench BM_ReplayToFrame/600 real_time)" 'BEGIN { print t / 1000 }')") / $(fmt "%.0f" "$(awk -v t="$(bench BM_ReplayToFrame/6000 real_time)" 'BEGIN { print t / 1000 }')") ms | $(quoted "unchained_bench --benchmark_filter=Replay") |
| Host CPU of the window with \`--inspect\`, the same run, under Xvfb with the software renderer (the window fitted to 1280×1024 / at 1520×964 in 1920×1200) | $cpu_inspect | $(quoted "xvfb-run bench/realtime_cpu.sh --window --inspect") |
| Pacing of \`--headless --realtime\` over a minute of show: intervals between retrace hand-overs (ideal 14.268 ms) | $pacing_headless | $(quoted "bench/pacing.sh") |
| Pacing of the window under Xvfb, same run: hand-overs / presents | $pacing_window | $(quoted "xvfb-run bench/pacing.sh --window") |
| Terminal at 160×50 (tmux): during the show / a whole run | $terminal_rate | $(quoted "bench/terminal_bandwidth.sh 160 50") |
| The same in 256 colours / in 16 (\`TERM=xterm-256color\` / \`linux\`, no \`COLORTERM\`) | $terminal_colours | $(quoted "COLOURS=256 bench/terminal_bandwidth.sh 160 50") (\`COLOURS=16\`) |
| Host CPU of \`--terminal\` at 160×50 (the tmux server's own work apart) | $terminal_cpu | $(quoted "bench/terminal_bandwidth.sh 160 50") |
| Drawing and painting one terminal frame at 160×50, a whole run's average | $(micro "$tb") µs (drawing $(micro "$td") µs), $(fmt "%.1f" "$(awk -v b="$tbytes" 'BEGIN { print b / 1000 }')") kB | $(quoted "unchained_bench --benchmark_filter=TerminalFrames/160/50/") |
| Pictures sent whole (kitty graphics protocol): one frame of the show | $(fmt "%.1f" "$(awk -v b="$(bench BM_TerminalKittyFrames/160/50/iterations:1 show_bytes_per_frame)" 'BEGIN { print b / 1000 }')") kB ($(fmt "%.1f" "$(bench BM_TerminalKittyFrames/160/50/iterations:1 show_Mbit_per_s)") Mbit/s at 70 frames a second), $(fmt "%.2f" "$(awk -v t="$(bench BM_TerminalKittyFrames/160/50/iterations:1 us_per_frame)" 'BEGIN { print t / 1000 }')") ms of host time a frame | $(quoted "unchained_bench --benchmark_filter=TerminalKitty") |
| A terminal that reads only 100 kB/s | $slow_terminal | $(quoted "terminal_slow_pty unchained 100000") |
| Recording a whole run ($(commas "$recorded_frames") frames, $display_seconds s of display) headless as a PNG folder | $png_row | $(quoted "unchained --headless --keys $record_keys --record DIR") |
| Recording the same run to MP4 / WebM | $video_row | $(quoted "unchained --headless --keys $record_keys --record show.mp4") |
| The key-stream fuzzer's long run under AddressSanitizer and UBSan: 400 seeded streams of 7,000 frames | $key_fuzz | $(quoted "bench/key_fuzz.sh key_stream_fuzz 1000 400 7000") |
EOF
