#!/usr/bin/env bash
# The screenshot shows the view's clear colour (0.2, 0.8, 0.4) at its centre.
set -euo pipefail
exe=$1 work=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$work"
"$root/scripts/wine-shot" --after 8 --png "$work/glsurface.png" --out "$work/glsurface.txt" -- "$exe"
read -r word x y _ <"$work/glsurface.txt" || true
[ "${word:-}" = centre ] || { echo "no centre line: $(cat "$work/glsurface.txt")"; exit 1; }
. "$root/scripts/isolate.sh"
pixel=$(pixel_rgb "$work/glsurface.png" "$x" "$y")
echo "pixel at $x,$y: $pixel (want 51 204 102)"
read -r r g b <<<"$pixel"
near() { [ $(( $1 > $2 ? $1 - $2 : $2 - $1 )) -le 3 ]; }
near "$r" 51 && near "$g" 204 && near "$b" 102
