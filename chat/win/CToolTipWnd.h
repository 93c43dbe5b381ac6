// A common-controls tooltip window owned by a window; it goes with its owner.
#pragma once

#include <windows.h>

#include <cstddef>

// A tooltip of a dialog's control: the control, the tool's id, its text.
struct ControlTip {
    int id;
    UINT tool;
    const char* text;
};

class CToolTipWnd {
public:
    HWND m_hWnd = nullptr;
    HINSTANCE m_hInst = nullptr;

    // FALSE when the window cannot be made; the other calls then do nothing.
    BOOL Create(HWND parent, DWORD style = 0, HINSTANCE instance = nullptr);
    void Activate(BOOL on);
    // A tool over the window `tool`, or over a rectangle of the owner
    // (then `id` names it).
    void AddTool(HWND tool, UINT id, const char* text, const RECT* rect = nullptr);
    // A tool over each of the dialog's controls in tips.
    void AddControlTips(HWND dialog, const ControlTip* tips, size_t count);

private:
    HWND m_hOwner = nullptr;
};
