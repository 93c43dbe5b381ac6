#!/usr/bin/env bash
# Runs the native stand-in server on a free loopback port and the Windows
# test program against it under Wine. The program makes windows, so it gets
# a display and a prefix of its own: the shared prefix's desktop may belong
# to another display (or to none).
#   gamelink-wine-test.sh TEST-EXE SERVER-BINARY WORK-DIR
set -euo pipefail
exe=$1 server=$2 work=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$server" ] || { echo "no stand-in server at $server: build the native tree first"; exit 1; }
mkdir -p "$work"
rm -f "$work/port.txt"
. "$root/scripts/isolate.sh"
pid=
cleanup() {
  [ -n "$pid" ] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  prefix_drop
  xvfb_stop
}
trap cleanup EXIT
xvfb_start
prefix_copy
"$server" --port 0 --burst 10000 --pause-ms 500 >"$work/port.txt" 2>"$work/server.log" &
pid=$!
port=
for _ in $(seq 100); do
  if read -r word value <"$work/port.txt" 2>/dev/null && [ "$word" = port ]; then port=$value; break; fi
  sleep 0.1
done
[ -n "$port" ] || { echo "the server printed no port"; cat "$work/server.log"; exit 1; }
status=0
"$root/scripts/wine-run" "$exe" "127.0.0.1:$port" || status=$?
if [ "$status" -ne 0 ]; then echo "--- server log"; cat "$work/server.log"; fi
exit "$status"
