// Ball objects: units, rolling rotation and shadow offsets.
#include "Ball.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// Angle and axis of the rotation part of a column-major matrix.
void AngleAxis(const float m[16], double* degrees, double axis[3]) {
    double trace = m[0] + m[5] + m[10];
    double c = std::max(-1.0, std::min(1.0, (trace - 1.0) / 2.0));
    *degrees = std::acos(c) * 180.0 / kPi;
    axis[0] = m[6] - m[9];   // m(2,1) - m(1,2)
    axis[1] = m[8] - m[2];   // m(0,2) - m(2,0)
    axis[2] = m[1] - m[4];   // m(1,0) - m(0,1)
    double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (int k = 0; k < 3; ++k)
        axis[k] /= len;
}

CBall PlacedAtOrigin() {
    CBall b;
    b.Init(3, 7, 1);
    b.SetPosition(BallPoint{0.0f, 0.0f, 0.0f});
    // Start from no rotation at the origin.
    for (int k = 0; k < 16; ++k)
        b.m_rotation[k] = (k % 5 == 0) ? 1.0f : 0.0f;
    return b;
}

TEST(Ball, InitPutsTheBallOffTheTableOnce) {
    CBall b;
    EXPECT_EQ(b.m_number, -1);
    b.Init(5, 7, 1);
    EXPECT_EQ(b.m_number, 5);
    EXPECT_EQ(b.GetX(), kOffTableX);
    EXPECT_EQ(b.GetY(), kOffTableX);
    EXPECT_EQ(b.m_rotation[0], 1.0f);
    EXPECT_EQ(b.m_rotation[15], 1.0f);
    EXPECT_EQ(b.m_shadows[2].stretch, 1.0f);
    b.SetRenderPosition(7.5f, 3.75f);
    b.Init(5, 7, 1);
    EXPECT_EQ(b.GetX(), 2.0f) << "a second Init keeps the position";
    EXPECT_EQ(b.GetRenderX(), 7.5f);
    EXPECT_EQ(b.GetPhysicsY(), 0.5f);
}

TEST(Ball, RollsAboutTheAxisAcrossItsPath) {
    const struct {
        float dx, dy;
        double degrees;
        double axis[3];
    } cases[] = {
        {3.75f, 0.0f, 150.38262, {0, 1, 0}},
        {0.0f, 1.0f, 40.102032, {-1, 0, 0}},
        {-1.0f, 0.0f, 40.102032, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        CBall b = PlacedAtOrigin();
        b.SetPosition(BallPoint{c.dx, c.dy, 0.0f});
        double deg, axis[3];
        AngleAxis(b.m_rotation, &deg, axis);
        EXPECT_NEAR(deg, c.degrees, 1e-3) << c.dx << "," << c.dy;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(axis[k], c.axis[k], 1e-5) << c.dx << "," << c.dy;
    }
}

TEST(Ball, RotationsAccumulateNewestFirst) {
    // R2 * R1: a quarter-ish turn about y then one about -x must not commute.
    CBall a = PlacedAtOrigin(), b = PlacedAtOrigin();
    a.SetPosition(BallPoint{2.0f, 0.0f, 0.0f});
    a.SetPosition(BallPoint{2.0f, 2.0f, 0.0f});
    b.SetPosition(BallPoint{0.0f, 2.0f, 0.0f});
    b.SetPosition(BallPoint{2.0f, 2.0f, 0.0f});
    bool differ = false;
    for (int k = 0; k < 16; ++k)
        differ |= std::fabs(a.m_rotation[k] - b.m_rotation[k]) > 1e-4f;
    EXPECT_TRUE(differ);
    // The point of the ball under the original +x axis after a roll along +y
    // and then +x: check against the product computed by hand.
    CBall c = PlacedAtOrigin();
    c.SetPosition(BallPoint{0.0f, 90.0f / 40.102032f, 0.0f});   // 90 deg about -x
    c.SetPosition(BallPoint{90.0f / 40.102032f, 90.0f / 40.102032f, 0.0f});  // then 90 about +y
    // Rx(-90) maps y->-z, z->y; Ry(90) maps x->-z, z->x. Image of +y: Ry(Rx(y)) = Ry(-z) = -x.
    EXPECT_NEAR(c.m_rotation[4], -1.0f, 1e-4f);
    EXPECT_NEAR(c.m_rotation[5], 0.0f, 1e-4f);
    EXPECT_NEAR(c.m_rotation[6], 0.0f, 1e-4f);
}

TEST(Ball, ShadowOffsetsFromTheThreeLights) {
    CBall b;
    b.Init(0, 7, 1);
    b.SetPosition(BallPoint{0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(b.m_shadows[0].offsetX, 0.0001f);
    EXPECT_EQ(b.m_shadows[0].offsetY, 0.0f);
    EXPECT_NEAR(b.m_shadows[0].stretch, 1.0f, 1e-6f);
    EXPECT_EQ(b.m_shadows[0].angle, 0.0f);
    EXPECT_NEAR(b.m_shadows[1].offsetX, -22.22 / 34, 1e-6);
    EXPECT_NEAR(b.m_shadows[1].stretch, std::sqrt(1 + (22.22 / 34) * (22.22 / 34)), 1e-6);
    EXPECT_NEAR(b.m_shadows[2].offsetX, 22.22 / 34, 1e-6);
    b.SetPosition(BallPoint{34.0f, 34.0f, 0.0f});
    EXPECT_NEAR(b.m_shadows[0].angle, 45.0 / 180 * kPi * 57.3, 1e-4);

    CBall quiet;
    quiet.Init(1, 7, 0);
    quiet.SetPosition(BallPoint{1.0f, 1.0f, 0.0f});
    EXPECT_EQ(quiet.m_shadows[1].offsetX, 0.0f) << "no shadows computed";
}

TEST(Ball, HeightRules) {
    const struct {
        float z, stored;
    } cases[] = {{0.5f, 0.0f}, {-0.4f, -0.4f}, {0.0f, 0.0f}, {-2.0f, -2.0f}};
    for (auto c : cases) {
        CBall b;
        b.Init(1, 7, 1);
        b.SetPosition(BallPoint{1.0f, 1.0f, c.z});
        EXPECT_EQ(b.GetZ(), c.stored) << c.z;
    }
    CBall b;
    b.Init(1, 7, 1);
    b.SetPosition(BallPoint{1.0f, 1.0f, -0.4f});
    b.m_moved = 0;
    b.SetPosition(BallPoint{1.0f, 1.0f, -1.0f});
    EXPECT_EQ(b.GetZ(), -0.4f) << "a change of z alone is not taken over";
    EXPECT_EQ(b.m_moved, 1);
    b.SetPhysicsPosition(1500.0f, 1500.0f, 0.0f);
    EXPECT_EQ(b.GetX(), kOffTableX) << "the off-table marker in both unit systems";
}

}  // namespace
