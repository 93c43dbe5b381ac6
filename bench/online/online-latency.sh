#!/usr/bin/env bash
# Benchmark under Wine (not a test): from the shooter's release to the first
# replay frame on the other player's view, over loopback, from the clients'
# trace time stamps (GetTickCount, one clock for both processes), as the
# median of SHOTS shots (default 20); also the median time the other view
# spends simulating the shot before that frame.
#   bench/online/online-latency.sh [SHOTS]     (after scripts/build native i686)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/env.sh"
shots=${1:-20}
bin=$BREVANT_BUILD/i686/bin
server=$BREVANT_BUILD/native/tools/gameserver/brevant-gameserver
work=$(mktemp -d "${TMPDIR:-/tmp}/online-latency.XXXXXX")
W=1250 H=760
. "$root/scripts/isolate.sh"
. "$root/tests/online/drive.sh"
drive_begin 2
fail() { echo "online-latency: $*" >&2; exit 1; }

names=(alice bob)
seat_clients 2
sleep 3
views 2 || fail "no game views"
start_game
wait_trace 1 'OnGameState() : state 1, shooter 0, strokes 0' 20 || fail "no game start"

# Short, soft shots at points around the table; a new game when one ends.
targets=("60 0" "30 20" "-30 -20" "40 -30" "0 30" "-60 10" "20 -10" "90 25")
done=0 k=0
while [ $done -lt "$shots" ]; do
  shooter=$(judged_shooter) state=$(judged_state)
  if [ "$state" = 5 ]; then start_game; sleep 2; continue; fi
  top "$shooter"
  if [ "$state" = 2 ]; then place "$shooter" || fail "ball in hand: not placed"; fi
  # shellcheck disable=SC2086
  shoot "$shooter" ${targets[$((k % ${#targets[@]}))]} 0.15 || fail "shot $((done + 1)) did not start"
  k=$((k + 1)) done=$((done + 1))
  stroke=$(last_trace "$shooter" 'StartShot() : stroke' | sed -n 's/.*stroke \([0-9]*\) .*/\1/p')
  for i in 0 1; do wait_trace $i "strokes $stroke\\b" 90 || fail "no judged state after stroke $stroke"; done
done

python3 - "$(trace 0)" "$(trace 1)" <<'PY'
import re, statistics, sys
def read(path):
    text = open(path, encoding='latin-1').read()
    starts = {}      # (game, stroke) -> (tick, simulation ms)
    firsts = {}
    game = 0
    for line in text.splitlines():
        m = re.search(r'StartShot\(\) : stroke (\d+) at (\d+), simulated in (\d+) ms', line)
        if m:
            starts.setdefault((game, int(m.group(1))), (int(m.group(2)), int(m.group(3))))
        m = re.search(r'ReplayShot\(\) : stroke (\d+) first frame at (\d+)', line)
        if m:
            firsts.setdefault((game, int(m.group(1))), int(m.group(2)))
        if 'strokes 0' in line and 'OnGameState' in line:
            game += 1
    return starts, firsts
a, b = read(sys.argv[1]), read(sys.argv[2])
lat, sim = [], []
for key in set(a[0]) & set(b[0]):
    # The shooter's view starts first (at the release); the other starts on the shot message.
    (shooter, other) = (a, b) if a[0][key][0] <= b[0][key][0] else (b, a)
    if key in other[1]:
        lat.append(other[1][key] - shooter[0][key][0])
        sim.append(other[0][key][1])
print(f'shots {len(lat)}')
if lat:
    print(f"release to the other player's first replay frame: median {statistics.median(lat):.0f} ms "
          f'(min {min(lat)}, max {max(lat)})')
    print(f"the other player's simulation of the shot: median {statistics.median(sim):.0f} ms")
    print(f'beyond the simulation: median {statistics.median([l - s for l, s in zip(lat, sim)]):.0f} ms')
PY
