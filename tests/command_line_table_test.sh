#!/usr/bin/env bash
# The command line as a table of cases: each runs in a fresh empty folder
# and is checked for its exit code, its line on standard error and the
# files it leaves there (none for a refusal; never a temporary or a part of
# a file). Run by the suite with the plain and the sanitizer builds.
set -u
bin=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
passes=0
number=0
out=/dev/null   # where a case's standard output goes
launch=()       # what a case's program is started under

# check CODE PATTERN FILES ARGS...: run unchained with ARGS in a fresh
# folder; want exit CODE, standard error matching PATTERN (ERE) and the
# folder holding FILES afterwards ("-": nothing; else the sorted names,
# one line each, as `find` lists them).
check() {
  local code=$1 pattern=$2 files=$3
  shift 3
  number=$((number + 1))
  local dir="$work/case-$number"
  mkdir -p "$dir"
  (cd "$dir" && timeout 60 "${launch[@]}" "$bin" "$@" >"$out" 2>"$work/err" </dev/null)
  local got=$?
  local left
  left=$(cd "$dir" && find . -mindepth 1 | sed 's|^\./||' | sort | tr '\n' ' ')
  [[ $files == - ]] && files=
  local want_left=${files:+$files }
  local err
  err=$(cat "$work/err")
  if [[ $got -ne $code ]] || ! grep -qE -- "$pattern" <<<"$err" || [[ "$left" != "$want_left" ]]; then
    echo "FAIL: unchained $* -> exit $got (want $code); left '$left' (want '$want_left'); stderr: $err"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}

end='--keys 0:-esc,0:-esc' # a run that ends by itself: the loader and the show ended at once

# ---------------------------------------------------------------- exit codes
check 0 '^$' - --headless $end
check 0 '^$' shot.png --headless $end --shot 1:shot.png
check 2 '^unchained: --frames "0x10": ' - --headless --frames 0x10
check 3 '^unchained: stopped after 5 display frames' - --headless --frames 5
# A shot whose frame never comes is an output not completed: 4, over 3.
check 4 'frame 9 never came.*late.png not written' - --headless --frames 5 --shot 9:late.png
check 4 'frame 900 never came' early.png --headless $end --shot 1:early.png --shot 900:late.png
launch=(setsid -w env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11)
check 1 'run it in a terminal|--headless' -
launch=()

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
