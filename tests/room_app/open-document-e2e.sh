#!/usr/bin/env bash
# OpenHtmlDocument under Wine in a prefix copy whose ".htm" documents open
# with a recording program: an existing document opens through the shell; a
# document the shell cannot open starts the registered command with the
# document's path as one quoted argument, whether the command quotes its
# placeholder or not.
#   open-document-e2e.sh BIN-DIR WORK-DIR
set -uo pipefail
bin=$1 work=$2
. "$(dirname "$0")/../support/e2e.sh"   # $root, isolate.sh, an empty $work, fail and pass
prog=
isolate_begin 1024x768x24 || exit 1
run() { "$root/scripts/wine-run" "$@"; }
export BREVANT_RECORD=$work/record.txt
opener=$(winepath -w "$bin/document_opener.exe")
docs=$WINEPREFIX/drive_c/doc\ folder
mkdir -p "$docs"
echo '<html></html>' >"$docs/help page.htm"
register() { # command text
  run reg add 'HKCR\.htm' /ve /d brevanttest.htm /f >/dev/null 2>&1
  run reg add 'HKCR\brevanttest.htm\shell\open\command' /ve /d "$1" /f >/dev/null 2>&1
}
recorded() { # waits for the recorder's lines
  for _ in $(seq 100); do [ -s "$BREVANT_RECORD" ] && break; sleep 0.1; done
  sleep 0.3
  tr -d '\r' <"$BREVANT_RECORD" 2>/dev/null
  rm -f "$BREVANT_RECORD"
}

for placeholder in '"%1"' '%1'; do
  register "\"$opener\" record $placeholder"
  got=$(run "$bin/document_opener.exe" open 'C:\doc folder\no such page.htm' | tr -d '\r')
  rec=$(recorded)
  want=$'args 1\narg C:\\doc folder\\no such page.htm'
  [ "$rec" = "$want" ] && pass "missing document, placeholder $placeholder: one argument ($got)" ||
    fail "placeholder $placeholder: '$rec' ($got)"
done

register "\"$opener\" record \"%1\""
got=$(run "$bin/document_opener.exe" open 'C:\doc folder\help page.htm' | tr -d '\r')
rec=$(recorded)
read -r _ n <<<"$got"
want=$'args 1\narg C:\\doc folder\\help page.htm'
[ "${n:-0}" -gt 32 ] && [ "$rec" = "$want" ] && pass "existing document through the shell ($got)" ||
  fail "existing document: '$got' '$rec'"

[ "$failures" = 0 ] && echo "open document: all passed" || echo "open document: $failures failed"
exit $((failures > 0))
