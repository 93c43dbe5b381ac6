# Sourced helpers that give one run a display and a Wine prefix of its own.
#   xvfb_start [WxHxD]   starts Xvfb and exports DISPLAY;   xvfb_stop ends it.
#   prefix_copy          copies the tests' Wine prefix (with its lobby) and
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
  # The prefix chosen for this run (the tests' own under scripts/test-wine),
  # else the tests' one: never the one scripts/play runs the game in.
  local src=${BREVANT_WINEPREFIX:-$BREVANT_TESTS_WINEPREFIX}
  [ -f "$src/system.reg" ] ||
    { echo "prefix_copy: no Wine prefix at $src (scripts/test-wine true makes the tests' one)" >&2; return 1; }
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

# isolate_begin [WxHxD]: a display and a prefix copy of one's own for the rest
# of the script; on exit both end, and so does the program whose pid the
# script keeps in $prog.
isolate_begin() {
  trap isolate_end EXIT
  xvfb_start "${1:-1024x768x24}" || return 1
  prefix_copy
}
isolate_end() {
  if [ -n "${prog:-}" ]; then kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null; fi
  prefix_drop
  xvfb_stop
}

# pixel_rgb PNG X Y: prints "R G B" (0-255) of one pixel.
pixel_rgb() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# audio_to_file HOME-DIR FILE: an ALSA set-up in HOME-DIR whose default device
# writes the raw samples to FILE (DirectSound under Wine then has an output).
# Run Wine with HOME=HOME-DIR; the prefix stays the one chosen before.
audio_to_file() {
  mkdir -p "$1"
  printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$2" >"$1/.asoundrc"
  export BREVANT_CACHE BREVANT_WINEPREFIX=$WINEPREFIX
}
