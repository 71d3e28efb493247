#!/usr/bin/env bash
# SDL comes with the window only: the program does not link it, runs that
# open no window (--version, --help, headless, the terminal) never load it,
# and one that opens a window loads it with the module beside the program's
# own file. Without a module that loads, the run does what it does when no
# window can be opened: the terminal where the user is at one, else one
# line and exit 1; --verbose says why. Installed, the command finds the
# module in the library folder, and neither the working directory nor the
# environment can give it another.
#   window_module_test.sh path/to/unchained path/to/cmake build-folder
set -u
source "$(dirname "$0")/checks.sh"
bin=$(realpath "$1") cmake=$2 build=$3
module=$(dirname "$bin")/unchained-window.so
work=$(mktemp -d)
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR)

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' '; }
check "the program does not link SDL" "$([[ $(needed "$bin") != *SDL* ]]; echo $?)" "$(needed "$bin")"
check "the module links SDL" "$([[ $(needed "$module") == *SDL* ]]; echo $?)" "$(needed "$module")"

# loaded NAME: the libraries the dynamic linker loaded in the run that
# wrote LD_DEBUG=libs into $work/ld.NAME.*, one line each.
loaded() { cat "$work/ld.$1".* 2>/dev/null | sed -n 's/.*calling init: //p'; }
traced() {  # traced NAME COMMAND...
  LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld.$1" "${@:2}"
}
sdl_loaded() { loaded "$1" | grep -q libSDL2; }

# Runs that open no window.
traced version "$bin" --version >/dev/null
traced help "$bin" --help >/dev/null
traced headless "$bin" --headless --frames 10 >/dev/null 2>&1
check "headless: the traced run loaded the program's libraries" "$(loaded headless | grep -q libpng; echo $?)" \
  "$(loaded headless | tr '\n' ' ')"
for run in version help headless; do
  check "$run: SDL not loaded" "$(! sdl_loaded $run; echo $?)" "$(loaded $run | grep SDL)"
done

# A window asked for where there is no display: the module and SDL are
# loaded, and it is SDL that finds no display.
traced nodisplay timeout 20 setsid -w "${no_display[@]}" "$bin" </dev/null >/dev/null 2>"$work/err"
check "no display: SDL loaded" "$(sdl_loaded nodisplay; echo $?)" "$(loaded nodisplay | tr '\n' ' ')"
check "no display: the module loaded and found none" "$(grep -q '^unchained: no display' "$work/err"; echo $?)" \
  "$(cat "$work/err")"

# Without a module that loads: the program alone in a folder, with nothing,
# a file that is not one, or a library that is not the window beside it.
copy=$work/copy
mkdir "$copy"
cp "$bin" "$copy/unchained"
libz=$(ldd "$bin" | sed -n 's/.*libz\.so\.1 => \([^ ]*\).*/\1/p')
for case in "no module||No such file" "not a module|junk|file too short" "not the window|$libz|has no unchained_window_front_end"; do
  IFS='|' read -r name source why <<<"$case"
  rm -f "$copy/unchained-window.so"
  if [[ $source == junk ]]; then echo junk >"$copy/unchained-window.so"; elif [[ -n $source ]]; then cp "$source" "$copy/unchained-window.so"; fi
  for verbose in "" --verbose; do
    timeout 20 setsid -w "$copy/unchained" $verbose </dev/null >"$work/out" 2>"$work/err"
    code=$?
    err=$(cat "$work/err")
    lines=$(wc -l <"$work/err")
    check "$name ${verbose:-(quiet)}: exit 1, nothing on standard output" \
      "$([[ $code -eq 1 && ! -s $work/out ]]; echo $?)" "exit $code"
    check "$name ${verbose:-(quiet)}: the one line names the module and what to do" \
      "$(tail -n 1 "$work/err" | grep -q "^unchained: cannot load the window ($copy/unchained-window.so): .*--terminal.*--headless"; echo $?)" "$err"
    if [[ -z $verbose ]]; then
      check "$name: one line" "$([[ $lines -eq 1 ]]; echo $?)" "$err"
    else
      check "$name --verbose: says why" "$([[ $lines -eq 2 && $(head -n 1 "$work/err") == "unchained: "*"$why"* ]]; echo $?)" "$err"
    fi
  done
done

# Neither the working directory nor the library path gives the program a
# module: a real one in both is not loaded.
rm -f "$copy/unchained-window.so"
mkdir "$work/elsewhere"
cp "$module" "$work/elsewhere/"
(cd "$work/elsewhere" && LD_LIBRARY_PATH=$work/elsewhere timeout 20 setsid -w "${no_display[@]}" "$copy/unchained" \
  </dev/null >/dev/null 2>"$work/err")
check "a module in the working directory or LD_LIBRARY_PATH is not loaded" \
  "$(grep -q '^unchained: cannot load the window' "$work/err"; echo $?)" "$(cat "$work/err")"

# Installed: the command is a link to the program beside its module.
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null || check "cmake --install" 1
installed=$work/prefix/bin/unchained
traced installed timeout 20 setsid -w "${no_display[@]}" "$installed" </dev/null >/dev/null 2>"$work/err"
check "installed: the module in the library folder is loaded" \
  "$(loaded installed | grep -q "^$work/prefix/lib[^ ]*/unchained/unchained-window.so$"; echo $?)" "$(loaded installed | tr '\n' ' ')"
check "installed: and finds no display" "$(grep -q '^unchained: no display' "$work/err"; echo $?)" "$(cat "$work/err")"

# At a terminal: --terminal loads no SDL, and without a module the window
# run falls back to the terminal, silently.
if command -v tmux >/dev/null; then
  t new-session -d -s terminal -x 100 -y 30 \
    "LD_DEBUG=libs LD_DEBUG_OUTPUT=$work/ld.terminal $bin --terminal --exit-at-end --keys 2:-esc,2:-esc 2>$work/terminal.err; echo \"exit \$?\"; exec sleep 600"
  pane_shows terminal "exit 0"
  check "--terminal: the run ends with exit 0" $? "$(t capture-pane -p -t terminal | tail -3)"
  check "--terminal: the traced run loaded the program's libraries" "$(loaded terminal | grep -q libpng; echo $?)"
  check "--terminal: SDL not loaded" "$(! sdl_loaded terminal; echo $?)" "$(loaded terminal | grep SDL)"
  t new-session -d -s fallback -x 100 -y 30 \
    "LD_DEBUG=libs LD_DEBUG_OUTPUT=$work/ld.fallback $copy/unchained --exit-at-end --keys 2:-esc,2:-esc 2>$work/fallback.err; echo \"exit \$?\"; exec sleep 600"
  pane_shows fallback "exit 0"
  check "no module at a terminal: the run is shown there" $? "$(t capture-pane -p -t fallback | tail -3)"
  check "no module at a terminal: nothing on standard error" "$([[ ! -s $work/fallback.err ]]; echo $?)" \
    "$(head -c 300 "$work/fallback.err")"
  check "no module at a terminal: SDL not loaded" "$(! sdl_loaded fallback; echo $?)"
else
  echo "tmux is not installed: the terminal runs were not tried"
fi

# A window under a virtual X server loads SDL, from the module.
if command -v xvfb-run >/dev/null; then
  timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" env LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld.window" \
    "$bin" --exit-at-end --keys 2:-esc,2:-esc >"$work/out" 2>"$work/err"
  code=$?
  check "window: the run ends with exit 0" "$([[ $code -eq 0 ]]; echo $?)" "exit $code, $(head -c 300 "$work/err")"
  check "window: the module loaded" "$(loaded window | grep -qxF "$module"; echo $?)" "$(loaded window | grep unchained)"
  check "window: SDL loaded" "$(sdl_loaded window; echo $?)"
else
  echo "xvfb-run is not installed: no window was opened"
fi

checks_done || exit 1
command -v tmux >/dev/null && command -v xvfb-run >/dev/null || exit 77
