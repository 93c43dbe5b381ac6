#!/usr/bin/env bash
# Two players at one computer, under Wine on a display and a prefix copy of
# its own, driven with xdotool and judged by screenshots and by the trace
# lines the program writes (WINEDEBUG=+debugstr):
#   Start disables the start button's look; the break changes the table and
#   spreads the rack; shots go on until the rules pass the turn; the other
#   player shoots; giving up gives the start button its enabled look back.
# DirectSound writes to an ALSA file device (a HOME of its own): the
# captured audio after the break is not silent.
#   play-e2e.sh BIN-DIR WORK-DIR
set -uo pipefail
bin=$1 work=$2
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass
mkdir -p "$work/home"

prog=
isolate_begin 1024x768x24 || exit 1
audio_to_file "$work/home" "$work/audio.raw"

trace=$work/trace.log
shot() { import -display "$DISPLAY" -window root "$work/$1.png"; }
# Waits up to $2 seconds for a trace line matching $1 after line $3 (default 0).
wait_trace() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    tail -n +"$((${3:-0} + 1))" "$trace" | grep -a -q -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
lines() { wc -l <"$trace"; }
# Mean absolute difference (0..255) of two screenshots within a rectangle.
region_diff() { # a b x y w h
  python3 "$work/img.py" diff "$work/$1.png" "$work/$2.png" "$3" "$4" "$5" "$6"
}

export PYTHONPATH="$root/tests/support"   # screenshot.py
cat >"$work/img.py" <<'PY'
import sys
from screenshot import load_crop as load
def cloth(r, g, b):
    return g > r + 40 and g > b + 20
cmd = sys.argv[1]
if cmd == 'diff':
    x, y, w, h = map(int, sys.argv[4:8])
    _, _, a = load(sys.argv[2], x, y, w, h)
    _, _, b = load(sys.argv[3], x, y, w, h)
    print(sum(abs(p - q) for p, q in zip(a, b)) / max(1, len(a)))
elif cmd == 'cloth-run':
    # The run of cloth-green pixels through the view's centre row: its ends.
    x, y, w = map(int, sys.argv[3:6])
    _, _, a = load(sys.argv[2], x, y, w, 1)
    px = [cloth(a[3 * i], a[3 * i + 1], a[3 * i + 2]) for i in range(w)]
    c = w // 2
    lo = c
    while lo > 0 and (px[lo - 1] or px[lo - 2 if lo > 1 else 0]):
        lo -= 1
    hi = c
    while hi < w - 1 and (px[hi + 1] or px[hi + 2 if hi < w - 2 else w - 1]):
        hi += 1
    print(x + lo, x + hi)
elif cmd == 'ball-kept':
    # Of the ball pixels of the first shot in a rectangle, the share that are
    # ball pixels at the same place in the second: near 1 when nothing moved.
    x, y, w, h = map(int, sys.argv[4:8])
    _, _, a = load(sys.argv[2], x, y, w, h)
    _, _, b = load(sys.argv[3], x, y, w, h)
    def ball(p, i):
        return not cloth(p[i], p[i + 1], p[i + 2]) and max(p[i], p[i + 1], p[i + 2]) > 60
    was = [i for i in range(0, len(a), 3) if ball(a, i)]
    print(sum(1 for i in was if ball(b, i)) / max(1, len(was)))
elif cmd == 'ball-pixels':
    # Pixels in a rectangle that are neither cloth nor its shadows.
    x, y, w, h = map(int, sys.argv[3:7])
    _, _, a = load(sys.argv[2], x, y, w, h)
    n = 0
    for i in range(0, len(a), 3):
        r, g, b = a[i], a[i + 1], a[i + 2]
        if not cloth(r, g, b) and max(r, g, b) > 60:
            n += 1
    print(n)
PY

(cd "$bin" && HOME=$work/home WINEDEBUG=+debugstr exec "$root/scripts/wine-run" Brevant.exe) \
  >"$work/out.log" 2>"$trace" &
prog=$!
view() { (cd "$bin" && "$root/scripts/wine-run" play_probe.exe view 40) | tr -d '\r'; }
read -r word vx vy vw vh <<<"$(view)"
[ "$word" = view ] || { fail "no game view"; exit 1; }
sleep 6   # the scene is set up and the window has its final size
read -r word vx vy vw vh <<<"$(view)"
pass "game view at $vx,$vy size ${vw}x$vh"
cx=$((vx + vw / 2)) cy=$((vy + vh / 2))
by=$((vy + vh - 60))   # the buttons' top
start_x=$((vx + 30)) giveup_x=$((vx + 158))

shot s0
# Start: the rack, the turn to the left player, the button's disabled look.
xdotool mousemove $((start_x + 32)) $((by + 16)); sleep 0.3; xdotool click 1
if wait_trace 'OnStartButton() : game state 0 -> 1' 5; then pass "Start: aiming"; else fail "Start did not start"; fi
xdotool mousemove $((vx + 500)) $((by + 16)); sleep 1
shot s1
d=$(region_diff s0 s1 "$start_x" "$by" 64 32)
python3 -c "import sys; sys.exit(0 if $d > 20 else 1)" && pass "start button looks disabled (difference $d)" ||
  fail "start button look unchanged (difference $d)"

# The top view: table (0, 0) at the view's centre, the long side across.
top_view() { xdotool key F2; sleep 3; }
top_view
shot top0
# Measured on a row below the balls' line (the cue ball and the rack sit on it).
read -r left right <<<"$(python3 "$work/img.py" cloth-run "$work/top0.png" "$vx" $((cy + vh / 6)) "$vw")"
scale=$(python3 -c "print(($right - $left) / 2 / 135.0)")   # pixels per render unit (cushions included)
pass "table cloth from x $left to $right, $scale px per unit"
at() { # table x y -> screen x y
  python3 -c "print(round($cx + $1 * $scale), round($cy - $2 * $scale))"
}
# The rack's square: table x 60 .. 96, y -20 .. 20.
read -r rx ry <<<"$(at 60 20)"
read -r rx2 ry2 <<<"$(at 96 -20)"
rack_box() { python3 "$work/img.py" ball-pixels "$work/$1.png" "$rx" "$ry" $((rx2 - rx)) $((ry2 - ry)); }
before=$(rack_box top0)

# Length in pixels of the power bar (view x 5 onwards, y 75 to 90).
power_bar() {
  import -display "$DISPLAY" -window root -crop "200x1+$((vx + 6))+$((vy + 82))" +repage -depth 8 txt:- |
    awk -F'[(),: ]+' 'NR > 1 && !($3 <= 16 && $4 >= 112 && $4 <= 144 && $5 >= 112 && $5 <= 144) { n++ }
                      END { print n + 0 }'
}
# Shoots from the cue ball towards table point ($1, $2): the press charges
# until the power bar is $3 pixels long (5 per power unit, 200 at the top;
# the power swings, so this waits for the frames rather than the clock).
# Returns when the rules have judged the shot.
shoot() {
  local n sx sy i
  n=$(lines)
  read -r sx sy <<<"$(at "$1" "$2")"
  xdotool mousemove $((sx - 3)) "$sy"; sleep 0.2; xdotool mousemove "$sx" "$sy"; sleep 0.3
  xdotool mousedown 1
  for ((i = 0; i < 100; i++)); do [ "$(power_bar)" -ge "$3" ] && break; done
  xdotool mouseup 1
  wait_trace 'OnLButtonUp() : game state 1 -> 3' 3 "$n" || return 1
  wait_trace 'CGameView::ApplyPoolRules()' 40 "$n" || return 1
  judged=$(tail -n +"$((n + 1))" "$trace" | grep -a 'ApplyPoolRules()' | tail -1)
}
# With ball in hand: the cue ball goes to table (-100, $1) on a click.
place() {
  local n sx sy
  n=$(lines)
  read -r sx sy <<<"$(at -100 "$1")"
  xdotool mousemove $((sx - 3)) "$sy"; sleep 0.2; xdotool mousemove "$sx" "$sy"; sleep 0.3
  xdotool click 1
  wait_trace 'OnLButtonUp() : game state 2 -> 1' 3 "$n"
}

if shoot 0 0 185; then pass "break judged: ${judged#*: }"; else fail "the break was not judged"; fi
sleep 1
top_view
shot top1
after=$(rack_box top1)
kept=$(python3 "$work/img.py" ball-kept "$work/top0.png" "$work/top1.png" "$rx" "$ry" $((rx2 - rx)) $((ry2 - ry)))
d=$(region_diff top0 top1 "$left" $((cy - (right - left) / 4)) $((right - left)) $(((right - left) / 2)))
# Where the rack's balls come to rest varies with the rack's order, so the
# rack box may hold as many ball pixels as before; the balls left their places.
python3 -c "import sys; sys.exit(0 if $d > 1 and $kept < 0.85 else 1)" &&
  pass "the table changed (difference $d) and the rack spread (ball pixels $before -> $after, $kept still in place)" ||
  fail "the break left the table as it was (difference $d, rack pixels $before -> $after, $kept still in place)"

# On until the rules give the turn to the right player (seat 1).
targets=("30 20" "-30 -20" "60 30" "0 40" "-60 0" "90 -30" "20 -40" "100 20")
i=0
while ! grep -q 'next shooter 1' <<<"$judged" && [ $i -lt ${#targets[@]} ]; do
  if grep -q 'state 2' <<<"$judged"; then place 0 || place 30 || fail "ball in hand: not placed"; fi
  # shellcheck disable=SC2086
  shoot ${targets[$i]} 100 || { fail "shot $((i + 2)) not judged"; break; }
  i=$((i + 1))
done
if grep -q 'next shooter 1' <<<"$judged"; then pass "turn passed: ${judged#*: }"; else fail "the turn never passed"; fi
if grep -q 'state 2' <<<"$judged"; then place 0 || place 30 || fail "ball in hand: not placed"; fi
if shoot 0 20 100 && grep -q 'shooter 1 potted' <<<"$judged"; then pass "the right player shot: ${judged#*: }"
else fail "no shot of the right player was judged"; fi

# Give up: the game ends and Start looks enabled again.
n=$(lines)
xdotool mousemove $((giveup_x + 32)) $((by + 16)); sleep 0.3; xdotool click 1
if wait_trace 'OnGiveUp() : game state [0-9] -> 5' 5 "$n"; then pass "gave up: game over"; else fail "give up did nothing"; fi
xdotool mousemove $((vx + 500)) $((by + 16)); sleep 1
shot s2
d=$(region_diff s0 s2 "$start_x" "$by" 64 32)
python3 -c "import sys; sys.exit(0 if $d < 8 else 1)" && pass "start button looks enabled again (difference $d)" ||
  fail "start button still looks disabled (difference $d)"

# Sound: the captured audio holds the game's sounds.
loud=$(python3 - "$work/audio.raw" <<'PY'
import sys
try:
    data = open(sys.argv[1], 'rb').read()
except OSError:
    data = b''
print(sum(1 for i in range(0, len(data) - 1, 2)
          if abs(int.from_bytes(data[i:i + 2], 'little', signed=True)) > 64))
PY
)
[ "$loud" -gt 1000 ] && pass "the shots were heard ($loud loud samples)" || fail "no sound was captured ($loud)"

grep -a -o 'CGameView::[A-Za-z]*() : [^"]*' "$trace" | sed 's/\\n$//' >"$work/trace-lines.txt"
echo "$failures failures"
[ $failures -eq 0 ]
