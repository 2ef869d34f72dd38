#!/usr/bin/env bash
# The media library's own MOV-family writer and H.264 encoder in vexo against the
# ffmpeg command line on the same FFmpeg libraries, on one generated 640x480, 30 s,
# 30 fps clip with stereo audio; one encoder thread on both sides.
# Run by hand (never in CI):   bench/mov-x264.sh [build folder] [runs per tool]
#   1. vexo -f kddi against ffmpeg -f 3g2, MPEG-4 1000 + AAC 128 kbit/s.
#   2. vexo -f docomo -vcodec h264 -b 768 against ffmpeg -f 3gp with libx264 given the
#      wrapper's settings in -x264-params, AAC 128 kbit/s.
#   3. For reference: libx264 with its default preset at the same rate.
# For each case: the median wall and CPU time of each side (runs alternate), their
# ratio vexo/ffmpeg, both sizes and their ratio, both PSNRs against the source. The
# source is decoded with one thread on both sides too.
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-3}
VEXO="$BUILD/Morrowclip.app/Contents/MacOS/vexo"
[ -x "$VEXO" ] || { echo "no vexo at $VEXO (build first)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "ffmpeg is needed" >&2; exit 1; }
TIME=/usr/bin/time
[ -x "$TIME" ] || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 1; }

WORK=${BENCH_DIR:-${TMPDIR:-/tmp}/mov-x264-bench}
mkdir -p "$WORK"
SRC="$WORK/source-480p30.mp4"
if [ ! -s "$SRC" ]; then
  echo "generating $SRC ..."
  ffmpeg -nostdin -v error -y \
    -f lavfi -i "testsrc2=size=640x480:rate=30:duration=30" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=30" -ac 2 \
    -c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p -c:a aac -b:a 192k "$SRC"
fi

# timed, median and psnr
# shellcheck source=bench/bench-common.sh
source "$(dirname "$0")/bench-common.sh"

# The wrapper's x264 settings for vexo's defaults (gop 12, no B-frames, CAVLC,
# quantiser step 3) and its fixed tuning, in x264's own option names.
WRAPPER="keyint=12:min-keyint=4:bframes=0:no-cabac=1:qpstep=3:scenecut=40:b-adapt=1:b-bias=0"
WRAPPER+=":b-pyramid=none:deblock=0,0:qcomp=0.6:qblur=0.5:cplxblur=20:subme=5:ipratio=1.4:pbratio=1.3"
WRAPPER+=":direct=temporal:weightb=0:chroma-qp-offset=0:chroma-me=1:psnr=0:level=40:partitions=i4x4:sar=1/1"

ratio() { echo "$1 / $2" | bc -l; }

run_case() {  # run_case NAME EXT "VEXO ARGS" "FFMPEG ARGS"; sets $vw $fw $vs $fs $vp $fp
  local name=$1 ext=$2 vexo_args=$3 ffmpeg_args=$4
  local vout="$WORK/vexo.$ext" fout="$WORK/ffmpeg.$ext"
  : >"$WORK/v.txt"; : >"$WORK/f.txt"
  for ((i = 0; i < RUNS; i++)); do  # alternate, so that both see the same machine load
    # shellcheck disable=SC2086
    timed "$VEXO" -y $vexo_args -threads 1 -t 0.00 -i "$SRC" "$vout" >>"$WORK/v.txt"
    # shellcheck disable=SC2086
    timed ffmpeg -nostdin -v error -y -threads 1 -i "$SRC" $ffmpeg_args -threads 1 "$fout" >>"$WORK/f.txt"
  done
  local vc fc vmin vmax fmin fmax
  vw=$(cut -d' ' -f1 "$WORK/v.txt" | median); fw=$(cut -d' ' -f1 "$WORK/f.txt" | median)
  vc=$(cut -d' ' -f2 "$WORK/v.txt" | median); fc=$(cut -d' ' -f2 "$WORK/f.txt" | median)
  vmin=$(cut -d' ' -f1 "$WORK/v.txt" | sort -g | head -1); vmax=$(cut -d' ' -f1 "$WORK/v.txt" | sort -g | tail -1)
  fmin=$(cut -d' ' -f1 "$WORK/f.txt" | sort -g | head -1); fmax=$(cut -d' ' -f1 "$WORK/f.txt" | sort -g | tail -1)
  vs=$(stat -c %s "$vout"); fs=$(stat -c %s "$fout")
  vp=$(psnr "$vout"); fp=$(psnr "$fout")
  printf '%s\n' "$name"
  printf '  wall   vexo %6.2f s (%.2f-%.2f)  ffmpeg %6.2f s (%.2f-%.2f)  ratio %.3f\n' \
    "$vw" "$vmin" "$vmax" "$fw" "$fmin" "$fmax" "$(ratio "$vw" "$fw")"
  printf '  cpu    vexo %6.2f s  ffmpeg %6.2f s  ratio %.3f\n' "$vc" "$fc" "$(ratio "$vc" "$fc")"
  printf '  size   vexo %9d B  ffmpeg %9d B  ratio %.4f\n' "$vs" "$fs" "$(ratio "$vs" "$fs")"
  printf '  PSNR   vexo %s dB  ffmpeg %s dB\n' "$vp" "$fp"
}

verdict() {  # verdict WHAT VALUE LIMIT: "ok" when VALUE <= LIMIT
  if [ "$(echo "$2 <= $3" | bc -l)" = 1 ]; then echo "  $1: ok ($2 <= $3)"; else echo "  $1: OVER ($2 > $3)"; fi
}
absdiff() { echo "x = $1 - $2; if (x < 0) -x else x" | bc -l; }

echo "mov-x264, $RUNS runs each, medians (range); $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
run_case "kddi (own writer) against 3g2 (FFmpeg's muxer): MPEG-4 1000 + AAC 128 kbit/s" 3g2 \
  "-f kddi -vcodec mpeg4 -b 1000 -acodec aac -ab 128" \
  "-f 3g2 -c:v mpeg4 -b:v 1000k -c:a aac -b:a 128k"
verdict "wall ratio" "$(ratio "$vw" "$fw")" 1.03
verdict "size difference" "$(absdiff "$(ratio "$vs" "$fs")" 1)" 0.01

run_case "docomo with the H.264 wrapper against 3gp with libx264 at the wrapper's settings: 768 + AAC 128 kbit/s" 3gp \
  "-f docomo -vcodec h264 -b 768 -acodec aac -ab 128" \
  "-f 3gp -c:v libx264 -b:v 768k -x264-params $WRAPPER -c:a aac -b:a 128k"
verdict "wall ratio" "$(ratio "$vw" "$fw")" 1.05
verdict "size difference" "$(absdiff "$(ratio "$vs" "$fs")" 1)" 0.03
verdict "PSNR difference" "$(absdiff "$vp" "$fp")" 0.2
wrapped_wall=$vw wrapped_size=$vs wrapped_psnr=$vp

echo "reference: libx264's default preset (medium), 768 + AAC 128 kbit/s"
: >"$WORK/r.txt"
for ((i = 0; i < RUNS; i++)); do
  timed ffmpeg -nostdin -v error -y -threads 1 -i "$SRC" -f 3gp -c:v libx264 -b:v 768k -c:a aac -b:a 128k -threads 1 \
    "$WORK/reference.3gp" >>"$WORK/r.txt"
done
rw=$(cut -d' ' -f1 "$WORK/r.txt" | median)
printf '  wall %6.2f s  size %9d B  PSNR %s dB   (wrapper: %.2f s, %d B, %s dB)\n' "$rw" \
  "$(stat -c %s "$WORK/reference.3gp")" "$(psnr "$WORK/reference.3gp")" "$wrapped_wall" "$wrapped_size" "$wrapped_psnr"
