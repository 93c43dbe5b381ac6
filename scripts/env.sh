# Common paths for the project's scripts; sourced, never run.
# Everything built or installed outside git lives under $BREVANT_CACHE, one
# folder per checkout for what depends on the checkout (build trees stay in
# the tree under build/).
BREVANT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BREVANT_CACHE=${BREVANT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brevant}
BREVANT_DEPS=$BREVANT_CACHE/deps-i686          # cross-built static libraries
BREVANT_SRC=$BREVANT_CACHE/src                 # Debian source packages
BREVANT_BUILD=${BREVANT_BUILD:-$BREVANT_ROOT/build}
_checkout_id=$(printf '%s' "$BREVANT_ROOT" | md5sum | cut -c1-12)
export WINEPREFIX=${BREVANT_WINEPREFIX:-$BREVANT_CACHE/wine-$_checkout_id}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# Every Wine run gets this locale: ANSI code page 936 (GBK). It is set on the
# wine command only, so the shell never needs the locale itself.
BREVANT_WINE_LC=zh_CN.UTF-8
# Where the stand-in lobby lives inside the prefix.
BREVANT_SHARE_WIN='C:\Hollen'
BREVANT_SHARE_UNIX=$WINEPREFIX/drive_c/Hollen
BREVANT_REG_KEY='HKCU\Software\Hollen'
export BREVANT_DEPS
# The page tests' npm packages, one folder per version of their lock file.
_npm_lock=$BREVANT_ROOT/tests/chat_pages/package-lock.json
BREVANT_NPM=$BREVANT_CACHE/npm-$( { cat "$_npm_lock" 2>/dev/null || true; } | md5sum | cut -c1-12)

# The tests' own prefix (scripts/test-wine): the one above is where
# scripts/play runs the game, and a test run never touches it.
BREVANT_TESTS_WINEPREFIX=${BREVANT_TESTS_WINEPREFIX:-$BREVANT_CACHE/wine-$_checkout_id-tests}

# True while a wineserver serves $WINEPREFIX; starts none. A server works in
# a folder named after the prefix's device and inode.
brevant_wineserver_running() {
  local id proc comm
  id=$(stat -c '%d %i' "$WINEPREFIX" 2>/dev/null) || return 1
  # shellcheck disable=SC2086
  id=$(printf 'server-%x-%x' $id)
  for proc in /proc/[0-9]*; do
    { read -r comm <"$proc/comm"; } 2>/dev/null || continue
    case $comm in wineserver*) ;; *) continue ;; esac
    case $(readlink "$proc/cwd" 2>/dev/null) in */"$id") return 0 ;; esac
  done
  return 1
}

# Set-up commands under Wine, between brevant_setup_begin and
# brevant_setup_end. A server that they start has a desktop without a
# display, on which a later program could make no window: the end waits for
# it to end by itself (a few seconds after its last program). A server that
# was running before belongs to a program (a game): the commands join it and
# it is left alone. No server is ever ended here.
brevant_setup_begin() {
  _setup_joined=0
  if brevant_wineserver_running; then _setup_joined=1; fi
}
# True when the set-up joined a running server (whose registry user.reg may
# not show yet).
brevant_setup_joined() { [ "${_setup_joined:-0}" = 1 ]; }
brevant_setup_wine() { # command line; its output is dropped
  env LC_ALL="$BREVANT_WINE_LC" wine "$@" >/dev/null 2>&1
}
brevant_setup_end() {
  brevant_setup_joined && return 0
  timeout 60 wineserver -w 2>/dev/null && return 0
  echo "$(basename "$0"): a program uses the wineserver of $WINEPREFIX; it stays" >&2
}

# True when user.reg (the saved HKEY_CURRENT_USER) has LINE, exactly as
# written there, in the key SECTION (spelled as in the file, with doubled
# backslashes). The file is what the last server saved: while one runs, ask
# it instead.
brevant_user_reg_has() { # SECTION LINE
  REG_SECTION="[$1]" REG_LINE=$2 awk '
    BEGIN { sec = tolower(ENVIRON["REG_SECTION"]); line = ENVIRON["REG_LINE"] }
    /^\[/ { head = tolower($0); sub(/ [0-9]+$/, "", head); inside = (head == sec); next }
    inside && $0 == line { found = 1; exit }
    END { exit !found }' "$WINEPREFIX/user.reg" 2>/dev/null
}

# Puts FILE at DEST unless DEST already holds the same bytes. A new file is
# renamed over the old one, so that a program that has it open or mapped (a
# running game's DLL or font) keeps the old contents.
brevant_put_file() { # FILE DEST
  cmp -s "$1" "$2" && return 0
  mkdir -p "$(dirname "$2")"
  cp "$1" "$2.new.$$"
  mv -f "$2.new.$$" "$2"
}
