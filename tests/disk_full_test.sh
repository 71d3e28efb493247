#!/usr/bin/env bash
# Outputs that meet a full disk: standard output on /dev/full, and, where
# the test may mount one (as root, or in a user namespace), a small tmpfs
# in a mount namespace of the test's own, so that nothing stays mounted.
# Every run must exit 4 with one line naming the file and "disk full", and
# leave complete files or none: every PNG decodes, no temporary is left.
#   tests/disk_full_test.sh path/to/unchained path/to/png_check
set -u
bin=$1
png_check=$2
failures=0
passes=0
check() {  # check NAME STATUS [DETAIL]
  if [[ $2 -eq 0 ]]; then passes=$((passes + 1)); else echo "FAIL: $1${3:+: $3}"; failures=$((failures + 1)); fi
}
end='--keys 0:-esc,0:-esc'

# leftovers FOLDER: the temporaries a failed write would have left.
leftovers() { find "$1" -name '.unchained-*'; }

small_disk_cases() {
  local disk=$1 err=$disk/../err code
  # A folder of PNG frames that fills the disk partway.
  "$bin" --headless $end --record "$disk/frames" >/dev/null 2>"$err"
  code=$?
  local frames
  frames=$(ls "$disk/frames" | wc -l)
  check "frames: exit 4" "$([[ $code -eq 4 ]]; echo $?)" "exit $code, $(cat "$err")"
  check "frames: one line naming the frame and the disk" \
    "$([[ $(wc -l <"$err") -eq 1 ]] && grep -qE "^unchained: cannot write .*/frame-[0-9]{6}\.png: disk full$" "$err"; echo $?)" \
    "$(cat "$err")"
  check "frames: some were written" "$([[ $frames -gt 0 ]]; echo $?)"
  check "frames: every one written decodes" "$("$png_check" "$disk"/frames/*.png >/dev/null; echo $?)" \
    "$("$png_check" "$disk"/frames/*.png | head -3)"
  check "frames: the last is the one before the failure" \
    "$([[ -e $disk/frames/$(printf 'frame-%06d.png' $((frames - 1))) ]]; echo $?)"
  check "frames: no temporary left" "$([[ -z $(leftovers "$disk") ]]; echo $?)" "$(leftovers "$disk")"
  rm -rf "$disk/frames"

  # The disk full before the run: a shot, the timing log.
  dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
  "$bin" --headless $end --shot 1:"$disk/shot.png" >/dev/null 2>"$err"
  code=$?
  check "shot: exit 4, disk full" \
    "$([[ $code -eq 4 ]] && grep -qx "unchained: cannot write $disk/shot.png: disk full" "$err"; echo $?)" \
    "exit $code, $(cat "$err")"
  check "shot: nothing left" "$([[ ! -e $disk/shot.png && -z $(leftovers "$disk") ]]; echo $?)"
  "$bin" --headless $end --timing-log "$disk/t.csv" >/dev/null 2>"$err"
  code=$?
  check "timing log: exit 4, disk full" \
    "$([[ $code -eq 4 && $(wc -l <"$err") -eq 1 ]] && grep -q "t.csv: disk full" "$err"; echo $?)" \
    "exit $code, $(cat "$err")"
  check "timing log: nothing left" "$([[ ! -e $disk/t.csv && -z $(leftovers "$disk") ]]; echo $?)"
  rm -f "$disk/filler"

  # A video through ffmpeg that fills the disk.
  if command -v ffmpeg >/dev/null; then
    "$bin" --headless $end --record "$disk/show.mp4" >/dev/null 2>"$err"
    code=$?
    check "video: exit 4, naming it" "$([[ $code -eq 4 ]] && grep -q "^unchained: cannot write $disk/show.mp4: " "$err"; echo $?)" \
      "exit $code, $(cat "$err")"
    check "video: nothing left" "$([[ ! -e $disk/show.mp4 && -z $(leftovers "$disk") ]]; echo $?)" "$(ls -A "$disk")"
  fi
}

if [[ ${1:-} == --in-namespace ]]; then
  # Run by the part below, in a mount namespace of its own.
  bin=$2 png_check=$3 disk=$4
  mount -t tmpfs -o size=256k tmpfs "$disk" || exit 77
  small_disk_cases "$disk"
  echo "$passes $failures"
  exit 0
fi

# Standard output on a full device: the report is lost, and says so.
err=$("$bin" --headless $end 2>&1 >/dev/full)
code=$?
check "report on /dev/full: exit 4 with one line" \
  "$([[ $code -eq 4 && $err == 'unchained: cannot write the standard output: disk full' ]]; echo $?)" "exit $code, $err"
err=$("$bin" --help 2>&1 >/dev/full)
code=$?
check "--help on /dev/full: exit 4" "$([[ $code -eq 4 && $err == 'unchained: cannot write the standard output'* ]]; echo $?)" \
  "exit $code, $err"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/disk"
unshare_as=(unshare -m)
[[ $(id -u) -eq 0 ]] || unshare_as=(unshare -Urm)
if counts=$("${unshare_as[@]}" bash "$0" --in-namespace "$bin" "$png_check" "$work/disk" 2>&1) &&
  [[ $(tail -1 <<<"$counts") =~ ^([0-9]+)\ ([0-9]+)$ ]]; then
  grep -v '^[0-9]* [0-9]*$' <<<"$counts"
  passes=$((passes + BASH_REMATCH[1]))
  failures=$((failures + BASH_REMATCH[2]))
  echo "$passes passed, $failures failed"
  [[ $failures -eq 0 ]]
else
  echo "$passes passed, $failures failed (no tmpfs could be mounted here: the full disk was not tried)"
  [[ $failures -eq 0 ]] && exit 77
  exit 1
fi
