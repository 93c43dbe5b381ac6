#!/usr/bin/env bash
# The private chat window as a user sees and works it, under Wine on a
# display and a prefix copy of its own, through our chat host (exports
# only): a screenshot shows its skinned panels and image buttons (pixels at
# known places of the drawn art), pointing at buttons shows their hover looks
# and a tooltip, and lines typed with the keyboard are sent on Enter, with
# nothing of the Enter key left in the input.
#   chat-windows-e2e.sh BIN-DIR WORK-DIR
set -uo pipefail
bin=$1 work=$2
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass

prog=
isolate_begin 1024x768x24 || exit 1

shot() { import -display "$DISPLAY" -window root "$work/$1.png"; }
gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }

coproc HOST { cd "$bin" && exec "$root/scripts/wine-run" brevant-chat-host.exe --script 2>"$work/host.err"; }
prog=$HOST_PID
say() { echo "$1" >&"${HOST[1]}"; }
# The next report line starting with $1 (other reports are kept in the log).
expect() {
  local line
  while IFS= read -r -t 60 line <&"${HOST[0]}"; do
    line=${line%$'\r'}
    echo "$line" >>"$work/reports.log"
    case $line in "$1"*) REPLY_LINE=$line; return 0 ;; esac
  done
  REPLY_LINE=
  return 1
}
# rect ID: sets X Y W H of a control of the private window.
rect() {
  say "rect $1"
  expect "rect $1 " || { X=0 Y=0 W=0 H=0; return 1; }
  read -r _ _ X Y W H <<<"$REPLY_LINE"
}
near() { # actual "r g b" expected "r g b" tolerance
  python3 -c "import sys; a=list(map(int,'$1'.split())); e=list(map(int,'$2'.split())); sys.exit(0 if all(abs(p-q)<=$3 for p,q in zip(a,e)) else 1)"
}

expect ready || { fail "the host did not start"; cat "$work/host.err"; exit 1; }
say "private 7"
expect "window " && pass "private window: $REPLY_LINE" || fail "no private window"
sleep 1.5
shot open

# The upper panel: the tile in its corner margin, the fill inside.
rect 1060
px=$(pixel_rgb "$work/open.png" "$X" "$Y")
near "$px" "223 224 239" 2 && pass "panel margin shows the tile ($px)" || fail "panel margin is $px"
px=$(pixel_rgb "$work/open.png" $((X + 6)) $((Y + H / 2)))
near "$px" "255 255 255" 2 && pass "panel inside is the fill ($px)" || fail "panel inside is $px"
rect 1061
px=$(pixel_rgb "$work/open.png" $((X + W - 1)) $((Y + H - 1)))
near "$px" "223 224 239" 2 && pass "lower panel margin shows the tile" || fail "lower panel margin is $px"

# Image buttons: their normal art (tools/chatart).
rect 1039
pic_x=$X pic_y=$Y
px=$(pixel_rgb "$work/open.png" $((X + 12)) $((Y + 12)))
near "$px" "250 205 40" 3 && pass "picture button shows its face ($px)" || fail "picture button centre is $px"
px=$(pixel_rgb "$work/open.png" $((X + 12)) "$Y")
near "$px" "160 180 215" 3 && pass "picture button has its normal frame" || fail "picture button frame is $px"
rect 1044
px=$(pixel_rgb "$work/open.png" $((X + 10)) $((Y + 6)))
near "$px" "255 255 255" 3 && pass "clear button shows its sheet" || fail "clear button sheet is $px"
rect 1045
px=$(pixel_rgb "$work/open.png" $((X + 12)) $((Y + 12)))
python3 -c "import sys; r,g,b=map(int,'$px'.split()); sys.exit(0 if r>150 and g<90 and b<90 else 1)" \
  && pass "exit button shows its red cross" || fail "exit button centre is $px"

# Pointing at the picture button: its hover art, then its tooltip.
xdotool mousemove $((pic_x + 12)) $((pic_y + 12))
sleep 0.6
shot hover
px=$(pixel_rgb "$work/hover.png" $((pic_x + 12)) "$pic_y")
near "$px" "229 151 0" 3 && pass "picture button shows its hover frame" || fail "hover frame is $px"
sleep 1.5
say tips
tips=
while expect "tip"; do
  [ "$REPLY_LINE" = "tips end" ] && break
  tips+="${REPLY_LINE#tip }|"
done
case $tips in *"$(gbk 表情贴图)"*) pass "the tooltip of the picture button is shown" ;; *) fail "tooltips shown: $tips" ;; esac

# The send button (a hover button): orange edge lines while pointed at.
rect 1004
send_x=$X send_y=$Y send_h=$H
before=$(pixel_rgb "$work/open.png" $((X + 2)) $((Y + H / 2)))
xdotool mousemove $((X + W / 2)) $((Y + H / 2))
sleep 0.6
shot hot
px=$(pixel_rgb "$work/hot.png" $((X + 2)) $((Y + H / 2)))
near "$px" "250 196 88" 3 && pass "send button shows its hot edge ($before -> $px)" || fail "send button edge is $px (was $before)"

# Typing: Enter sends (no chat.ini yet), and the input is empty afterwards.
rect 1002
xdotool mousemove $((X + W / 2)) $((Y + H / 2)) click 1
sleep 0.3
xdotool type --delay 30 hello
xdotool key Return
expect "sent " && [ "$REPLY_LINE" = "sent [size=2][color=#000000]hello[/color][/size]" ] \
  && pass "Enter sent the typed line" || fail "sent: $REPLY_LINE"
xdotool type --delay 30 again
xdotool key Return
expect "sent " && [ "$REPLY_LINE" = "sent [size=2][color=#000000]again[/color][/size]" ] \
  && pass "the next line has no line break of the Enter before" || fail "sent: $REPLY_LINE"

say quit
wait "$prog" 2>/dev/null
prog=
echo "$failures failures"
[ "$failures" -eq 0 ]
