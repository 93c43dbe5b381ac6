// Message routing of the window core on a fake window system: the owner's
// maps first, reflection of every child notification as the message plus
// 0x2000 to the child object it names, and default processing of what
// nobody takes, with the original message.
#include "MessageRouting.h"
#include "MsgMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// One delivered message. Equality covers all four fields, so comparing a whole vector of calls
// also checks how many messages came and in what order.
struct Call {
    HWND wnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Call& o) const {
        return wnd == o.wnd && message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

HWND Handle(int n) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000 + n)); }

class FakeSystem;

// A window object: its maps are a function; its default processing records
// what it got and answers a fixed value.
class FakeWindow : public IRoutedWindow {
public:
    FakeWindow(FakeSystem& system, HWND wnd) : m_system(system), m_wnd(wnd) {}
    // Left empty, it stands for a window whose maps take nothing. RouteToMaps tests for that
    // first, because calling an empty std::function throws.
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> maps;
    std::vector<Call> defaults;
    LRESULT defaultResult = 0;

    HWND RoutedHandle() override { return m_wnd; }
    bool RouteToMaps(UINT m, WPARAM wp, LPARAM lp, LRESULT* r) override { return maps && maps(m, wp, lp, r); }
    LRESULT RouteToDefault(UINT m, WPARAM wp, LPARAM lp) override {
        defaults.push_back({m_wnd, m, wp, lp});
        return defaultResult;
    }
    // Stands for a message arriving at this window. The body comes after FakeSystem, since passing
    // m_system as an IWindowSystem needs the complete class.
    LRESULT Take(UINT m, WPARAM wp = 0, LPARAM lp = 0);

private:
    FakeSystem& m_system;
    HWND m_wnd;
};

// Answers the routing's questions from tables that a test fills in. It does not own the window
// objects, so a registered FakeWindow must live as long as messages can still be sent to it.
class FakeSystem : public IWindowSystem {
public:
    std::map<HWND, FakeWindow*> objects;
    std::map<int, HWND> ids;
    HWND underPoint = nullptr;
    std::vector<Call> plainControls;  // messages that reached windows without an object

    bool IsWindowObject(HWND wnd) override { return objects.count(wnd) != 0; }
    HWND ChildFromId(HWND, int id) override { return ids.count(id) ? ids[id] : nullptr; }
    HWND ChildFromPoint(HWND, int, int) override { return underPoint; }
    // A registered window goes through RouteWindowMessage again, nested inside the call that is
    // still routing the first message. An unregistered handle is only recorded and answers 0,
    // which is how a test sees a reflection sent where none should go.
    LRESULT Send(HWND wnd, UINT m, WPARAM wp, LPARAM lp) override {
        auto it = objects.find(wnd);
        if (it == objects.end()) {
            plainControls.push_back({wnd, m, wp, lp});
            return 0;
        }
        return RouteWindowMessage(*it->second, m, wp, lp, *this);
    }
};

LRESULT FakeWindow::Take(UINT m, WPARAM wp, LPARAM lp) { return RouteWindowMessage(*this, m, wp, lp, m_system); }

// An owner and a child, both registered, with answers that show who handled a message: 11 is the
// owner's default, 22 the child's default and 33 the child's maps.
class Routing : public ::testing::Test {
protected:
    Routing() : owner(system, Handle(1)), child(system, Handle(2)) {
        system.objects[owner.RoutedHandle()] = &owner;
        system.objects[child.RoutedHandle()] = &child;
        system.ids[1005] = child.RoutedHandle();
        owner.defaultResult = 11;
        child.defaultResult = 22;
        // The child takes every reflected message and answers 33.
        child.maps = [this](UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
            if (!IsReflectedMessage(m)) return false;
            childGot.push_back({child.RoutedHandle(), m, wp, lp});
            *r = 33;
            return true;
        };
    }
    // Declared before the windows because members are built in this order and both windows keep a
    // reference to it.
    FakeSystem system;
    FakeWindow owner, child;
    std::vector<Call> childGot;
};

LPARAM L(const void* p) { return reinterpret_cast<LPARAM>(p); }
LPARAM L(HWND h) { return reinterpret_cast<LPARAM>(h); }

TEST_F(Routing, EveryChildNotificationReachesTheChildAsTheMessagePlus0x2000) {
    HWND c = child.RoutedHandle();
    NMHDR nm = {c, 1005, 0x8000};
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = 1005;
    draw.hwndItem = c;
    // Unlike the other item structures this one has no window handle, so the child can only be
    // found from CtlID 1005 through ids.
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = 1005;
    COMPAREITEMSTRUCT compare = {};
    compare.CtlType = ODT_LISTBOX;
    compare.hwndItem = c;
    DELETEITEMSTRUCT del = {};
    del.CtlType = ODT_LISTBOX;
    del.hwndItem = c;
    // The last field is the expected message as a number: WM_COMMAND is 0x0111, and 0x0111 +
    // 0x2000 = 0x2111.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        UINT reflected;
    } cases[] = {
        {WM_COMMAND, MAKEWPARAM(1005, BN_CLICKED), L(c), 0x2111},
        {WM_NOTIFY, 1005, L(&nm), 0x204E},
        {WM_DRAWITEM, 1005, L(&draw), 0x202B},
        {WM_MEASUREITEM, 1005, L(&measure), 0x202C},  // found by its id
        {WM_COMPAREITEM, 1005, L(&compare), 0x2039},
        {WM_DELETEITEM, 1005, L(&del), 0x202D},
        {WM_VKEYTOITEM, MAKEWPARAM(40, 0), L(c), 0x202E},
        {WM_CHARTOITEM, MAKEWPARAM('a', 0), L(c), 0x202F},
        {WM_HSCROLL, 5, L(c), 0x2114},
        {WM_VSCROLL, 5, L(c), 0x2115},
        {WM_CTLCOLORMSGBOX, 0x77, L(c), 0x2132},
        {WM_CTLCOLOREDIT, 0x77, L(c), 0x2133},
        {WM_CTLCOLORLISTBOX, 0x77, L(c), 0x2134},
        {WM_CTLCOLORBTN, 0x77, L(c), 0x2135},
        {WM_CTLCOLORDLG, 0x77, L(c), 0x2136},
        {WM_CTLCOLORSCROLLBAR, 0x77, L(c), 0x2137},
        {WM_CTLCOLORSTATIC, 0x77, L(c), 0x2138},
        {WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, 1005), L(c), 0x2210},
        {WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, 1005), L(c), 0x2210},
    };
    // childGot is emptied for each case, so the comparison demands exactly one reflection, with
    // wParam and lParam unchanged. The 33 shows that the child's answer comes back as the result
    // of the owner's message.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        childGot.clear();
        EXPECT_EQ(owner.Take(k.message, k.wParam, k.lParam), 33);
        EXPECT_EQ(childGot, (std::vector<Call>{{c, k.reflected, k.wParam, k.lParam}}));
    }
    // The defaults are not cleared between cases, so these two lines cover the whole table: a
    // notification the child took gets no default processing from either window.
    EXPECT_TRUE(owner.defaults.empty());
    EXPECT_TRUE(child.defaults.empty());
}

TEST_F(Routing, AMouseClickOverAChildIsReflectedToTheChildUnderThePoint) {
    // For a mouse message in WM_PARENTNOTIFY, lParam is the cursor position and not a child
    // handle. Point (12, 30) packs to 0x001E000C, which names no window here, so the child has to
    // be found with ChildFromPoint.
    system.underPoint = child.RoutedHandle();
    LPARAM point = MAKELPARAM(12, 30);
    EXPECT_EQ(owner.Take(WM_PARENTNOTIFY, WM_LBUTTONDOWN, point), 33);
    EXPECT_EQ(childGot, (std::vector<Call>{{child.RoutedHandle(), OCM_PARENTNOTIFY, WM_LBUTTONDOWN, point}}));
}

TEST_F(Routing, NotificationsThatNameNoChildGetTheOwnersDefault) {
    // The handle here and the id in menuMeasure both lead to the child. Only the type ODT_MENU
    // says that no control is meant, so a routing that ignored the type would reflect these two.
    DRAWITEMSTRUCT menuItem = {};
    menuItem.CtlType = ODT_MENU;
    menuItem.hwndItem = child.RoutedHandle();  // a menu handle in a real message
    MEASUREITEMSTRUCT menuMeasure = {};
    menuMeasure.CtlType = ODT_MENU;
    menuMeasure.CtlID = 1005;
    NMHDR fromNobody = {nullptr, 0, 0};
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {WM_COMMAND, MAKEWPARAM(40013, 0), 0},            // a menu command
        {WM_DRAWITEM, 0, L(&menuItem)},
        {WM_MEASUREITEM, 0, L(&menuMeasure)},
        {WM_HSCROLL, SB_LINEDOWN, 0},                 // the window's own scroll bar
        {WM_CTLCOLORDLG, 0x77, L(owner.RoutedHandle())},   // the owner's own background
        {WM_NOTIFY, 0, L(&fromNobody)},
        {WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(1, 1)},  // nothing under the point
        {WM_SIZE, 0, L(child.RoutedHandle())},             // not a notification
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        owner.defaults.clear();
        EXPECT_EQ(owner.Take(k.message, k.wParam, k.lParam), 11);
        EXPECT_EQ(owner.defaults, (std::vector<Call>{{owner.RoutedHandle(), k.message, k.wParam, k.lParam}}));
    }
    EXPECT_TRUE(childGot.empty());
    EXPECT_TRUE(system.plainControls.empty());
}

TEST_F(Routing, AControlWithoutWindowObjectIsNotSentReflections) {
    // Handle 9 is not in objects. If the routing sent it a reflection anyway, Send would record it
    // in plainControls, which the last check rules out.
    HWND plain = Handle(9);
    EXPECT_EQ(owner.Take(WM_CTLCOLOREDIT, 0x77, L(plain)), 11);
    EXPECT_EQ(owner.defaults, (std::vector<Call>{{owner.RoutedHandle(), WM_CTLCOLOREDIT, 0x77, L(plain)}}));
    EXPECT_TRUE(system.plainControls.empty());
}

TEST_F(Routing, TheOwnersOwnHandlerComesBeforeReflection) {
    // Takes one message only, so the test shows both paths: 44 comes back before the child is
    // asked, while WM_CTLCOLOREDIT passes the owner's map and gets the child's 33.
    owner.maps = [](UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_CTLCOLORSTATIC) return false;
        *r = 44;
        return true;
    };
    EXPECT_EQ(owner.Take(WM_CTLCOLORSTATIC, 0x77, L(child.RoutedHandle())), 44);
    EXPECT_TRUE(childGot.empty());
    EXPECT_EQ(owner.Take(WM_CTLCOLOREDIT, 0x77, L(child.RoutedHandle())), 33);  // others still reflected
}

TEST_F(Routing, AReflectionTheChildDoesNotTakeGetsTheOwnersDefaultWithTheOriginalMessage) {
    child.maps = nullptr;
    LPARAM c = L(child.RoutedHandle());
    EXPECT_EQ(owner.Take(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), c), 11);
    EXPECT_EQ(owner.defaults, (std::vector<Call>{{owner.RoutedHandle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), c}}));
    EXPECT_TRUE(child.defaults.empty());  // handled once, by the owner
}

TEST_F(Routing, AReflectedMessageSentStraightToAControlReachesItsDefaultAsTheOriginal) {
    // The message comes to the child already reflected, with no owner waiting to process the
    // original. So this time the child's own default does run, and it must see 0x2133 - 0x2000 =
    // 0x0133.
    child.maps = nullptr;
    EXPECT_EQ(child.Take(OCM_CTLCOLOREDIT, 0x77, 0x99), 22);
    EXPECT_EQ(child.defaults, (std::vector<Call>{{child.RoutedHandle(), WM_CTLCOLOREDIT, 0x77, 0x99}}));
}

TEST_F(Routing, NestedReflectionsKeepTheirOwnOutcome) {
    // While taking its reflected command the child makes its owner reflect
    // another notification, from a second control that does not take it.
    FakeWindow other(system, Handle(3));
    system.objects[other.RoutedHandle()] = &other;
    LRESULT inner = 0;
    // Runs while the owner's WM_COMMAND is still being routed. The inner reflection ends as not
    // taken; if both levels shared one record of the outcome, the outer command could also fall to
    // the owner's default. The single entry in owner.defaults rules this out.
    child.maps = [&](UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != OCM_COMMAND) return false;
        inner = owner.Take(WM_CTLCOLORBTN, 0x77, L(other.RoutedHandle()));
        *r = 33;
        return true;
    };
    EXPECT_EQ(owner.Take(WM_COMMAND, MAKEWPARAM(1005, BN_CLICKED), L(child.RoutedHandle())), 33);
    EXPECT_EQ(inner, 11);  // the second went to the owner's default
    ASSERT_EQ(owner.defaults.size(), 1u);
    EXPECT_EQ(owner.defaults[0].message, static_cast<UINT>(WM_CTLCOLORBTN));
    EXPECT_TRUE(other.defaults.empty());
}

// The window implementations' maps on the same routing.
class CMapBase : public CMessageMap {
public:
    std::vector<std::string> log;
    BEGIN_MSG_MAP(CMapBase)
        MESSAGE_HANDLER(WM_SIZE, OnBaseSize)
    END_MSG_MAP()
    LRESULT OnBaseSize(UINT, WPARAM, LPARAM, BOOL&) {
        log.push_back("base size");
        return 5;
    }
};

// Entries are tried from top to bottom. Those before ALT_MSG_MAP(1) form map 0, which ends by
// asking the base class's map; map 1 holds the paint entry alone and does not reach the base.
class CMapped : public CMapBase {
public:
    bool passMouse = false;
    BEGIN_MSG_MAP(CMapped)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMoveLate)
        COMMAND_HANDLER(1006, 1 /* CBN_SELCHANGE */, OnSelChange)
        COMMAND_ID_HANDLER(1004, OnSend)
        NOTIFY_HANDLER(1011, 0x8000, OnColourChanged)
        REFLECTED_COMMAND_CODE_HANDLER(BN_CLICKED, OnClickedReflected)
        CHAIN_MSG_MAP(CMapBase)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_PAINT, OnPopupPaint)
    END_MSG_MAP()

    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled) {
        log.push_back("mouse");
        // FALSE sends the message on to the next matching entry, OnMouseMoveLate, whose 2 then
        // replaces this 1. With TRUE the search ends here.
        handled = passMouse ? FALSE : TRUE;
        return 1;
    }
    LRESULT OnMouseMoveLate(UINT, WPARAM, LPARAM, BOOL&) {
        log.push_back("mouse late");
        return 2;
    }
    // The code comes before the id here, although the map entry names the id first. The BOOL is
    // left alone, which counts as having taken the message.
    LRESULT OnSelChange(WORD code, WORD id, HWND, BOOL&) {
        log.push_back("selchange " + std::to_string(id) + " " + std::to_string(code));
        return 0;
    }
    LRESULT OnSend(WORD code, WORD id, HWND control, BOOL&) {
        log.push_back("send " + std::to_string(code) + (control ? " control" : " menu"));
        return 0;
    }
    LRESULT OnColourChanged(int id, NMHDR* header, BOOL&) {
        log.push_back("colour " + std::to_string(id) + " " + std::to_string(header->code));
        return 0;
    }
    // The entry matches on the code alone, so a reflected click gets here whatever the control's
    // id. The 7 becomes the answer to the owner's WM_COMMAND.
    LRESULT OnClickedReflected(WORD, WORD id, HWND, BOOL&) {
        log.push_back("clicked " + std::to_string(id));
        return 7;
    }
    LRESULT OnPopupPaint(UINT, WPARAM, LPARAM, BOOL&) {
        log.push_back("popup paint");
        return 0;
    }
};

// Runs one message through the map chosen by mapId. r starts at -1, which none of the handlers
// returns, so a handler's answer can be told from an untouched result.
LRESULT Process(CMapped& m, UINT msg, WPARAM wp, LPARAM lp, DWORD mapId, bool* taken) {
    LRESULT r = -1;
    *taken = m.ProcessWindowMessage(Handle(5), msg, wp, lp, r, mapId) != FALSE;
    return r;
}

TEST(MessageMaps, EntriesMatchInOrderAndAHandlerCanPassTheMessageOn) {
    CMapped m;
    bool taken = false;
    EXPECT_EQ(Process(m, WM_MOUSEMOVE, 0, 0, 0, &taken), 1);
    EXPECT_TRUE(taken);
    m.passMouse = true;
    EXPECT_EQ(Process(m, WM_MOUSEMOVE, 0, 0, 0, &taken), 2);
    EXPECT_EQ(m.log, (std::vector<std::string>{"mouse", "mouse", "mouse late"}));
}

TEST(MessageMaps, CommandsAndNotificationsMatchByIdAndCode) {
    CMapped m;
    bool taken = false;
    NMHDR colour = {Handle(6), 1011, 0x8000}, other = {Handle(6), 1011, 0x8001};
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool taken;
    } cases[] = {
        {WM_COMMAND, MAKEWPARAM(1006, 1), L(Handle(6)), true},
        {WM_COMMAND, MAKEWPARAM(1006, 2), L(Handle(6)), false},  // another notification of 1006
        {WM_COMMAND, MAKEWPARAM(1004, 0), 0, true},             // any code, menu or control
        {WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED), L(Handle(6)), true},
        {WM_NOTIFY, 1011, L(&colour), true},
        {WM_NOTIFY, 1011, L(&other), false},
        {OCM_COMMAND, MAKEWPARAM(1064, BN_CLICKED), L(Handle(6)), true},
        {WM_COMMAND, MAKEWPARAM(1064, BN_CLICKED), L(Handle(6)), false},  // not reflected: not this entry
    };
    for (const Case& k : cases) {
        Process(m, k.message, k.wParam, k.lParam, 0, &taken);
        EXPECT_EQ(taken, k.taken) << k.message << " " << k.wParam;
    }
    // Five lines for eight cases: a case that is not taken must run no handler. BN_CLICKED is 0,
    // so the menu and the control command log the same code, and 0x8000 prints as 32768.
    EXPECT_EQ(m.log, (std::vector<std::string>{"selchange 1006 1", "send 0 menu", "send 0 control",
                                               "colour 1011 32768", "clicked 1064"}));
}

TEST(MessageMaps, ASecondMapServesAContainedWindowAndTheBaseMapIsChained) {
    CMapped m;
    bool taken = false;
    EXPECT_EQ(Process(m, WM_SIZE, 0, 0, 0, &taken), 5);  // chained to the base
    EXPECT_TRUE(taken);
    Process(m, WM_PAINT, 0, 0, 0, &taken);
    EXPECT_FALSE(taken);  // map 0 has no paint handler
    Process(m, WM_PAINT, 0, 0, 1, &taken);
    EXPECT_TRUE(taken);
    Process(m, WM_MOUSEMOVE, 0, 0, 1, &taken);
    EXPECT_FALSE(taken);  // map 1 has only its own entries
    Process(m, WM_PAINT, 0, 0, 2, &taken);
    EXPECT_FALSE(taken);  // no such map
    EXPECT_EQ(m.log, (std::vector<std::string>{"base size", "popup paint"}));
}

TEST_F(Routing, AMappedControlTakesItsReflectedClick) {
    CMapped button;
    // Puts a real message map behind the child. The handler's answer goes out through *r, and a
    // false return tells the routing that the map declined.
    child.maps = [&](UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
        return button.ProcessWindowMessage(child.RoutedHandle(), m, wp, lp, *r, 0) != FALSE;
    };
    EXPECT_EQ(owner.Take(WM_COMMAND, MAKEWPARAM(1064, BN_CLICKED), L(child.RoutedHandle())), 7);
    // A notification the control's map lacks falls back to the owner.
    EXPECT_EQ(owner.Take(WM_CTLCOLORBTN, 0x77, L(child.RoutedHandle())), 11);
    EXPECT_EQ(button.log, (std::vector<std::string>{"clicked 1064"}));
}

}  // namespace
