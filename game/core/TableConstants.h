// Table geometry and physics constants of the shot simulation (physics
// units: one unit is a ball diameter). The decimals are double constants; the
// half sizes, the jaw directions and the cue ball's deceleration are floats.
#pragma once

namespace table {

// Half sizes as exact floats: Hy is one unit in the last place above the
// float nearest to 63.5 / 7.5.
constexpr float kHalfX = 0x1.0eeeeep+4f;   // 16.933332443...
constexpr float kHalfY = 0x1.0eeef0p+3f;   // 8.466667175...
constexpr float kCushionX = static_cast<float>(static_cast<double>(kHalfX) - 0.5);
constexpr float kCushionY = static_cast<float>(static_cast<double>(kHalfY) - 0.5);

constexpr float kOffTable = 1500.0f;        // x (and y) of a parked ball

// Straight parts of the cushions.
constexpr double kLongStraightEnd = 15.7333;
constexpr double kMiddleMouth = 1.6;
constexpr double kShortStraight = 7.2;

// Jaw lines.
constexpr double kCornerJawInset = 0.4724;
constexpr double kCornerJawSlope = 0.75355;   // tan 37 degrees
constexpr double kMiddleJawDepth = 1.5333;
constexpr float kCornerCos = 0.798636f;
constexpr float kCornerSin = 0.601815f;
constexpr float kMiddleCos = 0.642788f;       // the middle jaws reflect about 50 degrees
constexpr float kMiddleSin = 0.766044f;

// Pocket capture circles and steering targets.
constexpr double kCornerPocketX = 17.206;
constexpr double kCornerPocketY = 8.9333;
constexpr double kCornerPocketR2 = 1.1364;
constexpr double kMiddlePocketY = 9.3199;
constexpr double kMiddlePocketR2 = 0.8364;
constexpr double kSteerX = 17.7714;
constexpr double kSteerY = 9.3048;
constexpr double kSteerCornerFrom = 10.0;
constexpr double kSteerMiddleWithin = 2.0;
constexpr float kCaptureDepth = -0.05f;
constexpr double kCaptureDamping = 0.95;
constexpr double kParkDepth = -2.0;
constexpr double kSteerKeep = 0.5;

// Balls.
constexpr float kCueDeceleration = 1.2f;    // per time unit
constexpr double kObjectRestitution = 0.9;
constexpr float kMaxSpin = 20.0f;
constexpr double kDrawShare = 0.2;
constexpr double kFollowShare = 0.15;
constexpr double kEventSpeed = 0.5;         // ball-ball sounds above this speed
constexpr double kTouchDistance2 = 1.0;

constexpr int kTimeUnits = 20;              // a shot covers 20 time units
constexpr int kFramesPerUnit = 100;

}  // namespace table
