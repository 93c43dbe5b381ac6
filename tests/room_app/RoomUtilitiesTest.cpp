// Bringing a window forward: a hidden one stays hidden, a minimised one comes
// back, none ends topmost, and no mouse button message reaches it (a click on
// the table could shoot). Other programs share the display: neither the
// foreground nor the pointer's place is this test's to judge.
#include "RoomAppTestSupport.h"
#include "RoomUtilities.h"

namespace {

int g_mouseMessages = 0;
WNDPROC g_staticProc = nullptr;

LRESULT CALLBACK CountMouse(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEMOVE) || m == WM_NCLBUTTONDOWN ||
        m == WM_NCLBUTTONUP)
        ++g_mouseMessages;
    return CallWindowProcA(g_staticProc, w, m, wp, lp);
}

TEST(ForceForegroundWindow, RestoresAndActivatesWithoutTheMouse) {
    ForceForegroundWindow(nullptr);
    CWnd hidden;
    hidden.m_hWnd = MakeTopLevel(200, 100);
    ForceForegroundWindow(&hidden);
    EXPECT_FALSE(IsWindowVisible(hidden.m_hWnd));
    DestroyWindow(hidden.m_hWnd);
    hidden.m_hWnd = nullptr;

    CWnd window;
    window.m_hWnd = CreateWindowExA(0, "STATIC", "front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
    g_staticProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountMouse)));
    ShowWindow(window.m_hWnd, SW_SHOWMINIMIZED);
    PumpMessages(200);
    ASSERT_TRUE(IsIconic(window.m_hWnd));
    g_mouseMessages = 0;
    ForceForegroundWindow(&window);
    // (The foreground is the display's: other programs of a test run may take it.)
    EXPECT_EQ(GetActiveWindow(), window.m_hWnd);
    PumpMessages(300);
    EXPECT_FALSE(IsIconic(window.m_hWnd));
    EXPECT_TRUE(IsWindowVisible(window.m_hWnd));
    EXPECT_FALSE(GetWindowLongA(window.m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(g_mouseMessages, 0);
    DestroyWindow(window.m_hWnd);
    window.m_hWnd = nullptr;
}

}  // namespace
