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

# Ends the prefix's wineserver: waits a little for it to end by itself (it
# does a few seconds after its last program), then stops it. A server left
# running from set-up commands has a desktop without a display.
brevant_wineserver_end() {
  timeout 10 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null || true
}
