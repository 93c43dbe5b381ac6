#!/usr/bin/env bash
# The break's sounds reach the audio output (an ALSA file device in a HOME of
# its own); after the settings dialog switched sound off, the next break's
# stretch of the capture is silent.
set -euo pipefail
exe=$1 work=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/isolate.sh"
rm -rf "$work"
audio_to_file "$work/home" "$work/out.raw"
HOME=$work/home "$root/scripts/wine-run" "$exe" "Z:${work//\//\\}\\out.raw" | tr -d '\r' | tee "$work/shots.txt"
python3 - "$work/out.raw" "$work/shots.txt" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
shots = {}
for line in open(sys.argv[2]):
    w = line.split()
    if len(w) == 5 and w[0] == 'shot':
        shots[int(w[1])] = (int(w[2]), int(w[3]), int(w[4]))
if set(shots) != {1, 2}:
    sys.exit("the program did not report both shots")
def loud(a, b):
    # Samples are signed 16-bit: count those whose magnitude exceeds a whisper.
    n = 0
    for i in range(a - a % 2, min(b, len(data)) - 1, 2):
        v = int.from_bytes(data[i:i + 2], 'little', signed=True)
        if abs(v) > 64:
            n += 1
    return n
ok = True
for n, (a, b, sounds) in sorted(shots.items()):
    l = loud(a, b)
    print(f"shot {n}: bytes {a}..{b}, {sounds} sounds asked for, {l} loud samples")
    if n == 1 and (sounds == 0 or l < 1000):
        print("the break was not heard"); ok = False
    if n == 2 and (b - a < 10000 or l != 0):
        print("sound switched off, yet the second break was heard"); ok = False
sys.exit(0 if ok else 1)
PY
