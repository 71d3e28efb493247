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
input=/dev/null # and where its standard input comes from
launch=()       # what a case's program is started under
setup=          # shell commands run in the case's folder first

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
  (cd "$dir" && bash -c "$setup" && timeout 60 "${launch[@]}" "$bin" "$@" >"$out" 2>"$work/err" <"$input")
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
out=/dev/full
check 4 '^unchained: cannot write the standard output: disk full$' - --headless $end
out=/dev/null

# ---------------------------------------------------------------- outputs, checked by making them
long=$(printf 'x%.0s' {1..300})
check 2 '^unchained: --shot: cannot write .*: File name too long$' - --headless $end --shot "1:$long.png"
check 2 '^unchained: --shot: cannot write /proc/x.png: ' - --headless $end --shot 1:/proc/x.png
# A device or a pipe is not replaced by the file (a pipe of the case's own:
# a binary that got this wrong would put a file in the place of /dev/full).
setup='mkfifo pipe'
check 2 '^unchained: --shot: pipe is not a regular file$' pipe --headless $end --shot 1:pipe
check 2 '^unchained: --timing-log: pipe is not a regular file$' pipe --headless $end --timing-log pipe
setup=
setup='mkdir sub'
check 2 '^unchained: --shot: sub is a folder$' sub --headless $end --shot 1:sub
setup='ln -s nowhere rec'
check 2 '^unchained: --record: rec is a broken symbolic link$' rec --headless $end --record rec
setup='echo x >rec'
check 2 '^unchained: --record: rec exists and is not a folder$' rec --headless $end --record rec
setup=
check 2 '^unchained: --record: cannot make the folder /proc/newdir: ' - --headless $end --record /proc/newdir
# Any other extension is neither a video nor a folder, unless it is a folder.
check 2 '^unchained: --record out.avi: .avi is no video' - --headless $end --record out.avi
setup='mkdir out.avi'
check 3 '^unchained: stopped after 3 display frames' "out.avi out.avi/frame-000000.png out.avi/frame-000001.png out.avi/frame-000002.png" --headless --frames 3 --record out.avi
setup=

# ---------------------------------------------------------------- ffmpeg
# An empty PATH entry is not the current folder: an ffmpeg there is not run.
setup='printf "#!/bin/sh\ntouch ran\n" >ffmpeg; chmod +x ffmpeg'
launch=(env PATH=:/nonexistent)
check 2 'needs ffmpeg \(Debian package ffmpeg\)' ffmpeg --headless $end --record v.mp4
# An ffmpeg that fails stops the run with 4, and leaves nothing.
setup='mkdir bin; printf "#!/bin/sh\nexit 1\n" >bin/ffmpeg; chmod +x bin/ffmpeg'
launch=(env PATH=bin)
check 4 '^unchained: cannot write v.mp4: ffmpeg (stopped taking frames|failed)' "bin bin/ffmpeg" --headless $end --record v.mp4
launch=()
# --record-size: WxH in decimal, for a video only, even where the chroma is
# halved (an ffmpeg that takes everything stands in).
setup='mkdir bin; printf "#!/bin/sh\nexec /bin/cat >/dev/null\n" >bin/ffmpeg; chmod +x bin/ffmpeg'
launch=(env PATH=bin)
check 0 '^$' "bin bin/ffmpeg v.mp4" --headless $end --record v.mp4 --record-size 640x480
check 0 '^$' "bin bin/ffmpeg v.mkv" --headless $end --record v.mkv --record-size 721x401
check 0 '^$' "bin bin/ffmpeg v.webm" --headless $end --record v.webm --record-size 3840x2160
check 0 '^$' "bin bin/ffmpeg v.mp4" --headless $end --record v.mp4 --record-size 16x16
check 2 '^unchained: --record-size goes with --record FILE.mp4, .mkv or .webm$' "bin bin/ffmpeg" --headless $end --record-size 640x480
check 2 '^unchained: --record-size goes with --record FILE.mp4, .mkv or .webm$' "bin bin/ffmpeg" --headless $end --record rec --record-size 640x480
check 2 '^unchained: --record-size "641x480": H.264 and VP9 take even sizes only$' "bin bin/ffmpeg" --headless $end --record v.mp4 --record-size 641x480
check 2 '^unchained: --record-size "640x479": H.264 and VP9 take even sizes only$' "bin bin/ffmpeg" --headless $end --record v.webm --record-size 640x479
for size in 640 640x 'x480' 640x480x2 0x10x480 ' 640x480' '+640x480' 640X480 '640 x 480' 0x280x480 '' 640x480.0; do
  check 2 "^unchained: --record-size \"${size/+/\\+}\": expected WIDTHxHEIGHT, as 1600x1200$" "bin bin/ffmpeg" --headless $end --record v.mp4 --record-size "$size"
done
for size in 0x480 14x480 640x0 3842x2160 3840x2162 99999999999999999999x480; do
  check 2 "^unchained: --record-size \"$size\": (WxH must be from 16x16 to 3840x2160|expected WIDTHxHEIGHT, as 1600x1200)$" "bin bin/ffmpeg" --headless $end --record v.mp4 --record-size "$size"
done
launch=()
setup=

# ---------------------------------------------------------------- inputs, bounded
check 2 '^unchained: --screen: /dev/zero is not a regular file$' - --headless $end --screen /dev/zero
setup='mkfifo fifo'
check 2 '^unchained: --screen: fifo is not a regular file$' fifo --headless $end --screen fifo
setup='head -c 100000 /dev/zero | tr "\0" "\n" >big.txt'
check 2 '^unchained: --screen: big.txt is larger than 64 kB$' big.txt --headless $end --screen big.txt
setup=
check 2 '^unchained: --screen: cannot read /proc/self/mem: ' - --headless $end --screen /proc/self/mem
input=$work/screen.txt
echo 'C:\>unchained' >"$input"
check 0 '^$' shot.png --headless $end --screen - --shot 0:shot.png
input=/dev/null
# Numbers are decimal, every one.
check 2 'text-rows.*"0x19" is not a decimal number' - --headless $end --text-rows 0x19
check 2 'text-rows' - --headless $end --text-rows ''
check 2 'text-rows' - --headless $end --text-rows 24
check 0 '^$' - --headless $end --text-rows 50
check 2 '^unchained: --keys: key event "0x10:-esc": the frame is not a number$' - --headless --keys 0x10:-esc
check 2 '^unchained: --shot "0x1:a.png": the frame is not a number$' - --headless $end --shot 0x1:a.png
# A key script from a file, for scripts longer than a command line.
setup='{ echo "# the loader, then the show"; echo 0:-esc; for f in $(seq 1 5000); do echo "$f:+lshift,$f:-lshift"; done; echo "5001:-esc,5001:-esc"; } >keys.txt'
check 0 '^$' keys.txt --headless --exit-at-end --keys @keys.txt
setup='echo "0:-esc" >keys.txt; echo "1:+nokey" >>keys.txt'
check 2 '^unchained: --keys: keys.txt line 2: key event "1:\+nokey": unknown key$' keys.txt --headless --keys @keys.txt
setup=
check 2 '^unchained: --keys: cannot read missing.txt: ' - --headless --keys @missing.txt
check 2 '^unchained: --keys: /dev/zero is not a regular file$' - --headless --keys @/dev/zero
input=$work/keys.txt
printf '0:-esc,0:-esc\n' >"$input"
check 0 '^$' - --headless --exit-at-end --keys @-
input=/dev/null
check 2 'expected FRAME' - --headless --keys ''
check 2 'from 1 up' - --headless --frames ''
check 2 'from 1 up' - --headless --frames -1
check 2 'from 1 up' - --headless --frames ' 5'
check 2 '^unchained: --screen: cannot read : ' - --headless $end --screen ''
setup='mkdir sub'
check 2 '^unchained: --screen: sub is a folder$' sub --headless $end --screen sub
check 2 '^unchained: --timing-log: sub is a folder$' sub --headless $end --timing-log sub
setup='mkdir -p sub/v.mkv'
check 2 '^unchained: --record: sub/v.mkv is a folder$' "sub sub/v.mkv" --headless $end --record sub/v.mkv
setup=

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
