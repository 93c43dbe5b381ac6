// A button of the overlay drawn from four textures (normal, pressed, hover,
// disabled) that follows the mouse and sends its command when clicked.
#pragma once

#include <cstdint>

#include "WinTypes.h"

class IGl;
class CTextureButton;

// The window messages a button looks at.
const UINT kWmMouseMove = 0x0200;
const UINT kWmLButtonDown = 0x0201;
const UINT kWmLButtonUp = 0x0202;

// Receives a button's command (in the window: WM_COMMAND with the id).
class IButtonOwner {
public:
    virtual void OnButtonCommand(int commandId, CTextureButton* button) = 0;

protected:
    ~IButtonOwner() = default;
};

enum ButtonState { BUTTON_PRESSED = 0, BUTTON_NORMAL = 1, BUTTON_HOVER = 2, BUTTON_DISABLED = 3 };

struct ButtonRect {
    int left, top, right, bottom;
};

class CTextureButton {
public:
    // `textures`: four consecutive names, normal, pressed, hover, disabled.
    // State and flags stay as they were.
    int Init(IButtonOwner* owner, int commandId, const uint32_t* textures, int x, int y, int width, int height);
    void Draw(IGl& gl) const;
    int Enable(int enabled);
    // 1 when the button took the message.
    int HandleMouse(UINT message, WPARAM wParam, LPARAM lParam);

    uint32_t m_textures[4] = {};
    int m_state = BUTTON_NORMAL;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    IButtonOwner* m_hOwner = nullptr;
    int m_commandId = 0;
    int m_visible = 1;
    int m_enabled = 1;
    int m_tracking = 0;
    int m_mouseX = 0, m_mouseY = 0;
    ButtonRect m_rect = {0, 0, 0, 0};

private:
    bool Inside() const;
    int OnMouseMove();
    int OnLButtonDown();
    int OnLButtonUp();
};
