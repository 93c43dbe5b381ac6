#!/usr/bin/env bash
# A charged shot let go where the table does not get it, end to end: the
# stand-in server and two clients under Wine (own display and prefix copy).
# The shooter presses on the table and lets go over the draw button, answers
# No to the draw question, then presses again and lets go over the side
# panel. Each time the charge must end: no shot, and the power bar stands
# still across screenshots (a charge left on keeps it swinging).
#   charge-e2e.sh BIN-DIR SERVER WORK-DIR
set -uo pipefail
bin=$1 server=$2 work=$3
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass

W=1250 H=760            # each client's window
names=(alice bob)

. "$(dirname "$0")/drive.sh"
drive_begin 2

seat_clients 2
sleep 3   # the scenes are set up and the windows have their final sizes
views 2 || { fail "no game view in every window"; exit 1; }
start_game
for i in 0 1; do
  wait_trace $i 'OnGameState() : state 1, shooter 0, strokes 0' 20 || { fail "${names[$i]} got no game start"; exit 1; }
done
top 0

# The power bar of client 0's overlay (view pixels 5..207 x 75..90), the
# mean difference (0..255) of two screenshots there.
bar_diff() { # a b
  python3 - "$work/$1.png" "$work/$2.png" "$((vx[0] + 5))" "$((vy[0] + 75))" 203 16 <<'PY'
import sys
from screenshot import load_crop
x, y, w, h = map(int, sys.argv[3:7])
_, _, a = load_crop(sys.argv[1], x, y, w, h)
_, _, b = load_crop(sys.argv[2], x, y, w, h)
print(round(sum(abs(p - q) for p, q in zip(a, b)) / max(1, len(a)), 2))
PY
}
export PYTHONPATH="$root/tests/support"   # screenshot.py
shot() { import -display "$DISPLAY" -window root "$work/$1.png"; }
# still NAME: three screenshots a third of a second apart show the same bar
# (the swing moves it by 1.5 power units, several pixels, every 10 ms).
still() {
  local d1 d2
  shot "$1-a"; sleep 0.35; shot "$1-b"; sleep 0.35; shot "$1-c"
  d1=$(bar_diff "$1-a" "$1-b") d2=$(bar_diff "$1-b" "$1-c")
  echo "   power bar differences $d1 $d2"
  python3 -c "import sys; sys.exit(0 if max($d1, $d2) < 1.0 else 1)"
}
# press_on_table: holds the left button on a table point for a while.
press_on_table() {
  local sx sy
  read -r sx sy <<<"$(at 0 60 10)"
  xdotool mousemove $((sx - 5)) "$sy"; sleep 0.3; xdotool mousemove "$sx" "$sy"; sleep 0.5
  xdotool mousedown 1; sleep 0.7
}

# Let go over the draw button: its question comes, No is the answer.
n=$(lines 0)
press_on_table
xdotool mousemove $((vx[0] + 126 - 20)) $((vy[0] + vh[0] - 44)); sleep 0.2
xdotool mousemove $((vx[0] + 126)) $((vy[0] + vh[0] - 44)); sleep 0.3
xdotool mouseup 1
read -r word text <<<"$(probe box 10 $((W / 2)) $((H / 2)) 7 | iconv -f GBK -t UTF-8)"
if [ "$word" = box ] && [ "$text" = "请确认是否要求和？" ]; then pass "the draw question came and was answered No"
else fail "no draw question ($word $text)"; fi
sleep 0.5
tail -n +"$((n + 1))" "$(trace 0)" | grep -a -q 'StartShot() : stroke' && fail "the release over the button shot"
still button && pass "after a release over the draw button the power bar stands still" ||
  fail "after a release over the draw button the power bar still swings"

# Let go over the side panel: the view does not get that release on its own.
n=$(lines 0)
xdotool mousemove $((vx[0] + vw[0] / 2)) $((vy[0] + vh[0] / 2)); sleep 0.3
press_on_table
xdotool mousemove $((vx[0] + vw[0] + 80)) $((vy[0] + vh[0] / 2)); sleep 0.2
xdotool mousemove $((vx[0] + vw[0] + 120)) $((vy[0] + vh[0] / 2)); sleep 0.3
xdotool mouseup 1
sleep 0.5
tail -n +"$((n + 1))" "$(trace 0)" | grep -a -q 'StartShot() : stroke' && fail "the release over the side panel shot"
still panel && pass "after a release over the side panel the power bar stands still" ||
  fail "after a release over the side panel the power bar still swings"

# The charge ended, the game did not: a shot on the table still starts.
xdotool mousemove $((vx[0] + vw[0] / 2)) $((vy[0] + vh[0] / 2)); sleep 0.3
if shoot 0 60 10 0.5; then pass "the next shot on the table starts"; else fail "no shot after the charges ended"; fi

echo "$failures failures"
[ $failures -eq 0 ]
