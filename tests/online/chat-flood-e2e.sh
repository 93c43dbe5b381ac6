#!/usr/bin/env bash
# A chat flood end to end: the stand-in server and three clients on loopback
# under Wine (alice and bob seated, carol looking on), judged by the order of
# events in their traces and the server's log, never by how long they took:
#   a flood that fills alice's output many times over and passes what the
#   link reads ahead reaches her output whole, once and in order, and the
#   game's start that bob's Start queued behind it is answered after it;
#   a click on carol's exit button during a flood closes her client before
#   the server has written the flood's last line.
#   chat-flood-e2e.sh BIN-DIR SERVER WORK-DIR
set -uo pipefail
bin=$1 server=$2 work=$3
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass

W=1250 H=760

. "$(dirname "$0")/drive.sh"
drive_begin 3
# The server's connection number of the n-th client to join (1, 2, 3).
conn_of() { grep -a 'joined:' "$work/server.log" | sed -n "$1s/^conn \([0-9]*\):.*/\1/p"; }

names=(alice bob carol)
seat_clients 3
sleep 3
views 3 || { fail "no game view in every window"; exit 1; }

# 1. alice is ready; the flood comes; bob's Start makes the server queue the
# game's start behind it.
press_start 0
sleep 1
lines=20000
n=$(lines 0)
echo "flood alice $lines" >&7
for _ in $(seq 100); do grep -q "control: flood of $lines lines queued for alice" "$work/server.log" && break; sleep 0.1; done
press_start 1
if wait_trace 0 'OnGameState() : state 1' 300 "$n"; then
  pass "alice answered the game's start"
else
  fail "alice never answered the game's start"
fi
python3 - "$(trace 0)" "$n" "$lines" "$work/server.log" "$(conn_of 1)" <<'PY' && pass "every flooded line reached alice's output once and in order, then the game's start" || fail "alice's output did not get the flood whole and in order"
import re, sys
path, skip, count, log, conn = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
shown, started = [], None
for i, line in enumerate(open(path, encoding='latin-1')):
    if i < skip:
        continue
    m = re.search(r'CChatClient::Append\(\) : flood line (\d+) of %d\b' % count, line)
    if m:
        shown.append(int(m.group(1)))
    elif 'OnGameState() : state 1' in line and started is None:
        started = len(shown)
ok = shown == list(range(1, count + 1)) and started == count
print(f'   {len(shown)} flooded lines appended, the game state after {started} of them')
events = [l.strip() for l in open(log) if l.startswith(f'conn {conn}:')]
written = [i for i, e in enumerate(events) if 'flood of %d lines written' % count in e]
answered = [i for i, e in enumerate(events) if 'start answered' in e]
print(f'   server: flood written at event {written}, start answered at event {answered}')
ok = ok and len(written) == 1 and len(answered) == 1 and written[0] < answered[0]
sys.exit(0 if ok else 1)
PY
probe text $((W / 2)) $((H / 2)) 1016 >"$work/output-0.txt"
python3 - "$work/output-0.txt" "$lines" <<'PY' && pass "alice's output ends with the last line and begins with a whole one" || fail "alice's output is not whole lines ending with the last"
import re, sys
text = open(sys.argv[1], encoding='latin-1').read().replace('\r', '')
lines = [l for l in text.split('\n') if l]
nums = [int(m.group(1)) for m in (re.fullmatch(r'flood line (\d+) of %s' % sys.argv[2], l) for l in lines) if m]
print(f'   {len(lines)} lines shown, {len(text)} characters')
ok = len(nums) == len(lines) and nums[-1] == int(sys.argv[2]) and nums == list(range(nums[0], nums[-1] + 1))
sys.exit(0 if ok and len(text) <= 32768 + len(lines) else 1)
PY

# 2. A click on carol's exit button during a flood far longer than it takes.
big=200000
n=$(lines 2)
echo "flood carol $big" >&7
wait_trace 2 "flood line 100 of $big\\b" 60 "$n" || fail "the flood never reached carol"
read -r word ex ey ew eh <<<"$(probe rect $((2 * W + W / 2)) $((H / 2)) 1000)"
if [ "$word" = rect ]; then
  xdotool mousemove $((ex + ew / 2)) $((ey + eh / 2)); sleep 0.2; xdotool click 1
  wait "${pids[2]}"
  status=$?
  pids[2]=
  [ "$status" = 0 ] && pass "carol's client ended with 0" || fail "carol's client ended with $status"
  sleep 1
  python3 - "$(trace 2)" "$big" "$work/server.log" "$(conn_of 3)" <<'PY' && pass "carol's client closed before the server had written the flood's last line" || fail "carol's client did not close during the flood"
import re, sys
path, count, log, conn = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
shown = [int(m.group(1)) for m in re.finditer(r'flood line (\d+) of %d\b' % count, open(path, encoding='latin-1').read())]
events = [l.strip() for l in open(log) if l.startswith(f'conn {conn}:')]
closed = [i for i, e in enumerate(events) if 'closed by the client' in e or 'connection lost' in e]
written = [i for i, e in enumerate(events) if 'flood of %d lines written' % count in e]
print(f'   carol showed {len(shown)} of {count} lines; server events {events[-3:]}')
ok = shown == list(range(1, len(shown) + 1)) and len(shown) < count and closed and (not written or closed[0] < written[0])
sys.exit(0 if ok else 1)
PY
else
  fail "no exit button in carol's window"
fi

echo "$failures failures"
[ $failures -eq 0 ]
