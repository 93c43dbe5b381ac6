/*
 * Turns keystrokes in the chat edit into commands for an owner window. The key handlers pass their
 * virtual key or character to m_keys, and Act carries out its answer as a WM_COMMAND sent to
 * m_hOwner or leaves the key to the edit's default processing. SetSendMode supplies the owner and
 * the rules. OnGetDlgCode has to claim Enter and Esc from the dialog first, or they would not
 * reach these handlers.
 */
#include "CChatInputEdit.h"

CChatInputEdit::CChatInputEdit() : m_penFrame(::CreatePen(PS_SOLID, 1, RGB(132, 170, 222))) {}

CChatInputEdit::~CChatInputEdit() { ::DeleteObject(m_penFrame); }

void CChatInputEdit::SetSendMode(HWND owner, BOOL ctrlEnterSends, BOOL closeAfterSend) {
    m_hOwner = owner;
    m_keys.SetSendMode(owner != nullptr, ctrlEnterSends, closeAfterSend);
}

LRESULT CChatInputEdit::Act(ChatKeyAction action, BOOL& handled) {
    switch (action) {
        case CHAT_KEY_SEND:
            ::SendMessageA(m_hOwner, WM_COMMAND, static_cast<WPARAM>(m_keys.SendCommand()), 0);
            // SendMessageA returns only once the owner has handled the command, which may have
            // destroyed this edit; hence the test before the text is cleared.
            if (::IsWindow(m_hWnd)) SetWindowText("");
            return 1;
        case CHAT_KEY_ALT_SEND:
            ::SendMessageA(m_hOwner, WM_COMMAND, CHAT_CMD_SEND, 0);
            return 0;
        case CHAT_KEY_CLOSE:
            ::SendMessageA(m_hOwner, WM_COMMAND, IDCANCEL, 0);
            return 0;
        case CHAT_KEY_CONSUMED:
            return 0;
        default:
            // Clearing handled lets the message go on to the edit's own procedure, so ordinary
            // typing still works.
            handled = FALSE;
            return 0;
    }
}

LRESULT CChatInputEdit::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    return Act(m_keys.OnKeyDown(static_cast<UINT>(wParam)), handled);
}

LRESULT CChatInputEdit::OnKeyUp(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    return Act(m_keys.OnKeyUp(static_cast<UINT>(wParam)), handled);
}

LRESULT CChatInputEdit::OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    return Act(m_keys.OnChar(static_cast<UINT>(wParam)), handled);
}

LRESULT CChatInputEdit::OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled) {
    m_keys.OnKillFocus();
    handled = FALSE;
    return 0;
}

LRESULT CChatInputEdit::OnSysKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    return Act(m_keys.OnSysKeyDown(static_cast<UINT>(wParam)), handled);
}

LRESULT CChatInputEdit::OnSysChar(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    return Act(m_keys.OnSysChar(static_cast<UINT>(wParam)), handled);
}

LRESULT CChatInputEdit::OnGetDlgCode(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    // With a send mode the edit is not told it is in a dialog: Enter that
    // does not send must type a new line, not press the default button.
    LRESULT code = DefWindowProc(WM_GETDLGCODE, wParam, m_hOwner ? 0 : lParam);
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    UINT vk = 0;
    if (msg && msg->message == WM_KEYDOWN) vk = static_cast<UINT>(msg->wParam);
    // WM_CHAR carries a character, not a virtual key, so CR or LF is turned into VK_RETURN and
    // 0x1B into VK_ESCAPE before WantsKey is asked. lParam is null for a general query, and vk
    // then stays 0.
    if (msg && msg->message == WM_CHAR && (msg->wParam == '\r' || msg->wParam == '\n')) vk = VK_RETURN;
    if (msg && msg->message == WM_CHAR && msg->wParam == 0x1B) vk = VK_ESCAPE;
    if (vk && m_keys.WantsKey(vk)) code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT CChatInputEdit::OnNcPaint(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    // The default border and scroll bar first, then the frame as an outline
    // over the border only.
    DefWindowProc(WM_NCPAINT, wParam, lParam);
    HDC dc = ::GetWindowDC(m_hWnd);
    RECT r;
    // The window DC starts at the window's own corner, so only the size matters: screen edges 100
    // and 300 give a frame from 0 to 200.
    GetWindowRect(&r);
    HGDIOBJ oldPen = ::SelectObject(dc, m_penFrame);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::ReleaseDC(m_hWnd, dc);
    return 0;
}
