#!/usr/bin/env bash
# The README's examples do what they say: every command in its ```sh blocks
# that starts with build/unchained or unchained is run as printed (with the
# program under test in its place, in a fresh folder) and must end by itself
# with the exit code its "# exit code N" comment states. Window examples run
# under a virtual X server, or are skipped without xvfb-run; recording a
# video is skipped without ffmpeg. The manual page's examples must be among
# the README's, so that they are run too.
# Usage: readme_examples_test.sh UNCHAINED README MANUAL_PAGE
set -u
bin=$(realpath "$1")
readme=$2
manual=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
skips=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The example lines: the commands of the ```sh blocks that run the program.
examples=$(awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0 } inside && /^(build\/)?unchained / { print }' "$readme")
[[ -n $examples ]] || fail "no examples found in $readme"

number=0
while IFS= read -r line; do
  number=$((number + 1))
  if [[ ! $line =~ ^(.*[^[:space:]])[[:space:]]+#[[:space:]]*exit\ code\ ([0-9]+) ]]; then
    fail "the example '$line' states no exit code (# exit code N)"
    continue
  fi
  command=${BASH_REMATCH[1]}
  want=${BASH_REMATCH[2]}
  read -ra words <<<"$command"
  words[0]=$bin
  launch=()
  if [[ " $command " != *" --headless "* && " $command " != *" --terminal "* ]]; then
    if ! command -v xvfb-run >/dev/null; then
      echo "skipped (no xvfb-run): $command"
      skips=$((skips + 1))
      continue
    fi
    launch=(xvfb-run -a -s "-screen 0 1024x768x24")
  fi
  if [[ $command =~ --record\ [^\ ]+\.(mp4|mkv|webm) ]] && ! command -v ffmpeg >/dev/null; then
    echo "skipped (no ffmpeg): $command"
    skips=$((skips + 1))
    continue
  fi
  dir="$work/example-$number"
  mkdir -p "$dir"
  printf '%s\n%s\n' "$want" "$command" >"$dir.want"
  # All at once, to be quick; each with a bound of its own: an example that
  # does not end by itself fails there.
  (cd "$dir" && timeout 60 "${launch[@]}" "${words[@]}" >"$dir.out" 2>"$dir.err" </dev/null; echo $? >"$dir.got") &
done <<<"$examples"
wait
for want_file in "$work"/example-*.want; do
  dir=${want_file%.want}
  { read -r want; read -r command; } <"$want_file"
  got=$(cat "$dir.got")
  if [[ $got -ne $want ]]; then
    fail "$command: exit code $got, the README says $want; $(head -c 300 "$dir.err")"
  else
    passes=$((passes + 1))
  fi
done

# The manual page's examples (the lines between .RS and .RE in EXAMPLES),
# unescaped, are README examples.
manual_examples=$(awk '/^\.SH EXAMPLES/ { inside = 1; next } /^\.SH/ { inside = 0 }
  inside && /^\.RS/ { block = 1; next } inside && /^\.RE/ { block = 0 } inside && block { print }' "$manual" |
  sed 's/\\-/-/g')
[[ -n $manual_examples ]] || fail "no examples found in $manual"
while IFS= read -r line; do
  [[ -z $line ]] && continue
  if grep -qxF -- "$line" <(sed -E 's/^build\///; s/[[:space:]]+#.*$//' <<<"$examples"); then
    passes=$((passes + 1))
  else
    fail "the manual page's example '$line' is not one of the README's"
  fi
done <<<"$manual_examples"

echo "$passes passed, $failures failed, $skips skipped"
[[ $failures -eq 0 ]]
