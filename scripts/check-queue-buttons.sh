#!/usr/bin/env bash
# By hand, never in CI: drives the built program under a private Xvfb server with
# real mouse clicks on its buttons and records what the job queue does.
#
#   scripts/check-queue-buttons.sh [work-folder [screenshot-folder]]
#
# The program runs from a copy of build/Morrowclip.app inside the work folder (its
# config.ini comes fresh from resources/ with "Preferences"/"OutputDir" and the job
# limit 2), with HOME pointing into the work folder, so nothing of the user's is
# touched. Three generated clips are added through the add dialog, then:
#   1. Convert: two encoders at once, the third row waits and starts later; a row
#      is clicked (status line) and the log button pressed (log window); all three
#      end and ffprobe reads the files.
#   2. With the second row selected, Convert again (the re-encode question answered
#      Yes): its new run shows in the status line and the log window; Pause from
#      the same button: the encoders' process states and CPU times; Convert resumes.
#   3. Convert again, Stop with its question answered Yes: no encoder left, the
#      partial files stay.
# It prints what it sees (process states, file sizes, ffprobe output) and leaves
# numbered screenshots to be looked at; it asserts nothing about timing.
set -uo pipefail

work=${1:-/tmp/mc-queue-buttons}
shots=${2:-$work/shots}
clip_seconds=${CLIP_SECONDS:-120}
. "$(dirname "$0")/by-hand-common.sh"
byhand_prepare "$work" "$shots" ffprobe identify
# The main window at the top left of a wide screen, so the log window, which opens
# centred on the screen and has no close box without a window manager, covers none of it.
printf 'WinX=20\nWinY=20\n' >>"$res/config.ini"

echo "== clips: $clip_seconds s, 640x480, mpeg4 + mp2"
for name in one two three; do
  ffmpeg -v error -f lavfi -i "testsrc2=size=640x480:rate=25:duration=$clip_seconds" \
    -f lavfi -i "sine=frequency=440:duration=$clip_seconds" -c:v mpeg4 -q:v 3 -c:a mp2 \
    -shortest -y "$work/clips/$name.avi" || exit 1
done

byhand_display 2400x1200
byhand_start
eval "$(xdotool getwindowgeometry --shell "$main")"  # X, Y, WIDTH, HEIGHT
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
echo "== main window $main at $win_x,$win_y size ${win_w}x$win_h, display $DISPLAY"

# Button centres from the default skin's layout values: the media list sits at
# (BorderSpace, TopSpace) with the width W - PlayerWndWidth - MiddleSpaceX - 2
# BorderSpace; its buttons are at y 1, add from LeftMargin, trim, stop and convert
# from the right edge; the log button sits beside the status line.
ini=$res/skin/default/skin_imac.ini
B=$(skin_key Main BorderSpace) T=$(skin_key Main TopSpace) MX=$(skin_key Main MiddleSpaceX) MY=$(skin_key Main MiddleSpaceY)
PWW=$(skin_key Main PlayerWndWidth) BS=$(skin_key Main BottomSpace) SH=$(skin_key Main StatusHeight)
# Without a window manager the window is the skin's client area plus the menu bar above it.
menu=$((win_h - $(skin_key Main Height)))
[ "$menu" -ge 0 ] || menu=0
echo "   menu bar: $menu px"
LM=$(skin_key MediaList LeftMargin) RM=$(skin_key MediaList RightMargin) SP=$(skin_key MediaList ButtonSpacing)
EXTRA=$(skin_key MediaList BtnExtraWidth)
img_w() { identify -format '%w' "$res/skin/default/$1"; }
BW=$(($(img_w encode_normal.bmp) + EXTRA)) BH=$(identify -format '%h' "$res/skin/default/encode_normal.bmp")
LW=$((win_w - PWW - MX - 2 * B))
btn_y=$((win_y + menu + T + 1 + BH / 2))
add_x=$((win_x + B + LM + BW / 2))
trim_left=$((LW - RM - BW))
stop_left=$((trim_left - BW - SP))
encode_left=$((stop_left - BW - SP))
encode_x=$((win_x + B + encode_left + BW / 2))
stop_x=$((win_x + B + stop_left + BW / 2))
LB=$(img_w log_normal.bmp)
log_x=$((win_x + win_w - PWW - B - MX - LB + LB / 2))
log_y=$((win_y + win_h - BS - SH + MY + 10))
# Rows: the list is at (1, 78) in the media list; the header and the row pitch
# below are measured with the default font.
row_y() { echo $((win_y + menu + T + 78 + 31 + $1 * 24)); }
row_x=$((win_x + B + 60))

click() { xdotool mousemove --sync "$1" "$2" click 1; }
encoders() { pgrep -P "$app_pid" -x vexo | tr '\n' ' '; }
states() {  # pid:state:utime of every encoder
  local p
  for p in $(encoders); do
    [ -r "/proc/$p/stat" ] || continue
    # Fields after the command name: state is the 1st, utime the 12th.
    awk -v p="$p" '{ sub(/^.*\) /, ""); printf "%s:%s:%s ", p, $1, $12 }' "/proc/$p/stat"
  done
}
sizes() { (cd "$work/out" && for f in *; do [ -e "$f" ] && printf '%s=%s ' "$f" "$(stat -c %s "$f")"; done); }
count_is() { [ "$(encoders | wc -w)" -eq "$1" ]; }
answer_yes() {  # the toolkit's question box: No on the left, Yes on the right
  local box
  box=$(xdotool search --sync --onlyvisible --name "$1" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$box")"
  shot "question"
  click $((X + WIDTH * 3 / 4)) $((Y + HEIGHT - 18))
  wait_for 5 sh -c "! xdotool search --onlyvisible --name '$1' >/dev/null 2>&1"
}
probe_all() {
  local f
  for f in "$work"/out/*; do
    echo "   $(basename "$f"): $(ffprobe -v error -show_entries format=duration:stream=codec_name,width,height \
      -of compact=p=0:nk=0 "$f" 2>&1 | tr '\n' ' ')"
  done
}

echo "== add: the add button, the dialog's location field, all files"
shot start
click "$add_x" "$btn_y"
byhand_pick_all "$work/clips/"
shot add-dialog
xdotool key Return
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^open$' >/dev/null 2>&1"
sleep 1
shot added

cpu_ticks() {  # cpu_ticks FIELD1 FIELD2: the program's /proc stat fields summed (clock ticks)
  awk -v a="$1" -v b="$2" '{ sub(/^.*\) /, ""); print $(a - 2) + $(b - 2) }' "/proc/$app_pid/stat"
}

echo "== 1. convert with the job limit 2"
gui_before=$(cpu_ticks 14 15) enc_before=$(cpu_ticks 16 17)
click "$encode_x" "$btn_y"
max=0 selected=no idle=0 first_pids= third=
while [ "$idle" -lt 6 ] && [ $SECONDS -lt 1800 ]; do
  pids=$(encoders)
  count=$(echo "$pids" | wc -w)
  [ "$count" -gt "$max" ] && max=$count
  if [ -z "$first_pids" ] && [ "$count" -eq 2 ]; then
    first_pids=$pids
    echo "   two encoders: $(states)"
  fi
  if [ "$selected" = no ] && [ "$count" -eq 2 ]; then
    sleep 1
    shot encoding-two
    click "$row_x" "$(row_y 0)"  # the first row: its encoder feeds the status line
    sleep 1
    shot first-row-selected
    click "$log_x" "$log_y"  # the log window; the encoder writes to it when it ends
    sleep 1
    shot log-window-while-encoding
    selected=yes
  fi
  for p in $pids; do
    case " $first_pids " in *" $p "*) continue ;; esac
    if [ -n "$first_pids" ] && [ -z "$third" ]; then
      third=$p
      echo "   third encoder $p started: $(states)"
      sleep 1
      shot third-started
    fi
  done
  # Two jobs may end in one tick, so the list counts as done after 3 s without one.
  if [ "$count" -eq 0 ] && [ -n "$first_pids" ]; then idle=$((idle + 1)); else idle=0; fi
  sleep 0.5
done
sleep 1.5
echo "   most encoders at once: $max"
gui=$(($(cpu_ticks 14 15) - gui_before)) enc=$(($(cpu_ticks 16 17) - enc_before))
echo "   CPU while converting: program $gui ticks, its encoders $enc ticks" \
  "($(awk -v g="$gui" -v e="$enc" 'BEGIN { printf "%.2f", e ? 100 * g / e : 0 }')%, clicks and repaints included)"
shot all-finished
probe_all
echo "== the log button again (the first row's messages), then the second row"
click "$log_x" "$log_y"
sleep 1.5
shot log-button-after-finish
click "$row_x" "$(row_y 1)"
sleep 1.5
shot log-of-second-row

echo "== 2. convert again, pause, resume"
click "$encode_x" "$btn_y"
answer_yes '^Convert Again$'
wait_for 30 count_is 2 || echo "   not two encoders: $(encoders)"
sleep 2
echo "   running: $(states)   $(sizes)"
shot before-pause
click "$encode_x" "$btn_y"  # the same button, now the pause button
sleep 1
echo "   paused:  $(states)   $(sizes)"
shot paused
sleep 4
echo "   4 s on:  $(states)   $(sizes)"
shot paused-later
click "$encode_x" "$btn_y"  # convert again: resume
sleep 2
echo "   resumed: $(states)"
shot resumed
wait_for 900 count_is 0
sleep 1.5
shot resumed-finished
probe_all

echo "== 3. convert again, stop"
click "$encode_x" "$btn_y"
answer_yes '^Convert Again$'
wait_for 30 count_is 2 || echo "   not two encoders: $(encoders)"
sleep 2
stopped_pids=$(encoders)
echo "   running: $(states)   $(sizes)"
click "$stop_x" "$btn_y"
answer_yes '^Stop Converting$'
sleep 1.5
echo "   after stop: encoders left: [$(encoders)]"
for p in $stopped_pids; do [ -e "/proc/$p" ] && echo "   $p still exists: $(cat /proc/$p/stat)"; done
echo "   files: $(sizes)"
shot stopped
echo "== done; screenshots in $shots"
