// CreateChatView through Chat.dll's export, as a host calls it: the host's
// window becomes the view's, filled by a browser host of class "AtlAxWin".
#include "IChatView.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

namespace {

using CreateChatViewFn = int(__cdecl*)(DWORD, IChatView**, IChatViewSink*, HWND, int);

HWND MakeHost() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ChatViewExportHost";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, wc.lpszClassName, "host", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, nullptr,
                             wc.hInstance, nullptr);
}

HWND FindChild(HWND parent, const char* className) {
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        char name[64] = {};
        ::GetClassNameA(c, name, sizeof name);
        if (lstrcmpA(name, className) == 0) return c;
    }
    return nullptr;
}

TEST(ChatViewExport, TheHostsWindowBecomesTheView) {
    // A host of the browser control has OLE started on its thread.
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    HMODULE chat = ::LoadLibraryA("Chat.dll");
    ASSERT_NE(chat, nullptr);
    auto create = reinterpret_cast<CreateChatViewFn>(reinterpret_cast<void*>(::GetProcAddress(chat, "CreateChatView")));
    ASSERT_NE(create, nullptr);
    HWND host = MakeHost();
    WNDPROC own = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC));
    IChatView* const untouched = reinterpret_cast<IChatView*>(0x1234);
    IChatView* view = untouched;
    // Refused versions and windows that are none write nothing.
    EXPECT_EQ(create(3, &view, nullptr, host, 0), 0);
    EXPECT_EQ(create(0x10000, &view, nullptr, host, 0), 0);
    EXPECT_EQ(create(2, &view, nullptr, nullptr, 0), 0);
    EXPECT_EQ(view, untouched);
    ASSERT_EQ(create(2, &view, nullptr, host, 0), 1);
    ASSERT_NE(view, untouched);
    // A second view on the same window is refused.
    IChatView* second = untouched;
    EXPECT_EQ(create(2, &second, nullptr, host, 0), 0);
    EXPECT_EQ(second, untouched);
    HWND browserHost = FindChild(host, "AtlAxWin");
    ASSERT_NE(browserHost, nullptr);
    ITextSink* text = nullptr;
    ASSERT_EQ(view->GetTextSink(&text), 1);
    EXPECT_EQ(text->GetHwnd(), host);
    EXPECT_EQ(text->IsAvailable(), 1);
    // No document here: lines wait, the strip shows nothing.
    EXPECT_EQ(view->AddChat("waiting", 1, 0), 0);
    EXPECT_EQ(view->AddBro("strip"), 1);
    EXPECT_TRUE(view->GetAutoScroll());
    EXPECT_EQ(view->ExecCommand(VIEWCMD_COPY), 1);
    view->Destroy();
    EXPECT_FALSE(::IsWindow(browserHost));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC)), own);
    // The same window can take a view again.
    ASSERT_EQ(create(0, &view, nullptr, host, 0), 1);
    text = nullptr;
    view->GetTextSink(&text);
    EXPECT_EQ(text->Release(), 1);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC)), own);
    ::DestroyWindow(host);
    ::FreeLibrary(chat);
    ::OleUninitialize();
}

}  // namespace
