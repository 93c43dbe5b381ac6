// A ball object: position in ball radii (one unit is 3.75 render units and
// 0.5 physics units), its accumulated rolling rotation and the offsets of its
// three soft shadows. Drawing state belongs to the scene.
#pragma once

const float kOffTableX = 3000.0f;   // ball-object x of a ball not on the table

struct BallShadow {
    float offsetX;
    float offsetY;
    float stretch;
    float angle;   // degrees
};

struct BallPoint {
    float x, y, z;
};

class CBall {
public:
    CBall();

    // Position part of the scene's set-up: the first call puts the ball off
    // the table with no rotation.
    void Init(int number, int maxLevel, int castsShadows);

    // Moves the ball (ball radii), rolls it and recomputes its shadows.
    void SetPosition(const BallPoint& p);
    void SetRenderPosition(float x, float y);
    void SetPhysicsPosition(float x, float y, float z);

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }
    float GetPhysicsX() const { return m_x * 0.5f; }
    float GetPhysicsY() const { return m_y * 0.5f; }
    float GetRenderX() const { return m_x * 3.75f; }
    float GetRenderY() const { return m_y * 3.75f; }

    float m_x, m_y, m_z;
    int m_castsShadows;
    int m_moved;
    float m_rotation[16];     // column-major 4x4, as OpenGL keeps it
    BallShadow m_shadows[3];
    int m_number;
    bool m_placedOnce;        // Init has put the ball off the table once
};

// The 16 ball objects of the view, indexed by ball number.
extern CBall g_balls[16];
