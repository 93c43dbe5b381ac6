#!/usr/bin/env bash
# Brevant.exe's side panel against the stand-in game server, under Wine on a
# display and a prefix copy of its own, with a recording stand-in for the
# WebBrowser control registered in place of the system's:
#   panel    every control of dialog 104 is shown inside the panel; the user
#            list holds the local user with level, score and latency
#   browser  the pane is given nothing for 10 s, then one navigation to the
#            start page of our game-kind library; an address the server
#            sends (command 28, through the stand-in server's `navigate`
#            control) is navigated to at once: in the pane's log it comes
#            before the start page, or is the only navigation after it was
#            sent; a `javascript:` address is not navigated to at all
#   chat     the enter line is a notice in 0x404080; a line typed into the
#            chat input and sent with Enter comes back from the server in the
#            chat colour (black); the input is empty again
#   keys     after the settings dialog the game view has the keyboard; after
#            the colour dialog (cancelled) the chat input has it
#   layout   after the window shrinks, the controls' old places show the
#            panel's background again (no piece of a moved combo is left)
#   lobby    the lobby button leaves the room: the server closes the link and
#            the main window closes
#   settings with "ShowUserInOut" 0 no enter line is shown; with "chatcolor"
#            set, a sent line comes back in that colour; a cancelled colour
#            dialog wrote no colour
#   menu     two clients side by side: a click on the other's row opens the
#            user menu; "talk to" selects the other as the talk target; a
#            network check brings the server's answer into the chat output
#   local    with no server to reach, the side panel stays and the list empty
#   side-panel-e2e.sh BIN-DIR SERVER WORK-DIR
set -uo pipefail
bin=$1 server=$2 work=$3
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass

prog= srv=
isolate_begin 2100x800x24 || exit 1
trap 'exec 7>&- 2>/dev/null; kill $srv 2>/dev/null; isolate_end' EXIT
run() { "$root/scripts/wine-run" "$@"; }
probe() { (cd "$bin" && run side_panel_probe.exe "$@" | iconv -f GBK -t UTF-8 | tr -d '\r'); }
start_page=$(grep -o 'http://[^"]*' "$root/platform/pravik/PoolKind.h")
settings_key='HKCU\Software\Hollen\Brevant'   # the game folder's name is the section

# The recording browser in place of the system's WebBrowser.
browser_dll=$(winepath -w "$bin/fake_browser.dll" 2>/dev/null)
clsid_key='HKLM\Software\Classes\CLSID\{8856F961-340A-11D0-A96B-00C04FD705A2}\InprocServer32'
run reg add "$clsid_key" /ve /d "$browser_dll" /f >/dev/null 2>&1
run reg add "$clsid_key" /v ThreadingModel /d Apartment /f >/dev/null 2>&1
export BREVANT_BROWSER_LOG=$work/browser.log

start_client() { # server address
  (cd "$bin" && exec "$root/scripts/wine-run" Brevant.exe "$@") >"$work/client.log" 2>&1 &
  prog=$!
}
stop_client() {
  probe close 15 >/dev/null
  kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null; prog=
}

# The server's test controls come through a pipe on file descriptor 7.
mkfifo "$work/control"
"$server" --port 0 <"$work/control" >"$work/server.out" 2>"$work/server.err" &
srv=$!
exec 7>"$work/control"
# control LINE: hands the server one control line and waits for its answer.
control() {
  local before
  before=$(grep -c '^control: ' "$work/server.err" 2>/dev/null || true)
  echo "$1" >&7
  for _ in $(seq 50); do
    [ "$(grep -c '^control: ' "$work/server.err" 2>/dev/null || true)" -gt "$before" ] && return 0
    sleep 0.1
  done
  return 1
}
navigations() { grep '^navigate' "$work/browser.log" 2>/dev/null | tr -d '\r'; }
for _ in $(seq 50); do grep -q '^port ' "$work/server.out" && break; sleep 0.1; done
port=$(awk '/^port / {print $2}' "$work/server.out")
[ -n "$port" ] || { fail "the server gave no port"; exit 1; }

# ---- panel ----
start_client "127.0.0.1:$port"
got=$(probe main 40)
[[ "$got" == main* ]] && pass "main window: $got" || { fail "no main window: $got"; exit 1; }
sleep 2
controls=$(probe controls)
read -r _ pw ph <<<"$(grep '^panel' <<<"$controls")"
while read -r _ id cls vis x y w h; do
  [ "$vis" = 1 ] && [ "$w" -gt 0 ] && [ "$h" -gt 0 ] && [ "$x" -ge 0 ] && [ $((x + w)) -le $((pw + 2)) ] ||
    fail "control $id $cls: visible $vis at $x,$y ${w}x$h in a panel of ${pw}x$ph"
done < <(grep '^control' <<<"$controls")
n=$(grep -c '^control .* 1 ' <<<"$controls")
[ "$n" = 12 ] && pass "twelve controls shown in the ${pw}x$ph panel" || fail "controls: $controls"
grep -q '^control 1005 AtlAxWin ' <<<"$controls" && grep -q '^control 1016 RichEdit20A ' <<<"$controls" &&
  pass "browser pane in the control host, chat output in RichEdit 2.0" || fail "classes: $controls"
rows=$(probe rows)
[[ "$rows" =~ ^row\ 0\ 玩家1\|新手\|0\|[0-9]+\| ]] && pass "user list: $rows" || fail "user list: '$rows'"

# Command 28 as soon as the client is in the room, well before its 10 s; then
# a script address, and a system line after it: once the line shows, the
# client has handled the script address.
command_url=http://127.0.0.1:9/command-28
mapfile -t navs_before < <(navigations)
control "navigate $command_url" || fail "the server took no navigate control"
control "navigate javascript:alert(1)" || fail "the server took no second navigate control"
control "system after the script address" || fail "the server took no system control"
for _ in $(seq 50); do probe output | grep -q '^line after the script address$' && break; sleep 0.2; done
probe output | grep -q '^line after the script address$' || fail "the system line after the script address never showed"

# ---- chat ----
output=$(probe output)
grep -q '^line 玩家1进来了$' <<<"$output" && pass "enter line shown" || fail "output: '$output'"
got=$(probe colour 玩家1进来了)
[ "$got" = "colour 404080" ] && pass "the enter line is a notice ($got)" || fail "enter line: '$got'"
read -r _ ix iy iw ih <<<"$(probe where 1008)"
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)); sleep 0.3; xdotool click 1; sleep 0.5
got=$(probe focus)
[ "$got" = "focus 1008" ] && pass "the chat input has the keyboard" || fail "focus: '$got'"
xdotool type --delay 60 'hello room'; sleep 0.3; xdotool key Return
line=
for _ in $(seq 50); do
  line=$(probe output | grep -a '说： hello room' || true)
  [ -n "$line" ] && break
  sleep 0.2
done
[ "$line" = "line 玩家1说： hello room" ] && pass "the line came back: $line" || fail "chat line: '$(probe output)'"
got=$(probe colour '玩家1说： hello room')
[ "$got" = "colour 000000" ] && pass "in the chat colour ($got)" || fail "chat line colour: '$got'"
read -r _ ix iy iw ih <<<"$(probe where 1008)"
import -display "$DISPLAY" -window root "$work/panel.png"

# ---- browser ----
# The pane's control was made with the panel; the start page comes at 10 s.
for _ in $(seq 150); do navigations | grep -q " $start_page\$" && break; sleep 0.1; done
sleep 3
tr -d '\r' <"$work/browser.log" >"$work/browser.txt"
created=$(awk '/^created/ {print $2; exit}' "$work/browser.txt")
mapfile -t navs < <(grep '^navigate' "$work/browser.txt")
urls=()
for n in "${navs[@]}"; do read -r _ _ url <<<"$n"; urls+=("$url"); done
start_line=$(grep -m1 " $start_page\$" "$work/browser.txt")
if [ -n "$created" ] && [ -n "$start_line" ]; then
  read -r _ at _ <<<"$start_line"
  after=$((at - created))
  [ "$after" -ge 9800 ] && [ "$after" -le 12500 ] &&
    pass "the start page, $after ms after the pane was made" || fail "start page at $after ms: '$start_line'"
else
  fail "no start page: $(cat "$work/browser.txt" 2>/dev/null)"
fi
# The navigations since command 28 was sent: the command's address first and
# then the start page, or, with the start page already before it, the
# command's address alone.
since="${urls[*]:${#navs_before[@]}}"
if [ ${#navs_before[@]} = 0 ] && [ "$since" = "$command_url $start_page" ]; then
  pass "command 28 navigated before the start page: ${urls[*]}"
elif [ "${navs_before[*]}" != "" ] && [[ "${navs_before[*]}" == *" $start_page" ]] && [ "$since" = "$command_url" ]; then
  pass "command 28 navigated, the only navigation after it: ${urls[*]}"
else
  fail "navigations '${urls[*]}' (before command 28: '${navs_before[*]}')"
fi
grep -q 'javascript:' "$work/browser.txt" && fail "a script address was navigated to: $(cat "$work/browser.txt")" ||
  pass "the script address was not navigated to"

# ---- keys ----
click() { # control id
  local x y w h
  read -r _ x y w h <<<"$(probe where "$1")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)); sleep 0.3; xdotool click 1
}
# The keyboard's place once the dialog has gone (its closing is asynchronous here).
wait_focus() { # want
  local got
  for _ in $(seq 25); do
    got=$(probe focus)
    [ "$got" = "focus $1" ] && break
    sleep 0.2
  done
  echo "$got"
}
click 1013
got=$(probe dialog 10)
[ "$got" = "dialog 设置" ] && pass "settings: $got" || fail "settings: '$got'"
xdotool key Return
got=$(wait_focus table)
[ "$got" = "focus table" ] && pass "after the settings the game view has the keyboard" || fail "after settings: '$got'"
click 1015
got=$(probe dialog 10)
[[ "$got" == dialog* ]] && pass "colour: $got" || fail "colour: '$got'"
xdotool key Escape
got=$(wait_focus 1008)
[ "$got" = "focus 1008" ] && pass "after the colour dialog the chat input has the keyboard" || fail "after colour: '$got'"
run reg query "$settings_key" /v chatcolor >/dev/null 2>&1 && fail "a cancelled colour dialog wrote the colour" ||
  pass "a cancelled colour dialog wrote no colour"

# ---- layout ----
# Half as wide and 12 pixels lower: the bottom row moves up by a few rows,
# so its old place shows in the gap between the combo and the input.
read -r _ mw mh <<<"$(probe main 5)"
(cd "$bin" && run arrange_windows.exe 1 $((mw / 2)) $((mh - 12)) 20) >/dev/null 2>&1
sleep 2
read -r _ cx cy cw ch <<<"$(probe where 1002)"
read -r _ ix iy iw ih <<<"$(probe where 1008)"
import -display "$DISPLAY" -window root "$work/shrunk.png"
gap=$((iy - cy - ch))
white=$(convert "$work/shrunk.png" -crop "${cw}x$gap+$cx+$((cy + ch))" +repage -depth 8 txt:- | grep -c '#FFFFFF' || true)
[ "$gap" -gt 0 ] && [ "$white" = 0 ] && pass "after shrinking: the panel's background in the ${gap}-pixel gap under the combo" ||
  fail "after shrinking: $white white pixels between the combo (y $cy+$ch) and the input (y $iy)"

# ---- lobby ----
click 1001
gone=0
for _ in $(seq 100); do kill -0 "$prog" 2>/dev/null || { gone=1; break; }; sleep 0.1; done
[ "$gone" = 1 ] && pass "the lobby button: the program ended with the link" || fail "still running after the lobby button"
stop_client

# ---- settings ----
run reg add "$settings_key" /v ShowUserInOut /t REG_DWORD /d 0 /f >/dev/null 2>&1
run reg add "$settings_key" /v chatcolor /t REG_DWORD /d 0x0000C0 /f >/dev/null 2>&1
start_client "127.0.0.1:$port"
got=$(probe main 40)
[[ "$got" == main* ]] || fail "settings: no main window: $got"
sleep 2
output=$(probe output)
grep -q '进来了' <<<"$output" && fail "ShowUserInOut 0: '$output'" || pass "ShowUserInOut 0: no enter line"
click 1008
xdotool type --delay 60 'in red'; sleep 0.3; xdotool key Return
for _ in $(seq 50); do probe output | grep -q '说： in red' && break; sleep 0.2; done
got=$(probe colour '说： in red')
[ "$got" = "colour 0000C0" ] && pass "chatcolor 0xC0: the line in red ($got)" || fail "chatcolor: '$got'"
stop_client

# ---- menu ----
start_client "127.0.0.1:$port"
first=$prog
probe main 40 >/dev/null
(cd "$bin" && exec "$root/scripts/wine-run" Brevant.exe "127.0.0.1:$port") >"$work/client2.log" 2>&1 &
prog=$!
(cd "$bin" && run arrange_windows.exe 2 1050 780 40) >"$work/arrange.txt" 2>&1
export BREVANT_PROBE_X=1200   # the second client's window
for _ in $(seq 50); do [ "$(probe rows | grep -c '^row')" = 2 ] && break; sleep 0.2; done
rows=$(probe rows)
other=$(awk -F'[ |]' '/^row 1 / {print $3}' <<<"$rows")
[ -n "$other" ] && pass "second client lists the first, $other" || fail "second client's rows: '$rows'"
user_menu() { # downs: items to go down before Enter
  local x y
  read -r _ x y <<<"$(probe row 1)"
  xdotool mousemove "$x" "$y"; sleep 0.3; xdotool click 1
  local got
  got=$(probe menu 10)
  [ "$got" = "menu shown" ] || { fail "no user menu ($got)"; return 1; }
  for ((k = 0; k < $1; k++)); do xdotool key Down; sleep 0.2; done
  xdotool key Return; sleep 0.5
}
user_menu 1
got=$(probe target)
[[ "$got" =~ ^target\ [1-9]\ $other$ ]] && pass "talk to: $got" || fail "talk to: '$got'"
# The menu now: stop talking to the other, check the other's network, ...
user_menu 2
line=
for _ in $(seq 50); do
  line=$(probe output | grep -a "${other}的网络是连通的" || true)
  [ -n "$line" ] && break
  sleep 0.2
done
[ -n "$line" ] && pass "network check: $line" || fail "network check: '$(probe output)'"
probe close 15 >/dev/null
kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null
unset BREVANT_PROBE_X
prog=$first
stop_client

# ---- local ----
start_client "127.0.0.1:1"
got=$(probe main 40)
[[ "$got" == main* ]] && pass "unreachable server: the main window opens" || fail "unreachable: $got"
sleep 2
rows=$(probe rows)
[ -z "$rows" ] && pass "unreachable server: no users" || fail "unreachable: rows '$rows'"
stop_client

[ "$failures" = 0 ] && echo "side panel: all passed" || echo "side panel: $failures failed"
exit $((failures > 0))
