#!/usr/bin/env bash
# Makes the reference pictures of the compositor's tests with ImageMagick (Debian's imagemagick 6.9):
# source.ppm, a 64 by 64 picture of smooth ramps with soft blobs, scaled by ImageMagick's own filters.
# The tests draw source.ppm through a Direct3D sprite at each scale and compare with these.
set -euo pipefail
cd "$(dirname "$0")"
python3 - <<'PY'
import math
w = h = 64
rows = []
for y in range(h):
    for x in range(w):
        r = x * 4
        g = y * 4
        b = 128 + 90 * math.sin(x / 5.0) * math.cos(y / 7.0)
        for cx, cy in ((20, 18), (44, 40)):
            d = math.hypot(x - cx, y - cy)
            if d < 10:
                r = r * (d / 10) + 250 * (1 - d / 10)
        rows.append(bytes(max(0, min(255, int(round(v)))) for v in (r, g, b)))
with open("source.ppm", "wb") as f:
    f.write(b"P6\n64 64\n255\n" + b"".join(rows))
PY
convert source.ppm -filter box -resize 50% box-50.ppm
convert source.ppm -filter box -resize 25% box-25.ppm
convert source.ppm -filter triangle -resize 200% triangle-200.ppm
convert source.ppm -filter triangle -resize 37.5% triangle-37.ppm
