// A host that registered a global "AtlAxWin" of its own before loading
// Chat.dll: the library's views use that class, not one of their own.
#include "IChatView.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using CreateChatViewFn = int(__cdecl*)(DWORD, IChatView**, IChatViewSink*, HWND, int);

int g_created = 0;
HWND g_parent = nullptr;

LRESULT CALLBACK HostsOwnAxWin(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        ++g_created;
        g_parent = reinterpret_cast<CREATESTRUCTA*>(lParam)->hwndParent;
    }
    return ::DefWindowProcA(wnd, message, wParam, lParam);
}

TEST(ForeignAxHost, TheHostsClassIsUsed) {
    WNDCLASSA ax = {};
    ax.style = CS_GLOBALCLASS;
    ax.lpfnWndProc = HostsOwnAxWin;
    ax.hInstance = ::GetModuleHandleA(nullptr);
    ax.lpszClassName = "AtlAxWin";
    ASSERT_NE(::RegisterClassA(&ax), 0);
    HMODULE chat = ::LoadLibraryA("Chat.dll");
    ASSERT_NE(chat, nullptr);
    auto create = reinterpret_cast<CreateChatViewFn>(reinterpret_cast<void*>(::GetProcAddress(chat, "CreateChatView")));
    ASSERT_NE(create, nullptr);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ax.hInstance;
    wc.lpszClassName = "ForeignAxHostWindow";
    ::RegisterClassA(&wc);
    HWND host = ::CreateWindowExA(0, wc.lpszClassName, "host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    IChatView* view = nullptr;
    ASSERT_EQ(create(2, &view, nullptr, host, 0), 1);
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(g_parent, host);
    // Its host is not ours: no browser, and the view goes on without a page.
    EXPECT_EQ(view->AddChat("x", 0, 0), 0);
    view->Destroy();
    ::DestroyWindow(host);
    ::FreeLibrary(chat);
    // The host's class is still there after the library is gone.
    WNDCLASSA after = {};
    EXPECT_TRUE(::GetClassInfoA(ax.hInstance, "AtlAxWin", &after));
    EXPECT_EQ(after.lpfnWndProc, HostsOwnAxWin);
}

}  // namespace
