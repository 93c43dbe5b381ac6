#!/usr/bin/env bash
# The program's boxes while the room goes on, end to end: the stand-in server
# and two clients under Wine (own display and prefix copy), the program built
# to validate its heaps before it exits, run with the freed-memory fill
# (WINEDEBUG=warn+heap). In each round both clients open a box (a question,
# a dialog, a popup menu); then the server ends, or kicks them, or the start
# clock runs out. The close that brings must wait: the window and its box
# stay until the box is answered, then the program closes by itself with exit
# code 0, valid heaps and no fault. Taken out of the room under the escape
# question, a client closes on Yes and goes on after No. After each kind of
# box the room goes on, and the server's end still closes the program.
#   lifetime-e2e.sh BIN-DIR SERVER WORK-DIR
set -uo pipefail
bin=$1 server=$2 work=$3
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass

W=1250 H=760            # each client's window
names=(alice bob)

. "$(dirname "$0")/drive.sh"
client_exe=Brevant_heapcheck.exe
CLIENT_WINEDEBUG=+debugstr,warn+heap
drive_begin 2

IDOK=1 IDCANCEL=2 IDYES=6 IDNO=7
IDC_EXIT=1000 IDC_SEND=1004 IDC_USER_LIST=1006 IDC_CHAT_INPUT=1008 IDC_SETTINGS=1013 IDC_CHAT_COLOR=1015
ABOUT_COMMAND=106
DRAW=126 START=62                                  # the overlay's buttons, x in the view
ESCAPE_QUESTION="如果现在退出，将视为逃跑，您的确要退出吗？"
mid() { echo $(($1 * W + W / 2)) $((H / 2)); }   # a point inside client i's window

# box i SECONDS ID: waits for a box (or dialog) of client i, prints its text
# in UTF-8 and answers it with button ID (0: leaves it open); fails when none comes.
box() {
  local out
  out=$(probe box "$2" $(mid "$1") "$3") || return 1
  echo "${out#box }" | iconv -f GBK -t UTF-8
}
expect_box() { # i text id
  local got
  got=$(box "$1" 10 "$3")
  [ "$got" = "$2" ] || { fail "${names[$1]}: no box \"$2\" (got \"$got\")"; return 1; }
}
# click_control i ID: a click in the middle of the side panel's control.
click_control() {
  local word cx cy cw ch
  read -r word cx cy cw ch <<<"$(probe rect $(mid "$1") "$2")"
  [ "$word" = rect ] || { fail "${names[$1]}: no control $2"; return 1; }
  xdotool mousemove $((cx + cw / 2)) $((cy + ch / 2)); sleep 0.3; xdotool click 1
}
click_button() { # i x: one of the overlay's buttons
  xdotool mousemove $((vx[$1] + $2)) $((vy[$1] + vh[$1] - 44)); sleep 0.3; xdotool click 1
}

# begin WHY: a round's server and both clients at the table, in a folder of its own.
round=0 top_work=$work
begin() {
  round=$((round + 1))
  echo "-- round $round: $1"
  work=$top_work/round-$round
  mkdir -p "$work"
  seat_clients 2
  sleep 3   # the scenes are set up and the windows have their final sizes
  views 2 || { fail "no game view in every window"; return 1; }
}
game() {
  local i
  start_game
  for i in 0 1; do
    wait_trace $i 'OnGameState() : state 1, shooter 0, strokes 0' 20 || { fail "${names[$i]} got no game start"; return 1; }
  done
}
end() {
  local i
  for i in 0 1; do kill "${pids[$i]}" 2>/dev/null; done
  [ -n "$spid" ] && server_ends
}
server_ends() {
  kill "$spid"; wait "$spid" 2>/dev/null; spid=
  exec 7>&- 2>/dev/null
}
# closed i WHY: client i's program ends by itself, exit code 0, heaps valid, no fault.
closed() {
  local i=$1 pid=${pids[$1]} n code log bad
  for ((n = 0; n < 200; n++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "${names[$i]}: $2: the program did not close"
    return 1
  fi
  wait "$pid"; code=$?
  log=$(trace "$i")
  bad=$(grep -a -E "err:heap|Unhandled page fault|heaps damaged|deleted while its procedures run" "$log" | head -3)
  if [ "$code" -eq 0 ] && [ -z "$bad" ] && grep -a -q "heaps valid at exit" "$log"; then
    pass "${names[$i]}: $2: closed, exit code 0, heaps valid"
  else
    fail "${names[$i]}: $2: exit code $code; $(grep -a -c 'heaps valid at exit' "$log") heap checks passed; ${bad:-no fault}"
  fi
}
# stayed WHY: the close came a while ago; both windows are still there.
stayed() {
  sleep 4
  if probe count 1 2 >/dev/null; then pass "$1: both windows wait for their boxes"
  else fail "$1: a window closed under its box"; fi
}
# answered ID0 WHAT0 ID1 WHAT1: the boxes are answered (ID 0: the box was
# ended another way) and both programs close by themselves.
answered() {
  [ "$1" -ne 0 ] && box 0 5 "$1" >/dev/null
  [ "$3" -ne 0 ] && box 1 5 "$3" >/dev/null
  closed 0 "$2"
  closed 1 "$4"
}
after() { # WHY ID0 WHAT0 ID1 WHAT1
  stayed "$1"
  answered "${@:2}"
}

# escape_questions: both players press the exit button during the game and
# get the escape question, left open.
escape_questions() {
  local i
  for i in 0 1; do click_control $i $IDC_EXIT && expect_box $i "$ESCAPE_QUESTION" 0 || return 1; done
}

# 1. The opponent's draw request, and an OK box of the game.
if begin "the server ends under the draw question and an OK box" && game; then
  click_button 0 $DRAW
  if expect_box 0 "请确认是否要求和？" $IDYES && expect_box 1 "对方求和，是否同意？" 0 &&
     { click_button 0 $DRAW; expect_box 0 "您求和超过1次，不可再求和!" 0; }; then
    server_ends
    after "the server ended" $IDOK "OK to the second draw request" $IDYES "Yes to the draw question"
  fi
fi
end

# 2. The draw confirmation and the escape question.
if begin "the server ends under the draw confirmation and the escape question" && game; then
  click_button 0 $DRAW
  if expect_box 0 "请确认是否要求和？" 0 && click_control 1 $IDC_EXIT && expect_box 1 "$ESCAPE_QUESTION" 0; then
    server_ends
    after "the server ended" $IDYES "Yes to the draw confirmation" $IDNO "No to the escape question"
  fi
fi
end

# 3. The sound settings and the chat colour dialog.
if begin "the server ends under the sound settings and the colour dialog"; then
  click_control 0 $IDC_SETTINGS
  click_control 1 $IDC_CHAT_COLOR
  if box 0 10 0 >/dev/null && box 1 10 0 >/dev/null; then
    server_ends
    after "the server ended" $IDOK "OK in the sound settings" $IDCANCEL "Cancel in the colour dialog"
  else
    fail "the settings or the colour dialog did not open"
  fi
fi
end

# 4. About and the user menu.
if begin "the server ends under About and the user menu"; then
  probe syscommand $(mid 0) $ABOUT_COMMAND
  read -r word cx cy cw ch <<<"$(probe rect $(mid 1) $IDC_USER_LIST)"
  xdotool mousemove $((cx + 30)) $((cy + 28)); sleep 0.3; xdotool click 1   # the first row
  if box 0 10 0 >/dev/null && probe menu 10 >/dev/null; then
    server_ends
    stayed "the server ended"
    probe menu 1 >/dev/null || fail "the user menu went when the server ended"
    # The menu ends with a click beside it.
    xdotool mousemove $((vx[1] + vw[1] / 2)) $((vy[1] + vh[1] / 2)); sleep 0.2; xdotool click 1; sleep 0.3
    xdotool key Escape
    answered $IDOK "OK in About" 0 "the user menu left"
  else
    fail "About or the user menu did not open"
  fi
fi
end

# 5. The flood-control box, from Enter in the input and from the send button.
if begin "the server ends under the flood-control box"; then
  click_control 0 $IDC_CHAT_INPUT && { xdotool type --delay 20 "one"; xdotool key Return; xdotool type --delay 20 "two"; xdotool key Return; }
  click_control 1 $IDC_CHAT_INPUT && { xdotool type --delay 20 "one"; xdotool key Return; xdotool type --delay 20 "two"; }
  click_control 1 $IDC_SEND
  if expect_box 0 "请爱护公共聊天环境，不要频繁发送" 0 && expect_box 1 "请爱护公共聊天环境，不要频繁发送" 0; then
    server_ends
    after "the server ended" $IDOK "OK to the flood box of Enter" $IDOK "OK to the flood box of the send button"
  fi
fi
end

# 6. The start clock runs out while the sound settings are open.
if begin "the start clock runs out under the sound settings"; then
  click_button 0 $START   # alice is ready; bob's start clock runs
  click_control 1 $IDC_SETTINGS
  if box 1 10 0 >/dev/null; then
    sleep 34   # 30 clock seconds and some
    if probe count 1 2 >/dev/null && box 1 1 0 >/dev/null; then
      pass "the start clock ran out: bob's window waits for its dialog"
    else
      fail "the start clock closed bob's window under its dialog"
    fi
    box 1 5 $IDOK >/dev/null
    closed 1 "OK in the sound settings after the start clock ran out"
    server_ends
    closed 0 "the server ended with no box open"
  else
    fail "bob's sound settings did not open"
  fi
fi
end

# 7. Kicked (command 3 for the local user, then the connection's close)
# while the escape question is open.
if begin "kicked under the escape question" && game; then
  if escape_questions; then
    echo "kick alice" >&7
    echo "kick bob" >&7
    after "both were kicked" $IDYES "Yes to the escape question" $IDNO "No to the escape question"
  fi
fi
end

# 8. Taken out of the room (command 3 for the local user, the connection
# kept) while the escape question is open: Yes closes the program, No keeps it.
if begin "taken out of the room under the escape question" && game; then
  if escape_questions; then
    echo "leave alice" >&7
    echo "leave bob" >&7
    sleep 2
    box 0 5 $IDYES >/dev/null
    box 1 5 $IDNO >/dev/null
    closed 0 "Yes to the escape question after leaving the room"
    sleep 4
    if probe count 1 1 >/dev/null && ! probe box 1 $(mid 1) 0 >/dev/null; then
      pass "bob: No to the escape question after leaving the room keeps the program"
    else
      fail "bob: No to the escape question after leaving the room did not keep the program"
    fi
    server_ends
    closed 1 "the server ended after the escape question was declined"
  fi
fi
end

# under_lines i ID TAG: answers client i's box with button ID while the
# server sends a line "TAG k" every 0.2 s, so that one arrives as the box
# ends (a click sent to its button ends it: its loop then drops the message
# it fetched, the link's notification among them); then a line "TAG after".
# Every one of them reaches the output, once and in order.
under_lines() {
  local i=$1 n sender
  n=$(lines "$i")
  (for k in $(seq 15); do echo "system $3 $k" >&7; sleep 0.2; done) &
  sender=$!
  box "$i" 10 "$2" >/dev/null || fail "${names[$i]}: no box to answer ($3)"
  wait "$sender"
  echo "system $3 after" >&7
  wait_trace "$i" "Append() : $3 after" 10 "$n"
  python3 - "$(trace "$i")" "$n" "$3" <<'PY' && pass "${names[$i]}: the lines sent as the box ($3) ended and after it reached the output" ||
import re, sys
path, skip, tag = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lines = open(path, encoding='latin-1').read().splitlines()[skip:]
shown = [m.group(1) for l in lines for m in [re.search(r'CChatClient::Append\(\) : %s (\w+)' % tag, l)] if m]
sys.exit(0 if shown == [str(k) for k in range(1, 16)] + ['after'] else 1)
PY
    fail "${names[$i]}: the lines sent as the box ($3) ended did not all reach the output"
}

# 9. The room goes on after each kind of box, answered while lines come:
# lines reach the output and the game's commands are handled after the
# flood box, the escape question and the draw question; then the server's
# end closes both programs.
FLOOD_BOX="请爱护公共聊天环境，不要频繁发送"
if begin "the room goes on after each kind of box"; then
  click_control 1 $IDC_CHAT_INPUT && { xdotool type --delay 20 "one"; xdotool key Return; xdotool type --delay 20 "two"; xdotool key Return; }
  if expect_box 1 "$FLOOD_BOX" 0; then
    under_lines 1 $IDOK flood
    if game; then
      grep -a -c 'start answered' "$work/server.log" | grep -q '^2$' &&
        pass "bob answered the game's start after the flood box" || fail "the game's start was not answered by both"
      click_control 1 $IDC_EXIT
      if expect_box 1 "$ESCAPE_QUESTION" 0; then
        under_lines 1 $IDNO escape
        click_button 0 $DRAW
        if expect_box 0 "请确认是否要求和？" $IDYES && expect_box 1 "对方求和，是否同意？" 0; then
          pass "bob got alice's draw request after the escape question"
          under_lines 1 $IDNO draw
          top 0
          if shoot 0 60 0 1.2 && wait_trace 1 'strokes 1' 60; then
            pass "bob got alice's stroke after the draw question"
          else
            fail "bob got no stroke after the draw question"
          fi
        fi
      fi
    fi
  fi
  server_ends
  closed 0 "the server ended after the boxes"
  closed 1 "the server ended after the boxes"
fi
end

echo "$failures failures"
[ $failures -eq 0 ]
