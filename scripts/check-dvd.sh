#!/usr/bin/env bash
# By hand, never in CI: the built program under a private Xvfb server (openbox as the
# window manager) with a DVD title set made by dvdauthor:
#   1. VTS_01_0.IFO and VIDEO_TS.IFO added through the add dialog (typed into its
#      location field, "All Files" chosen: the wildcard lists no "*.ifo"): the title
#      row shows 00:00:12, the menu's IFO an "Unsupported" row;
#   2. the title row selected, Convert > File Information: the dialog's text;
#   3. Convert with the profile "MPEG-4 Video (MP4)" (stored as the last profile):
#      ffprobe reads the file and ffmpeg decodes it without an error.
#
#   scripts/check-dvd.sh [work-folder [screenshot-folder]]
#
# HOME points into the work folder; nothing of the user's is touched. It prints what
# it sees and leaves numbered screenshots to be looked at.
set -uo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/mc-check-dvd}
shots=${2:-$work/shots}
build=${BUILD_DIR:-$src/build}
bundle=$build/Morrowclip.app
[ -x "$bundle/Contents/MacOS/Morrowclip" ] || { echo "no program in $bundle: run 'make' first" >&2; exit 1; }
for tool in Xvfb openbox xdotool import ffmpeg ffprobe dvdauthor; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

rm -rf "$work"
mkdir -p "$work/home" "$work/out" "$shots"
rm -f "$shots"/*.png
cp -a "$bundle" "$work/"
res=$work/Morrowclip.app/Contents/Resources
cp "$src/resources/config.ini" "$res/config.ini"
printf '\n[Preferences]\nOutputDir=%s\nWinX=20\nWinY=40\nlast_profile=MPEG-4 Video (MP4)\n' "$work/out" >>"$res/config.ini"

echo "== title set: 12 s, 720x480 NTSC, AC-3, three cells"
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=720x480:rate=30000/1001 \
  -f lavfi -i sine=frequency=440:sample_rate=48000 -t 12 -target ntsc-dvd -aspect 4:3 -ac 2 -b:v 2M \
  "$work/clip.mpg" 2>/dev/null || exit 1
VIDEO_FORMAT=NTSC dvdauthor -o "$work/dvd" -t -c 0,4,8 "$work/clip.mpg" >/dev/null 2>&1 || exit 1
VIDEO_FORMAT=NTSC dvdauthor -o "$work/dvd" -T >/dev/null 2>&1 || exit 1
ts=$work/dvd/VIDEO_TS
ls "$ts"

disp=61
while [ -e "/tmp/.X11-unix/X$disp" ] || [ -e "/tmp/.X$disp-lock" ]; do disp=$((disp + 1)); done
export DISPLAY=:$disp
Xvfb "$DISPLAY" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wm_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$disp" ] && break; sleep 0.1; done
HOME="$work/home" openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

(cd "$work" && HOME="$work/home" NO_AT_BRIDGE=1 SDL_AUDIODRIVER=dummy \
  exec ./Morrowclip.app/Contents/MacOS/Morrowclip >"$work/program.log" 2>&1) &
app_pid=$!
main=$(xdotool search --sync --onlyvisible --name '^Morrowclip$' | head -1)
sleep 2
eval "$(xdotool getwindowgeometry --shell "$main")"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
echo "== main window at $win_x,$win_y size ${win_w}x$win_h"

ini=$res/skin/default/skin_imac.ini
key() { sed -n "/^\[$1\]/,/^\[/s/^$2=//p" "$ini" | head -1 | tr -d '\r'; }
B=$(key Main BorderSpace) T=$(key Main TopSpace) LM=$(key MediaList LeftMargin)
EXTRA=$(key MediaList BtnExtraWidth)
BW=$(($(identify -format '%w' "$res/skin/default/encode_normal.bmp") + EXTRA))
BH=$(identify -format '%h' "$res/skin/default/encode_normal.bmp")
RM=$(key MediaList RightMargin) SP=$(key MediaList ButtonSpacing) MX=$(key Main MiddleSpaceX)
PWW=$(key Main PlayerWndWidth)
LW=$((win_w - PWW - MX - 2 * B))
btn_y=$((win_y + T + 1 + BH / 2))
add_x=$((win_x + B + LM + BW / 2))
trim_left=$((LW - RM - BW))
encode_left=$((trim_left - 2 * (BW + SP)))
encode_x=$((win_x + B + encode_left + BW / 2))
row_y() { echo $((win_y + T + 78 + 31 + $1 * 24)); }
row_x=$((win_x + B + 60))

n=0
shot() {
  n=$((n + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$shots" "$n" "$1")
  import -window root "$file"
  echo "   screenshot $file"
}
click() { xdotool mousemove --sync "$1" "$2" click 1; }
wait_for() {
  local end=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $end ]; do "$@" && return 0; sleep 0.2; done
  return 1
}

add_file() {  # add_file PATH NAME: through the add dialog, "All Files" chosen
  click "$add_x" "$btn_y"
  local dialog
  dialog=$(xdotool search --sync --onlyvisible --name '^open$' | head -1)
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  # The filter chooser at the bottom right: the mouse wheel over it down to its last
  # entry, "All Files".
  xdotool mousemove --sync $((X + WIDTH - 170)) $((Y + HEIGHT - 73))
  xdotool click --repeat 25 --delay 30 5
  sleep 0.5
  xdotool key ctrl+l
  sleep 0.3
  xdotool type --delay 20 "$1"
  sleep 0.5
  shot "add-dialog-$2"
  xdotool key Return
  wait_for 10 sh -c "! xdotool search --onlyvisible --name '^open$' >/dev/null 2>&1"
  sleep 1
}

echo "== 1. add the title set and the menu's IFO"
shot start
add_file "$ts/VTS_01_0.IFO" title
add_file "$ts/VIDEO_TS.IFO" menu
shot added

echo "== 2. file information of the title row"
click "$row_x" "$(row_y 0)"
sleep 1
# The File menu (the menu bar's first title): Add Files..., then File Information.
eval "$(xdotool getwindowgeometry --shell "$main")"
menu_y=$((Y - 10))  # the menu bar lies above the client area
click $((X + 18)) "$menu_y"
sleep 1
xdotool key Down Down
sleep 0.5
shot file-menu
xdotool key Return
sleep 1
shot file-information

echo "== 3. convert with MPEG-4 Video (MP4)"
info=$(xdotool search --onlyvisible --name '^File Info$' | head -1)
if [ -n "$info" ]; then  # closed through the window manager (alt+F4 in openbox)
  xdotool windowactivate --sync "$info" key alt+F4
  wait_for 5 sh -c "! xdotool search --onlyvisible --name '^File Info$' >/dev/null 2>&1" ||
    echo "   the file information is still shown"
fi
click "$row_x" "$(row_y 0)"
click "$encode_x" "$btn_y"
sleep 2
shot converting
wait_for 120 sh -c "! pgrep -P $app_pid -x vexo >/dev/null"
sleep 1
shot converted
for f in "$work"/out/*; do
  echo "   $(basename "$f"): $(ffprobe -v error -show_entries format=duration:stream=codec_name,width,height \
    -of compact=p=0:nk=0 "$f" 2>&1 | tr '\n' ' ')"
  errors=$(ffmpeg -nostdin -v error -i "$f" -f null - 2>&1)
  echo "   decode errors: ${errors:-none}"
done
echo "== program log"
tail -5 "$work/program.log"
