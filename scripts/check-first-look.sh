#!/usr/bin/env bash
# By hand, never in CI: the program's first look under a private Xvfb server with the
# openbox window manager, in one language (English or French), as a user meets it.
#
#   scripts/check-first-look.sh [English|French [work-folder [screenshot-folder]]]
#
# The program runs from a copy of build/Morrowclip.app inside the work folder (fresh
# config.ini, "OutputDir" in the work folder, job limit 2), with HOME in the work
# folder. Twelve files of mixed names are added through the add dialog: four short
# clips (they convert and finish), three files that are no media ("Unsupported"), two
# long 1080p jobs and three clips that wait behind them. The long jobs are played by
# a stand-in encoder put in front of vexo in the copied bundle: it reports a position
# past 1,000 s at over 10,000 kbit/s and then holds (the real encoder would need an
# hour for that). Screenshots: the idle window, the twelve rows while converting, the
# first long job selected (its status line), and the list after it lost the focus.
set -uo pipefail

language=${1:-English}
work=${2:-/tmp/mc-first-look-$language}
shots=${3:-$work/shots}
. "$(dirname "$0")/by-hand-common.sh"
byhand_prepare "$work" "$shots" openbox xwininfo
printf 'language=%s\nWinX=0\nWinY=0\n' "$language" >>"$res/config.ini"

clips=$work/clips
clip() {  # clip NAME SECONDS: a small real clip
  ffmpeg -v error -f lavfi -i "testsrc2=size=320x240:rate=25:duration=$2" \
    -f lavfi -i "sine=frequency=440:duration=$2" -c:v mpeg4 -q:v 5 -c:a mp2 -shortest -y "$clips/$1"
}
clip "01 Family holiday at the seaside, summer 2025 - the full version with every scene.avi" 2
clip "02 clip.avi" 1
clip "03 Concert – Orchestre de chambre (répétition générale).avi" 2
clip "04 東京の夜景と花火大会.avi" 1
head -c 30000 /dev/urandom >"$clips/05 broken download.avi"
: >"$clips/06 empty.mp4"
printf 'not a video\n%.0s' $(seq 200) >"$clips/07 notes.mpg"
for name in "08 Long 1080p master.mp4" "09 Second long 1080p job.mp4"; do
  ffmpeg -v error -f lavfi -i "color=c=0x204060:size=1920x1080:rate=1:duration=2000" \
    -c:v mpeg4 -q:v 31 -g 600 -y "$clips/$name"
done
clip "10 interview.avi" 1
clip "11 trailer.avi" 1
clip "12 webcam.avi" 1

# The stand-in for the long jobs; every other source goes to the real encoder.
macos=$work/Morrowclip.app/Contents/MacOS
mv "$macos/vexo" "$macos/vexo.real"
cat >"$macos/vexo" <<'STANDIN'
#!/usr/bin/env bash
for a in "$@"; do case "$a" in *"1080p"*) long=1 ;; esac; done
[ -n "${long:-}" ] || exec "$(dirname "$0")/vexo.real" "$@"
for i in $(seq 3600); do
  printf '|Time>>> %d.00\nframe=%6d fps=  29 size=%8dkB time=%d.00 bitrate=10814.6kbits/s\n' \
    $((1250 + i)) $((31250 + 25 * i)) $((1650216 + 1320 * i)) $((1250 + i))
  sleep 0.5
done
STANDIN
chmod +x "$macos/vexo"

byhand_display 1400x900 wm
byhand_start
read -r wx wy WIDTH HEIGHT < <(byhand_client "$main")
echo "== $language: main window at $wx,$wy size ${WIDTH}x$HEIGHT, display $DISPLAY"
at() { xdotool mousemove --sync $((wx + $1)) $((wy + $2)); }
click() { at "$1" "$2"; xdotool click 1; }
shot_crop=${WIDTH}x${HEIGHT}+$wx+$wy
# Client places from the default skin at its size (880 x 660) with the menu bar: the
# add and convert buttons, the rows (24 px apart), the side bar's name field.
add_x=45 button_y=37 row_x=60
case $language in French) convert_x=361 ;; *) convert_x=390 ;; esac
row_y() { echo $((142 + 24 * $1)); }

shot "$language-idle"
click $add_x $button_y
byhand_pick_all "$clips/" '^open$|^ouvrir$|^Ouvrir$'
xdotool key Return
sleep 3
shot "$language-added"
click "$convert_x" $button_y
for _ in $(seq 120); do
  [ "$(ls "$work/out" | wc -l)" -ge 6 ] && [ "$(pgrep -P "$app_pid" -x vexo | wc -l)" -ge 2 ] && break
  sleep 0.5
done
sleep 3
shot "$language-twelve-rows"
click $row_x "$(row_y 7)"
sleep 1.5
shot "$language-long-status-line"
click ${OUTSIDE_X:-700} ${OUTSIDE_Y:-60}  # a field of the side bar takes the focus
sleep 1
shot "$language-list-unfocused"
ls "$work/out"
