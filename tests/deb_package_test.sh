#!/usr/bin/env bash
# cpack -G DEB builds a Debian package that holds what cmake --install puts
# in place, runs from a root of its own, and depends on the packages of the
# libraries the program links, as dpkg-shlibdeps names them.
set -u
cmake=$1 cpack=$2 build=$3 program=$4
for tool in "$cpack" dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
debs=("$work"/out/unchained_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || { echo "FAIL: expected one unchained_*.deb, found ${debs[*]}"; exit 1; }
deb=${debs[0]}

# The fields apt and the package managers go by.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == unchained ]] || fail "Package is $(field Package)"
[[ $(field Section) == games ]] || fail "Section is $(field Section)"
if command -v dpkg >/dev/null; then
  [[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture is $(field Architecture)"
fi
[[ $(field Maintainer) == *"<"*"@"*">" ]] || fail "Maintainer \"$(field Maintainer)\" has no address"
# Libraries the program links; each must come in by a dependency.
for library in libsdl2 libpng; do
  field Depends | grep -q "$library" || fail "Depends lacks $library: $(field Depends)"
done

# The package holds every file cmake --install writes, under /usr.
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install"
(cd "$work/prefix" && find . -type f | sort) >"$work/installed"
(cd "$work/root/usr" && find . -type f | sort) >"$work/packaged"
diff -u "$work/installed" "$work/packaged" >"$work/difference" || { fail "the package and cmake --install differ:"; cat "$work/difference"; }

# The packaged program runs from the unpacked root: it reports its version
# and runs the intro.
unpacked="$work/root/usr/bin/unchained"
[[ $("$unpacked" --version) == "$("$program" --version)" ]] || fail "the packaged program reports \"$("$unpacked" --version)\""
"$unpacked" --headless --frames 100 >/dev/null 2>&1
status=$?
[[ $status -eq 3 ]] || fail "the packaged program's headless run of 100 frames exited $status, not 3"

echo "$failures failed"
[[ $failures -eq 0 ]]
