#!/usr/bin/env bash
# Online play end to end: the stand-in server and three clients on loopback
# (two players and a looker-on), under Wine on one display and one prefix
# copy of their own, side by side, each driven on its own with xdotool, input
# given only once its trace (WINEDEBUG=+debugstr) shows the state it waits
# for. Judged by the traces, the windows' texts and their existence:
#   every client's replay of a stroke ends with the same ball positions
#   (all three for the break); the shooter's aim reaches the other views; a
#   chat line reaches the other outputs; a kick closes the victim's window;
#   the server's end closes every window; an unreachable server means local play.
#   online-e2e.sh BIN-DIR SERVER WORK-DIR
set -uo pipefail
bin=$1 server=$2 work=$3
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass

W=1250 H=760            # each client's window
names=(alice bob carol)

. "$(dirname "$0")/drive.sh"
drive_begin 3

seat_clients 3
pass "three clients at the table: $(last_trace 0 InitGameSession) / $(last_trace 1 InitGameSession) / $(last_trace 2 InitGameSession)"
grep -a -q 'looker-on' "$(trace 2)" && pass "the third client looks on" || fail "the third client is no looker-on"
sleep 3   # the scenes are set up and the windows have their final sizes
views 3 || { fail "no game view in every window"; exit 1; }

# Start: the players press Start; every view gets the first game state.
start_game
for i in 0 1 2; do
  wait_trace $i 'OnGameState() : state 1, shooter 0, strokes 0' 20 || fail "${names[$i]} got no game start"
done

# The shooter aims: its aim reaches the other views.
top 0
n1=$(lines 1) n2=$(lines 2)
read -r sx sy <<<"$(at 0 60 10)"
for k in 1 2 3 4 5 6; do xdotool mousemove $((sx + 3 * k)) $((sy + 2 * k)); sleep 0.4; done
if wait_trace 1 'UpdateAimAndPower() : aim' 10 "$n1" && wait_trace 2 'UpdateAimAndPower() : aim' 10 "$n2"; then
  pass "the shooter's aim reached the other views ($(last_trace 1 'aim'))"
else
  fail "the shooter's aim did not reach the other views"
fi

# The break and at least two more shots without spin, each by the shooter
# the last game state names.
strokes=0 targets=("60 0" "30 20" "-30 -20" "40 -30" "0 30")
for target in "${targets[@]}"; do
  shooter=$(judged_shooter) state=$(judged_state)
  [ "$state" = 5 ] && break
  top "$shooter"
  if [ "$state" = 2 ]; then place "$shooter" || { fail "ball in hand: not placed"; break; }; fi
  # shellcheck disable=SC2086
  shoot "$shooter" $target 1.2 || { fail "stroke $((strokes + 1)) did not start"; break; }
  strokes=$((strokes + 1))
  for i in 0 1 2; do wait_trace $i "strokes $strokes" 60 || fail "${names[$i]} got no state after stroke $strokes"; done
  [ $strokes -ge 3 ] && break
done
[ $strokes -ge 3 ] && pass "$strokes strokes played" || fail "only $strokes strokes played"

# The replays' end positions, per stroke, across the three views.
python3 - "$(trace 0)" "$(trace 1)" "$(trace 2)" <<'PY' && pass "replays agree" || fail "replays differ"
import re, sys
views = []
for path in sys.argv[1:]:
    h = {}
    for m in re.finditer(r'stroke (\d+) balls ([0-9A-F]{8})', open(path, encoding='latin-1').read()):
        h[int(m.group(1))] = m.group(2)
    views.append(h)
ok = all(1 in v for v in views) and len({v[1] for v in views}) == 1
for n in sorted(set().union(*views)):
    seen = {v[n] for v in views if n in v}
    print('   stroke', n, ' '.join(v.get(n, '--------') for v in views))
    ok = ok and len(seen) == 1
sys.exit(0 if ok else 1)
PY

# A chat line typed in one client appears in the other two outputs.
read -r word ix iy iw ih <<<"$(probe rect $((W / 2)) $((H / 2)) 1008)"
if [ "$word" = rect ]; then
  xdotool mousemove $((ix + 5)) $((iy + ih / 2)); sleep 0.3; xdotool click 1; sleep 0.3
  xdotool type --delay 50 "hello from alice"; xdotool key Return; sleep 2
  for i in 1 2; do
    probe text $((i * W + W / 2)) $((H / 2)) 1016 | grep -a -q "hello from alice" &&
      pass "the chat line reached ${names[$i]}" || fail "the chat line did not reach ${names[$i]}"
  done
else
  fail "no chat input in alice's window"
fi

# A kick closes the victim's window.
echo "kick carol" >&7
if probe count 15 2 >/dev/null; then pass "the kick closed carol's window"; else fail "carol's window stayed after the kick"; fi

# The server's end closes every window.
kill "$spid"; wait "$spid" 2>/dev/null; spid=
if probe count 20 0 >/dev/null; then pass "the server's end closed every window"; else fail "windows stayed after the server ended"; fi

# An unreachable address: the program plays locally.
client 0 "127.0.0.1:1" || fail "no window without a server"
sleep 6   # the scene is set up and the window has its final size
read -r word vx[0] vy[0] vw[0] vh[0] <<<"$(view_of 0)"
grep -a -q 'InitGameSession() : seat' "$(trace 0)" && fail "an unreachable server gave a session"
local_start=0
for _ in 1 2 3; do
  xdotool mousemove $((vx[0] + 62)) $((vy[0] + vh[0] - 44)); sleep 0.3; xdotool click 1
  wait_trace 0 'OnStartButton() : game state 0 -> 1' 5 && { local_start=1; break; }
done
[ $local_start = 1 ] && pass "without a server the game is local" || fail "without a server Start did not start a local game"

echo "$failures failures"
[ $failures -eq 0 ]
