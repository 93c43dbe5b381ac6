#!/usr/bin/env bash
# Brevant.exe from the stand-in lobby under Wine (own display and prefix
# copy): the game view shows the table model in the top view, not the plain
# clear colour, and the overlay's three buttons.
#   scene-e2e.sh BIN-DIR WORK-DIR
set -uo pipefail
bin=$1 work=$2
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass
prog=
isolate_begin 1024x768x24 || exit 1
(cd "$bin" && exec "$root/scripts/wine-run" Brevant.exe) >/dev/null 2>&1 &
prog=$!

is_teal() { [ "$1" -le 8 ] && [ "$2" -ge 120 ] && [ "$2" -le 136 ] && [ "$3" -ge 120 ] && [ "$3" -le 136 ]; }
# First and last teal positions along a row (r ROW) or column (c COLUMN).
teal_span() {
  local geom
  if [ "$2" = r ]; then geom="1024x1+0+$3"; else geom="1x768+$3+0"; fi
  convert "$1" -crop "$geom" +repage -depth 8 txt:- | awk -F'[(),: ]+' -v axis="$2" '
    NR > 1 { pos = (axis == "r") ? $1 : $2; r = $3; g = $4; b = $5
             if (r <= 8 && g >= 120 && g <= 136 && b >= 120 && b <= 136) { if (first == "") first = pos; last = pos } }
    END { printf "%s %s\n", (first == "" ? -1 : first), (last == "" ? -1 : last) }'
}

shot=$work/scene.png
# The first frames glide from the start pose to the top view.
for i in $(seq 1 40); do
  sleep 1
  import -display "$DISPLAY" -window root "$shot" 2>/dev/null || continue
  read -r x0 x1 < <(teal_span "$shot" r 130)
  [ "$x0" -ge 0 ] && [ $((x1 - x0)) -gt 500 ] && break
done
read -r x0 x1 < <(teal_span "$shot" r 130)
read -r y0 y1 < <(teal_span "$shot" c $((x0 + 3)))
if [ "$x0" -lt 0 ] || [ "$y0" -lt 0 ]; then
  fail "no game view found on the screen"
else
  w=$((x1 - x0 + 1)) h=$((y1 - y0 + 1))
  pass "game view at ($x0, $y0), ${w}x$h"
  read -r r g b < <(pixel_rgb "$shot" $((x0 + w / 2)) $((y0 + h / 2)))
  if [ "$g" -gt $((r + 30)) ] && [ "$g" -gt $((b + 20)) ] && ! is_teal "$r" "$g" "$b"; then
    pass "cloth in the middle of the view ($r $g $b)"
  else
    fail "middle of the view is ($r $g $b), not the table's cloth"
  fi
  # Above the cloth, a quarter across: the cushion, then the wooden rail.
  wood=$(convert "$shot" -crop "1x120+$((x0 + w / 4))+$((y0 + h / 2 - 270))" +repage -depth 8 txt:- |
    awk -F'[(),: ]+' 'NR > 1 && $3 > $4 + 20 && $3 > $5 + 30 { n++ } END { print n + 0 }')
  [ "$wood" -ge 5 ] && pass "wooden rail above the cloth ($wood px)" || fail "no wooden rail above the cloth"
  for bx in 30 94 158; do
    read -r r g b < <(pixel_rgb "$shot" $((x0 + bx + 12)) $((y0 + h - 60 + 16)))
    [ "$b" -gt $((r + 40)) ] && ! is_teal "$r" "$g" "$b" && pass "button at x $bx ($r $g $b)" \
      || fail "no button at x $bx ($r $g $b)"
  done
fi
[ "$failures" -eq 0 ]
