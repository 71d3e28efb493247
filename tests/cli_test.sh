#!/usr/bin/env bash
# The command line as a user meets it: exit codes, the one-line refusals,
# shots and recordings written or not, and a run that ends by itself.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

# expect CODE PATTERN -- ARGS...: the exit code, and a pattern that stderr must match
expect() {
  local code=$1 pattern=$2
  shift 3
  local err
  err=$("$bin" "$@" 2>&1 >/dev/null)
  local got=$?
  if [[ $got -ne $code ]] || ! grep -qE -- "$pattern" <<<"$err"; then
    echo "FAIL: unchained $* -> exit $got (want $code), stderr: $err"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}

# Refusals: one line naming the fault, exit 2, nothing written.
expect 2 '^unchained: --keys: .*"5:\+bogus".*unknown key$' -- --headless --keys 5:+bogus
expect 2 'frame is not a number' -- --headless --keys x:+esc
expect 2 'expected \+ or -' -- --headless --keys 3:esc
expect 2 'expected FRAME' -- --headless --keys 3:+esc,
expect 2 'unknown key' -- --headless --keys 3:+0x1ff
expect 2 'frame is not a number' -- --headless --shot -4:"$work/a.png"
expect 2 'expected FRAME:FILE' -- --headless --shot "$work/a.png"
expect 2 'cannot write' -- --headless --shot 3:"$work/no/such/folder/a.png"
expect 2 'cannot make the folder' -- --headless --record "$work/no/such/folder"
expect 2 'at least|from 1 up' -- --headless --frames 0
expect 2 'from 1 up' -- --headless --frames 12abc
expect 2 'cga' -- --headless --adapter cga
expect 2 'realtime' -- --realtime
expect 2 '^unchained: --machine goes with --raster$' -- --headless --machine 386sx-16
expect 2 'machine' -- --headless --raster --machine z80
expect 2 'unchained: ' -- --no-such-option
[[ -z "$(ls -A "$work")" ]] || { echo "FAIL: a refused run wrote files: $(ls "$work")"; failures=$((failures + 1)); }

# Runs.
expect 0 '^$' -- --headless --keys 0:+esc,0:-esc,0:+esc,0:-esc
[[ $("$bin" --headless --keys 0:+esc,0:-esc,0:+esc,0:-esc | head -c 15) == 'la00003 ip00167' ]] ||
  { echo "FAIL: the report of a show ended at once"; failures=$((failures + 1)); }
expect 3 'stopped after 5 display frames' -- --headless --frames 5
expect 0 '^$' -- --headless --adapter ega
expect 4 'frame 900 never came.*b.png not written' -- --headless --keys 0:-esc,0:-esc --shot 1:"$work/a.png" --shot 900:"$work/b.png"
[[ -s "$work/a.png" && ! -e "$work/b.png" ]] || { echo "FAIL: shots"; failures=$((failures + 1)); }
expect 0 "^$" -- --headless --keys 0:-esc,0:-esc --record "$work/rec"
recorded=$(ls "$work/rec" | wc -l)
last=$(printf 'frame-%06d.png' $((recorded - 1)))
[[ $recorded -ge 3 && -s "$work/rec/frame-000000.png" && -s "$work/rec/$last" ]] ||
  { echo "FAIL: recording: $(ls "$work/rec" 2>&1 | head)"; failures=$((failures + 1)); }

# A run that records nothing starts no threads of its own; a recording has
# its encoders, named for it.
recording_threads_a_second_in() {
  "$bin" --headless --realtime "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 1
  cat "/proc/$pid/task/"*/comm 2>/dev/null | grep -c '^recording$'
  kill "$pid"
  wait "$pid"
}
alone=$(recording_threads_a_second_in)
recording=$(recording_threads_a_second_in --record "$work/threads")
[[ $alone -eq 0 && $recording -gt 0 ]] ||
  { echo "FAIL: recording threads: $alone without a recording, $recording with one"; failures=$((failures + 1)); }

out=$("$bin" --headless --adapter ega | od -An -c | tr -s ' ')
[[ "$out" == *'\n \r \r S O R R Y !'* ]] || { echo "FAIL: no-VGA message bytes: $out"; failures=$((failures + 1)); }
"$bin" --help | grep -q -- '--keys SCRIPT' || { echo "FAIL: help"; failures=$((failures + 1)); }
"$bin" --version | grep -qE '^unchained [0-9]+\.[0-9]+' || { echo "FAIL: version"; failures=$((failures + 1)); }

# A video recording without ffmpeg is refused before the run, naming the package.
err=$(PATH=/nonexistent "$bin" --headless --record "$work/v.mp4" 2>&1 >/dev/null)
code=$?
[[ $code -eq 2 && "$err" == *"Debian package ffmpeg"* && $(wc -l <<<"$err") -eq 1 && ! -e "$work/v.mp4" ]] ||
  { echo "FAIL: --record without ffmpeg: exit $code, $err"; failures=$((failures + 1)); }
expect 2 'cannot write' -- --headless --record "$work/no/such/folder/v.webm"
expect 2 'cannot write' -- --headless --timing-log "$work/no/such/folder/t.csv"

# png_size FILE: the width and height in a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
# Raster shots of graphics frames have a row per scan line; text frames keep theirs.
expect 0 '^$' -- --headless --raster --keys 0:-esc,200:-esc --shot 1:"$work/rt.png" --shot 190:"$work/rg.png"
[[ $(png_size "$work/rt.png") == 720x400 && $(png_size "$work/rg.png") == 320x400 ]] ||
  { echo "FAIL: raster shots are $(png_size "$work/rt.png") and $(png_size "$work/rg.png")"; failures=$((failures + 1)); }
grep -q pHYs "$work/rg.png" || { echo "FAIL: no pHYs in a shot"; failures=$((failures + 1)); }

# The timing log has a hand-over for every display frame.
expect 0 '^$' -- --headless --keys 0:-esc,0:-esc --timing-log "$work/t.csv" --record "$work/frames"
[[ $(grep -c '^handed,' "$work/t.csv") -eq $(ls "$work/frames" | wc -l) ]] ||
  { echo "FAIL: timing log: $(head -3 "$work/t.csv")"; failures=$((failures + 1)); }

help=$("$bin" --help)
for word in --record --raster --integer-scale --timing-log --realtime F11 F12 Alt+Enter .mp4 .webm 'Exit codes'; do
  grep -q -- "$word" <<<"$help" || { echo "FAIL: --help does not mention $word"; failures=$((failures + 1)); }
done

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
