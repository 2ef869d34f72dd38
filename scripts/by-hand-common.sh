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
# The caller sets `set -uo pipefail` itself.

byhand_src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
app_pid= wm_pid= xvfb_pid=

byhand_prepare() {
  byhand_work=$1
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
