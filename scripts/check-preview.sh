#!/usr/bin/env bash
# By hand, never in CI: drives the preview player of the built program under a
# private Xvfb server (with the openbox window manager) with real mouse clicks and
# records what it does.
#
#   scripts/check-preview.sh [work-folder [screenshot-folder]]
#
# The program runs from a copy of build/Morrowclip.app inside the work folder with
# HOME pointing into it, SDL's "disk" audio driver (the engine's sound goes to a
# file), an .asoundrc in HOME whose default ALSA device is a file (the shutter sound
# goes there) and an xdg-open on the search path that only records its arguments.
# An H.264 + AAC clip and a video-only clip are added through the add dialog, then:
#   play (pictures, sound, slider), pause (the picture freezes), play (resumes),
#   a press and drag on the slider (seeks), a snapshot, the folder button, stop
#   (black), and a snapshot of the video-only row (the shutter sound).
# It prints what it sees and leaves numbered screenshots to be looked at.
set -uo pipefail

work=${1:-/tmp/mc-preview-check}
shots=${2:-$work/shots}
. "$(dirname "$0")/by-hand-common.sh"
byhand_prepare "$work" "$shots" openbox xwininfo compare ffprobe identify
mkdir -p "$work/bin"
printf 'WinX=20\nWinY=20\n' >>"$res/config.ini"
cat >"$work/home/.asoundrc" <<EOF
pcm.!default {
  type file
  slave.pcm "null"
  file "$work/shutter.raw"
  format "raw"
}
EOF
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$#:\$*" >>"$work/xdg-open.log"
EOF
chmod +x "$work/bin/xdg-open"

echo "== clips: 20 s 640x360 H.264 + AAC (testsrc: its counter shows the second), 5 s MPEG-4 without audio"
ffmpeg -v error -f lavfi -i "testsrc=size=640x360:rate=25:duration=20" \
  -f lavfi -i "sine=frequency=440:duration=20" -c:v libx264 -preset veryfast -g 25 -pix_fmt yuv420p \
  -c:a aac -shortest -y "$work/clips/clip.mp4" || exit 1
ffmpeg -v error -f lavfi -i "testsrc2=size=320x240:rate=25:duration=5" -c:v mpeg4 -q:v 3 \
  -y "$work/clips/silent.avi" || exit 1

byhand_display 1280x900 wm
export PATH="$work/bin:$PATH" SDL_DISKAUDIOFILE="$work/audio.raw"
byhand_audio=disk byhand_start
# The client area's absolute corner and size (xdotool's geometry counts the window
# manager's frame twice).
read -r win_x win_y win_w win_h < <(byhand_client "$main")
echo "== main window at $win_x,$win_y size ${win_w}x$win_h, display $DISPLAY"

# The preview player sits at the bottom right of the client area: PlayerWndWidth x
# PlayerWndHeight, BorderSpace from the right and BottomSpace from the bottom. Inside
# it (default skin): buttons 48 x 48 at y 214, play x 10, pause 60, stop 110, snapshot
# 194, folder 242; slider (10, 198) 280 x 16; video (10, 15) 280 x 175.
ini=$res/skin/default/skin_imac.ini
B=$(skin_key Main BorderSpace) T=$(skin_key Main TopSpace) BS=$(skin_key Main BottomSpace)
PWW=$(skin_key Main PlayerWndWidth) PWH=$(skin_key Main PlayerWndHeight)
px=$((win_x + win_w - PWW - B)) py=$((win_y + win_h - PWH - BS))
btn() { echo "$((px + $1 + 24)) $((py + 214 + 24))"; }
slider_x() { echo $((px + 24 + 252 * $1 / 100)); }  # knob centre at a value 0..100
slider_y=$((py + 206))
video_geom="280x175+$((px + 10))+$((py + 15))"
# The panels start below the menu bar (25 pixels with the default fonts).
menu_h=${MENU_HEIGHT:-25}
row_y() { echo $((win_y + menu_h + T + 78 + 31 + $1 * 24)); }
row_x=$((win_x + B + 60))
LM=$(skin_key MediaList LeftMargin)
BW=$(identify -format '%w' "$res/skin/default/add_normal.bmp")
BH=$(identify -format '%h' "$res/skin/default/add_normal.bmp")
add_x=$((win_x + B + LM + BW / 2)) add_y=$((win_y + menu_h + T + 1 + BH / 2))

video() { import -window root -crop "$video_geom" "$1"; }
click() { xdotool mousemove --sync "$1" "$2" click 1; }
press() { eval "click $(btn "$1")"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
loud() {  # the largest sample of the last second the engine wrote (s16 stereo 44.1 kHz)
  tail -c 176400 "$work/audio.raw" | od -An -v -td2 -w2 | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'
}
threads() { ls "/proc/$app_pid/task" | wc -l; }

echo "== add both clips through the add dialog"
click "$add_x" "$add_y"
byhand_pick_all "$work/clips/"
xdotool key Return
sleep 2
threads_idle=$(threads)
shot added

echo "== play the H.264 + AAC row"
click "$row_x" "$(row_y 0)"
sleep 0.5
press 10
sleep 3
shot playing
video "$work/v-playing.png"
echo "   engine sound: $(stat -c %s "$work/audio.raw" 2>/dev/null || echo 0) bytes, loudest sample of the last second $(loud)"
echo "   threads: $(threads) while playing, $threads_idle idle"

echo "== pause: the picture freezes"
press 60
sleep 0.5
video "$work/v-paused-1.png"
sleep 1.5
video "$work/v-paused-2.png"
shot paused
same "$work/v-paused-1.png" "$work/v-paused-2.png" && echo "   frozen: yes" || echo "   frozen: NO"

echo "== play resumes"
press 10
sleep 1
video "$work/v-resumed.png"
same "$work/v-paused-2.png" "$work/v-resumed.png" && echo "   moving again: NO" || echo "   moving again: yes"
shot resumed

echo "== press on the slider at 75 %, drag to 76 %, release (a seek to about 15 s)"
xdotool mousemove --sync "$(slider_x 75)" "$slider_y" mousedown 1
sleep 0.3
xdotool mousemove --sync "$(slider_x 76)" "$slider_y"
sleep 0.3
xdotool mouseup 1
sleep 1.5
shot after-seek

echo "== snapshot and the folder button"
press 194
sleep 0.5
snap=$work/home/Pictures/Morrowclip/clip-Snap0.bmp
if [ -f "$snap" ]; then
  echo "   $snap: $(ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 "$snap")"
else
  echo "   no snapshot at $snap: $(ls -R "$work/home" | head -20)"
fi
press 242
sleep 1
echo "   xdg-open got: $(cat "$work/xdg-open.log" 2>/dev/null || echo nothing)"

echo "== stop: black"
press 110
sleep 1
video "$work/v-stopped.png"
echo "   video area after stop: $(convert "$work/v-stopped.png" -format '%[fx:maxima.r*255],%[fx:maxima.g*255],%[fx:maxima.b*255]' info:) (max r,g,b)"
echo "   threads: $(threads) after stop, $threads_idle before playing"
shot stopped

echo "== the video-only row: play, snapshot (shutter), stop"
click "$row_x" "$(row_y 1)"
sleep 0.5
press 10
sleep 2
shot playing-video-only
press 194
sleep 1
echo "   shutter on the ALSA file device: $(stat -c %s "$work/shutter.raw" 2>/dev/null || echo 0) bytes"
echo "   snapshots: $(ls "$work/home/Pictures/Morrowclip")"
press 110
sleep 1
shot stopped-video-only
echo "== program messages (last lines)"
tail -5 "$work/program.log"
echo "== done; screenshots in $shots"
