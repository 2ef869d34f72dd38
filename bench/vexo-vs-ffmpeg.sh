#!/usr/bin/env bash
# Compares vexo with the ffmpeg command line on the same FFmpeg libraries, with equal
# settings, on one generated 1280x720, 30 s, 30 fps clip with stereo audio.
# Run by hand (never in CI):   bench/vexo-vs-ffmpeg.sh [build folder] [runs per tool]
# The runs alternate which program goes first. For each case it prints the median
# wall time, CPU time and peak memory of both with their spread (min to max) and the
# ratios of the medians vexo/ffmpeg, both outputs' sizes and their PSNR against the
# source.
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-3}
VEXO="$BUILD/Morrowclip.app/Contents/MacOS/vexo"
[ -x "$VEXO" ] || { echo "no vexo at $VEXO (build first)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "ffmpeg is needed" >&2; exit 1; }
TIME=/usr/bin/time
[ -x "$TIME" ] || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 1; }

WORK=${BENCH_DIR:-${TMPDIR:-/tmp}/vexo-bench}
mkdir -p "$WORK"
SRC="$WORK/source-720p30.mp4"
if [ ! -s "$SRC" ]; then
  echo "generating $SRC ..."
  ffmpeg -nostdin -v error -y \
    -f lavfi -i "testsrc2=size=1280x720:rate=30:duration=30" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=30" -ac 2 \
    -c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p -c:a aac -b:a 192k "$SRC"
fi

# timed, median and psnr
# shellcheck source=bench/bench-common.sh
source "$(dirname "$0")/bench-common.sh"

run_case() {
  local name=$1 ext=$2 vexo_args=$3 ffmpeg_args=$4
  local vout="$WORK/vexo.$ext" fout="$WORK/ffmpeg.$ext"
  : >"$WORK/v.txt"; : >"$WORK/f.txt"
  run_vexo() {
    # shellcheck disable=SC2086
    timed "$VEXO" -y $vexo_args -t 0.00 -i "$SRC" "$vout" >>"$WORK/v.txt"
  }
  run_ffmpeg() {
    # shellcheck disable=SC2086
    timed ffmpeg -nostdin -v error -y -i "$SRC" $ffmpeg_args "$fout" >>"$WORK/f.txt"
  }
  for ((i = 0; i < RUNS; i++)); do  # alternate who goes first: both meet the same load
    if ((i % 2 == 0)); then run_vexo; run_ffmpeg; else run_ffmpeg; run_vexo; fi
  done
  local vw vc vm fw fc fm
  vw=$(cut -d' ' -f1 "$WORK/v.txt" | median); fw=$(cut -d' ' -f1 "$WORK/f.txt" | median)
  vc=$(cut -d' ' -f2 "$WORK/v.txt" | median); fc=$(cut -d' ' -f2 "$WORK/f.txt" | median)
  vm=$(cut -d' ' -f3 "$WORK/v.txt" | median); fm=$(cut -d' ' -f3 "$WORK/f.txt" | median)
  field() { cut -d' ' -f"$2" "$WORK/$1.txt" | spread; }
  printf '%s\n' "$name"
  printf '  wall   vexo %6.2f s (%s)  ffmpeg %6.2f s (%s)  ratio %.3f\n' \
    "$vw" "$(field v 1)" "$fw" "$(field f 1)" "$(echo "$vw / $fw" | bc -l)"
  printf '  cpu    vexo %6.2f s (%s)  ffmpeg %6.2f s (%s)  ratio %.3f\n' \
    "$vc" "$(field v 2)" "$fc" "$(field f 2)" "$(echo "$vc / $fc" | bc -l)"
  printf '  memory vexo %6d kB (%s)  ffmpeg %6d kB (%s)  ratio %.3f\n' \
    "$vm" "$(field v 3)" "$fm" "$(field f 3)" "$(echo "$vm / $fm" | bc -l)"
  printf '  size   vexo %9d B  ffmpeg %9d B\n' "$(stat -c %s "$vout")" "$(stat -c %s "$fout")"
  printf '  PSNR   vexo %s dB  ffmpeg %s dB\n' "$(psnr "$vout")" "$(psnr "$fout")"
}

echo "vexo vs ffmpeg, $RUNS runs each, alternating, medians (min to max); $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
run_case "MPEG-4 + AAC in MP4, 2000/128 kbit/s" mp4 \
  "-vcodec mpeg4 -b 2000 -acodec aac -ab 128 -s 1280x720" \
  "-c:v mpeg4 -b:v 2000k -c:a aac -b:a 128k -s 1280x720"
run_case "H.264 (libx264 medium) + AAC in MP4, 2000/128 kbit/s" mp4 \
  "-vcodec h264 -b 2000 -acodec aac -ab 128 -s 1280x720" \
  "-c:v libx264 -preset medium -b:v 2000k -c:a aac -b:a 128k -s 1280x720"
run_case "MP3 audio only, 192 kbit/s" mp3 \
  "-vn -acodec mp3 -ab 192" \
  "-vn -c:a libmp3lame -b:a 192k"
