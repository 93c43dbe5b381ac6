# The start every end-to-end script shares, sourced once its arguments are
# read (it needs $work): $root, the display and prefix helpers
# (scripts/isolate.sh), an empty $work, and the checks' tally: fail and
# pass print one line each and fail counts in $failures.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/scripts/isolate.sh"
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok   $*"; }
