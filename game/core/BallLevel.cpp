#include "BallLevel.h"

#include <cmath>

int BallMeshLevel(float bx, float by, float cx, float cy, float cz) {
    float dx = bx - cx, dy = by - cy;
    float d = std::sqrt(dx * dx + dy * dy + cz * cz);
    // Also catches d = 0 and NaN, and keeps the conversion below in range.
    if (!(d > 400.0f / 8.0f)) return kBallMaxLevel;
    int g = static_cast<int>(400.0f / d);
    if (g < 3) g = 3;
    int level = (g / 2) * 2 + 1;
    return level > kBallMaxLevel ? kBallMaxLevel : level;
}
