# Sourced helpers that give one run a display and a Wine prefix of its own.
#   xvfb_start [WxHxD]   starts Xvfb and exports DISPLAY;   xvfb_stop ends it.
#   prefix_copy          copies the project's prefix (with its lobby) and
#                        points BREVANT_WINEPREFIX at the copy; prefix_drop
#                        ends its wineserver and removes it.
# Wine processes of one prefix share one wineserver, whose desktop belongs to
# the first display it served; a run on another display needs its own prefix.
. "$(dirname "${BASH_SOURCE[0]}")/env.sh"

xvfb_start() {
  local size=${1:-1024x768x24} fifo n
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  read -r -t 20 n <"$fifo" || { rm -f "$fifo"; echo "xvfb: no display came up" >&2; return 1; }
  rm -f "$fifo"
  export DISPLAY=:$n
}
xvfb_stop() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}
prefix_copy() {
  local src=${BREVANT_WINEPREFIX:-$WINEPREFIX}
  PREFIX_TMP=$(mktemp -d "${TMPDIR:-/tmp}/brevant-prefix.XXXXXX")
  cp -a "$src" "$PREFIX_TMP/prefix"
  export BREVANT_WINEPREFIX=$PREFIX_TMP/prefix WINEPREFIX=$PREFIX_TMP/prefix
}
prefix_drop() {
  if [ -n "${PREFIX_TMP:-}" ]; then
    WINEPREFIX=$PREFIX_TMP/prefix wineserver -k 2>/dev/null || true
    rm -rf "$PREFIX_TMP"
    PREFIX_TMP=
  fi
}
