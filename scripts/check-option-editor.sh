#!/usr/bin/env bash
# By hand, never in CI: drives the built program under a private Xvfb server with an
# openbox window manager and real mouse clicks and keystrokes on the advanced option
# editor, and shows what the encoder gets.
#
#   scripts/check-option-editor.sh [work-folder [screenshot-folder]]
#
# The program runs from a copy of build/Morrowclip.app inside the work folder (fresh
# config.ini, "OutputDir" in the work folder), with HOME pointing into the work folder.
# Two 60 s clips are added and both rows selected; on the advanced tab the divider is
# dragged down and up, the list scrolled, the "Start time" field opened and 00:00:10 typed, the "Video bit rate"
# choice list opened and 1024 picked, "Audio bit rate" given 24 through its custom
# entry; then Convert starts both rows and the encoders' argument vectors (read from
# /proc/<pid>/cmdline of the bundle's running vexo processes) are printed. It leaves
# numbered screenshots to be looked at; it asserts nothing.
set -uo pipefail

work=${1:-/tmp/mc-option-editor}
shots=${2:-$work/shots}
. "$(dirname "$0")/by-hand-common.sh"
byhand_prepare "$work" "$shots" openbox xwininfo
printf 'WinX=0\nWinY=0\n' >>"$res/config.ini"
for name in one two; do
  ffmpeg -v error -f lavfi -i "testsrc2=size=320x240:rate=25:duration=60" \
    -f lavfi -i "sine=frequency=440:duration=60" -c:v mpeg4 -q:v 5 -c:a mp2 \
    -shortest -y "$work/clips/$name.avi" || exit 1
done

byhand_display 1400x900 wm
byhand_start
# The client area on the screen (xdotool's geometry is off by the frame under openbox).
read -r wx wy WIDTH HEIGHT < <(byhand_client "$main")
echo "== main window $main at $wx,$wy size ${WIDTH}x$HEIGHT, display $DISPLAY"

# Places under the menu bar (24 px high), from the default skin at its size (880 x 660)
# and the default fonts: the media list's add and convert buttons and its first two
# rows, the side bar's advanced tab, the option rows (24 px apart from the first category
# row), the comment pane's header strip.
menu=24
at() { xdotool mousemove --sync $((wx + $1)) $((wy + menu + $2)); }
click() { at "$1" "$2"; xdotool click 1; }
option_y() { echo $((54 + 24 * $1)); }
option_x=620

shot_crop=${WIDTH}x${HEIGHT}+$wx+$wy

echo "== add both clips, select both rows, the advanced tab"
click 45 37
byhand_pick_all "$work/clips/"
xdotool key Return
sleep 2
click 60 118
xdotool keydown shift
click 60 142
xdotool keyup shift
sleep 0.5
click 815 24
sleep 1
shot advanced-two-rows

echo "== the divider dragged down by 60 px, the list scrolled to its end and back, the divider back up"
at 700 265
xdotool mousedown 1
for dy in 10 20 30 40 50 60; do at 700 $((265 + dy)); sleep 0.05; done
xdotool mouseup 1
sleep 0.5
shot divider-dragged
at $option_x "$(option_y 3)"
for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool click 5; sleep 0.05; done
sleep 0.5
shot scrolled-to-metadata
for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool click 4; sleep 0.05; done
at 700 325  # the header strip, now 60 px lower: back up
xdotool mousedown 1
for dy in 10 20 30 40 50 60; do at 700 $((325 - dy)); sleep 0.05; done
xdotool mouseup 1
sleep 0.5

echo "== Start time: the text field, 00:00:10 typed"
click $option_x "$(option_y 2)"
sleep 0.5
shot start-time-field-open
xdotool key ctrl+a
xdotool type --delay 60 "00:00:10"
sleep 0.5
shot start-time-typed

echo "== Video bit rate: the choice list opened, 1024 picked"
click $option_x "$(option_y 6)"
sleep 0.5
shot bitrate-choice-shown
click 755 $(($(option_y 6) + 7))
sleep 1
shot bitrate-choice-list-open
xdotool key Down Return
sleep 0.5
shot bitrate-picked

echo "== Video collapsed; Audio bit rate: Custom (...), 24 typed in the dialog, the editor reopened"
click 581 "$(option_y 3)"  # the Video category's button
sleep 0.5
click $option_x "$(option_y 6)"
sleep 0.5
click 755 $(($(option_y 6) + 7))
sleep 1
xdotool key End Return
sleep 1
shot custom-value-dialog
xdotool key ctrl+a
xdotool type --delay 50 "24"
xdotool key Return
sleep 1
click $option_x "$(option_y 5)"
sleep 0.3
click $option_x "$(option_y 6)"
sleep 0.5
shot custom-value-reopened
click 581 "$(option_y 3)"  # Video expanded again
sleep 0.5

echo "== convert both rows: what the encoders get"
# The argument vector of every running encoder of the work copy's bundle, one line each,
# arguments shell-quoted.
encoder_argvs() {
  local exe p
  exe=$(realpath "$work/Morrowclip.app/Contents/MacOS/vexo")
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$exe" ] || continue
    tr '\0' '\n' <"$p/cmdline" 2>/dev/null | while IFS= read -r arg; do printf '%q ' "$arg"; done
    echo
  done
}
click 392 38
declare -A seen=()
for _ in $(seq 200); do  # up to 20 s, until both rows' encoders were seen
  while IFS= read -r line; do [ -n "$line" ] && seen[$line]=1; done < <(encoder_argvs)
  [ "${#seen[@]}" -ge 2 ] && break
  sleep 0.1
done
echo "   ${#seen[@]} encoder(s) seen"
printf '%s\n' "${!seen[@]}" | sort | sed "s|$work|<work>|g"
sleep 2
click 60 118
sleep 0.5
click 543 622
sleep 1
shot log-window
ls "$work/out"
