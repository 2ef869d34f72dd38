# Helpers shared by the shell benchmarks (sourced, never run). They use $WORK (a
# scratch folder) and $SRC (the source clip the outputs are compared with).

# One timed run: prints "wall cpu peak_kB".
timed() {
  local log="$WORK/time.txt"
  "$TIME" -f "%e %U %S %M" -o "$log" "$@" </dev/null >/dev/null 2>"$WORK/stderr.txt" || {
    echo "failed: $*" >&2; cat "$WORK/stderr.txt" >&2; exit 1; }
  awk '{ printf "%s %.3f %s\n", $1, $2 + $3, $4 }' "$log"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The smallest and the largest of the numbers on standard input: "min to max".
spread() { sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo " to " hi }'; }

psnr() {  # average PSNR of the video of $1 against the source; "n/a" without video
  if [ -z "$(ffprobe -v error -select_streams v -show_entries stream=index -of csv=p=0 "$1")" ]; then
    echo "n/a"; return
  fi
  ffmpeg -nostdin -v info -i "$1" -i "$SRC" -lavfi "[0:v][1:v]psnr" -f null - 2>&1 |
    sed -n 's/.*PSNR.* average:\([0-9.inf]*\).*/\1/p' | tail -1
}
