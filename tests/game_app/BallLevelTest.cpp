#include "BallLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(BallLevel, LevelFromDistance) {
    struct Case {
        float distance;
        int level;
    } cases[] = {
        {0.0f, 7},     // at the camera: no division by zero
        {1e-30f, 7},   // 400 / d far beyond int
        {40.0f, 7},    // g = 10 -> 11, capped
        {50.0f, 7},    // g = 8
        {57.0f, 7},    // g = 7
        {66.0f, 7},    // g = 6 -> 7
        {67.0f, 5},    // g = 5
        {100.0f, 5},   // g = 4 -> 5
        {133.0f, 3},   // g = 3
        {134.0f, 3},   // g = 2, raised to 3
        {200.0f, 3},
        {1e30f, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BallMeshLevel(c.distance, 0, 0, 0, 0), c.level) << "distance " << c.distance;
        EXPECT_EQ(BallMeshLevel(0, 0, 0, 0, c.distance), c.level) << "camera height " << c.distance;
    }
}

TEST(BallLevel, DistanceIsThreeDimensional) {
    EXPECT_EQ(BallMeshLevel(60, 80, 0, 0, 0), 5);      // 100 across the table
    EXPECT_EQ(BallMeshLevel(10, 10, 10, 10, 200), 3);  // straight below the camera
    EXPECT_EQ(BallMeshLevel(0, 0, 120, 160, 0), 3);    // 200 away
    EXPECT_EQ(BallMeshLevel(30, 40, 0, 0, 0), 7);      // 50 away
}

TEST(BallLevel, NotANumberGetsTheFinestMesh) {
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(BallMeshLevel(nan, 0, 0, 0, 0), 7);
    EXPECT_EQ(BallMeshLevel(0, 0, 0, 0, std::numeric_limits<float>::infinity()), 3);
}

}  // namespace
