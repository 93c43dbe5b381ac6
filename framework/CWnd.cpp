#include "CWnd.h"

#include "DataExchange.h"

#include "CWinApp.h"
#include "CallbackGuard.h"
#include "Module.h"

#include <set>
#include <string>
#include <unordered_map>

IMPLEMENT_DYNAMIC(CWnd, CObject)

namespace {

std::unordered_map<HWND, CWnd*>& Windows() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// One creation at a time per thread: the program has one UI thread.
CWnd* g_creating = nullptr;
HHOOK g_createHook = nullptr;

// Routing's view of the window system: window objects are the handle map's.
class CWin32WindowSystem : public IWindowSystem {
public:
    bool IsWindowObject(HWND wnd) override { return CWnd::FromHandle(wnd) != nullptr; }
    HWND ChildFromId(HWND parent, int id) override { return ::GetDlgItem(parent, id); }
    // Takes client coordinates of the parent. The system call answers with the parent itself when
    // no child is hit, which becomes null here so that a window is not taken for its own child.
    HWND ChildFromPoint(HWND parent, int x, int y) override {
        POINT p = {x, y};
        HWND child = ::ChildWindowFromPointEx(parent, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        return child == parent ? nullptr : child;
    }
    LRESULT Send(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        return ::SendMessageA(wnd, message, wParam, lParam);
    }
};

class CRoutedWnd : public IRoutedWindow {
public:
    explicit CRoutedWnd(CWnd* wnd) : m_wnd(wnd) {}
    HWND RoutedHandle() override { return m_wnd->m_hWnd; }
    bool RouteToMaps(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        return m_wnd->OnWndMsg(message, wParam, lParam, result) != FALSE;
    }
    LRESULT RouteToDefault(UINT message, WPARAM wParam, LPARAM lParam) override {
        return m_wnd->DefWindowProc(message, wParam, lParam);
    }

private:
    CWnd* m_wnd;
};

// A child window's object lives inside its parent's object as often as not
// (a dialog's controls): the parent's object is finished only after it.
CWnd* ContainerOf(HWND parent, DWORD style) { return (style & WS_CHILD) ? CWnd::FromHandle(parent) : nullptr; }

}  // namespace

const char* AfxFrameworkClass(const char* name) {
    static std::set<std::string> registered;
    // Registering a name twice in one module fails, so a name already done must return before
    // RegisterClassA, whose failure throws.
    if (registered.count(name)) return name;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    if (!::RegisterClassA(&wc)) AfxThrowResourceException();
    registered.insert(name);
    return name;
}

const MsgMap* CWnd::GetThisMessageMap() {
    // The root of every chain: just the terminator, and a null base that ends the search in
    // OnWndMsg.
    static const MsgMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
    static const MsgMap map = {nullptr, entries};
    return &map;
}

const MsgMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::CWnd() {}

CWnd::~CWnd() {
    // Its own code still runs on the stack and will write into the freed object.
    if (m_busy > 0) ::OutputDebugStringA("CWnd::~CWnd() : window object deleted while its procedures run\n");
    if (m_hWnd) {
        HWND wnd = m_hWnd;
        Detach();
        ::DestroyWindow(wnd);
    }
}

CWnd* CWnd::FromHandle(HWND wnd) {
    if (!wnd) return nullptr;
    auto it = Windows().find(wnd);
    return it == Windows().end() ? nullptr : it->second;
}

void CWnd::Attach(HWND wnd, CWnd* container) {
    m_hWnd = wnd;
    m_container = container;
    Windows()[wnd] = this;
    m_superProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StdWndProc)));
}

void CWnd::Detach() {
    if (!m_hWnd) return;
    // The old procedure goes back only while StdWndProc is the current one. If something
    // subclassed the window later, writing here would cut it out of the chain; StdWndProc then
    // stays in it and, finding no object, uses DefWindowProcA.
    if (m_superProc &&
        ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CWnd::StdWndProc))
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
    Windows().erase(m_hWnd);
    m_hWnd = nullptr;
    m_superProc = nullptr;
}

LRESULT CALLBACK CWnd::CreateHook(int code, WPARAM wParam, LPARAM lParam) {
    HHOOK hook = g_createHook;
    if (code == HCBT_CREATEWND && g_creating) {
        CWnd* wnd = g_creating;
        g_creating = nullptr;
        ::UnhookWindowsHookEx(g_createHook);
        g_createHook = nullptr;
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        bool attached = CallGuarded("CWnd::CreateHook", 0, false, [&] {
            wnd->Attach(reinterpret_cast<HWND>(wParam), ContainerOf(cs->hwndParent, static_cast<DWORD>(cs->style)));
            return true;
        });
        if (!attached) {
            // EndCreate finds it not attached, and its creator destroys the window.
            wnd->Detach();
            g_creating = wnd;
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

void CWnd::BeginCreate(CWnd* wnd) {
    if (g_createHook) ::UnhookWindowsHookEx(g_createHook);
    g_creating = wnd;
    g_createHook = ::SetWindowsHookExA(WH_CBT, &CWnd::CreateHook, nullptr, ::GetCurrentThreadId());
}

bool CWnd::EndCreate(CWnd* wnd) {
    // CreateHook clears g_creating when it attaches, so a value still equal to `wnd` means that no
    // window was caught. The hook is then still armed and is removed below.
    bool attached = g_creating != wnd;
    if (!attached) g_creating = nullptr;
    if (g_createHook && !g_creating) {
        ::UnhookWindowsHookEx(g_createHook);
        g_createHook = nullptr;
    }
    return attached;
}

LRESULT CALLBACK CWnd::StdWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FromHandle(hwnd);
    if (!wnd) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    MSG saved = wnd->m_currentMsg;
    wnd->m_currentMsg.hwnd = hwnd;
    wnd->m_currentMsg.message = message;
    wnd->m_currentMsg.wParam = wParam;
    wnd->m_currentMsg.lParam = lParam;
    wnd->EnterBusy();
    bool handled = false;
    LRESULT result = CallGuarded("CWnd::WindowProc", message, FailedMessageResult(message), [&] {
        LRESULT r = wnd->WindowProc(message, wParam, lParam);
        handled = true;
        return r;
    });
    // A paint that failed counts as done, or it would come straight back.
    if (!handled && message == WM_PAINT) ::ValidateRect(hwnd, nullptr);
    wnd->m_currentMsg = saved;
    if (message == WM_NCDESTROY && wnd->m_hWnd == hwnd) {
        wnd->Detach();
        wnd->m_destroyed = true;
    }
    // A window destroyed from inside one of its own handlers, or of its
    // controls', is finished once they have returned.
    wnd->LeaveBusy();
    return result;
}

void CWnd::EnterBusy() {
    if (m_busy++ > 0) return;
    m_heldContainer = m_container;
    if (m_heldContainer) m_heldContainer->EnterBusy();
}

bool CWnd::LeaveBusy() {
    if (--m_busy > 0) return false;
    CWnd* container = m_heldContainer;
    m_heldContainer = nullptr;
    bool finished = m_destroyed;
    if (finished) Finish();  // may delete this object
    if (container) container->LeaveBusy();
    return finished;
}

void CWnd::Finish() {
    m_destroyed = false;
    bool deleteIt = m_deleteWhenFinished;
    PostNcDestroy();
    if (deleteIt) delete this;
}

void CWnd::DeleteWhenFinished() {
    m_deleteWhenFinished = true;
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        ::DestroyWindow(m_hWnd);  // finished as its window goes
        return;
    }
    if (m_busy > 0)
        m_destroyed = true;  // the last procedure to return finishes it
    else
        Finish();
}

HWND CWnd::CreateFromTemplate(UINT templateId, HWND owner, DLGPROC proc, LPARAM init) {
    BeginCreate(this);
    HWND wnd = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(templateId), owner, proc, init);
    // Needed after a failed creation too, or the hook would attach this object to the next
    // unrelated window. The dialog window is created before its controls, so it is the one the
    // hook catches.
    bool attached = EndCreate(this);
    if (wnd && !attached) {
        ::DestroyWindow(wnd);
        return nullptr;
    }
    return wnd;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA&) { return TRUE; }

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, void* param) {
    CREATESTRUCTA cs = {};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    // An override may change any field, as the creation below reads everything from cs. Refusing
    // here leaves no hook armed.
    if (!PreCreateWindow(cs)) return FALSE;
    BeginCreate(this);
    HWND wnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                 cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    bool attached = EndCreate(this);
    if (!wnd) return FALSE;
    if (!attached) {
        ::DestroyWindow(wnd);
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, CCreateContext* context) {
    // A rectangle of (10, 20, 110, 70) gives a window at 10, 20 that is 100 wide and 50 high. For
    // a child window the menu parameter carries the id.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), context);
}

BOOL CWnd::DestroyWindow() { return m_hWnd && ::DestroyWindow(m_hWnd); }

BOOL CWnd::SubclassWindow(HWND wnd) {
    if (!wnd || m_hWnd || FromHandle(wnd)) return FALSE;
    Attach(wnd, ContainerOf(::GetParent(wnd), static_cast<DWORD>(::GetWindowLongA(wnd, GWL_STYLE))));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    return parent && SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
    HWND wnd = m_hWnd;
    Detach();
    return wnd;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::PreTranslateFromTarget(MSG* msg) {
    for (HWND wnd = msg->hwnd; wnd; wnd = ::GetParent(wnd)) {
        if (CWnd* object = FromHandle(wnd)) {
            object->EnterBusy();
            BOOL taken = object->PreTranslateMessage(msg);
            object->LeaveBusy();  // the object may be gone now, and its window
            if (taken) return TRUE;
        }
        if (!(::GetWindowLongA(wnd, GWL_STYLE) & WS_CHILD)) break;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    CWin32WindowSystem system;
    CRoutedWnd routed(this);
    return RouteWindowMessage(routed, message, wParam, lParam, system);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // For WM_COMMAND with wParam 0x03000005 the code is 0x0300 and the id 5. The first matching
    // entry wins, derived maps before base maps, even if its handler returns 0.
    UINT code = HIWORD(wParam), id = LOWORD(wParam);
    for (const MsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MsgMapEntry* e = map->entries; e->message; ++e) {
            if (e->message != message) continue;
            if (message == WM_COMMAND && (e->code != code || id < e->idFirst || id > e->idLast)) continue;
            if (message == WM_NOTIFY) {
                // The code and id of a notification come from its header; the halves of wParam are
                // not used for it.
                const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
                if (!header || e->code != header->code || header->idFrom < e->idFirst || header->idFrom > e->idLast)
                    continue;
            }
            *result = e->call(this, wParam, lParam);
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The class procedure knows only the original of a reflected message.
    if (IsReflectedMessage(message)) message -= OCM__BASE;
    // The stored value may be a special handle instead of a plain address when character sets
    // differ, so it must go through CallWindowProcA.
    if (m_superProc) return ::CallWindowProcA(m_superProc, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() { return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam); }

void CWnd::PostNcDestroy() {}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) {
    // The wrapper is a member reused by each call, so the caller does not own the pointer. With
    // `revert` set the system resets the menu and returns null.
    m_sysMenu.m_hMenu = ::GetSystemMenu(m_hWnd, revert);
    return m_sysMenu.m_hMenu ? &m_sysMenu : nullptr;
}
