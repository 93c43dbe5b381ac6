#!/usr/bin/env bash
# Benchmark under Wine (not a test): a chat flood into a full chat output.
# The stand-in server floods alice with LINES system lines (default 100000)
# once her output is full; bob's Start, pressed as the flood begins, makes
# the server queue the game's start behind the flood. From alice's trace time
# stamps (GetTickCount): the lines shown per second from the first flooded
# line to the last, and the time from the last flooded line to her answer to
# the game's start (her game state of the start comes right after the answer).
#   bench/online/chat-flood.sh [LINES] [BIN-DIR]   (after scripts/build native i686)
# BIN-DIR: the Windows programs to measure (default the i686 tree's).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/env.sh"
count=${1:-100000}
bin=${2:-$BREVANT_BUILD/i686/bin}
server=$BREVANT_BUILD/native/tools/gameserver/brevant-gameserver
work=$(mktemp -d "${TMPDIR:-/tmp}/chat-flood.XXXXXX")
W=1250 H=760
fill=2000   # more than the output holds
CLIENT_WINEDEBUG=+timestamp,+debugstr
. "$root/scripts/isolate.sh"
. "$root/tests/online/drive.sh"
drive_begin 2
fail() { echo "chat-flood: $*" >&2; exit 1; }

names=(alice bob)
seat_clients 2
sleep 3
views 2 || fail "no game views"

echo "flood alice $fill" >&7
wait_trace 0 "flood line $fill of $fill" 900 || fail "alice's output was never filled"
press_start 0
sleep 2
n=$(lines 0)
echo "flood alice $count" >&7
for _ in $(seq 100); do grep -q "control: flood of $count lines queued" "$work/server.log" && break; sleep 0.1; done
press_start 1
wait_trace 0 "flood line $count of $count\\b" 3600 "$n" || fail "the flood never reached alice's output"
wait_trace 0 'OnGameState() : state 1' 120 "$n" || fail "alice never answered the game's start"

python3 - "$(trace 0)" "$n" "$count" <<'PY'
import re, sys
path, skip, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
stamp = r'^\s*(\d+)\.(\d+):'
first = last = answer = None
shown = 0
for i, line in enumerate(open(path, encoding='latin-1')):
    if i < skip:
        continue
    m = re.match(stamp, line)
    if not m:
        continue
    t = int(m.group(1)) * 1000 + int(m.group(2))
    f = re.search(r'CChatClient::Append\(\) : flood line (\d+) of %d\b' % count, line)
    if f:
        shown += 1
        if first is None:
            first = t
        last = t
    elif last is not None and answer is None and 'OnGameState() : state 1' in line:
        answer = t
print(f'flood of {count} lines into a full output: {shown} shown in {(last - first) / 1000:.1f} s, '
      f'{(shown - 1) * 1000 / max(last - first, 1):.0f} lines a second')
print(f"from the last flooded line to the answer to the game's start: {answer - last} ms")
PY
echo "cores: $(nproc)"
