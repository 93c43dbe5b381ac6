#include "CChatViewCore.h"
#include "ChatGlobals.h"
#include "ViewFakes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The view deletes itself and sets deleted, which tells the destructor whether a Destroy is still
// due; a second one would act on freed memory. deleted is declared before view so that its own
// initialiser has run by the time view takes its address.
struct ViewTest : testing::Test {
    CRecordingViewSink sink;
    bool deleted = false;
    CTestView* view = new CTestView(&sink, false, &deleted);
    ~ViewTest() override {
        if (!deleted) view->Destroy();
    }
};

// AddChat answers 1 only when the line reached the page, so each call before the load gives 0.
// "one" without a break and "two" with one are joined to onetwo<br>, and the load sends them in a
// single addChat, ahead of the scroll and colour calls.
TEST_F(ViewTest, LinesBeforeLoadingReachThePageInOrderInOnePiece) {
    EXPECT_EQ(view->AddChat("one", 0, 0), 0);
    EXPECT_EQ(view->AddChat("two", 1, 0), 0);
    // Empty and null lines add nothing, not even the break they ask for: the flushed text holds
    // just the one after "two".
    EXPECT_EQ(view->AddChat("", 1, 0), 0);
    EXPECT_EQ(view->AddChat(nullptr, 1, 0), 0);
    EXPECT_EQ(view->AddBro("strip"), 1);  // shown nowhere before loading
    // The frames' own completions change nothing.
    view->OnDocumentComplete("res://Chat.dll/chatmsg.htm", false);
    view->OnDocumentComplete("res://Chat.dll/systemmsg.htm", false);
    EXPECT_FALSE(view->PageLoaded());
    EXPECT_TRUE(view->page.calls.empty());
    view->Load();
    EXPECT_TRUE(view->PageLoaded());
    EXPECT_EQ(view->page.Take(), (Calls{"addChat(\"onetwo<br>\",1)", "disableScroll(0)", "setBkColor(\"#96afe6\")"}));
    // The buffer was emptied before the page saw it: a new load shows nothing twice.
    EXPECT_STREQ(view->Pending(), "");
    view->Load();
    EXPECT_EQ(view->documentsTaken, 2);
    EXPECT_EQ(view->page.Take(), (Calls{"disableScroll(0)", "setBkColor(\"#96afe6\")"}));
    // Loaded: straight to the page, the break appended, the scroll switch passed.
    EXPECT_EQ(view->AddChat("three", 1, 0), 1);
    view->SetAutoScroll(0);
    EXPECT_FALSE(view->GetAutoScroll());
    EXPECT_EQ(view->AddChat("four", 0, 0), 1);
    EXPECT_EQ(view->AddBro("strip"), 1);
    // SetAutoScroll made no page call of its own; the page learns of the switch from the last
    // argument of the next addChat or addBro, here 0.
    EXPECT_EQ(view->page.Take(), (Calls{"addChat(\"three<br>\",1)", "addChat(\"four\",0)", "addBro(\"strip\",0)"}));
}

// A line is kept only if the sum stays below 19999: 19997 + 1 = 19998 goes in, 19997 + 2 = 19999
// is dropped whole. The break needs its own four characters: 19990 + 4 + 4 = 19998 fits, while
// 19994 + 4 = 19998 leaves no room, so that line goes in without one.
TEST_F(ViewTest, PendingTextIsBoundedLineByLineAndBreaksStayWhole) {
    // Lengths as the bound counts them: at most 19999 pending characters.
    struct Case {
        size_t before, line;
        bool addBr;
        size_t after;
    } cases[] = {
        {19998, 1, false, 19998},   // one short of the bound: nothing more
        {19997, 1, false, 19998},
        {19997, 2, false, 19997},   // would reach the bound: dropped whole
        {19990, 4, true, 19998},    // the line and its break
        {19994, 4, true, 19998},    // the line, and no part of a break
        {19995, 4, true, 19995},
        {0, 19999, false, 0},
    };
    for (const Case& c : cases) {
        bool gone = false;
        CTestView* v = new CTestView(nullptr, false, &gone);
        if (c.before) v->AddChat(std::string(c.before, 'p').c_str(), 0, 0);
        ASSERT_EQ(std::string(v->Pending()).size(), c.before);
        v->AddChat(std::string(c.line, 'q').c_str(), c.addBr, 0);
        std::string pending = v->Pending();
        EXPECT_EQ(pending.size(), c.after) << c.before << "+" << c.line;
        // Searching for "<br" without its ">" also catches a break cut in half. For 19990 + 4 the
        // result, 19998, is longer than 19994, so the break must start at 19994; a row that gained
        // no break expects npos.
        EXPECT_EQ(pending.find("<br"), c.after > c.before + c.line ? c.before + c.line : std::string::npos);
        v->Destroy();
        EXPECT_TRUE(gone);
    }
}

// The command is a toggle: the first one stops chat lines, the second lets them through again. A
// line that comes while stopped is not kept pending either, so the load has no addChat to make and
// the line never turns up later.
TEST_F(ViewTest, StopShowingDropsLinesAndTheirPendingCopies) {
    EXPECT_TRUE(view->OnCommand(ID_CHAT_STOPSHOWING));
    EXPECT_TRUE(view->StopShowing());
    EXPECT_EQ(view->AddChat("lost", 1, 0), 0);
    EXPECT_STREQ(view->Pending(), "");
    view->Load();
    EXPECT_EQ(view->AddChat("lost too", 0, 0), 0);
    EXPECT_EQ(view->AddBro("strip"), 1);  // the strip is not chat
    EXPECT_EQ(view->page.Take(), (Calls{"disableScroll(0)", "setBkColor(\"#96afe6\")", "addBro(\"strip\",1)"}));
    view->OnCommand(ID_CHAT_STOPSHOWING);
    EXPECT_EQ(view->AddChat("back", 0, 0), 1);
}

// A loaded page alone is not enough: when its addChat cannot be called, the line goes back to the
// pending text with its break, and the answer is 0 as before loading. The Take after Load makes
// sure the empty record speaks for AddChat alone.
TEST_F(ViewTest, APageWithoutAddChatKeepsTheLinePending) {
    view->page.functions.erase("addChat");
    view->Load();
    view->page.Take();
    EXPECT_EQ(view->AddChat("kept", 1, 0), 0);
    EXPECT_STREQ(view->Pending(), "kept<br>");
    EXPECT_TRUE(view->page.calls.empty());
}

// Colours hold red in the low byte, so 0x0000FF reaches the page as #ff0000. What is set before
// loading is stored and sent by each load, which is why back.gif returns on the second one
// although later.gif was shown in between. SetOption answers 0 for known and unknown types alike.
TEST_F(ViewTest, BackgroundColourAndImageBeforeAndAfterLoading) {
    view->SetBkColor(0x0000FF);
    ChatViewOption image = {};
    image.type = VIEWOPT_BKIMAGE;
    std::snprintf(image.path, sizeof image.path, "C:\\data\\back.gif");
    EXPECT_EQ(view->SetOption(&image), 0);
    EXPECT_TRUE(view->page.calls.empty());
    view->Load();
    EXPECT_EQ(view->page.Take(), (Calls{"disableScroll(0)", "setBkColor(\"#ff0000\")", "setBkImage(\"C:\\data\\back.gif\")"}));
    ChatViewOption colour = {};
    colour.type = VIEWOPT_BKCOLOR;
    colour.colour = 0x00FF00;
    EXPECT_EQ(view->SetOption(&colour), 0);
    std::snprintf(image.path, sizeof image.path, "later.gif");
    view->SetOption(&image);
    ChatViewOption other = {};
    other.type = 3;
    EXPECT_EQ(view->SetOption(&other), 0);
    EXPECT_EQ(view->page.Take(), (Calls{"setBkColor(\"#00ff00\")", "setBkImage(\"later.gif\")"}));
    // The colour is kept for the next load; an image given after loading is not.
    view->Load();
    EXPECT_EQ(view->page.Take(), (Calls{"disableScroll(0)", "setBkColor(\"#00ff00\")", "setBkImage(\"C:\\data\\back.gif\")"}));
    // A path that fills the record without a terminator ends at its 1024 bytes.
    ChatViewOption full;
    full.type = VIEWOPT_BKIMAGE;
    std::memset(full.path, 'a', sizeof full.path);
    view->SetOption(&full);
    ASSERT_EQ(view->page.calls.size(), 1u);
    // The call around an empty path has 14 characters, so 1038 in all show that the copy took the
    // 1024 bytes and did not read past the record.
    EXPECT_EQ(view->page.calls[0].size(), std::string("setBkImage(\"\")").size() + 1024);
}

// Edit mode has its own top page, so a top-level completion of chat.htm, which loads the other
// mode, does nothing here. A page function that is missing, here disableScroll, is passed over and
// the colour call after it is still made.
TEST_F(ViewTest, EditModeLoadsOnlyFromTheEditPage) {
    bool gone = false;
    CTestView* edit = new CTestView(&sink, true, &gone);
    edit->StoreBkColor(0xFFFFFF);
    edit->AddChat("piece", 0, 0);
    edit->OnDocumentComplete("res://Chat.dll/chat.htm", true);
    EXPECT_FALSE(edit->PageLoaded());
    edit->page.functions.erase("disableScroll");  // edit.htm has none
    edit->Load();
    EXPECT_EQ(edit->page.Take(), (Calls{"addChat(\"piece\",1)", "setBkColor(\"#ffffff\")"}));
    edit->Destroy();
    EXPECT_TRUE(gone);
}

// Either lack alone is enough to stop the load: first no document, then no browser though a
// document is there. The pending text must survive each failed attempt, and the last Load proves
// it by still sending "wait".
TEST_F(ViewTest, NoDocumentOrNoBrowserLeavesThePageUnloaded) {
    view->documentAvailable = false;
    view->AddChat("wait", 0, 0);
    view->Load();
    EXPECT_FALSE(view->PageLoaded());
    EXPECT_STREQ(view->Pending(), "wait");
    view->browser = false;
    view->documentAvailable = true;
    view->Load();
    EXPECT_FALSE(view->PageLoaded());
    // Not top level, or the top page's name inside another address: nothing.
    view->browser = true;
    view->OnDocumentComplete("res://Chat.dll/chat.htm", false);
    view->OnDocumentComplete("http://x/chat.htm", true);
    EXPECT_FALSE(view->PageLoaded());
    view->Load();
    EXPECT_EQ(view->page.Take()[0], "addChat(\"wait\",1)");
}

// The answer true means cancel. A chatsink address is cancelled too, but first reported to the
// sink as command and argument; "hello" has no colon, so its argument is empty and the record ends
// in a blank. The cancelled http and javascript addresses are not reported.
TEST_F(ViewTest, NavigationOutsideTheBuiltInPagesIsCancelledAndSinkLinksReported) {
    EXPECT_FALSE(view->OnBeforeNavigate("res://Chat.dll/chat.htm"));
    EXPECT_FALSE(view->OnBeforeNavigate("res://Chat.dll/chatmsg.htm"));
    EXPECT_TRUE(view->OnBeforeNavigate("http://example.com/chat.htm"));
    EXPECT_TRUE(view->OnBeforeNavigate("javascript:alert(1)"));
    EXPECT_TRUE(view->OnBeforeNavigate("chatsink://user:12"));
    EXPECT_TRUE(view->OnBeforeNavigate("chatsink://user:12/"));
    EXPECT_TRUE(view->OnBeforeNavigate("chatsink://hello"));
    EXPECT_EQ(sink.calls, (Calls{"link user 12", "link user 12", "link hello "}));
    // A view without a sink cancels the same and tells nobody.
    bool gone = false;
    CTestView* alone = new CTestView(nullptr, false, &gone);
    EXPECT_TRUE(alone->OnBeforeNavigate("chatsink://user:1"));
    alone->Destroy();
}

// A link of another user's line may hold the scheme anywhere in its
// address; only one that begins with it is the host's, by a click and by a
// right click alike. Scheme letters have no case.
TEST_F(ViewTest, OnlyAnAddressOfTheSchemeReachesTheHostByClickOrRightClick) {
    struct Case {
        const char* url;
        const char* hostCall;  // command and argument the host hears, nullptr for a plain link
    } cases[] = {
        {"chatsink://user:1003", "user 1003"},
        {"chatsink://kick:1/2/3", "kick 123"},
        {"CHATSINK://user:1", "user 1"},
        {"ChatSink://user:1", "user 1"},
        {"http://x/chatsink://user:1003", nullptr},
        {"http://x/?q=chatsink://kick:1/2/3", nullptr},
        {"http://x/#chatsink://user:1", nullptr},
        {"\xB0\xA1" "chatsink://user:1", nullptr},
        {"about:chatsink://user:7", nullptr},
        {"chatsink:/user:1", nullptr},
        {"http://x/", nullptr},
    };
    for (const Case& c : cases) {
        sink.calls.clear();
        EXPECT_TRUE(view->OnBeforeNavigate(c.url)) << c.url;  // never navigates
        EXPECT_EQ(sink.calls, c.hostCall ? Calls{std::string("link ") + c.hostCall} : Calls{}) << c.url;

        sink.calls.clear();
        view->menus.clear();
        CHitNode hit(c.url);
        view->OnRightClick(&hit, CHAT_MENU_ANCHOR, 4, 5);
        if (c.hostCall) {
            EXPECT_EQ(sink.calls, Calls{std::string("linkmenu 4,5 ") + c.hostCall}) << c.url;
            EXPECT_TRUE(view->menus.empty()) << c.url;
        } else {
            EXPECT_EQ(sink.calls, Calls{"menu 4,5 5 " + std::string(c.url) + " handled=0"}) << c.url;
            ASSERT_EQ(view->menus.size(), 1u) << c.url;
            EXPECT_TRUE(view->menus[0].copyUrlEnabled);
        }
    }
}

// Memory running out while the elements under a right click are read ends
// that click: no sink call, no menu, nothing thrown into the browser.
TEST_F(ViewTest, AFailureInTheRightClickWalkEndsTheClick) {
    CHitNode link("chatsink://user:12"), plain("http://x/");
    // The element's own address, or its parent, cannot be read.
    CHitNode badHref(nullptr, &link, true, false), badParent(nullptr, &link, false, true);
    CHitNode badPlainParent(nullptr, &plain, false, true);
    for (CHitNode* hit : {&badHref, &badParent, &badPlainParent}) {
        for (int kind : {CHAT_MENU_ANCHOR, CHAT_MENU_DEFAULT}) {
            sink.calls.clear();
            view->menus.clear();
            EXPECT_NO_THROW(view->OnRightClick(hit, kind, 1, 2));
            EXPECT_TRUE(sink.calls.empty());
            EXPECT_TRUE(view->menus.empty());
            EXPECT_STREQ(view->Href(), "");
        }
    }
    // The next click is whole again.
    CHitNode font(nullptr, &link);
    view->OnRightClick(&font, CHAT_MENU_ANCHOR, 1, 2);
    EXPECT_EQ(sink.calls, (Calls{"linkmenu 1,2 user 12"}));
}

// The same for the other browser events: a host or a page that fails under
// them cannot throw through the view into the browser.
TEST_F(ViewTest, NoExceptionLeavesTheNavigationOrLoadEvents) {
    struct ThrowingSink : CRecordingViewSink {
        int OnLink(const char*, const char*, int) override { throw std::bad_alloc(); }
    } throwing;
    bool gone = false;
    CTestView* v = new CTestView(&throwing, false, &gone);
    bool cancelled = false;
    EXPECT_NO_THROW(cancelled = v->OnBeforeNavigate("chatsink://user:1"));
    EXPECT_TRUE(cancelled);  // a link that could not be reported still does not navigate
    v->Destroy();

    struct NoDocument : CTestView {
        using CTestView::CTestView;
        IChatPage* TakeDocument() override { throw std::bad_alloc(); }
    };
    gone = false;
    NoDocument* n = new NoDocument(&sink, false, &gone);
    EXPECT_NO_THROW(n->Load());
    EXPECT_FALSE(n->PageLoaded());
    n->Destroy();
    EXPECT_TRUE(gone);
}

// The view is its own text sink, and both ways in end in AddChat, so page and switches act on them
// alike. In the Ex calls the argument 1 adds the break after the closing tag. AddUserLink passes
// on AddChat's answer, which makes it 0 once showing is stopped.
TEST_F(ViewTest, UserLinksAndTextSinkLinesGoThroughAddChat) {
    view->Load();
    view->page.Take();
    EXPECT_EQ(view->AddUserLink("tom", 12, 0x0000FF, 9), 1);
    ITextSink* text = nullptr;
    EXPECT_EQ(view->GetTextSink(&text), 1);
    ASSERT_EQ(text, static_cast<ITextSink*>(view));
    EXPECT_EQ(text->AddText("a", 0xFF0000, 9, 0), 1);
    EXPECT_EQ(text->AddTrace("b", 0x00FF00, 10, 0), 1);
    EXPECT_EQ(text->AddTextEx("c", 0, 9, 0, 1, 0), 1);
    EXPECT_EQ(text->AddTraceEx("d", 0, 9, 0, 1, 0), 1);
    EXPECT_EQ(text->IsAvailable(), 1);
    EXPECT_EQ(view->Reserved(), 0);
    EXPECT_EQ(view->page.Take(),
              (Calls{"addChat(\"<a href = 'chatsink://user:12'><font color='#FF0000' style='font-size:9pt'>tom</font></a>\",1)",
                     "addChat(\"<font style = 'font-size:9pt' color = '#0000ff'>a</font>\",1)",
                     "addChat(\"<font style = 'font-size:10pt' color = '#00ff00'>b</font>\",1)",
                     "addChat(\"<font style = 'font-size:9pt' color = '#000000'>c</font><br>\",1)",
                     "addChat(\"<font style = 'font-size:9pt' color = '#000000'>d</font><br>\",1)"}));
    // The text sink answers 1 even when the line was dropped.
    view->OnCommand(ID_CHAT_STOPSHOWING);
    EXPECT_EQ(text->AddText("x", 0, 9, 0), 1);
    EXPECT_EQ(view->AddUserLink("tom", 1, 0, 9), 0);
}

TEST_F(ViewTest, RightClickOnAnElementTakesTheNearestAddressAndForgetsAnOldOne) {
    CHitNode body(nullptr), anchor("chatsink://user:12", &body), font(nullptr, &anchor), bold(nullptr, &font);
    view->OnRightClickElement(&bold);
    EXPECT_STREQ(view->Href(), "chatsink://user:12");
    view->OnChatContextMenu(CHAT_MENU_ANCHOR, 10, 20);
    EXPECT_EQ(sink.calls, (Calls{"linkmenu 10,20 user 12"}));
    // Elsewhere in the page: no address is left to act on.
    view->OnRightClickElement(&body);
    EXPECT_STREQ(view->Href(), "");
    view->OnRightClickElement(nullptr);
    EXPECT_STREQ(view->Href(), "");
    // An address longer than the old 260-byte copy is copied whole.
    std::string longHref = "http://x/" + std::string(3000, 'a');
    CHitNode big(longHref.c_str());
    view->OnRightClickElement(&big);
    view->OnChatContextMenu(CHAT_MENU_ANCHOR, 0, 0);
    EXPECT_EQ(view->LinkUrl(), longHref);
    view->OnCommand(ID_CHAT_COPYURL);
    ASSERT_EQ(view->clipboard.size(), 1u);
    EXPECT_EQ(view->clipboard[0], longHref);
}

TEST_F(ViewTest, ContextMenuPerKindLinkAndSink) {
    struct Case {
        int kind;
        const char* href;
        BOOL handle;
        const char* sinkCall;  // what the sink hears, "" for nothing
        bool menu, copy, copyUrl;
    } cases[] = {
        {5, "chatsink://user:3", 0, "linkmenu 1,-2 user 3", false, false, false},
        {5, "http://x/", 1, "menu 1,-2 5 http://x/ handled=0", false, false, false},
        {5, "http://x/", 0, "menu 1,-2 5 http://x/ handled=0", true, false, true},
        {4, "http://x/", 0, "menu 1,-2 4  handled=0", true, true, false},
        {0, nullptr, 0, "menu 1,-2 0  handled=0", true, false, false},
        {2, nullptr, 0, "menu 1,-2 2  handled=0", true, false, false},
    };
    for (const Case& c : cases) {
        CHitNode hit(c.href);
        view->OnRightClickElement(&hit);
        sink.calls.clear();
        sink.handle = c.handle;
        view->menus.clear();
        view->OnChatContextMenu(c.kind, 1, -2);
        EXPECT_EQ(sink.calls, (Calls{c.sinkCall})) << c.kind << " " << (c.href ? c.href : "");
        ASSERT_EQ(view->menus.size(), c.menu ? 1u : 0u) << c.kind;
        if (!c.menu) continue;
        EXPECT_EQ(view->menus[0].copyEnabled, c.copy);
        EXPECT_EQ(view->menus[0].copyUrlEnabled, c.copyUrl);
        EXPECT_TRUE(view->menus[0].autoScrollChecked);
        EXPECT_EQ(view->menuPoints[0], "1,-2");
    }
    // Without a sink a sink link opens nothing; anything else opens the menu.
    bool gone = false;
    CTestView* alone = new CTestView(nullptr, false, &gone);
    CHitNode link("chatsink://user:1");
    alone->OnRightClickElement(&link);
    alone->OnChatContextMenu(5, 0, 0);
    EXPECT_TRUE(alone->menus.empty());
    alone->OnChatContextMenu(0, 0, 0);
    ASSERT_EQ(alone->menus.size(), 1u);
    alone->OnCommand(ID_CHAT_AUTOSCROLL);
    alone->OnCommand(ID_CHAT_STOPSHOWING);
    alone->OnChatContextMenu(0, 0, 0);
    EXPECT_FALSE(alone->menus[1].autoScrollChecked);
    EXPECT_TRUE(alone->menus[1].stopShowingChecked);
    alone->Destroy();
}

// Copying without a browser still answers 1, though copies stays at 2. With no right click before
// it, copying the address puts an empty string on the clipboard. Unknown numbers are refused: 0
// from ExecCommand, false from OnCommand.
TEST_F(ViewTest, MenuCommandsAndExecCommand) {
    view->Load();
    view->page.Take();
    EXPECT_TRUE(view->OnCommand(ID_CHAT_CLEAR));
    EXPECT_TRUE(view->OnCommand(ID_CHAT_AUTOSCROLL));
    EXPECT_FALSE(view->GetAutoScroll());
    EXPECT_TRUE(view->OnCommand(ID_CHAT_COPY));
    EXPECT_EQ(view->copies, 1);
    EXPECT_EQ(view->ExecCommand(VIEWCMD_COPY), 1);
    EXPECT_EQ(view->copies, 2);
    view->browser = false;
    EXPECT_EQ(view->ExecCommand(VIEWCMD_COPY), 1);
    EXPECT_EQ(view->copies, 2);
    EXPECT_EQ(view->ExecCommand(VIEWCMD_COPYURL), 1);
    EXPECT_EQ(view->clipboard, (Calls{""}));
    EXPECT_EQ(view->ExecCommand(3), 0);
    EXPECT_EQ(view->ExecCommand(6), 0);
    EXPECT_FALSE(view->OnCommand(40009));
    EXPECT_EQ(view->page.Take(), (Calls{"clear()"}));
    // Clear before loading does nothing.
    bool gone = false;
    CTestView* fresh = new CTestView(nullptr, false, &gone);
    fresh->Clear();
    EXPECT_TRUE(fresh->page.calls.empty());
    fresh->Destroy();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Save needs a loaded page, a chosen path, the page's GetContent and a file that can be created;
// lacking one of them it answers 0. The path is asked for first, so a cancelled choice leaves the
// page without a call.
TEST_F(ViewTest, SaveWritesThePageContentOrAnswersZero) {
    const std::string path = testing::TempDir() + "/saved.htm";
    view->savePath = path;
    view->page.functions["GetContent"] = "<a href=\"chatsink://user:5\">ann</a> hi<br><span id=\"addhere\"></span>\n\n";
    // Not loaded yet.
    EXPECT_EQ(view->Save(), 0);
    view->Load();
    view->page.Take();
    view->saveChosen = false;
    EXPECT_EQ(view->Save(), 0);
    EXPECT_TRUE(view->page.calls.empty());
    view->saveChosen = true;
    EXPECT_EQ(view->Save(), 1);
    EXPECT_EQ(view->page.Take(), (Calls{"GetContent()"}));
    std::string bytes = ReadAll(path);
    EXPECT_EQ(bytes.substr(0, 8), "<html>\r\n");
    EXPECT_NE(bytes.find("<body bgcolor='#96afe6'>\r\n<a href=\"user:5\">ann</a> hi<br>\r\n</body>\r\n</html>"),
              std::string::npos);
    EXPECT_EQ(bytes.find("addhere"), std::string::npos);
    // The menu's save is the same; a file that cannot be made answers 0.
    view->savePath = testing::TempDir() + "/no/such/folder/saved.htm";
    EXPECT_EQ(view->Save(), 0);
    view->page.functions.erase("GetContent");
    view->savePath = path;
    EXPECT_EQ(view->Save(), 0);
}

// The sink destroys the view while the view's own method is still on the stack. Deletion has to
// wait until that method is done with its members, yet be complete when the call returns, and the
// navigation is still answered with cancel.
TEST_F(ViewTest, DestroyedInsideItsOwnEventIsDeletedAfterIt) {
    sink.destroyIn = view;
    EXPECT_TRUE(view->OnBeforeNavigate("chatsink://user:1"));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(sink.calls, (Calls{"link user 1"}));

    bool gone = false;
    CTestView* second = new CTestView(&sink, false, &gone);
    sink.destroyIn = second;
    second->OnChatContextMenu(0, 0, 0);
    EXPECT_TRUE(gone);
    // The host took the view away during its menu: no menu was left to show
    // (the view that would hold it is gone, which ASan would tell).
}

// Release ends the view just as Destroy does. g_log would then point to a deleted object, so the
// view clears it when it is the one stored there. The old value is put back because the global is
// shared with other tests.
TEST_F(ViewTest, ReleasedLogSinkIsForgotten) {
    ITextSink* text = nullptr;
    view->GetTextSink(&text);
    ITextSink* saved = g_log;
    g_log = text;
    EXPECT_EQ(text->Release(), 1);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(g_log, nullptr);
    g_log = saved;
}

}  // namespace
