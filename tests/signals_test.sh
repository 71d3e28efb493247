#!/usr/bin/env bash
# Signals at every front-end while it records: SIGINT, SIGTERM and SIGHUP
# stop the run with 128+N once its outputs are finished: every PNG
# decodes, the video holds every frame handed over (ffprobe), the timing
# log is whole, no temporary is left. A hang-up of the program's whole
# process group leaves ffmpeg (in a group of its own) to finish the video;
# the terminal front-end ends with 129 when its terminal goes, whether or
# not SIGHUP is ignored. Parts without ffmpeg, tmux or an X server are
# left out, and said so.
#   tests/signals_test.sh path/to/unchained path/to/png_check
set -u
# Job control: a job started with & would otherwise ignore SIGINT, as
# POSIX has a shell without it leave background jobs.
set -m
bin=$(realpath "$1")
png_check=$(realpath "$2")
work=$(mktemp -d)
t() { tmux -S "$work/tmux.socket" "$@"; }
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT
failures=0
passes=0
left_out=()
check() {  # check NAME STATUS [DETAIL]
  if [[ $2 -eq 0 ]]; then passes=$((passes + 1)); else echo "FAIL: $1${3:+: $3}"; failures=$((failures + 1)); fi
}
# wait_for SECONDS COMMAND...: until it succeeds.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  while ((SECONDS < end)); do "$@" && return 0; sleep 0.1; done
  return 1
}
frames_in() { [[ $(find "$1" -name 'frame-*.png' 2>/dev/null | wc -l) -ge $2 ]]; }
handed() { grep -c '^handed,' "$1"; }
have_ffmpeg=$(command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null && echo yes)

# whole NAME DIR: what a stopped run left in DIR is complete.
whole() {
  local name=$1 dir=$2
  local pngs
  pngs=$(find "$dir" -name 'frame-*.png' | wc -l)
  if [[ -d $dir/frames ]]; then
    check "$name: every frame decodes" "$("$png_check" "$dir"/frames/*.png >/dev/null; echo $?)" \
      "$("$png_check" "$dir"/frames/*.png | head -3)"
    check "$name: a frame for every hand-over" "$([[ $pngs -gt 0 && $pngs -eq $(handed "$dir/t.csv") ]]; echo $?)" \
      "$pngs frames, $(handed "$dir/t.csv") handed"
  fi
  if [[ -e $dir/v.mp4 ]]; then
    local counted
    counted=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 \
      "$dir/v.mp4" 2>&1)
    check "$name: the video holds every frame handed over" "$([[ $counted == "$(handed "$dir/t.csv")" ]]; echo $?)" \
      "ffprobe: $counted, handed $(handed "$dir/t.csv")"
  fi
  check "$name: the timing log ends with a whole line" "$([[ -s $dir/t.csv && $(tail -c 1 "$dir/t.csv" | od -An -c) == *'\n'* ]]; echo $?)"
  check "$name: no temporary left" "$([[ -z $(find "$dir" -name '.unchained-*') ]]; echo $?)" "$(find "$dir" -name '.unchained-*')"
}

# ---------------------------------------------------------------- headless
for way in "INT 130" "TERM 143" "HUP 129"; do
  read -r signal expected <<<"$way"
  dir=$work/headless-$signal
  mkdir -p "$dir"
  "$bin" --headless --realtime --record "$dir/frames" --timing-log "$dir/t.csv" >/dev/null 2>"$dir/err" &
  pid=$!
  wait_for 20 frames_in "$dir/frames" 30
  kill -"$signal" "$pid"
  wait "$pid"
  code=$?
  check "headless, SIG$signal: exit $expected" "$([[ $code -eq $expected ]]; echo $?)" "exit $code, $(cat "$dir/err")"
  whole "headless, SIG$signal" "$dir"
done

# The program's whole process group hung up (as closing its terminal or
# tmux kill-server does): ffmpeg, in a group of its own, is not, and gets
# to the end of its input.
if [[ -n $have_ffmpeg ]]; then
  dir=$work/group
  mkdir -p "$dir"
  # With job control the program leads a process group of its own.
  "$bin" --headless --realtime --record "$dir/v.mp4" --timing-log "$dir/t.csv" >/dev/null 2>"$dir/err" &
  pid=$!
  sleep 2
  kill -HUP -- -"$pid"
  wait "$pid"
  code=$?
  check "a hang-up of the group: exit 129" "$([[ $code -eq 129 ]]; echo $?)" "exit $code, $(cat "$dir/err")"
  whole "a hang-up of the group" "$dir"
else
  left_out+=("the video (no ffmpeg)")
fi

# ---------------------------------------------------------------- terminal
# run_in_pane NAME TRAP OPTIONS...: unchained --terminal in a tmux pane,
# under a shell that traps SIGHUP with TRAP (":" leaves the program the
# default, "" ignores it, as nohup does) and notes the exit code.
run_in_pane() {
  local name=$1 hup=$2
  shift 2
  t new-session -d -s "$name" -x 120 -y 40 \
    "trap '$hup' HUP; trap true INT; $bin --terminal $* 2>$work/$name/err; echo \$? >$work/$name/code"
}
pane_shows() { t capture-pane -p -t "$1" | grep -qF -- "$2"; }
code_of() { [[ -s $work/$1/code ]]; }

if command -v tmux >/dev/null; then
  for case in "ctrl-c|:|130|frames" "closed|:|129|video" "closed-nohup||129|frames"; do
    IFS='|' read -r name hup expected output <<<"$case"
    mkdir -p "$work/$name"
    record=(--record "$work/$name/frames")
    [[ $output == video && -n $have_ffmpeg ]] && record=(--record "$work/$name/v.mp4")
    run_in_pane "$name" "$hup" "${record[@]}" --timing-log "$work/$name/t.csv"
    wait_for 20 pane_shows "$name" "if you're a member press"
    sleep 1
    if [[ $name == ctrl-c ]]; then
      t send-keys -t "$name" C-c
    else
      # The terminal goes: tmux closes the pane's pseudo terminal.
      t kill-session -t "$name"
    fi
    wait_for 30 code_of "$name"
    code=$(cat "$work/$name/code" 2>/dev/null)
    check "terminal, $name: exit $expected" "$([[ $code == "$expected" ]]; echo $?)" \
      "exit ${code:-none (still running)}, $(head -c 300 "$work/$name/err" 2>/dev/null)"
    whole "terminal, $name" "$work/$name"
  done
else
  left_out+=("the terminal (no tmux)")
fi

# ---------------------------------------------------------------- window
# An X server of the test's own rather than xvfb-run, so that the exit code
# read is the program's and no wrapper's clean-up stands between.
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xserver=$!
  wait_for 10 test -s "$work/display"
  display=:$(head -n 1 "$work/display")
  for way in "INT 130" "TERM 143" "HUP 129"; do
    read -r signal expected <<<"$way"
    dir=$work/window-$signal
    mkdir -p "$dir"
    DISPLAY=$display SDL_VIDEODRIVER=x11 "$bin" --window --record "$dir/frames" --timing-log "$dir/t.csv" \
      >/dev/null 2>"$dir/err" &
    pid=$!
    wait_for 30 frames_in "$dir/frames" 30
    kill -"$signal" "$pid"
    wait "$pid"
    code=$?
    check "window, SIG$signal: exit $expected" "$([[ $code -eq $expected ]]; echo $?)" "exit $code, $(head -c 300 "$dir/err")"
    whole "window, SIG$signal" "$dir"
  done
  kill "$xserver" 2>/dev/null
  wait "$xserver" 2>/dev/null
else
  left_out+=("the window (no Xvfb)")
fi

if [[ ${#left_out[@]} -gt 0 ]]; then
  echo "$passes passed, $failures failed; left out: ${left_out[*]}"
else
  echo "$passes passed, $failures failed"
fi
[[ $failures -eq 0 ]]
