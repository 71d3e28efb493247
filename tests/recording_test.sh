#!/usr/bin/env bash
# Recording through ffmpeg, as a user meets it: each container gets every
# display frame, at 1600x1200 and the display's exact rate. MP4 keeps it
# exactly (25175000/359200 is 125875/1796 in lowest terms); Matroska and
# WebM count time in milliseconds, so there every frame's time is the exact
# one rounded to the millisecond, without drift. --record-size gives another
# size, shown at 4:3 whatever it is, and the lossless .mkv decodes to the
# frames exactly. Skipped where ffmpeg is not installed.
set -u
bin=$1
command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null || { echo "ffmpeg is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

# last_time FRAMES: the time of the last of FRAMES frames in milliseconds, as
# "seconds.mmm".
last_time() { awk -v n="$1" 'BEGIN { printf "%.3f\n", int((n - 1) * 359200 / 25175000 * 1000 + 0.5) / 1000 }'; }

for case in mp4:h264:125875/1796 mkv:ffv1:ms webm:vp9:ms; do
  IFS=: read -r ext codec rate <<<"$case"
  video="$work/show $ext.$ext"  # a name with a space: it goes to ffmpeg as one argument
  # Stopped by the frame bound after 40 frames (exit 3), which ends the
  # recording as any other end of the run does.
  "$bin" --headless --frames 40 --record "$video" --timing-log "$work/t.csv" >/dev/null 2>"$work/err"
  code=$?
  frames=$(grep -c '^handed,' "$work/t.csv")
  got=$(ffprobe -v error -select_streams v:0 -count_frames \
    -show_entries stream=codec_name,width,height,r_frame_rate,nb_read_frames -of csv=p=0 "$video" 2>&1)
  last=$(ffprobe -v error -select_streams v:0 -show_entries packet=pts_time -of csv=p=0 "$video" | sort -n | tail -1)
  if [[ $rate == ms ]]; then
    got=$(awk -F, -v OFS=, -v last="$last" '{ $4 = last; print }' <<<"$got")
    want="$codec,1600,1200,$(last_time "$frames")000,$frames"
  else
    want="$codec,1600,1200,$rate,$frames"
  fi
  if [[ $code -ne 3 || $frames -ne 40 || $(wc -l <"$work/err") -ne 1 || "$got" != "$want" ]]; then
    echo "FAIL: --record $ext: exit $code, $(cat "$work/err"); ffprobe: $got, want $want"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
done

# check NAME STATUS [DETAIL]
check() {
  if [[ $2 -eq 0 ]]; then passes=$((passes + 1)); else echo "FAIL: $1${3:+: $3}"; failures=$((failures + 1)); fi
}

# Other sizes, odd ones for the lossless video, each shown at 4:3.
for case in mp4:640x480 webm:1920x1080 mkv:721x401; do
  IFS=: read -r ext size <<<"$case"
  "$bin" --headless --frames 10 --record "$work/sized.$ext" --record-size "$size" >/dev/null 2>&1
  got=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height,display_aspect_ratio -of csv=p=0 \
    "$work/sized.$ext" 2>&1)
  want="${size%x*},${size#*x},4:3"
  check "--record-size $size, .$ext" "$([[ $got == "$want" ]]; echo $?)" "ffprobe: $got, want $want"
done

# Lossless: a decoded picture is the frame exactly. 2880x400 is a whole
# multiple of text frames (4x1 each) and graphics frames (9x2), so scaled
# back down to a frame's own size by nearest neighbour each pixel is one of
# the block its frame pixel became.
"$bin" --headless --keys 0:-esc --frames 200 --record "$work/frames" >/dev/null 2>&1
"$bin" --headless --keys 0:-esc --frames 200 --record "$work/lossless.mkv" --record-size 2880x400 >/dev/null 2>&1
for frame in 0 199; do
  png=$work/frames/$(printf 'frame-%06d.png' "$frame")
  size=$(ffprobe -v error -show_entries stream=width,height -of csv=s=x:p=0 "$png")
  decoded=$(ffmpeg -v error -i "$work/lossless.mkv" -vf "select=eq(n\,$frame),scale=${size/x/:}:flags=neighbor" \
    -frames:v 1 -f rawvideo -pix_fmt rgb24 - | md5sum)
  original=$(ffmpeg -v error -i "$png" -f rawvideo -pix_fmt rgb24 - | md5sum)
  check "lossless: frame $frame ($size) decodes to the frame" "$([[ $decoded == "$original" ]]; echo $?)"
done
check "lossless: text and graphics frames both seen" \
  "$([[ $(ffprobe -v error -show_entries stream=width -of csv=p=0 "$work/frames/frame-000199.png") == 320 ]]; echo $?)"

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
