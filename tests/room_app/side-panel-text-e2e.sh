#!/usr/bin/env bash
# The side panel's small text on the screen, under Wine on a display and a
# prefix copy of its own: every label of the panel (buttons, the user list's
# headings, the two combos) stands inside its control's rectangle as the
# glyphs FreeType makes of the face that 宋体 names in the prefix, at 9 points
# (12 pixels), every stroke there and clearly apart from look-alike
# characters (panel_text.py judges). Without the font (no file in the
# prefix's Fonts folder, no name mapping) every label must fail the check.
#   side-panel-text-e2e.sh BIN-DIR WORK-DIR
set -uo pipefail
bin=$1 work=$2
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass
prog=
isolate_begin 1400x800x24 || exit 1
run() { "$root/scripts/wine-run" "$@"; }
probe() { (cd "$bin" && run side_panel_probe.exe "$@" | iconv -f GBK -t UTF-8 | tr -d '\r'); }
replacements='HKCU\Software\Wine\Fonts\Replacements'
font=$WINEPREFIX/drive_c/windows/Fonts/simsun.ttc
cp "$font" "$work/font.ttc"
family=$(run reg query "$replacements" /v 宋体 | iconv -f GBK -t UTF-8 | sed -n 's/.*REG_SZ *//p' | tr -d '\r')
[ -n "$family" ] && pass "宋体 is $family" || { fail "the prefix maps 宋体 to no face"; exit 1; }

# Each label with texts that look almost the same: the control (or the list's
# heading), its text as drawn and its rivals.
labels=(
  '1014 帮助 帮肋'
  '1013 设置 没直'
  '1001 大厅 太斤 犬厂'
  '1000 退出 退山 追击'
  '1015 颜色 彦巴 颇包'
  '1004 发送 友迸'
  'heading0 用户名 甩尸各 月卢多'
  'heading1 级别 圾列'
  'heading2 积分 枳公'
  'heading3 网络延时 冈给廷吋'
  'heading4 旁观对象 房现时豫'
  '1003 所有人 听右入 斩冇八'
  '1002 请选择短语 清选泽短话 情先译豆吾'
)

# Starts the program without a server (the panel's labels are the same),
# takes a screenshot ($1.png) and writes the judge's items to $1.items.
shoot() {
  (cd "$bin" && exec "$root/scripts/wine-run" Brevant.exe) >"$work/$1.log" 2>&1 &
  prog=$!
  local got
  got=$(probe main 40)
  [[ "$got" == main* ]] || { echo "no main window: $got"; stop; return 1; }
  sleep 2   # the panel laid out and painted
  local label at rest word x y w h i ids=() k=0
  declare -A rect=()
  for label in "${labels[@]}"; do
    read -r at rest <<<"$label"
    [[ $at == heading* ]] || ids+=("$at")
  done
  while read -r word x y w h; do
    [ "$word" = where ] && rect[${ids[k]}]=$x,$y,$w,$h
    k=$((k + 1))
  done < <(probe where "${ids[@]}")
  while read -r word i x y w h; do
    [ "$word" = heading ] && rect[heading$i]=$x,$y,$w,$h
  done < <(probe headings)
  : >"$work/$1.items"
  for label in "${labels[@]}"; do
    read -r at rest <<<"$label"
    [ -n "${rect[$at]:-}" ] || { echo "no rectangle for $at"; stop; return 1; }
    echo "${rect[$at]},${rest// /,}" >>"$work/$1.items"
  done
  import -display "$DISPLAY" -window root "$work/$1.png"
  stop
}
stop() {
  probe close 15 >/dev/null
  kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null; prog=
  wineserver -k 2>/dev/null
  sleep 0.5
}
judge() { # shot
  local items=()
  mapfile -t items <"$work/$1.items"
  /usr/bin/python3 "$root/tests/room_app/panel_text.py" "$work/$1.png" "$work/font.ttc" "$family" 12 "${items[@]}" \
    >"$work/$1.txt"
}

# A loaded machine may paint the panel late: a failed check is taken again.
shown=1
for attempt in 1 2 3; do
  shoot "shown$attempt" || continue
  judge "shown$attempt" && { shown=0; break; }
done
sed 's/^/     /' "$work/shown$attempt.txt" 2>/dev/null
[ $shown = 0 ] && pass "every label in the font, every stroke there (shot $attempt)" ||
  fail "labels not drawn as they should be"

rm -f "$font"
run reg delete "$replacements" /f >/dev/null 2>&1
if shoot nofont; then
  judge nofont
  bad=$(grep -c '^FAIL' "$work/nofont.txt")
  [ "$bad" = ${#labels[@]} ] && pass "without the font every label fails the check" ||
    { fail "without the font $bad of ${#labels[@]} labels fail:"; sed 's/^/     /' "$work/nofont.txt"; }
else
  fail "no panel without the font"
fi
[ "$failures" = 0 ]
