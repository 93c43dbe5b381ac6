#include "StatusText.h"

#include <cstring>

#include "AnsiToWide.h"
#include "IFont.h"
#include "IGl.h"

CStatusText g_statusText;
int g_statusTicks = 0;

namespace {

const float kFrameWidth = 100.0f, kFrameHeight = 80.0f;
const float kTopOut = 100.0f;             // gone once it rises past this
const float kMessageY = 38.0f;
const float kBytesToFrameUnits = 2.2f;    // width of one byte at size 50
const int kMessageSize = 50;
const int kMessageDelay = 3;
const int kFontResolution = 72;

}  // namespace

void CStatusText::Set(float x, float y, const char* text, int size, int delay) {
    m_x = x;
    m_y = y;
    AnsiToWide(text, m_text);
    m_size = size;
    g_statusTicks = 0;
    m_delay = delay;
    m_visible = 1;
}

void CStatusText::Advance() {
    if (m_visible && g_statusTicks >= m_delay) {
        m_y += 1.0f;
        if (m_y > kTopOut)
            m_visible = 0;
    }
}

void CStatusText::Draw(IGl& gl, IFont& font) const {
    if (!m_visible || m_text.empty())
        return;
    gl.MatrixMode(kGlProjection);
    gl.PushMatrix();
    gl.LoadIdentity();
    gl.Ortho2D(0, kFrameWidth, 0, kFrameHeight);
    gl.MatrixMode(kGlModelview);
    gl.PushMatrix();
    gl.LoadIdentity();
    gl.PushMatrix();
    gl.Disable(kGlTexture2D);   // bitmap text would take the bound texture's colours
    gl.Color3f(1, 1, 1);
    font.FaceSize(m_size, kFontResolution);
    gl.RasterPos2f(m_x, m_y);
    font.Render(m_text.c_str());
    gl.PopMatrix();
    gl.PopMatrix();
    gl.MatrixMode(kGlProjection);
    gl.PopMatrix();
    gl.MatrixMode(kGlModelview);
}

void ShowStatusMessage(const char* text) {
    if (!text)
        return;
    float x = 50.0f - static_cast<float>(std::strlen(text)) * kBytesToFrameUnits / 2.0f;
    // A text wider than the view starts at its left edge instead of vanishing.
    if (x < 0.0f)
        x = 0.0f;
    g_statusText.Set(x, kMessageY, text, kMessageSize, kMessageDelay);
}
