#!/usr/bin/env bash
# Long chat lines and a line to a player who went offline, end to end: the
# stand-in server and two clients under Wine. Alice's input is filled with
# WM_SETTEXT (typed Chinese does not reach Wine through xdotool) and sent
# with Enter, more than a second apart (the flood control's rule). Judged by
# both outputs and alice's input as their controls hold them:
#   a line of 4087 bytes arrives whole; of 4088 bytes the first 4087 arrive
#   and the rest stays in the input, to go as the next line; a double-byte
#   character across the cut stays whole in the input; a line to bob after
#   bob dropped out of the game gets the server's system line, no chat line.
#   chat-e2e.sh BIN-DIR SERVER WORK-DIR
set -uo pipefail
bin=$1 server=$2 work=$3
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass

W=1250 H=760
names=(alice bob)

. "$(dirname "$0")/drive.sh"
drive_begin 2
seat_clients 2
sleep 3   # the windows have their final sizes
views 2 || { fail "no game view in every window"; exit 1; }

ax=$((W / 2)) ay=$((H / 2)) bx=$((W + W / 2)) by=$((H / 2))
read -r word ix iy iw ih <<<"$(probe rect $ax $ay 1008)"
[ "$word" = rect ] || { fail "no chat input in alice's window"; exit 1; }

# Texts as GBK bytes, written by Python: name -> file.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
zhong = '中'.encode('gbk')
texts = {
    'a4087': b'a' * 4087,
    'b4088': b'b' * 4088,
    'c4087': b'c' * 4085 + zhong,
    'd4088': b'd' * 4086 + zhong,
    'ask': b'are you there',
}
for name, data in texts.items():
    open(f'{work}/{name}.txt', 'wb').write(data)
PY

# send FILE-NAME: alice's input gets the file's text, then Enter in the input.
send() {
  local out
  out=$(probe settext $ax $ay 1008 "Z:$work/$1.txt")
  [[ "$out" == "settext 1 "* ]] || fail "WM_SETTEXT of $1: $out"
  press_enter
}
# press_enter: Enter in alice's input, more than a second after the last line.
press_enter() {
  sleep 1.3
  xdotool mousemove $((ix + 5)) $((iy + ih / 2)); sleep 0.2; xdotool click 1; sleep 0.2
  xdotool key Return; sleep 1
}
# input_is FILE-NAME|"": alice's input holds exactly that text now.
input_is() {
  probe text $ax $ay 1008 >"$work/input.txt"
  python3 - "$work/input.txt" "$1" "$work" <<'PY'
import sys
got = open(sys.argv[1], 'rb').read().rstrip(b'\n')
want = {'': b'', 'b': b'b', 'zhong': '中'.encode('gbk')}[sys.argv[2]]
sys.exit(0 if got == want else 1)
PY
}

send a4087;  input_is "" && pass "4087 bytes leave the input" || fail "4087 bytes: the input is not empty"
send b4088;  input_is b && pass "of 4088 bytes the last one waits in the input" || fail "4088 bytes: the input does not hold the last byte"
press_enter; input_is "" && pass "the rest went as the next line" || fail "the rest did not leave"
send c4087;  input_is "" && pass "4087 bytes ending in a double-byte character leave the input" || fail "c4087: the input is not empty"
send d4088;  input_is zhong && pass "a double-byte character across the cut waits whole in the input" || fail "d4088: the input does not hold the character"
press_enter; input_is "" && pass "the character went as the next line" || fail "the character did not leave"

# Every line reached bob's output and alice's own, once and in order.
probe text $bx $by 1016 >"$work/bob-output.txt"
probe text $ax $ay 1016 >"$work/alice-output.txt"
for who in bob alice; do
  python3 - "$work/$who-output.txt" <<'PY' && pass "$who's output shows each line once, whole and in order" || fail "$who's output lacks lines"
import sys
said = 'alice说： '.encode('gbk')
zhong = '中'.encode('gbk')
want = [b'a' * 4087, b'b' * 4087, b'b', b'c' * 4085 + zhong, b'd' * 4086, zhong]
lines = open(sys.argv[1], 'rb').read().split(b'\n')
got = [l[len(said):] for l in lines if l.startswith(said)]
print('   ', [(len(l), l[:1]) for l in got])
sys.exit(0 if got == want else 1)
PY
done

# A game, then bob drops out of it; alice talks to him.
start_game
for i in 0 1; do
  wait_trace $i 'OnGameState() : state 1, shooter 0, strokes 0' 20 || fail "${names[$i]} got no game start"
done
read -r word tx ty tw th <<<"$(probe rect $ax $ay 1003)"
# The target combo holds everyone, alice, bob. Each new choice gives the
# chat input the focus, which closes the list: open it for each step.
for _ in 1 2; do
  xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)); sleep 0.3; xdotool click 1; sleep 0.5
  xdotool key Down; sleep 0.5
done
[ "$(probe text $ax $ay 1003)" = bob ] && pass "alice talks to bob" || fail "bob is not alice's talk target"
kill "${pids[1]}"
for _ in $(seq 100); do grep -q 'dropped during the game' "$work/server.log" && break; sleep 0.1; done
grep -q 'dropped during the game' "$work/server.log" && pass "bob dropped out of the game" || fail "the server did not see bob drop"
sleep 1
send ask
probe text $ax $ay 1016 >"$work/alice-output-2.txt"
python3 - "$work/alice-output-2.txt" <<'PY' && pass "a line to the offline bob is answered with the server's system line" || fail "the line to the offline bob vanished"
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\n')
notice = 'bob已经断线，消息没有送到'.encode('gbk')
said = 'alice对bob说： are you there'.encode('gbk')
print('   ', lines[-3:])
sys.exit(0 if notice in lines and said not in lines else 1)
PY
input_is "" || fail "the line to bob stayed in the input"

echo "$failures failures"
[ $failures -eq 0 ]
