# What the end-to-end scripts share, sourced after they have made $work:
# a tally of their checks, a private tmux server, waiting, and the virtual
# X server the window's scripts run under.

passes=0
failures=0
# check NAME STATUS [DETAIL]: passes where STATUS is 0.
check() {
  if [[ $2 -eq 0 ]]; then passes=$((passes + 1)); else echo "FAIL: $1${3:+: $3}"; failures=$((failures + 1)); fi
}
# check_that WHAT COMMAND...: passes where the command succeeds.
check_that() {
  local what=$1
  shift
  if "$@"; then passes=$((passes + 1)); else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
# checks_done: the tally, and a failure where a check failed.
checks_done() {
  echo "$passes passed, $failures failed"
  [[ $failures -eq 0 ]]
}

# wait_for COMMAND...: up to ten seconds for the command to succeed.
wait_for() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}

# A tmux server of the script's own, apart from any the user runs; the
# script's trap kills it.
t() { tmux -S "$work/tmux.socket" "$@"; }
pane() { t capture-pane -p -t "$1"; }
# pane_shows NAME TEXT [SECONDS]: up to SECONDS (30) until the pane shows TEXT.
pane_shows() {
  local end=$((SECONDS + ${3:-30}))
  while ((SECONDS < end)); do
    pane "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  return 1
}

# under_xvfb WIDTHxHEIGHT SCRIPT ARGS...: runs the script again under a
# virtual X server of its own with that screen; skipped (77) without
# xvfb-run or xdotool. Returns at once inside that server.
under_xvfb() {
  [[ -n "${UNCHAINED_UNDER_XVFB:-}" ]] && return 0
  command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
  command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }
  local screen=$1
  shift
  UNCHAINED_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 ${screen}x24" bash "$@"
}
