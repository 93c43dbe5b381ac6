# Driving clients of the online tests under Wine, sourced by the scripts
# that need it. Expects: bin (the programs), root, work, W and H (each
# window's size) and a display and prefix of one's own (isolate.sh).
# Clients are numbered; client i's window is placed in column i and its
# trace lines (WINEDEBUG=+debugstr, or $CLIENT_WINEDEBUG) go to
# $work/trace-<i>.log. A script may set client_exe (another build of the
# program) before it starts its clients.

spid= pids=()
# Ends the clients, the server and its control pipe, then the display.
drive_cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "$spid" ] && kill "$spid" 2>/dev/null
  exec 7>&- 2>/dev/null
  isolate_end
}
# drive_begin N: a display for N windows side by side and a prefix copy,
# both ended with the clients and the server when the script exits.
drive_begin() {
  isolate_begin "$(($1 * W))x$((H + 40))x24" || exit 1
  trap drive_cleanup EXIT
}

probe() { (cd "$bin" && "$root/scripts/wine-run" online_probe.exe "$@") | tr -d '\r'; }
trace() { echo "$work/trace-$1.log"; }
lines() { wc -l <"$(trace "$1")"; }
# wait_trace CLIENT PATTERN SECONDS [AFTER-LINE]
wait_trace() {
  local i
  for ((i = 0; i < $3 * 10; i++)); do
    tail -n +"$((${4:-0} + 1))" "$(trace "$1")" | grep -a -q -- "$2" && return 0
    sleep 0.1
  done
  return 1
}
# The last trace line of CLIENT matching PATTERN, its text only.
last_trace() { grep -a -o "CGameView::[A-Za-z]*() : [^\"]*" "$(trace "$1")" | grep -a -- "$2" | tail -1 | sed 's/\\n$//'; }

# start_server: the stand-in server on a free port ($port), its test
# controls on the pipe of file descriptor 7, its pid in $spid.
start_server() {
  mkfifo "$work/control"
  "$server" --port 0 --seed 7 <"$work/control" >"$work/port.txt" 2>"$work/server.log" &
  spid=$!
  exec 7>"$work/control"
  port=
  for _ in $(seq 100); do
    if read -r word value <"$work/port.txt" 2>/dev/null && [ "$word" = port ]; then port=$value; break; fi
    sleep 0.1
  done
  [ -n "$port" ]
}

# client INDEX ARGUMENTS...: starts it (its pid in pids[INDEX]) and places
# the windows so far side by side.
client() {
  local i=$1
  shift
  (cd "$bin" && WINEDEBUG=${CLIENT_WINEDEBUG:-+debugstr} exec "$root/scripts/wine-run" "${client_exe:-Brevant.exe}" "$@") \
    >"$work/out-$i.log" 2>"$(trace "$i")" &
  pids[$i]=$!
  (cd "$bin" && "$root/scripts/wine-run" arrange_windows.exe $((i + 1)) "$W" "$H" 90) >/dev/null 2>&1
}
# seat_clients N: the server, then clients 0 .. N-1 (named by names[i]) each
# at the table once its trace says so; the script ends when one is not.
seat_clients() {
  local i
  start_server || { fail "the server printed no port"; exit 1; }
  for ((i = 0; i < $1; i++)); do
    client $i "127.0.0.1:$port" "${names[$i]}" || { fail "client ${names[$i]} has no window"; exit 1; }
    wait_trace $i 'InitGameSession() : seat' 30 || { fail "${names[$i]} never joined the table"; exit 1; }
  done
}
# views: the game view of each client (vx, vy, vw, vh).
view_of() { probe view $(($1 * W + W / 2)) $((H / 2)); }
views() { # count
  local i word
  for ((i = 0; i < $1; i++)); do
    read -r word vx[$i] vy[$i] vw[$i] vh[$i] <<<"$(view_of $i)"
    [ "$word" = view ] || return 1
  done
}
# press_start CLIENT: a click on its Start button.
press_start() { xdotool mousemove $((vx[$1] + 62)) $((vy[$1] + vh[$1] - 44)); sleep 0.3; xdotool click 1; }
# start_game: the players (clients 0 and 1) press Start.
start_game() {
  local i
  for i in 0 1; do
    press_start $i; sleep 0.5
  done
}
# The shooter and the state of the last game state client 0 applied.
judged_shooter() { last_trace 0 'OnGameState() : state' | sed -n 's/.*shooter \([01]\).*/\1/p'; }
judged_state() { last_trace 0 'OnGameState() : state' | sed -n 's/.*state \([0-9]\),.*/\1/p'; }

# The cloth's run of pixels through a row of a screenshot: its two ends.
cloth_run() { # png x y w
  python3 - "$@" <<'PY'
import subprocess, sys
png, x, y, w = sys.argv[1], *map(int, sys.argv[2:5])
ppm = subprocess.run(['convert', png, '-crop', f'{w}x1+{x}+{y}', '+repage', '-depth', '8', 'ppm:-'],
                     check=True, capture_output=True).stdout
# P6, width, height, maximum, one blank, then the pixel bytes.
pos, fields = 0, 0
while fields < 4:
    while ppm[pos:pos + 1].isspace(): pos += 1
    while not ppm[pos:pos + 1].isspace(): pos += 1
    fields += 1
px = ppm[pos + 1:]
cloth = [px[3 * i + 1] > px[3 * i] + 40 and px[3 * i + 1] > px[3 * i + 2] + 20 for i in range(w)]
c = w // 2
lo = hi = c
while lo > 0 and cloth[lo - 1]: lo -= 1
while hi < w - 1 and cloth[hi + 1]: hi += 1
print(x + lo, x + hi)
PY
}
# top CLIENT: gives CLIENT's window the keyboard (a right click on the
# table turns nothing without a drag) and shows the top view (F2); then
# the table's centre is the view's centre. The scale is measured once, on
# the first top view, before the break leaves balls on the measured row;
# every window has the same size.
table_scale=
top() {
  local i=$1 left right
  xdotool mousemove $((vx[i] + vw[i] / 2)) $((vy[i] + vh[i] / 2)); sleep 0.2; xdotool click 3; sleep 0.3
  xdotool key F2; sleep 2
  [ -n "$table_scale" ] && return 0
  import -display "$DISPLAY" -window root "$work/top.png"
  read -r left right <<<"$(cloth_run "$work/top.png" "${vx[$i]}" $((vy[i] + vh[i] / 2 + vh[i] / 6)) "${vw[$i]}")"
  table_scale=$(python3 -c "print(($right - $left) / 2 / 135.0)")   # pixels per render unit (cushions included)
}
at() { # client x y -> screen x y
  local i=$1
  python3 -c "print(round(${vx[$i]} + ${vw[$i]} / 2 + $2 * $table_scale), round(${vy[$i]} + ${vh[$i]} / 2 - $3 * $table_scale))"
}
# shoot CLIENT X Y HOLD-SECONDS: aims at table point (x, y) and shoots.
shoot() {
  local i=$1 n sx sy
  n=$(lines "$i")
  read -r sx sy <<<"$(at "$i" "$2" "$3")"
  xdotool mousemove $((sx - 5)) "$sy"; sleep 0.3; xdotool mousemove "$sx" "$sy"; sleep 0.5
  xdotool mousedown 1; sleep "$4"; xdotool mouseup 1
  wait_trace "$i" 'StartShot() : stroke' 20 "$n"
}
# place CLIENT: with ball in hand the cue ball goes to the first free spot.
place() {
  local i=$1 n sx sy y
  for y in 0 30 -30 15 -15; do
    n=$(lines "$i")
    read -r sx sy <<<"$(at "$i" -100 "$y")"
    xdotool mousemove $((sx - 5)) "$sy"; sleep 0.3; xdotool mousemove "$sx" "$sy"; sleep 0.5
    xdotool click 1
    wait_trace "$i" 'OnLButtonUp() : game state 2 -> 1' 3 "$n" && return 0
    # Placed by the clock meanwhile.
    tail -n +"$((n + 1))" "$(trace "$i")" | grep -a -q 'OnGameState() : state' && return 0
  done
  import -display "$DISPLAY" -window root "$work/not-placed.png"
  return 1
}

