#!/usr/bin/env bash
# scripts/deb-src-lists over fixture apt configurations, one folder a case:
#   CASE/etc/       the machine's sources.list and sources.list.d/
#   CASE/status     the expected exit status (0 when absent)
#   CASE/expected/  the files it must write, and "targets": the source
#                   indexes apt itself then reads from them
#   deb-src-lists-test.sh FIXTURES-DIR WORK-DIR
set -uo pipefail
fixtures=$1 work=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL [$name]: $*"; failures=$((failures + 1)); }
pass() { echo "ok   [$name]: $*"; }

for dir in "$fixtures"/*/; do
  name=$(basename "$dir")
  out=$work/$name
  mkdir -p "$out"
  status=0
  "$root/scripts/deb-src-lists" --etc "$dir/etc" --codename bookworm "$out/brevant-deb-src" 2>"$work/$name.err" || status=$?
  want=$(cat "$dir/status" 2>/dev/null || echo 0)
  [ "$status" = "$want" ] && pass "exit status $status" || fail "exit status $status, expected $want ($(cat "$work/$name.err"))"
  if [ "$want" != 0 ]; then
    grep -q 'deb-src' "$work/$name.err" && pass "says what is missing" || fail "message: '$(cat "$work/$name.err")'"
  fi
  # What it writes, file by file.
  got=$(cd "$out" && ls -A)
  expect=$( (cd "$dir/expected" 2>/dev/null && ls -A) | grep -vx targets)
  [ "$got" = "$expect" ] && pass "writes: ${got:-nothing}" || fail "writes '${got//$'\n'/ }', expected '${expect//$'\n'/ }'"
  for f in "$dir"/expected/brevant-deb-src.*; do
    [ -f "$f" ] || continue
    diff -u "$f" "$out/$(basename "$f")" >"$work/$name.diff" && pass "$(basename "$f") as expected" ||
      { fail "$(basename "$f") differs:"; cat "$work/$name.diff"; }
  done
  # apt's own reading of what was written.
  if [ -f "$dir/expected/targets" ]; then
    if apt-get -o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$(realpath "$out")" \
         indextargets --no-release-info --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT) $(SOURCESENTRY)' \
         >"$work/$name.targets" 2>"$work/$name.apt-err"; then
      got=$(sed 's| /.*/| |' "$work/$name.targets" | sort)
      expect=$(sort "$dir/expected/targets")
      [ "$got" = "$expect" ] && pass "apt reads $(grep -c . <<<"$got") source indexes" ||
        fail "apt reads:"$'\n'"$got"$'\n'"expected:"$'\n'"$expect"
    else
      fail "apt cannot read them: $(cat "$work/$name.apt-err")"
    fi
  fi
done
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
