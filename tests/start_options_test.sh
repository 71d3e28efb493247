#!/usr/bin/env bash
# Which front-end the options start, and the options that contradict it:
# --record runs headless unless --window or --terminal is named; at most
# one front-end is named; the window's own options (--fullscreen, --scale,
# --integer-scale) are refused without a window, in one line naming both
# options, exit 2, nothing written. --help fits 80 columns. Every case runs
# with no display and no terminal, so a window or terminal that should not
# have been tried shows as exit 1.
#   tests/start_options_test.sh path/to/unchained
set -u
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
number=0

# check CODE PATTERN ARGS...: in a fresh folder, with no display and no
# terminal; want exit CODE and one line on standard error matching PATTERN
# (ERE; "^$" for none), and for a refusal nothing left in the folder.
check() {
  local code=$1 pattern=$2
  shift 2
  number=$((number + 1))
  local dir="$work/case-$number"
  mkdir -p "$dir"
  (cd "$dir" && timeout 60 setsid -w env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" "$@" \
    </dev/null >/dev/null 2>"$work/err")
  local got=$?
  local err lines
  err=$(cat "$work/err")
  lines=$(wc -l <"$work/err")
  if [[ $got -ne $code ]] || ! grep -qE -- "$pattern" <<<"$err" || [[ $pattern != '^$' && $lines -ne 1 ]] ||
    [[ $code -eq 2 && -n "$(ls -A "$dir")" ]]; then
    echo "FAIL: unchained $* -> exit $got (want $code), stderr: $err; left: $(ls -A "$dir")"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}

end='--keys 0:-esc,0:-esc'  # the loader and the show ended at once

# The front-end a recording runs on.
check 0 '^$' --record rec $end
check 3 'stopped after 10 display frames' --record rec --realtime --frames 10
check 1 'no display.*--headless' --record rec --window $end
check 1 'cannot draw on the terminal' --record rec --terminal $end
check 0 '^$' --record rec --headless $end
check 0 '^$' --headless --verbose $end

# At most one front-end.
check 2 '^unchained: --headless and --terminal exclude each other$' --headless --terminal
check 2 '^unchained: --headless and --window exclude each other$' --window --headless
check 2 '^unchained: --terminal and --window exclude each other$' --terminal --window --record rec
check 2 '^unchained: --realtime goes with --headless$' --realtime
check 2 '^unchained: --realtime goes with --headless$' --record rec --window --realtime
check 2 '^unchained: --realtime goes with --headless$' --terminal --realtime

# The window's own options without a window.
for option in --fullscreen "--scale 2" --integer-scale; do
  name=${option%% *}
  # shellcheck disable=SC2086
  {
    check 2 "^unchained: $name is for the window, and --headless runs without one$" --headless $option
    check 2 "^unchained: $name is for the window, and --terminal draws on the terminal instead$" --terminal $option
    check 2 "^unchained: $name is for the window, and --record runs headless unless --window is given$" \
      --record rec $option
    check 1 'no display' --record rec --window $option
  }
done

# --scale N: a whole number from 1 to 12.
for scale in 0 13 1.5 -1 x ''; do
  check 2 '^unchained: .*scale' --scale "$scale"
done

# --help within 80 columns, naming the start options.
help=$("$bin" --help)
wide=$(awk 'length($0) > 80' <<<"$help")
if [[ -n $wide ]]; then
  echo "FAIL: --help lines over 80 columns:"
  echo "$wide"
  failures=$((failures + 1))
fi
for word in --window --fullscreen '--scale N' --verbose 'headless and faster than real time unless --window'; do
  grep -qF -- "$word" <<<"$(tr -s ' \n' ' ' <<<"$help")" || { echo "FAIL: --help does not say $word"; failures=$((failures + 1)); }
done

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
