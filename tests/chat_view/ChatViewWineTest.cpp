// The Windows view under Wine, where the WebBrowser never completes a
// document: its browser host and browser are real, its events are driven by
// hand through its event sink, and its page is a recording page bridge.
#include "CChatView.h"
#include "ChatGlobals.h"
#include "ViewFakes.h"

#include <gtest/gtest.h>

#include <exdispid.h>
#include <windows.h>

#include <string>
#include <vector>

#include "PumpMessages.h"

namespace {

using Calls = std::vector<std::string>;

// The real window view with two things replaced: the document, which is the recording page, and
// the question for a save path, which is answered without a dialog. A document is still given only
// while there is a browser, so loading keeps that condition. The flag behind m_deleted must
// outlive the view, whose destructor writes to it.
class CRecordingChatView : public CChatView {
public:
    explicit CRecordingChatView(IChatViewSink* sink, bool* deleted = nullptr) : CChatView(sink, 0), m_deleted(deleted) {}
    ~CRecordingChatView() override {
        if (m_deleted) *m_deleted = true;
    }
    CRecordingPage page;
    std::string savePath;
    HMENU Menu() const { return MenuForTests(); }

protected:
    IChatPage* TakeDocument() override { return HasBrowser() ? &page : nullptr; }
    bool AskSavePath(std::string* path) override {
        *path = savePath;
        return true;
    }

private:
    bool* m_deleted;
};

struct Environment : testing::Environment {
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        ASSERT_TRUE(AxWinInit());
    }
    void TearDown() override { ::OleUninitialize(); }
};
// gtest takes ownership of the environment and deletes it. As a global it is registered before
// main runs the tests, so OLE is up before the first fixture makes a browser.
testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new Environment);

// Only the first call registers the class; later ones fail because it exists already, which does
// no harm as the window is created by the class name.
HWND MakeHostWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ChatViewTestHost";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, "ChatViewTestHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                             wc.hInstance, nullptr);
}

// An event as the browser fires it: arguments last first.
void BeforeNavigate(CChatView* view, const wchar_t* url, VARIANT_BOOL* cancel) {
    VARIANT address;
    address.vt = VT_BSTR;
    address.bstrVal = ::SysAllocString(url);
    VARIANTARG args[7];
    // Arguments 1 to 4 stay empty; the view gets only the browser, the address and the cancel
    // flag. Being reversed, the first parameter sits at index 6, the address at 5 and the flag at
    // 0, passed by reference so that the handler's answer lands in the caller's variable.
    for (VARIANTARG& a : args) ::VariantInit(&a);
    args[6].vt = VT_DISPATCH;
    args[6].pdispVal = nullptr;
    args[5].vt = VT_BYREF | VT_VARIANT;
    args[5].pvarVal = &address;
    args[0].vt = VT_BYREF | VT_BOOL;
    args[0].pboolVal = cancel;
    DISPPARAMS params = {args, nullptr, 7, 0};
    view->EventSink()->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    ::SysFreeString(address.bstrVal);
}

// The caller chooses which object completed, since that tells the top document from a frame:
// passing the view's own browser means top level, any other dispatch means a frame.
void DocumentComplete(CChatView* view, IDispatch* which, const wchar_t* url) {
    VARIANT address;
    address.vt = VT_BSTR;
    address.bstrVal = ::SysAllocString(url);
    VARIANTARG args[2];
    args[1].vt = VT_DISPATCH;
    args[1].pdispVal = which;
    args[0].vt = VT_BYREF | VT_VARIANT;
    args[0].pvarVal = &address;
    DISPPARAMS params = {args, nullptr, 2, 0};
    view->EventSink()->Invoke(DISPID_DOCUMENTCOMPLETE, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    ::SysFreeString(address.bstrVal);
}

struct ChatViewWine : testing::Test {
    CRecordingViewSink sink;
    bool deleted = false;
    HWND host = MakeHostWindow();
    CRecordingChatView* view = new CRecordingChatView(&sink, &deleted);
    // Read here, before SetUp subclasses the window, so it is the procedure the window must have
    // again once the view is gone.
    WNDPROC hostProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC));

    // The window is taken over first because Init builds the browser inside it. The checks are
    // here and not in the constructor, where the ASSERT macros cannot be used.
    void SetUp() override {
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(view->SubclassWindow(host));
        ASSERT_EQ(view->Init(FALSE), 1);
    }
    ~ChatViewWine() override {
        if (!deleted) view->Destroy();
        ::DestroyWindow(host);
    }
    void Load() {
        DocumentComplete(view, view->Browser(), L"res://Chat.dll/chat.htm");
    }
};

TEST_F(ChatViewWine, TheBrowserFillsTheWindowInItsHost) {
    HWND browserHost = view->BrowserHost();
    ASSERT_NE(browserHost, nullptr);
    char cls[64] = {};
    ::GetClassNameA(browserHost, cls, sizeof cls);
    EXPECT_STREQ(cls, "AtlAxWin");
    EXPECT_EQ(::GetParent(browserHost), host);
    // The style bit is read directly, as IsWindowVisible would also ask for a visible parent and
    // the host window is never shown.
    EXPECT_TRUE(::GetWindowLongA(browserHost, GWL_STYLE) & WS_VISIBLE);
    ASSERT_NE(view->Browser(), nullptr);
    RECT c = {}, b = {};
    ::GetClientRect(host, &c);
    ::GetWindowRect(browserHost, &b);
    EXPECT_EQ(b.right - b.left, c.right);
    EXPECT_EQ(b.bottom - b.top, c.bottom);
    // A new size of the window is the browser's size.
    ::SendMessageA(host, WM_SIZE, SIZE_RESTORED, MAKELPARAM(123, 77));
    ::GetWindowRect(browserHost, &b);
    // The message was sent by hand and the host kept its real size, so 123 by 77 can only come
    // from the message's own parameter.
    EXPECT_EQ(b.right - b.left, 123);
    EXPECT_EQ(b.bottom - b.top, 77);
    // The browser's own navigation to our page is let through.
    EXPECT_EQ(view->GetHwnd(), host);
}

TEST_F(ChatViewWine, NavigationEventsAreCancelledOutsideTheBuiltInPagesAndSinkLinksReported) {
    struct Case {
        const wchar_t* url;
        VARIANT_BOOL cancel;
    } cases[] = {
        {L"res://Chat.dll/chat.htm", VARIANT_FALSE},
        {L"res://Chat.dll/chatmsg.htm", VARIANT_FALSE},
        {L"res://Chat.dll/editmsg.htm", VARIANT_FALSE},
        {L"http://example.com/chat.htm", VARIANT_TRUE},
        {L"res://Chat.dll/CHAT.HTM?x", VARIANT_TRUE},
        {L"chatsink://user:12/", VARIANT_TRUE},
    };
    for (const Case& c : cases) {
        // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the handler has to write the
        // flag for an allowed page too.
        VARIANT_BOOL cancel = 7;
        BeforeNavigate(view, c.url, &cancel);
        EXPECT_EQ(cancel, c.cancel);
    }
    EXPECT_EQ(sink.calls, (Calls{"link user 12"}));
}

TEST_F(ChatViewWine, TopLevelCompletionLoadsThePageThroughTheBridge) {
    view->AddChat("<b>early</b>", 1, 0);
    view->SetBkColor(0x0000FF);
    // A frame's completion (another dispatch) and other addresses change nothing.
    IDispatch* frame = view->UIHandler();
    DocumentComplete(view, frame, L"res://Chat.dll/chat.htm");
    DocumentComplete(view, view->Browser(), L"res://Chat.dll/chatmsg.htm");
    EXPECT_FALSE(view->PageLoaded());
    Load();
    ASSERT_TRUE(view->PageLoaded());
    EXPECT_EQ(view->page.Take(), (Calls{"addChat(\"<b>early</b><br>\",1)", "disableScroll(0)", "setBkColor(\"#ff0000\")"}));
    // The host's calls through the interfaces reach the page.
    IChatView* chat = view;
    chat->AddUserLink("tom", 12, 0x00FF00, 9);
    chat->AddBro("notice");
    chat->Clear();
    ITextSink* text = nullptr;
    chat->GetTextSink(&text);
    text->AddTextEx("log", 0xFF0000, 9, 0, 1, 0);
    EXPECT_EQ(view->page.Take(),
              (Calls{"addChat(\"<a href = 'chatsink://user:12'><font color='#00FF00' style='font-size:9pt'>tom</font></a>\",1)",
                     "addBro(\"notice\",1)", "clear()",
                     "addChat(\"<font style = 'font-size:9pt' color = '#0000ff'>log</font><br>\",1)"}));
}

TEST_F(ChatViewWine, MenuCommandsAreWindowCommands) {
    Load();
    view->page.Take();
    ::SendMessageA(host, WM_COMMAND, 40007, 0);
    EXPECT_FALSE(view->GetAutoScroll());
    ::SendMessageA(host, WM_COMMAND, 40012, 0);
    // 40012 toggles: the first one drops this line, the second lets "shown" through. The dropped
    // line leaves no trace in the record below, and "shown" carries 0 because 40007 switched auto
    // scroll off.
    EXPECT_EQ(view->AddChat("dropped", 0, 0), 0);
    ::SendMessageA(host, WM_COMMAND, 40012, 0);
    ::SendMessageA(host, WM_COMMAND, 40006, 0);
    EXPECT_EQ(view->AddChat("shown", 0, 0), 1);
    EXPECT_EQ(view->page.Take(), (Calls{"clear()", "addChat(\"shown\",0)"}));
    // The saved file, through the same command.
    view->savePath = testing::TempDir() + "\\saved.htm";
    view->page.functions["GetContent"] = "x<SPAN id=addhere></SPAN>";
    ::SendMessageA(host, WM_COMMAND, 40005, 0);
    // Share mode 0 makes this open fail while another handle is still writing, so it also shows
    // that the view closed its file.
    HANDLE f = ::CreateFileA(view->savePath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    char bytes[600] = {};
    DWORD got = 0;
    ::ReadFile(f, bytes, sizeof bytes - 1, &got, nullptr);
    ::CloseHandle(f);
    std::string saved(bytes, got);
    EXPECT_EQ(saved.substr(0, 8), "<html>\r\n");
    EXPECT_NE(saved.find("<body bgcolor='#96afe6'>\r\nx\r\n</body>\r\n</html>"), std::string::npos) << saved;
}

TEST_F(ChatViewWine, RightClickGoesToTheSinkWithSignedScreenPoints) {
    // With the answer 1 the sink takes the menu over. Otherwise the view would open its own and
    // wait in it, with nothing here to close it.
    sink.handle = 1;
    HRESULT result = S_OK;
    EXPECT_EQ(view->UIHandler()->ShowContextMenu(4, static_cast<DWORD>(-100), static_cast<DWORD>(-5), nullptr, nullptr,
                                                 &result),
              S_OK);
    EXPECT_EQ(sink.calls, (Calls{"menu -100,-5 4  handled=0"}));
}

// While the view's menu is up, its items' states are read and the menu closed.
HMENU g_menu = nullptr;
std::vector<UINT> g_states;
// Sending the menu message blocks until the menu closes, so this runs as a timer from the menu's
// own message loop. The timer is killed first to fire just once, and EndMenu lets the blocked call
// return. Menu and results are globals because a timer procedure gets no pointer of its own.
void CALLBACK ReadMenu(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    // This order gives the columns of the state tables below: copy, copy address, save, clear,
    // auto scroll, stop showing.
    for (UINT item : {40008u, 40010u, 40005u, 40006u, 40007u, 40012u})
        g_states.push_back(::GetMenuState(g_menu, item, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
    ::EndMenu();
}

TEST_F(ChatViewWine, TheViewsMenuShowsTheStatesOfItsKind) {
    bool gone = false;
    CRecordingChatView* alone = new CRecordingChatView(nullptr, &gone);
    HWND other = MakeHostWindow();
    ASSERT_TRUE(alone->SubclassWindow(other));
    alone->Init(FALSE);
    ::ShowWindow(other, SW_SHOW);
    g_menu = alone->Menu();
    ASSERT_NE(g_menu, nullptr);
    char text[64] = {};
    ::GetMenuStringA(g_menu, 40012, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "\xCD\xA3\xD6\xB9\xCF\xD4\xCA\xBE\xC1\xC4\xCC\xEC\xD0\xC5\xCF\xA2");  // 停止显示聊天信息
    struct Case {
        int kind;
        std::vector<UINT> states;
    } cases[] = {
        {4, {0, MF_GRAYED | MF_DISABLED, 0, 0, MF_CHECKED, 0}},
        {5, {MF_GRAYED | MF_DISABLED, 0, 0, 0, MF_CHECKED, 0}},
        {0, {MF_GRAYED | MF_DISABLED, MF_GRAYED | MF_DISABLED, 0, 0, MF_CHECKED, 0}},
    };
    for (const Case& c : cases) {
        // The states are appended, so each round starts empty. The timer has to be set before the
        // message is sent, because no line after the send runs until the menu is closed.
        g_states.clear();
        ::SetTimer(nullptr, 0, 200, &ReadMenu);
        ::SendMessageA(other, WM_CHATVIEW_CONTEXTMENU, static_cast<WPARAM>(c.kind), MAKELPARAM(50, 50));
        EXPECT_EQ(g_states, c.states) << c.kind;
    }
    ::SendMessageA(other, WM_COMMAND, 40007, 0);
    ::SendMessageA(other, WM_COMMAND, 40012, 0);
    g_states.clear();
    ::SetTimer(nullptr, 0, 200, &ReadMenu);
    ::SendMessageA(other, WM_CHATVIEW_CONTEXTMENU, 0, MAKELPARAM(50, 50));
    // Against the row for kind 0 only the last two columns change: auto scroll lost its mark and
    // stop showing gained one.
    EXPECT_EQ(g_states, (std::vector<UINT>{MF_GRAYED | MF_DISABLED, MF_GRAYED | MF_DISABLED, 0, 0, 0, MF_CHECKED}));
    alone->Destroy();
    EXPECT_TRUE(gone);
    ::DestroyWindow(other);
}

TEST_F(ChatViewWine, CopyUrlPutsTheRightClickedAddressOnTheClipboard) {
    view->OnRightClickElement(nullptr);
    view->ExecCommand(VIEWCMD_COPYURL);
    ASSERT_TRUE(::OpenClipboard(host));
    HANDLE data = ::GetClipboardData(CF_TEXT);
    // With no address the clipboard still gets a text, an empty one, and not just nothing. The
    // handle stays the clipboard's property, so it is unlocked but not freed.
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(::GlobalLock(data)), "");
    ::GlobalUnlock(data);
    ::CloseClipboard();
}

TEST_F(ChatViewWine, DestroyGivesTheWindowBackAndEndsTheBrowser) {
    // Fetched while the view still exists, since after Destroy only the plain window handle can be
    // asked about.
    HWND browserHost = view->BrowserHost();
    ITextSink* text = nullptr;
    view->GetTextSink(&text);
    ITextSink* saved = g_log;
    g_log = text;
    view->Destroy();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(g_log, nullptr);
    g_log = saved;
    EXPECT_FALSE(::IsWindow(browserHost));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC)), hostProc);
}

TEST_F(ChatViewWine, DestroyedFromItsOwnLinkEventOrMenuCommandOrAfterItsWindow) {
    sink.destroyIn = view;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    BeforeNavigate(view, L"chatsink://user:3", &cancel);
    EXPECT_EQ(cancel, VARIANT_TRUE);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC)), hostProc);

    // Inside a window message of its own: gone once the loop runs again.
    bool gone = false;
    HWND second = MakeHostWindow();
    // A sink of its own, as the fixture's still holds the view that was just deleted.
    CRecordingViewSink destroyer;
    CRecordingChatView* inMenu = new CRecordingChatView(&destroyer, &gone);
    ASSERT_TRUE(inMenu->SubclassWindow(second));
    inMenu->Init(FALSE);
    destroyer.destroyIn = inMenu;
    ::SendMessageA(second, WM_CHATVIEW_CONTEXTMENU, 0, 0);
    // The message has returned but the view is still there: inside a window message deletion is
    // put off until the queue is pumped. The short sleep and second pump below also catch what is
    // posted late.
    EXPECT_FALSE(gone);
    testing_support::DispatchQueued();
    ::Sleep(20);
    testing_support::DispatchQueued();
    EXPECT_TRUE(gone);
    ::DestroyWindow(second);

    // Its window destroyed first (a dialog that went away).
    bool third = false;
    HWND w = MakeHostWindow();
    CRecordingChatView* orphan = new CRecordingChatView(nullptr, &third);
    ASSERT_TRUE(orphan->SubclassWindow(w));
    orphan->Init(FALSE);
    ::DestroyWindow(w);
    // With the window already gone, no message is under way to wait for, so Destroy must delete
    // the view at once, without pumping.
    orphan->Destroy();
    EXPECT_TRUE(third);
}

}  // namespace
