/*
 * Keeps the balls and turns each new position into what drawing them needs: a rolling rotation and
 * three shadows. SetRenderPosition and SetPhysicsPosition convert their units and hand over to
 * SetPosition, which adds a turn for the way from the last position, so the orientation depends on
 * the whole sequence of calls. Init must come first, as it gives the rotation its identity start.
 */
#include "Ball.h"

#include <cmath>
#include <cstring>

CBall g_balls[16];

namespace {

const double kRollDegreesPerUnit = 20.051016 * 2.0;  // per ball radius travelled
const double kShadowLightHeight = 34.0;               // ball radii above the centre
const float kShadowLightX[3] = {0.0f, 22.22f, -22.22f};
const double kDegreesPerRadian = 57.3;
const double kPi = 3.14159265358979323846;

void SetIdentity(float m[16]) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// R * M for column-major 4x4 matrices, R a rotation of `degrees` about the
// axis (ax, ay, az), built the way the OpenGL matrix stack builds it.
void RotateBefore(float m[16], double degrees, double ax, double ay, double az) {
    double len = std::sqrt(ax * ax + ay * ay + az * az);
    // An axis of length zero has no direction, so the matrix stays as it is instead of being
    // divided by zero.
    if (len == 0.0)
        return;
    ax /= len;
    ay /= len;
    az /= len;
    double a = degrees * kPi / 180.0;
    double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    double r[3][3] = {
        {ax * ax * t + c, ax * ay * t - az * s, ax * az * t + ay * s},
        {ay * ax * t + az * s, ay * ay * t + c, ay * az * t - ax * s},
        {ax * az * t - ay * s, ay * az * t + ax * s, az * az * t + c},
    };
    // Built aside, because each new value needs three old ones of its column; writing into m
    // directly would mix old and new.
    float out[16];
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 3; ++row) {
            double v = 0.0;
            for (int k = 0; k < 3; ++k)
                v += r[row][k] * m[col * 4 + k];
            out[col * 4 + row] = static_cast<float>(v);
        }
        out[col * 4 + 3] = m[col * 4 + 3];
    }
    std::memcpy(m, out, sizeof(out));
}

}  // namespace

CBall::CBall()
    : m_x(0), m_y(0), m_z(0), m_castsShadows(0), m_moved(0), m_rotation{}, m_shadows{},
      m_number(-1), m_placedOnce(false) {}

void CBall::Init(int number, int maxLevel, int castsShadows) {
    m_castsShadows = castsShadows;
    // Position, rotation and shadows are set on the first call only; a later Init keeps them and
    // changes just the number and the flags.
    if (!m_placedOnce) {
        m_placedOnce = true;
        m_x = m_y = kOffTableX;
        SetIdentity(m_rotation);
        for (BallShadow& s : m_shadows)
            s = BallShadow{0.0f, 0.0f, 1.0f, 0.0f};
    }
    m_number = number;
    m_moved = 1;
}

void CBall::SetPosition(const BallPoint& p) {
    double dx = static_cast<double>(p.x) - m_x;
    double dy = static_cast<double>(p.y) - m_y;
    if (dx != 0.0 || dy != 0.0) {
        // The axis (-dy, dx, 0) lies in the table plane at a right angle to the travel. A move by
        // (3, 4) is 5 long and turns the ball by 5 * 40.102032, about 200.5 degrees, around (-4,
        // 3, 0). Multiplying from the left keeps that axis in table coordinates, however the ball
        // is already turned.
        RotateBefore(m_rotation, std::sqrt(dx * dx + dy * dy) * kRollDegreesPerUnit, -dy, dx, 0.0);
        m_x = p.x;
        m_y = p.y;
        // A height above 0 is cut to 0; only values below it are kept.
        m_z = p.z > 0.0f ? 0.0f : p.z;
        if (m_castsShadows) {
            for (int k = 0; k < 3; ++k) {
                BallShadow& s = m_shadows[k];
                s.offsetX = static_cast<float>((static_cast<double>(p.x) - kShadowLightX[k]) / kShadowLightHeight);
                // The angle below divides by offsetX: 0 / 0 would give NaN, while the tiny value
                // gives a usable angle.
                if (s.offsetX == 0.0f)
                    s.offsetX = 0.0001f;
                s.offsetY = static_cast<float>(p.y / kShadowLightHeight);
                double ox = s.offsetX, oy = s.offsetY;
                s.stretch = static_cast<float>(std::sqrt(ox * ox + oy * oy + 1.0));
                s.angle = static_cast<float>(std::atan(oy / ox) * kDegreesPerRadian);
            }
        }
    }
    // Set even when x and y are the same as before, so it tells that a position was given, not
    // that it differs.
    m_moved = 1;
}

void CBall::SetRenderPosition(float x, float y) {
    // One position unit is 3.75 render units: 37.5 becomes 10.
    SetPosition(BallPoint{static_cast<float>(x / 3.75), static_cast<float>(y / 3.75), 0.0f});
}

void CBall::SetPhysicsPosition(float x, float y, float z) {
    // Physics lengths are doubled: a z of -0.5 arrives as -1.
    SetPosition(BallPoint{x * 2.0f, y * 2.0f, z * 2.0f});
}
