#include "ViewFit.h"

#include "Camera.h"

#include <cmath>

namespace {

// The rails' outer edge and top (render units), and the margin kept inside
// the view's edge (a share of its half-size).
const double kRailOuterX = 145.0, kRailOuterY = 79.0, kRailTop = 2.5;
const double kEdgeShare = 0.96;
const double kPi = 3.14159265358979323846;

}  // namespace

bool TopViewShowsTable(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // The pose the top view glides to, with the field of view the camera
    // gives a view of this size.
    CCamera camera;
    camera.SetViewSize(width, height);
    camera.SetAspect(static_cast<float>(width) / static_cast<float>(height));
    camera.GoToPreset(kCameraTopView);
    for (int k = 0; k < kCamValues; ++k) camera.m_cur[k] = camera.m_target[k];
    camera.UpdateFrustum();
    // Straight down (pitch and yaw 0): x to the right, y up the view.
    double depth = camera.m_cur[kCamZ] - kRailTop;
    double halfY = depth * std::tan(camera.m_cur[kCamFov] * kPi / 360.0);
    double halfX = halfY * camera.m_aspect;
    return kRailOuterX <= kEdgeShare * halfX && kRailOuterY <= kEdgeShare * halfY;
}

int FittingViewHeight(int width, int maxHeight) {
    for (int h = maxHeight < width ? maxHeight : width - 1; h > 0; --h)
        if (TopViewShowsTable(width, h)) return h;
    return 0;
}

WindowLayout FitWindows(int count, int screenWidth, int screenHeight, int viewWidth, int minWindowWidth,
                        int chromeHeight) {
    WindowLayout best;
    if (count <= 0 || screenWidth <= 0 || screenHeight <= 0) return best;
    for (int columns = count; columns >= 1; --columns) {
        int rows = (count + columns - 1) / columns;
        int cellWidth = screenWidth / columns, cellHeight = screenHeight / rows;
        if (cellWidth < minWindowWidth) continue;
        int h = FittingViewHeight(viewWidth, cellHeight - chromeHeight);
        if (h > best.viewHeight) {
            best.columns = columns;
            best.rows = rows;
            best.windowWidth = cellWidth;
            best.windowHeight = h + chromeHeight;
            best.viewHeight = h;
            best.fits = true;
        }
    }
    if (best.fits) return best;
    best.columns = count;
    best.rows = 1;
    best.windowWidth = screenWidth / count;
    best.windowHeight = screenHeight;
    best.viewHeight = screenHeight - chromeHeight;
    return best;
}
