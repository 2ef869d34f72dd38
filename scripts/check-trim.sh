#!/usr/bin/env bash
# By hand, never in CI: the trim dialog in the built program under a private Xvfb
# server with openbox, driven by real mouse clicks and keys (SDL's disk audio driver).
#
#   scripts/check-trim.sh [work-folder [screenshot-folder [language]]]
#
# A generated 60 s clip is added through the add dialog and previewed in the main
# window; Trim stops the preview and opens the dialog; in it Play, Pause, Next three
# times and Previous once, the slider clicked at 10 s and Set Begin, at 25 s and Set
# End, at 40 s (Set Begin off), then OK: the row is marked; Convert writes the file,
# whose length is printed and whose first picture is saved with the screenshots.
# Then the dialog again, closed with Escape, and once more while it plays, closed with
# the close box; the program's thread count is printed after each. With a language
# (e.g. French) the program starts in it. Numbered screenshots are left to be looked
# at; nothing about timing is asserted.
set -uo pipefail
source "$(dirname "$0")/by-hand-common.sh"

work=${1:-/tmp/mc-check-trim}
shots=${2:-$work/shots}
language=${3:-}
byhand_prepare "$work" "$shots" xwininfo ffprobe
[ -n "$language" ] && printf 'language=%s\n' "$language" >>"$res/config.ini"
printf 'WinX=20\nWinY=20\n' >>"$res/config.ini"
clip=$work/clips/minute.mp4
ffmpeg -v error -f lavfi -i "testsrc2=size=640x360:rate=25:duration=60" -f lavfi -i "sine=frequency=440:duration=60" \
  -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a aac -shortest -y "$clip" || exit 1

byhand_display 1400x900 wm
export SDL_DISKAUDIOFILE="$work/audio.raw"
byhand_audio=disk byhand_start

click() { xdotool mousemove --sync "$1" "$2" click 1; }
threads() { ls "/proc/$app_pid/task" | wc -l; }
read -r mx my mw mh < <(byhand_client "$main")
echo "== main window $main: client at $mx,$my"
# The main window's controls from the default skin's layout values below the menu bar
# (25 pixels with the default fonts; the French skin file widens the media list's
# buttons), as scripts/check-queue-buttons.sh and check-preview.sh find them.
ini=$res/skin/default/skin_imac.ini
[ "$language" = French ] && ini=$res/skin/default/skin_imac_fra.ini
B=$(skin_key Main BorderSpace) T=$(skin_key Main TopSpace) MX=$(skin_key Main MiddleSpaceX) BS=$(skin_key Main BottomSpace)
PWW=$(skin_key Main PlayerWndWidth) PWH=$(skin_key Main PlayerWndHeight)
LM=$(skin_key MediaList LeftMargin) RM=$(skin_key MediaList RightMargin) SP=$(skin_key MediaList ButtonSpacing)
EXTRA=$(skin_key MediaList BtnExtraWidth)
BW=$(($(identify -format '%w' "$res/skin/default/encode_normal.bmp") + ${EXTRA:-0}))
BH=$(identify -format '%h' "$res/skin/default/encode_normal.bmp")
menu_h=${MENU_HEIGHT:-25}
LW=$((mw - PWW - MX - 2 * B))
btn_y=$((my + menu_h + T + 1 + BH / 2))
trim_left=$((LW - RM - BW))
encode_left=$((trim_left - 2 * (BW + SP)))
add=($((mx + B + LM + BW / 2)) "$btn_y") trim=($((mx + B + trim_left + BW / 2)) "$btn_y")
convert=($((mx + B + encode_left + BW / 2)) "$btn_y")
row=($((mx + B + 60)) $((my + menu_h + T + 78 + 31)))
preview_play=($((mx + mw - PWW - B + 10 + 24)) $((my + mh - PWH - BS + 214 + 24)))

# The trim dialog's controls, from its layout: the panel at (15, 10), the player
# buttons 48 px at y 274 from x 10 in steps of 50, the set buttons right-aligned at
# y 281, the slider at (10, 249) 380 px wide (GTK puts value v of 0 ... 60 at about
# the dialog's x 38 + 5.8 v, measured); Reset, Cancel and OK at y 360, OK's right edge at 415.
dialog_at() {  # finds the open trim dialog (title $1) and sets the control positions
  dlg=$(xdotool search --sync --onlyvisible --name "^$1\$" | tail -1)
  read -r ox oy _ _ < <(byhand_client "$dlg")
  by=$((oy + 10 + 274 + 24))
  b_play=$((ox + 15 + 10 + 24)) b_pause=$((ox + 15 + 60 + 24)) b_stop=$((ox + 15 + 110 + 24))
  b_prev=$((ox + 15 + 160 + 24)) b_next=$((ox + 15 + 210 + 24))
  b_setend=$((ox + 15 + 390 - 25)) b_setbegin=$((ox + 15 + 390 - 90))
  sy=$((oy + 10 + 257))
  b_ok=($((ox + 380)) $((oy + 377)))
  eval "$(xdotool getwindowgeometry --shell "$dlg")"
  echo "   dialog $dlg: client at $ox,$oy, ${WIDTH}x$HEIGHT"
}
slider_to() { click $((ox + 40 + 58 * $1 / 10)) "$sy"; sleep 0.8; }

title=$(sed -n 's/^#2D1# "\(.*\)"/\1/p' "$res/lang/${language:-English}.lang")
echo "== add the clip, preview it (title of the dialog: $title)"
click "${add[@]}"
byhand_locate "$clip"
xdotool key Return
sleep 1.5
click "${row[@]}"
sleep 0.5
click "${preview_play[@]}"
sleep 2.5
shot preview-playing
echo "   threads while the preview plays: $(threads)"

echo "== trim: play, pause, next x3 and previous, begin 10, end 25"
click "${trim[@]}"
dialog_at "$title"
sleep 0.5
shot dialog-open
echo "   threads with the dialog open (preview stopped): $(threads)"
click "$b_play" "$by"
sleep 3
shot trim-playing
click "$b_pause" "$by"
sleep 0.5
shot trim-paused
for _ in 1 2 3; do click "$b_next" "$by"; sleep 0.3; done
click "$b_prev" "$by"
sleep 0.5
shot next-3-previous-1
slider_to 10
click "$b_setbegin" "$by"
slider_to 25
click "$b_setend" "$by"
sleep 0.3
shot marks-10-25
slider_to 40
xdotool mousemove --sync $((ox + 200)) $((oy + 150))
sleep 0.5
shot slider-40-set-begin-off
click "${b_ok[@]}"
sleep 1
shot ok-row-marked

echo "== convert"
click "${convert[@]}"
command=
for _ in $(seq 240); do
  [ -z "$command" ] && command=$(pgrep -a -P "$app_pid" -x vexo | cut -d' ' -f2-)
  [ -n "$(ls "$work/out")" ] && ! pgrep -P "$app_pid" -x vexo >/dev/null && break
  sleep 0.25
done
sleep 1
echo "   encoder: $command"
shot converted
for f in "$work"/out/*; do
  echo "   $(basename "$f"): $(ffprobe -v error -show_entries format=duration -of csv=p=0 "$f")"
  # Its first picture (the source's time stamp is printed in its top-left corner).
  n=$((n + 1))
  ffmpeg -v error -y -i "$f" -frames:v 1 "$(printf '%s/%02d-first-picture.png' "$shots" "$n")"
  echo "   screenshot $(printf '%s/%02d-first-picture.png' "$shots" "$n")"
done

echo "== the dialog again: Escape; once more while playing: the close box"
click "${trim[@]}"
dialog_at "$title"
click "$b_play" "$by"
sleep 1
xdotool key Escape
sleep 1.5
echo "   threads after Escape: $(threads)"
shot after-escape
click "${trim[@]}"
dialog_at "$title"
click "$b_play" "$by"
sleep 2
shot playing-before-close-box
eval "$(xdotool getwindowgeometry --shell "$dlg")"
# openbox's close button: the rightmost of the title bar.
click $((ox + WIDTH - 9)) $((oy - 10))
sleep 1.5
echo "   threads after the close box: $(threads)"
shot after-close-box
