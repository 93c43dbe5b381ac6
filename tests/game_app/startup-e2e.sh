#!/usr/bin/env bash
# Brevant.exe from the stand-in lobby, under Wine on a display and a prefix
# copy of its own, in the situations the lobby can be in:
#   normal       the main window: title, teal game column >= 850 px, side panel
#                to its right; About; the smallest size; it closes when asked
#   no-pravik    a "Warning" box with the missing-library text; ends after OK
#   no-path      no shared-folder value: no window, no message, the program ends
#   no-overlay   two overlay images gone: two boxes, the window opens, the view
#                draws nothing
#   startup-e2e.sh BIN-DIR WORK-DIR [SCENARIO...]
set -uo pipefail
bin=$1 work=$2
shift 2
scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=(normal no-pravik no-path no-overlay)
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/isolate.sh"
mkdir -p "$work"

prog=
isolate_begin 1024x768x24 || exit 1
share=$WINEPREFIX/drive_c/Hollen
reg_key='HKCU\Software\Hollen\Share'

run() { "$root/scripts/wine-run" "$@"; }
probe() { (cd "$bin" && run probe.exe "$@" | iconv -f GBK -t UTF-8 | tr -d '\r'); }
start() {
  (cd "$bin" && exec "$root/scripts/wine-run" Brevant.exe) >/dev/null 2>&1 &
  prog=$!
}
# Waits up to $1 seconds for the program to end.
ended_within() {
  local i
  for ((i = 0; i < $1 * 10; i++)); do
    kill -0 "$prog" 2>/dev/null || { wait "$prog" 2>/dev/null; prog=; return 0; }
    sleep 0.1
  done
  return 1
}
stop() {
  if [ -n "$prog" ]; then kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null; prog=; fi
  wineserver -k 2>/dev/null
  sleep 0.5
}

# Length of the longest run of teal (0, 128, 128 within 8) on screen row $2 of $1, and where it ends.
teal_run() {
  convert "$1" -crop "1024x1+0+$2" +repage -depth 8 txt:- | awk -F'[(),: ]+' '
    NR > 1 { x = $1; r = $3; g = $4; b = $5
             teal = (r <= 8 && g >= 120 && g <= 136 && b >= 120 && b <= 136)
             if (teal) { run++; if (run > best) { best = run; end = x } } else run = 0 }
    END { printf "%d %d\n", best, end }'
}

failures=0
fail() { echo "FAIL [$scenario]: $*"; failures=$((failures + 1)); }
pass() { echo "ok   [$scenario]: $*"; }

title_utf8=三维台球

for scenario in "${scenarios[@]}"; do
  case $scenario in
    normal)
      start
      got=$(probe title 40)
      [ "$got" = "title $title_utf8" ] && pass "$got" || fail "main window: '$got'"
      got=$(probe frame)
      read -r _ fx fy fw fh _ ww wh <<<"$got"
      [ "$fx $fy $fw $fh" = "0 0 $ww $wh" ] && pass "frame at 0,0 sized ${fw}x${fh} from the screen" || fail "$got"
      sleep 3
      shot=$work/normal.png
      import -display "$DISPLAY" -window root "$shot"
      read -r run end < <(teal_run "$shot" 130)
      [ "$run" -ge 850 ] && pass "teal game column $run px wide" || fail "teal run on row 130 (above the table) is $run px"
      side=$(pixel_rgb "$shot" $((end + 40)) 400)
      [ "$side" != "0 128 128" ] && pass "side panel right of the view ($side)" || fail "no side panel at x $((end + 40))"
      got=$(probe about)
      date_re="发布日期 [A-Z][a-z][a-z] [ 0-9][0-9] [0-9]{4}"
      # (the system menu's item text is not readable from another process under Wine)
      want_re="^menu [^
]*
about $title_utf8\|1\.0\|三维台球：两人对战的八球台球游戏。\|$date_re
about closed\$"
      [[ "$got" =~ $want_re ]] && pass "About: ${got//$'\n'/ / }" || fail "About: '$got'"
      # The view only draws from the idle loop: where the dialog stood shows
      # what it showed before the dialog.
      sleep 1
      import -display "$DISPLAY" -window root "$work/after-about.png"
      centre=$(pixel_rgb "$work/after-about.png" 512 384)
      before=$(pixel_rgb "$work/normal.png" 512 384)
      [ "$centre" = "$before" ] && pass "redrawn after the dialog" || fail "after the dialog: $centre at 512,384, before it $before"
      # The bar stops at the game column's minimum on the left and 20 pixels
      # (and border and bar) before the right edge.
      got=$(probe drag 100)
      read -r _ vw _ sw _ cw <<<"$got"
      [ "${vw:-0}" -eq 850 ] && pass "dragged left: game column $vw" || fail "dragged left: '$got'"
      got=$(probe drag 5000)
      read -r _ vw _ sw _ cw <<<"$got"
      [ "${sw:-0}" -eq 20 ] && [ "${vw:-0}" -gt 850 ] && pass "dragged right: game column $vw, side $sw of $cw" ||
        fail "dragged right: '$got'"
      got=$(probe shrink 300 200)
      read -r _ fw fh _ sw _ vw <<<"$got"
      [ "${fw:-0}" -ge 550 ] && [ "${fh:-0}" -ge 400 ] && pass "frame kept at ${fw}x${fh}" || fail "shrunk to '$got'"
      [ "${vw:-0}" -ge 850 ] && [ "${sw:-0}" -ge 881 ] && pass "splitter $sw, game column $vw" || fail "panes: '$got'"
      got=$(probe close 15)
      [ "$got" = closed ] && pass "closes when asked" || fail "close: '$got'"
      ended_within 15 && pass "ended after closing" || fail "still running after closing"
      stop
      ;;
    no-pravik)
      mv "$share/Pravik.dll" "$work/Pravik.dll.away"
      start
      got=$(probe boxes 1 40)
      want="box Warning|找不到Pravik.dll,请重新安装大厅"
      [ "$(head -1 <<<"$got")" = "$want" ] && pass "$want" || fail "boxes: '$got'"
      ended_within 15 && pass "ended after OK" || fail "still running after OK"
      stop
      mv "$work/Pravik.dll.away" "$share/Pravik.dll"
      ;;
    no-path)
      run reg delete "$reg_key" /v Path /f >/dev/null 2>&1
      start
      got=$(probe quiet 8)
      [ "$got" = quiet ] && pass "no window, no message" || fail "$got"
      ended_within 10 && pass "ended by itself" || fail "still running"
      stop
      run reg add "$reg_key" /v Path /t REG_SZ /d 'C:\Hollen' /f >/dev/null 2>&1
      ;;
    no-overlay)
      mv "$share/Quenmar16/a3.bmp" "$share/Quenmar16/zhunxin.bmp" "$work/"
      start
      got=$(probe boxes 2 60)
      want=$'box '"$title_utf8"$'|缺少a3.bmp文件\nbox '"$title_utf8"$'|缺少zhunxin.bmp文件\nboxes 2'
      [ "$got" = "$want" ] && pass "two missing-file boxes" || fail "boxes: '$got'"
      got=$(probe title 30)
      [ "$got" = "title $title_utf8" ] && pass "the window still opens" || fail "main window: '$got'"
      sleep 3
      shot=$work/no-overlay.png
      import -display "$DISPLAY" -window root "$shot"
      read -r run end < <(teal_run "$shot" 400)
      [ "$run" -lt 50 ] && pass "the view draws nothing" || fail "teal run of $run px"
      stop
      mv "$work/a3.bmp" "$work/zhunxin.bmp" "$share/Quenmar16/"
      ;;
    *) fail "unknown scenario" ;;
  esac
done
[ "$failures" -eq 0 ]
