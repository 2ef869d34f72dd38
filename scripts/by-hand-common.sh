# Shared by the by-hand scripts (check-*.sh), which source it; never run in CI.
#   byhand_prepare WORK SHOTS TOOLS...   checks the built program (BUILD_DIR, default
#       build/) and the tools, makes WORK with home/, clips/ and out/ and a copy of the
#       bundle whose config.ini is fresh from resources/ with "OutputDir" in WORK/out
#       and the job limit 2; sets $res to its Resources folder.
#   byhand_display SCREEN [wm]            starts a private Xvfb (e.g. 1400x900), with
#       openbox when "wm" is given, exports DISPLAY and ends both at exit.
#   byhand_start                          starts the program the way "make run" does,
#       with HOME in WORK, output in WORK/program.log; sets $app_pid and $main (its window).
#       SDL's audio driver is $byhand_audio (default "dummy").
#   byhand_client WINDOW                  prints "x y width height" of its client area on
#       the screen (xdotool's geometry counts the window manager's frame twice).
#   byhand_locate PATH [TITLE]            in the shown file dialog (title matching the
#       pattern TITLE, default ^open$): PATH typed into its location field.
#   byhand_pick_all FOLDER [TITLE]        byhand_locate FOLDER, then every file in it
#       selected; the caller presses Return.
#   shot NAME                             a numbered screenshot SHOTS/NN-NAME.png of the
#       whole screen, or of $shot_crop (a geometry) when set; $n counts them.
#   skin_key SECTION KEY                  a value of the skin file $ini.
#   wait_for SECONDS COMMAND...           polls COMMAND every 0.2 s until it succeeds.
# The caller sets `set -uo pipefail` itself.

byhand_src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
app_pid= wm_pid= xvfb_pid= shot_crop= n=0

byhand_prepare() {
  byhand_work=$1 byhand_shots=$2
  local shots=$2 tool
  shift 2
  local bundle=${BUILD_DIR:-$byhand_src/build}/Morrowclip.app
  if [ ! -x "$bundle/Contents/MacOS/Morrowclip" ]; then
    echo "no program in $bundle: run 'make' first" >&2
    exit 1
  fi
  for tool in Xvfb xdotool import ffmpeg "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
  done
  rm -rf "$byhand_work"
  mkdir -p "$byhand_work/home" "$byhand_work/clips" "$byhand_work/out" "$shots"
  rm -f "$shots"/*.png
  cp -a "$bundle" "$byhand_work/"
  res=$byhand_work/Morrowclip.app/Contents/Resources
  cp "$byhand_src/resources/config.ini" "$res/config.ini"
  printf '\n[Preferences]\nOutputDir=%s\nProgressNum=2\n' "$byhand_work/out" >>"$res/config.ini"
}

byhand_cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}

byhand_display() {
  local disp=57
  while [ -e "/tmp/.X11-unix/X$disp" ] || [ -e "/tmp/.X$disp-lock" ]; do disp=$((disp + 1)); done
  export DISPLAY=:$disp
  Xvfb "$DISPLAY" -screen 0 "$1x24" -nolisten tcp >"$byhand_work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  trap byhand_cleanup EXIT
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$disp" ] && break; sleep 0.1; done
  if [ "${2:-}" = wm ]; then
    HOME="$byhand_work/home" openbox >"$byhand_work/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1
  fi
}

byhand_start() {
  (cd "$byhand_work" && HOME="$byhand_work/home" NO_AT_BRIDGE=1 SDL_AUDIODRIVER="${byhand_audio:-dummy}" \
    exec ./Morrowclip.app/Contents/MacOS/Morrowclip >"$byhand_work/program.log" 2>&1) &
  app_pid=$!
  main=$(xdotool search --sync --onlyvisible --name '^Morrowclip$' | head -1)
  sleep 2
}

byhand_client() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

byhand_locate() {
  local dialog
  dialog=$(xdotool search --sync --onlyvisible --name "${2:-^open\$}" | head -1)
  xdotool windowfocus --sync "$dialog"
  xdotool key ctrl+l
  sleep 0.5
  xdotool type --delay 20 "$1"
}

byhand_pick_all() {
  byhand_locate "$1" "${2:-}"
  xdotool key Return
  sleep 1
  xdotool key ctrl+a
  sleep 0.5
}

shot() {
  n=$((n + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$byhand_shots" "$n" "$1")
  if [ -n "$shot_crop" ]; then import -window root -crop "$shot_crop" +repage "$file"; else import -window root "$file"; fi
  echo "   screenshot $file"
}

skin_key() { sed -n "/^\[$1\]/,/^\[/s/^$2=//p" "$ini" | head -1 | tr -d '\r'; }

wait_for() {
  local end=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $end ]; do "$@" && return 0; sleep 0.2; done
  return 1
}
