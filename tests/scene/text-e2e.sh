#!/usr/bin/env bash
# The overlay's text on the screen, under Wine (own display and prefix copy):
# after Start in local play, the players' names (the left one, to shoot, red),
# the three key hints and the status line "游戏开始啦" are the glyphs FreeType
# makes of the game's font, each where it belongs; the small ones are the
# font's hand-made bitmaps. Without the font file the same check must fail.
#   text-e2e.sh BIN-DIR WORK-DIR
set -uo pipefail
bin=$1 work=$2
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass
prog=
isolate_begin 1024x768x24 || exit 1
font=$WINEPREFIX/drive_c/windows/Fonts/simsun.ttc
cp "$font" "$work/simsun.ttc"

# Starts the program, presses Start and takes a screenshot ($1.png) while the
# status line still stands; sets vx vy vw vh to the game view's client area.
start_and_shoot() {
  (cd "$bin" && exec "$root/scripts/wine-run" Brevant.exe) >/dev/null 2>&1 &
  prog=$!
  local word
  read -r word vx vy vw vh <<<"$( (cd "$bin" && "$root/scripts/wine-run" play_probe.exe view 40) | tr -d '\r')"
  [ "$word" = view ] || return 1
  sleep 6   # the scene is set up and the window has its final size
  read -r word vx vy vw vh <<<"$( (cd "$bin" && "$root/scripts/wine-run" play_probe.exe view 5) | tr -d '\r')"
  xdotool mousemove $((vx + 62)) $((vy + vh - 44)); sleep 0.3; xdotool click 1
  # The line stands for three one-second ticks before it climbs.
  sleep 1.5
  import -display "$DISPLAY" -window root "$work/$1.png"
  kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null; prog=
  wineserver -k 2>/dev/null
  sleep 0.5
}

# Where the text stands, in view pixels: baselines of the names, the key
# hints (a 1024-pixel-wide desktop) and the status line, which stands at
# (39, 38) of a 100 x 80 frame from the bottom-left (a 10-byte text), sized
# from the view by the camera.
items() {
  local w=$vw h=$vh size
  size=$(python3 -c "
w, h = $w, $h
print(int(w / 1024 * 50) if w >= 748 and h > 600 else int((1 - (800 - w) / 650) * 50) if w >= 525 and h > 480 else 50)")
  printf '%s\n' \
    "10,20,15,red,左玩家" \
    "$((w - 100)),20,15,white,右玩家" \
    "$((w / 2 - 150)),$((h - 50)),15,white,注意: 按下鼠标右键不放同时移动鼠标即可旋转球桌," \
    "$((w / 2 - 105)),$((h - 30)),15,white,也可用键盘: 'A' 左转, 'D' 右转" \
    "$((w / 2 - 105)),$((h - 10)),15,white,'F2' 切到顶视图, 'F3'切换回原来的视图" \
    "$((39 * w / 100)),$((h - 38 * h / 80)),$size,white,游戏开始啦"
}
judge() { # screenshot
  local list=()
  mapfile -t list < <(items)
  /usr/bin/python3 "$root/tests/scene/text_pixels.py" bitmap "$work/$1.png" "$work/simsun.ttc" "$vx" "$vy" "${list[@]}"
}

if start_and_shoot shown; then
  pass "game view at $vx,$vy size ${vw}x$vh"
  judge shown >"$work/shown.txt"; status=$?
  sed 's/^/     /' "$work/shown.txt"
  [ $status -eq 0 ] && pass "names, key hints and status line drawn in the font" || fail "text not drawn as it should be"
else
  fail "no game view"
fi

rm -f "$font"
if start_and_shoot nofont; then
  judge nofont >"$work/nofont.txt"; status=$?
  bad=$(grep -c '^FAIL' "$work/nofont.txt")
  [ $status -ne 0 ] && [ "$bad" -eq 6 ] && pass "without the font file every text fails the check" ||
    { fail "without the font file the check still passed:"; sed 's/^/     /' "$work/nofont.txt"; }
else
  fail "no game view without the font file"
fi
[ "$failures" -eq 0 ]
