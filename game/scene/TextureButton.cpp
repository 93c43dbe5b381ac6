/*
 * Runs a textured button from raw mouse messages. HandleMouse stores the pointer position, filters
 * the message and passes it to a handler, which changes m_state; Draw later picks the texture from
 * that state. m_tracking marks a button that is following the pointer, so that it still hears the
 * move that leaves it.
 */
#include "TextureButton.h"

#include "IGl.h"

int CTextureButton::Init(IButtonOwner* owner, int commandId, const uint32_t* textures, int x, int y, int width,
                         int height) {
    m_hOwner = owner;
    m_commandId = commandId;
    for (int k = 0; k < 4; ++k)
        m_textures[k] = textures ? textures[k] : 0;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // Right and bottom are exclusive: x = 10 with width 100 covers pixels 10 to 109.
    m_rect = ButtonRect{x, y, x + width, y + height};
    return 1;
}

void CTextureButton::Draw(IGl& gl) const {
    if (!m_visible)
        return;
    // Texture order: normal, pressed, hover, disabled.
    uint32_t texture = 0;
    // The state values are not texture indices: BUTTON_PRESSED is 0 but its picture is entry 1.
    switch (m_state) {
    case BUTTON_PRESSED: texture = m_textures[1]; break;
    case BUTTON_NORMAL: texture = m_textures[0]; break;
    case BUTTON_HOVER: texture = m_textures[2]; break;
    case BUTTON_DISABLED: texture = m_textures[3]; break;
    default: break;
    }
    gl.BindTexture(kGlTexture2D, texture);
    gl.Enable(kGlTexture2D);
    gl.Color3f(1, 1, 1);
    gl.Begin(kGlQuads);
    // The overlay's y grows downwards, so t = 1 belongs to the upper edge at m_y.
    gl.TexCoord2f(0, 1);
    gl.Vertex2f(float(m_x), float(m_y));
    gl.TexCoord2f(0, 0);
    gl.Vertex2f(float(m_x), float(m_y + m_height));
    gl.TexCoord2f(1, 0);
    gl.Vertex2f(float(m_x + m_width), float(m_y + m_height));
    gl.TexCoord2f(1, 1);
    gl.Vertex2f(float(m_x + m_width), float(m_y));
    gl.End();
}

// Replaces a hover or pressed look at once and returns the old flag, so a caller can restore it.
int CTextureButton::Enable(int enabled) {
    int previous = m_enabled;
    m_enabled = enabled;
    m_state = enabled ? BUTTON_NORMAL : BUTTON_DISABLED;
    return previous;
}

bool CTextureButton::Inside() const {
    return m_rect.left <= m_mouseX && m_mouseX < m_rect.right && m_rect.top <= m_mouseY && m_mouseY < m_rect.bottom;
}

int CTextureButton::HandleMouse(UINT message, WPARAM, LPARAM lParam) {
    if (!m_visible || !m_enabled)
        return 0;
    m_mouseX = LOWORD(lParam);
    m_mouseY = HIWORD(lParam);
    // A tracked button skips the hit test; otherwise it would never see the pointer leave and
    // would keep its hover look.
    if (!m_tracking && !Inside())
        return 0;
    switch (message) {
    case kWmMouseMove: return OnMouseMove();
    case kWmLButtonDown: return OnLButtonDown();
    case kWmLButtonUp: return OnLButtonUp();
    default: return 0;
    }
}

int CTextureButton::OnMouseMove() {
    if (m_tracking && !Inside()) {
        m_state = BUTTON_NORMAL;
        // Ending the tracking here means that a release outside the button sends no command.
        m_tracking = 0;
    } else if (!m_tracking && m_state != BUTTON_HOVER) {
        m_state = BUTTON_HOVER;
        m_tracking = 1;
    }
    return 1;
}

int CTextureButton::OnLButtonDown() {
    m_tracking = 1;
    m_state = BUTTON_PRESSED;
    return 1;
}

int CTextureButton::OnLButtonUp() {
    if (m_tracking) {
        // The owner is called before the members below are written, so the button must still exist
        // when the callback returns.
        if (Inside() && m_hOwner)
            m_hOwner->OnButtonCommand(m_commandId, this);
        m_tracking = 0;
    }
    // The command may have disabled the button; it then keeps that look.
    m_state = m_enabled ? BUTTON_NORMAL : BUTTON_DISABLED;
    return 1;
}
