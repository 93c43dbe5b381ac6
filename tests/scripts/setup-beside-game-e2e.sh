#!/usr/bin/env bash
# The set-up scripts and the test runner beside a running game, with a
# display and a prefix copy of our own standing in for the project's prefix:
#   beside-game  Brevant.exe runs in the prefix; scripts/wine-prefix and
#                scripts/lobby (without a display, as scripts/play runs them,
#                with registry values to add) and scripts/test-wine (the test
#                command's Wine part, on a tests' prefix of its own) run; the
#                game still runs, its window still there, the values are set
#   idle-prefix  no program in the prefix; scripts/wine-prefix and
#                scripts/lobby add their values without a display; then
#                Brevant.exe on the display opens its window (no server
#                without a display was left behind)
#   setup-beside-game-e2e.sh BIN-DIR WORK-DIR
set -uo pipefail
bin=$1 work=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/isolate.sh"
rm -rf "$work"
mkdir -p "$work"

prog=
isolate_begin 1024x768x24 || exit 1
title_utf8=三维台球

failures=0
fail() { echo "FAIL [$scenario]: $*"; failures=$((failures + 1)); }
pass() { echo "ok   [$scenario]: $*"; }

start() {
  (cd "$bin" && exec "$root/scripts/wine-run" Brevant.exe) >/dev/null 2>&1 &
  prog=$!
}
probe() { (cd "$bin" && "$root/scripts/wine-run" probe.exe "$@" 2>/dev/null | iconv -f GBK -t UTF-8 | tr -d '\r'); }
# Drops the registry values that the set-up scripts add (only while no server
# runs: a server writes its own copy of user.reg when it ends).
drop_values() {
  sed -i -e '/^"Path"="C:\\\\Hollen"$/d' -e '/^"\\x5b8b\\x4f53"="AR PL UMing CN"$/d' \
    -e '/^"SimSun"="AR PL UMing CN"$/d' "$WINEPREFIX/user.reg"
}
reg_path() {
  "$root/scripts/wine-run" reg query 'HKCU\Software\Hollen\Share' /v Path 2>/dev/null | tr -d '\r' |
    awk '$1 == "Path" {print $3}'
}

scenario=beside-game
start
got=$(probe title 40)
[ "$got" = "title $title_utf8" ] && pass "the game's window is up" || fail "main window: '$got'"
brevant_wineserver_running && pass "its server is seen running" || fail "the game's server is not seen"
# Values for the set-up to put back while the game runs.
"$root/scripts/wine-run" reg delete 'HKCU\Software\Hollen\Share' /v Path /f >/dev/null 2>&1
"$root/scripts/wine-run" reg delete 'HKCU\Software\Wine\Fonts\Replacements' /v SimSun /f >/dev/null 2>&1
t0=$(date +%s%N)
env -u DISPLAY "$root/scripts/wine-prefix" || fail "wine-prefix failed"
env -u DISPLAY "$root/scripts/lobby" || fail "lobby failed"
t1=$(date +%s%N)
echo "set-up beside the game: $(((t1 - t0) / 1000000)) ms"
# The test command's Wine part, on a tests' prefix of its own (a copy, so
# that nothing is made anew).
cp -a "$WINEPREFIX" "$work/tests-prefix"
BREVANT_TESTS_WINEPREFIX=$work/tests-prefix "$root/scripts/test-wine" \
  sh -c '"$1" reg query "HKCU\\Software\\Hollen\\Share" /v Path >"$2" 2>&1' sh "$root/scripts/wine-run" \
  "$work/tests-query.txt" || fail "test-wine failed"
grep -q 'C:\\Hollen' "$work/tests-query.txt" && pass "a program ran in the tests' prefix" ||
  fail "the tests' prefix: '$(cat "$work/tests-query.txt")'"
rm -rf "$work/tests-prefix" "$work/tests-prefix.lock"
if kill -0 "$prog" 2>/dev/null; then pass "the game still runs"; else fail "the game ended"; fi
got=$(probe title 5)
[ "$got" = "title $title_utf8" ] && pass "its window is still there" || fail "main window after set-up: '$got'"
[ "$(reg_path)" = 'C:\Hollen' ] && pass "the lobby's value was added beside the game" || fail "Path: '$(reg_path)'"
got=$("$root/scripts/wine-run" reg query 'HKCU\Software\Wine\Fonts\Replacements' /v SimSun 2>/dev/null | tr -d '\r')
[[ "$got" == *"AR PL UMing CN"* ]] && pass "the font replacement was added beside the game" || fail "SimSun: '$got'"
kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null; prog=

scenario=idle-prefix
timeout 30 wineserver -w || fail "the prefix's server did not end after the game"
drop_values
env -u DISPLAY "$root/scripts/wine-prefix" || fail "wine-prefix failed"
env -u DISPLAY "$root/scripts/lobby" || fail "lobby failed"
brevant_wineserver_running && fail "a server was left running after the set-up"
brevant_user_reg_has 'Software\\Hollen\\Share' '"Path"="C:\\Hollen"' &&
  brevant_user_reg_has 'Software\\Wine\\Fonts\\Replacements' '"SimSun"="AR PL UMing CN"' &&
  pass "the values are saved" || fail "user.reg lacks the set-up's values"
start
got=$(probe title 40)
[ "$got" = "title $title_utf8" ] && pass "a game on the display opens its window after the set-up" ||
  fail "main window: '$got'"

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
