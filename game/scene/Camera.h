// The one camera of the 3D view: a current and a target pose that the
// current pose glides towards with a damped spring, clip planes from the
// table's box, and a field of view that follows the window size.
#pragma once

class IGl;

// x, y, z (render units), pitch, yaw, fov (degrees), in this order.
struct CameraPreset {
    float v[6];
};

enum CameraValue { kCamX, kCamY, kCamZ, kCamPitch, kCamYaw, kCamFov, kCamValues };

const int kCameraPresetCount = 15;
const int kCameraTopView = 10;

// Filled by the camera's constructor; slots 8 and 9 stay zero.
extern CameraPreset g_cameraPresets[kCameraPresetCount];

class CCamera {
public:
    CCamera();

    void GoToPreset(int slot);
    void SetTarget(const CameraPreset& target);
    void Advance();
    void UpdateFrustum();
    void Apply(IGl& gl) const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void SetViewSize(int width, int height);

    // Held-key moves over `ticks` 10 ms ticks; they move the target.
    void MoveForward(int ticks);
    void MoveBack(int ticks);
    void MoveRight(int ticks);
    void MoveLeft(int ticks);
    void MoveUp(int ticks);
    void MoveDown(int ticks);
    void ZoomIn(int ticks);
    void ZoomOut(int ticks);

    float X() const { return m_cur[kCamX]; }
    float Y() const { return m_cur[kCamY]; }
    float Z() const { return m_cur[kCamZ]; }

    float m_aspect;
    float m_cur[kCamValues];
    float m_target[kCamValues];
    float m_rate[kCamValues];
    float m_near, m_far;
    int m_viewWidth, m_viewHeight;

private:
    void UpdateClipPlanes();
    void UpdateFieldOfView();
};

extern CCamera g_camera;
