#!/usr/bin/env bash
# The side panel's painting after what a user does to the window, against the
# stand-in game server, under Wine on a display and a prefix copy of its own.
# After each step every control shows on the screen what it draws itself
# (its own rendering through the probe's print, compared pixel by pixel with
# a screenshot once the panel's picture has stopped changing), and the chat
# output, scrolled to its end before, still has its last line in view:
#   resize    the window made smaller, then wider and taller again
#   dialog    the settings dialog, opened by a click, over the panel: the
#             controls around it while it is open, and all of them again once
#             it has gone
#   minimise  the window minimised and restored
#   side-panel-repaint-e2e.sh BIN-DIR SERVER WORK-DIR
set -uo pipefail
bin=$1 server=$2 work=$3
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass

prog= srv=
isolate_begin 2100x800x24 || exit 1
trap 'kill $srv 2>/dev/null; exec 3>&-; isolate_end' EXIT
run() { "$root/scripts/wine-run" "$@"; }
probe() { (cd "$bin" && run side_panel_probe.exe "$@" | iconv -f GBK -t UTF-8 | tr -d '\r'); }
arrange() { (cd "$bin" && run arrange_windows.exe 1 "$1" "$2" 10) >/dev/null 2>&1; }

# The controls compared, with the edge their rendering draws and the screen
# does not (the chat output's print frames it). Not compared: the browser
# pane (no engine here draws it) and the chat input (its caret blinks).
controls=('1006 0' '1014 0' '1013 0' '1001 0' '1000 0' '1016 1' '1002 0' '1003 0' '1015 0' '1004 0')

# Waits until the panel above the chat input looks the same in two grabs in
# a row, at most 10 s; 1 when it never did.
settled() {
  local x y w h _ bottom prev= now
  read -r _ x y w h <<<"$(probe where 1006)"
  read -r _ _ bottom <<<"$(probe where 1016 | awk '{print $1, $2, $3 + $5}')"
  for _ in $(seq 50); do
    now=$(import -display "$DISPLAY" -window root -crop "${w}x$((bottom - y))+$x+$y" rgb:- 2>/dev/null | md5sum)
    [ "$now" = "$prev" ] && return 0
    prev=$now
    sleep 0.2
  done
  return 1
}

# Each control's picture on the screen against its own rendering, outside
# the screen rectangle given (a window over the panel). Prints the controls
# that differ; 0 when none does.
compare_controls() { # step [ex ey ew eh]
  local step=$1 item id inset x y w h got bad=
  shift
  import -display "$DISPLAY" -window root "$work/$step.png"
  for item in "${controls[@]}"; do
    read -r id inset <<<"$item"
    read -r _ x y w h <<<"$(probe print "$id" "$work/$step-$id.ppm")"
    got=$(python3 "$root/tests/room_app/own_rendering.py" "$work/$step.png" "$work/$step-$id.ppm" "$x" "$y" "$inset" "$@")
    [[ "$got" =~ ^differ\ 0\ of\ [1-9] ]] || bad="$bad $id ($got)"
  done
  # The shot is taken before the prints, which paint nothing on the screen.
  [ -z "$bad" ] && return 0
  echo "$bad"
  return 1
}

# The chat output's last line of text lies within its visible lines, which
# do not start at the top (the output holds many pages).
end_in_view() {
  local first last text_end
  read -r _ first last text_end _ <<<"$(probe scroll)"
  [ -n "$text_end" ] && [ "$first" -gt 0 ] && [ "$text_end" -ge "$first" ] && [ "$text_end" -le "$last" ]
}

check_step() { # step what [ex ey ew eh]
  local step=$1 what=$2 bad
  shift 2
  settled || fail "$what: the panel's picture kept changing"
  bad=$(compare_controls "$step" "$@") && pass "$what: every control shows its own picture" ||
    fail "$what: controls drawn otherwise than they draw themselves:$bad"
}
check_output() { # what
  end_in_view && pass "$1: the chat output's last line in view ($(probe scroll))" ||
    fail "$1: the chat output's last line out of view ($(probe scroll))"
}

# The stand-in server, whose system lines fill the chat output.
mkfifo "$work/control"
"$server" --port 0 <"$work/control" >"$work/server.out" 2>"$work/server.err" &
srv=$!
exec 3>"$work/control"
for _ in $(seq 50); do grep -q '^port ' "$work/server.out" && break; sleep 0.1; done
port=$(awk '/^port / {print $2}' "$work/server.out")
[ -n "$port" ] || { fail "the server gave no port"; exit 1; }

(cd "$bin" && exec "$root/scripts/wine-run" Brevant.exe "127.0.0.1:$port") >"$work/client.log" 2>&1 &
prog=$!
got=$(probe main 40)
[[ "$got" == main* ]] || { fail "no main window: $got"; exit 1; }
for _ in $(seq 50); do [ -n "$(probe rows)" ] && break; sleep 0.2; done
# The output's lines, each a notice of the server's; the last one in view.
say() { # first last
  local i
  for i in $(seq "$1" "$2"); do echo "system line $i" >&3; done
  for _ in $(seq 50); do probe output | grep -q "^line line $2\$" && return 0; sleep 0.2; done
  fail "the server's lines up to $2 did not arrive"
}
say 1 80
away() { xdotool mousemove 300 300; }   # over the table, away from the list's hot rows
away
# As the program opened (the display cuts the window's bottom off).
check_step start "at start"
check_output "at start"

# ---- resize ----
arrange 2000 760
check_step sized "sized to the display"
arrange 1100 700
check_step smaller "made smaller"
check_output "made smaller"
arrange 2000 520
check_step wider "made wider again"
check_output "made wider again"

# ---- dialog ----
read -r _ x y w h <<<"$(probe where 1013)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)); sleep 0.3; xdotool click 1
got=$(probe dialog 10)
if [ "$got" = "dialog 设置" ]; then
  read -r _ dx dy dw dh <<<"$(probe dialogrect)"
  read -r _ px py pw ph <<<"$(probe where 1016)"
  [ $((dx + dw)) -gt "$px" ] && [ "$dx" -lt $((px + pw)) ] && [ $((dy + dh)) -gt "$py" ] && [ "$dy" -lt $((py + ph)) ] ||
    fail "the settings dialog ($dx,$dy ${dw}x$dh) is not over the panel's chat output"
  away
  check_step dialog "with the settings dialog open" "$dx" "$dy" "$dw" "$dh"
  xdotool key Return
  # Gone from the screen (its window on the display goes some time after it
  # has closed) and its modal loop over (the table has the keyboard again).
  gone=0
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name '^设置$')" ] && [ "$(probe focus)" = "focus table" ] && { gone=1; break; }
    sleep 0.1
  done
  [ "$gone" = 1 ] || fail "the settings dialog did not go"
  check_step uncovered "after the settings dialog"
else
  fail "settings: '$got'"
fi

# ---- minimise ----
say 81 90
settled
got=$(probe minimise 10)
[ "$got" = "iconic 1" ] || fail "minimise: $got"
got=$(probe restore 10)
[ "$got" = "iconic 0" ] || fail "restore: $got"
check_step restored "minimised and restored"
check_output "minimised and restored"

probe close 15 >/dev/null
[ "$failures" = 0 ] && echo "side panel repaint: all passed" || echo "side panel repaint: $failures failed"
exit $((failures > 0))
