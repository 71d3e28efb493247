#!/usr/bin/env bash
# The shell completion the build writes offers every option --help lists,
# and for an option's value what its --help type names: the choices of a
# lower-case a|b list, file names for FILE and DIR, nothing for other
# placeholders. Bash always; zsh and fish where they are installed.
set -u
program=$1 folder=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The option table as --help shows it: NAME and TYPE per option line.
declare -A type_of=()
while read -r name type; do
  type_of[$name]=$type
done < <("$program" --help | sed -nE 's/^  (-[a-z],)?(--[a-z][a-z-]*)( ([^ ]+))?.*/\2 \4/p')
[[ ${#type_of[@]} -ge 10 ]] || { echo "FAIL: read only ${#type_of[@]} options from --help"; exit 1; }
[[ -z ${type_of[--completion]+set} ]] || fail "--help lists the hidden --completion"

value_kind() {
  case $1 in
    "") echo none ;;
    FILE* | DIR*) echo files ;;
    *[A-Z]*) echo other ;;
    *) echo choices ;;
  esac
}
sorted_words() { tr ' ' '\n' | sed '/^$/d' | sort | tr '\n' ' '; }

touch "$work/sample-file.txt"

# --- bash: run the completion function as bash does on Tab.
bash_offers() {  # the words bash offers for the command line "$@", the last word being completed
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _unchained; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$folder/bash/unchained" unchained "$@"
}
offered=$(bash_offers "--" | sorted_words)
for option in "${!type_of[@]}"; do
  [[ " $offered " == *" $option "* ]] || fail "bash does not offer $option"
  [[ $(bash_offers "${option:0:5}") == *"$option"* ]] || fail "bash does not complete ${option:0:5} to $option"
  type=${type_of[$option]}
  case $(value_kind "$type") in
    choices)
      got=$(bash_offers "$option" "" | sorted_words)
      want=$(echo "${type//|/ }" | sorted_words)
      [[ "$got" == "$want" ]] || fail "bash offers \"$got\" after $option, not \"$want\"" ;;
    files)
      [[ $(bash_offers "$option" "$work/sample-") == "$work/sample-file.txt" ]] || fail "bash offers no file names after $option" ;;
    other)
      [[ -z $(bash_offers "$option" "") ]] || fail "bash offers something after $option, whose value is $type" ;;
  esac
done
[[ " $offered " != *" --completion "* ]] || fail "bash offers the hidden --completion"

# --- fish: its own completer answers without a terminal.
if command -v fish >/dev/null; then
  fish_offers() { fish --no-config -c "source $folder/fish/unchained.fish; complete -C '$1'" | cut -f1; }
  offered=$(fish_offers "unchained --" | sorted_words)
  for option in "${!type_of[@]}"; do
    [[ " $offered " == *" $option "* ]] || fail "fish does not offer $option"
    type=${type_of[$option]}
    if [[ $(value_kind "$type") == choices ]]; then
      got=$(fish_offers "unchained $option " | sorted_words)
      want=$(echo "${type//|/ }" | sorted_words)
      [[ "$got" == "$want" ]] || fail "fish offers \"$got\" after $option, not \"$want\""
    fi
  done
else
  echo "fish not installed: its completion not checked"
fi

# --- zsh: the script parses, and _arguments has an entry for every option,
# with the choices in it.
if command -v zsh >/dev/null; then
  zsh -n "$folder/zsh/_unchained" || fail "zsh cannot parse its completion"
  for option in "${!type_of[@]}"; do
    grep -qE "^  '\\*?$option[=[]" "$folder/zsh/_unchained" || fail "zsh has no _arguments entry for $option"
    type=${type_of[$option]}
    if [[ $(value_kind "$type") == choices ]]; then
      grep -qF "($(echo "${type//|/ }"))'" "$folder/zsh/_unchained" || fail "zsh does not offer $type after $option"
    fi
  done
else
  echo "zsh not installed: its completion not checked"
fi

echo "$failures failed"
[[ $failures -eq 0 ]]
