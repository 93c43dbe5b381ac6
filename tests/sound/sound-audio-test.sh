#!/usr/bin/env bash
# Runs the Windows sound test with DirectSound given an output: an ALSA
# configuration in a HOME of its own whose default device writes to a file.
# The test must pass there, and the captured samples must not be silent.
set -euo pipefail
exe=$1 work=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/isolate.sh"
rm -rf "$work"
audio_to_file "$work/home" "$work/out.raw"
HOME=$work/home BREVANT_AUDIO_OUT=1 "$root/scripts/wine-run" "$exe"
[ -s "$work/out.raw" ] || { echo "no audio was captured"; exit 1; }
python3 - "$work/out.raw" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
loud = sum(1 for b in data if b not in (0, 0x80))
print(f"captured {len(data)} bytes, {loud} not silent")
sys.exit(0 if loud > 1000 else 1)
PY
