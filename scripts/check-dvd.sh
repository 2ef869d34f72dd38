#!/usr/bin/env bash
# By hand, never in CI: the built program under a private Xvfb server (openbox as the
# window manager) with a DVD title set made by dvdauthor:
#   1. VTS_01_0.IFO and VIDEO_TS.IFO added through the add dialog ("All Files"
#      chosen, as the wildcard lists no "*.ifo"; the path typed into its location
#      field): the title row shows 00:00:12, the menu's IFO an "Unsupported" row;
#   2. the title row selected, File > File Information: the dialog's text;
#   3. the preview: play (pictures, the engine's sound into a file through SDL's
#      "disk" driver), a click on the slider at two thirds (seek), stop;
#   4. Convert with the profile "MPEG-4 Video (MP4)" (stored as the last profile):
#      ffprobe reads the file and ffmpeg decodes it without an error.
#
#   scripts/check-dvd.sh [work-folder [screenshot-folder]]
#
# HOME points into the work folder; nothing of the user's is touched. It prints what
# it sees and leaves numbered screenshots to be looked at.
set -uo pipefail
. "$(dirname "$0")/by-hand-common.sh"

work=${1:-/tmp/mc-check-dvd}
shots=${2:-$work/shots}
byhand_prepare "$work" "$shots" openbox ffprobe dvdauthor identify
printf 'WinX=20\nWinY=40\nlast_profile=MPEG-4 Video (MP4)\n' >>"$res/config.ini"

echo "== title set: 12 s, 720x480 NTSC, AC-3, three cells"
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=720x480:rate=30000/1001 \
  -f lavfi -i sine=frequency=440:sample_rate=48000 -t 12 -target ntsc-dvd -aspect 4:3 -ac 2 -b:v 2M \
  "$work/clip.mpg" 2>/dev/null || exit 1
VIDEO_FORMAT=NTSC dvdauthor -o "$work/dvd" -t -c 0,4,8 "$work/clip.mpg" >/dev/null 2>&1 || exit 1
VIDEO_FORMAT=NTSC dvdauthor -o "$work/dvd" -T >/dev/null 2>&1 || exit 1
ts=$work/dvd/VIDEO_TS
ls "$ts" | tr '\n' ' '
echo

byhand_display 1600x1200 wm
export SDL_DISKAUDIOFILE="$work/audio.raw"
byhand_audio=disk byhand_start
eval "$(xdotool getwindowgeometry --shell "$main")"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
echo "== main window at $win_x,$win_y size ${win_w}x$win_h"

# Places from the default skin's layout values (see check-queue-buttons.sh and
# check-preview.sh); the menu bar lies above the client area that xdotool reports.
ini=$res/skin/default/skin_imac.ini
B=$(skin_key Main BorderSpace) T=$(skin_key Main TopSpace) LM=$(skin_key MediaList LeftMargin) BS=$(skin_key Main BottomSpace)
EXTRA=$(skin_key MediaList BtnExtraWidth) RM=$(skin_key MediaList RightMargin) SP=$(skin_key MediaList ButtonSpacing)
MX=$(skin_key Main MiddleSpaceX) PWW=$(skin_key Main PlayerWndWidth) PWH=$(skin_key Main PlayerWndHeight)
BW=$(($(identify -format '%w' "$res/skin/default/encode_normal.bmp") + EXTRA))
BH=$(identify -format '%h' "$res/skin/default/encode_normal.bmp")
LW=$((win_w - PWW - MX - 2 * B))
btn_y=$((win_y + T + 1 + BH / 2))
add_x=$((win_x + B + LM + BW / 2))
encode_x=$((win_x + B + LW - RM - BW - 2 * (BW + SP) + BW / 2))
row_y() { echo $((win_y + T + 78 + 31 + $1 * 24)); }
row_x=$((win_x + B + 60))
menu_y=$((win_y - 10))
px=$((win_x + win_w - PWW - B)) py=$((win_y + win_h - PWH - BS))
player() { echo "$((px + $1 + 24)) $((py + 214 + 24))"; }  # play 10, stop 110
video_geom="280x175+$((px + 10))+$((py + 15))"

click() { xdotool mousemove --sync "$1" "$2" click 1; }
press() { eval "click $(player "$1")"; }
# The tone of the last second the engine wrote (s16 stereo, 48 kHz): loudest sample
# and upward zero crossings of the left channel.
tone() {
  tail -c 192000 "$work/audio.raw" | od -An -v -td2 -w4 |
    awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v; if (p < 0 && $1 >= 0) c++; p = $1 } END { print "loudest " m + 0 ", " c + 0 " Hz" }'
}

add_file() {  # add_file PATH NAME
  click "$add_x" "$btn_y"
  local dialog
  dialog=$(xdotool search --sync --onlyvisible --name '^open$' | head -1)
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  # The mouse wheel over the filter chooser (bottom right) down to its last entry.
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
add_file "$ts/VTS_01_0.IFO" title
add_file "$ts/VIDEO_TS.IFO" menu
shot added

echo "== 2. file information of the title row"
click "$row_x" "$(row_y 0)"
sleep 1
click $((win_x + 18)) "$menu_y"  # File: Add Files..., then File Information
sleep 1
xdotool key Down Down
sleep 0.5
shot file-menu
xdotool key Return
sleep 1
shot file-information
info=$(xdotool search --onlyvisible --name '^File Info$' | head -1)
if [ -n "$info" ]; then  # closed through the window manager (alt+F4 in openbox)
  xdotool windowactivate --sync "$info" key alt+F4
  wait_for 5 sh -c "! xdotool search --onlyvisible --name '^File Info$' >/dev/null 2>&1" ||
    echo "   the file information is still shown"
fi

echo "== 3. preview the title row"
click "$row_x" "$(row_y 0)"
sleep 0.5
press 10
sleep 3
shot playing
import -window root -crop "$video_geom" "$work/v-playing-1.png"
sleep 1
import -window root -crop "$video_geom" "$work/v-playing-2.png"
moving=$(compare -metric AE "$work/v-playing-1.png" "$work/v-playing-2.png" null: 2>&1)
echo "   pictures: $moving pixels changed in one second"
echo "   engine sound: $(stat -c %s "$work/audio.raw" 2>/dev/null || echo 0) bytes; last second: $(tone)"
click $((px + 24 + 252 * 2 / 3)) $((py + 206))  # the slider at two thirds: 8 s
sleep 2
shot after-seek
sleep 1
echo "   after the seek: last second: $(tone)"
press 110
sleep 1
shot stopped
echo "   engine threads gone: $(ls "/proc/$app_pid/task" | wc -l) threads left"

echo "== 4. convert with MPEG-4 Video (MP4)"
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
echo "   X errors in the program log: $(grep -c "X Window System error" "$work/program.log")"
