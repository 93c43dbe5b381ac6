/*
 * Connects the portable view logic to a WebBrowser control, its events, the clipboard, the save
 * dialog and the popup menu. The window must be subclassed before the browser is made, because the
 * browser's host becomes its child. Browser events and window messages are translated here and
 * passed to the core, which calls back for whatever needs Windows. A sink may end the view during
 * such a call, so teardown first lets go of the window side and the object itself may be deleted
 * later, from a timer.
 */
#include "CChatView.h"

#include "CallbackGuard.h"
#include "ModalLoop.h"
#include "Module.h"

#include <commdlg.h>
#include <exdispid.h>
#include <mshtml.h>
#include <windowsx.h>

#include <cstring>
#include <utility>
#include <vector>

CChatView::CBrowserEvents::CBrowserEvents(CChatView* view) : CAxEventSink(DIID_DWebBrowserEvents2), m_view(view) {}

CChatView::CChatView(IChatViewSink* sink, int reserved)
    : CChatViewCore(sink, reserved), m_events(this), m_uiHandler(this) {}

CChatView::~CChatView() {
    // Ended without Destroy: the window is given back, the browser stays.
    if (m_hWnd) UnsubclassWindow();
}

// Needs m_hWnd to be set. A popup can only be shown from a submenu, so the first one is taken from
// the loaded menu, which stays its owner.
int CChatView::Init(BOOL editMode) {
    CreateBrowser(editMode);
    m_uiHandler.SetNotifyWindow(m_hWnd);
    m_hMenuResource = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_CHAT_MENU));
    m_hMenu = m_hMenuResource ? ::GetSubMenu(m_hMenuResource, 0) : nullptr;
    return 1;
}

void CChatView::CreateBrowser(BOOL editMode) {
    SetEditModeFlag(editMode != FALSE);
    std::string address = ChatPageAddress(editMode != FALSE);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    m_hBrowserHost = ::CreateWindowExA(0, kAxWinClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                       client.bottom, m_hWnd, nullptr, AfxGetInstanceHandle(), nullptr);
    // From here on an early return leaves m_pBrowser null. HasBrowser then answers false, no page
    // is taken, and chat text collects in the pending buffer.
    if (!m_hBrowserHost) return;
    IUnknown* hostUnknown = nullptr;
    if (FAILED(AxGetHost(m_hBrowserHost, &hostUnknown)) || !hostUnknown) return;
    IAxWinHostWindow* host = nullptr;
    if (SUCCEEDED(hostUnknown->QueryInterface(IID_IAxWinHostWindow, reinterpret_cast<void**>(&host))) && host) {
        BSTR wide = MultiByteToBstr(address.c_str());
        // QueryControl hands over a reference that m_pBrowser keeps until ReleaseWindowSide. The
        // cookie is what ends the event connection there.
        if (SUCCEEDED(host->CreateControl(wide, m_hBrowserHost, nullptr)) &&
            SUCCEEDED(host->QueryControl(IID_IWebBrowser2, reinterpret_cast<void**>(&m_pBrowser))) && m_pBrowser) {
            AxAdvise(m_pBrowser, DIID_DWebBrowserEvents2, &m_events, &m_cookie);
        }
        ::SysFreeString(wide);
        host->SetExternalUIHandler(&m_uiHandler);
        host->Release();
    }
    IAxWinAmbientDispatch* ambient = nullptr;
    if (SUCCEEDED(hostUnknown->QueryInterface(IID_IAxWinAmbientDispatch, reinterpret_cast<void**>(&ambient))) &&
        ambient) {
        ambient->put_DocHostFlags(GetDocHostFlags());
        ambient->put_AllowContextMenu(VARIANT_FALSE);
        ambient->Release();
    }
    hostUnknown->Release();
}

// COM promises a stable pointer only for IUnknown, so both sides are asked for it before
// comparing. Frames report their own completion with their own browser object; this tells them
// from the top-level page.
bool CChatView::IsBrowser(IDispatch* disp) {
    if (!disp || !m_pBrowser) return false;
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    disp->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
    m_pBrowser->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
    bool same = a && a == b;
    if (a) a->Release();
    if (b) b->Release();
    return same;
}

namespace {

// An event argument that is text, given directly or by reference.
std::string TextArgument(const VARIANTARG& v) {
    const VARIANT* p = &v;
    // A variant may point to another variant that holds the text; one such level is unwrapped. A
    // null BSTR has length 0, and other types give an empty string.
    if (p->vt == (VT_BYREF | VT_VARIANT) && p->pvarVal) p = p->pvarVal;
    if (p->vt == VT_BSTR) return BstrToMultiByte(p->bstrVal, static_cast<int>(::SysStringLen(p->bstrVal)));
    if (p->vt == (VT_BYREF | VT_BSTR) && p->pbstrVal)
        return BstrToMultiByte(*p->pbstrVal, static_cast<int>(::SysStringLen(*p->pbstrVal)));
    return std::string();
}

// The pointer is borrowed from the event's arguments: no reference is added, so it must not be
// kept after the event.
IDispatch* DispatchArgument(const VARIANTARG& v) {
    if (v.vt == VT_DISPATCH) return v.pdispVal;
    if (v.vt == (VT_BYREF | VT_DISPATCH) && v.ppdispVal) return *v.ppdispVal;
    return nullptr;
}

}  // namespace

// Arguments are stored in reverse order. With 7 of them the URL, second in the signature, is at
// index 7 - 1 - 1 = 5 and Cancel at 0. With 2, the URL is at 0 and the browser object at 1.
void CChatView::OnBrowserEvent(DISPID id, DISPPARAMS* params) {
    if (!params) return;
    if (id == DISPID_BEFORENAVIGATE2 && params->cArgs == 7) {
        // pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel, last first.
        VARIANTARG& cancel = params->rgvarg[0];
        // Points into the caller's storage, not into the view, so it can still be written after
        // the view has ended.
        VARIANT_BOOL* flag = cancel.vt == (VT_BYREF | VT_BOOL) ? cancel.pboolVal : nullptr;
        // An address that cannot be read is not let through.
        const bool stop = CallGuarded("CChatView BeforeNavigate2", 0, true, [&] {
            std::string url = TextArgument(params->rgvarg[5]);
            return OnBeforeNavigate(url.c_str());  // may end the view: no member after this
        });
        if (flag) *flag = stop ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (id == DISPID_DOCUMENTCOMPLETE && params->cArgs == 2) {
        CallGuarded("CChatView DocumentComplete", 0, false, [&] {
            std::string url = TextArgument(params->rgvarg[0]);
            OnDocumentComplete(url.c_str(), IsBrowser(DispatchArgument(params->rgvarg[1])));
            return true;
        });
    }
}

// The result is the member m_document, not a new object. The caller doesn't own it, and the next
// TakeDocument or ReleaseDocument empties it.
IChatPage* CChatView::TakeDocument() {
    m_document.Reset(nullptr);
    if (!m_pBrowser) return nullptr;
    IDispatch* disp = nullptr;
    if (FAILED(m_pBrowser->get_Document(&disp)) || !disp) return nullptr;
    IHTMLDocument2* document = nullptr;
    disp->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document));
    disp->Release();
    if (!document) return nullptr;
    m_document.Reset(document);
    document->Release();
    return &m_document;
}

void CChatView::CopySelection() {
    if (m_pBrowser) m_pBrowser->ExecWB(OLECMDID_COPY, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
}

void CChatView::PutOnClipboard(const char* text) {
    size_t len = std::strlen(text);
    // One byte more than the text, zeroed, so the copy below needs no terminator of its own. The
    // text must not be null.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, len + 1);
    if (!block) return;
    if (void* p = ::GlobalLock(block)) {
        std::memcpy(p, text, len);
        ::GlobalUnlock(block);
    }
    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(block);
        return;
    }
    ::EmptyClipboard();
    // Once the clipboard accepts the block the system owns it; it is freed here only when refused.
    if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
    ::CloseClipboard();
}

bool CChatView::AskSavePath(std::string* path) {
    // Both the suggested name and the buffer that receives the chosen path. On cancel, *path stays
    // as it was.
    char file[MAX_PATH] = "chat";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ::GetActiveWindow();
    // The list of pairs must end in two zero bytes: one is written out, the other is the literal's
    // own terminator.
    ofn.lpstrFilter = "HTML Files (*.htm)\0*.htm\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    // A name typed without an extension gets this one: "log" becomes "log.htm".
    ofn.lpstrDefExt = "htm";
    ofn.Flags = OFN_OVERWRITEPROMPT;
    if (!AfxGetSaveFileName(&ofn)) return false;
    *path = file;
    return true;
}

void CChatView::ShowMenu(int x, int y, const ChatMenuState& state) {
    if (!m_hMenu) return;
    ::CheckMenuItem(m_hMenu, ID_CHAT_AUTOSCROLL, MF_BYCOMMAND | (state.autoScrollChecked ? MF_CHECKED : MF_UNCHECKED));
    ::CheckMenuItem(m_hMenu, ID_CHAT_STOPSHOWING, MF_BYCOMMAND | (state.stopShowingChecked ? MF_CHECKED : MF_UNCHECKED));
    ::EnableMenuItem(m_hMenu, ID_CHAT_COPY, MF_BYCOMMAND | (state.copyEnabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
    ::EnableMenuItem(m_hMenu, ID_CHAT_COPYURL,
                     MF_BYCOMMAND | (state.copyUrlEnabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
    // m_hWnd owns the menu, so the choice comes back as WM_COMMAND and reaches OnCommandMessage.
    AfxTrackPopupMenu(m_hMenu, TPM_RIGHTBUTTON, x, y, m_hWnd);
}

// The order matters: events are disconnected while the browser pointer is still held, and the host
// window is destroyed before the subclassed window is given back. Handles are cleared along the
// way, so later calls find no browser and no menu.
void CChatView::ReleaseWindowSide() {
    if (m_pBrowser) {
        if (m_cookie) AxUnadvise(m_pBrowser, DIID_DWebBrowserEvents2, m_cookie);
        m_cookie = 0;
        m_pBrowser->Release();
        m_pBrowser = nullptr;
    }
    if (m_hMenuResource) ::DestroyMenu(m_hMenuResource);
    m_hMenuResource = m_hMenu = nullptr;
    if (m_hWnd) {
        if (m_hBrowserHost && ::DestroyWindow(m_hBrowserHost)) m_hBrowserHost = nullptr;
        UnsubclassWindow();
    }
    m_uiHandler.SetNotifyWindow(nullptr);
}

LRESULT CChatView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Counts nested messages. The object must still exist for the decrement below, which is why
    // DeleteSelf does not delete while the count is above 0.
    ++m_inMessage;
    LRESULT result = CWindowImpl::WindowProc(message, wParam, lParam);
    --m_inMessage;
    return result;
}

namespace {

// Views ended inside one of their window's messages, deleted once the
// message loop runs again (a thread timer needs no window).
void CALLBACK DeleteEndedView(HWND, UINT, UINT_PTR id, DWORD);

// Pairs each timer id with its view, since a thread timer's callback receives only the id.
std::vector<std::pair<UINT_PTR, CChatViewCore*>>& EndedViews() {
    static std::vector<std::pair<UINT_PTR, CChatViewCore*>> views;
    return views;
}

// Timers repeat, so this one is stopped first. The entry leaves the list before the delete, so the
// list holds no pointer to a dead view.
void CALLBACK DeleteEndedView(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    auto& views = EndedViews();
    for (size_t i = 0; i < views.size(); ++i) {
        if (views[i].first != id) continue;
        CChatViewCore* view = views[i].second;
        views.erase(views.begin() + static_cast<std::ptrdiff_t>(i));
        delete view;
        return;
    }
}

}  // namespace

// If a sink ends the view from a context menu callback, WindowProc is still on the stack with
// m_inMessage at 1. The delete then waits for the timer; with the count at 0 it happens at once.
void CChatView::DeleteSelf() {
    if (m_inMessage > 0) {
        // Without a timer, or room to note it, the object stays: a small
        // leak rather than a fault (this runs in a scope's destructor).
        UINT_PTR id = ::SetTimer(nullptr, 0, 0, &DeleteEndedView);
        if (!id) return;
        try {
            EndedViews().push_back({id, this});
        } catch (...) {
            ::KillTimer(nullptr, id);
        }
        return;
    }
    delete this;
}

// Runs only for a window that is subclassed before its WM_CREATE arrives. For an existing window,
// Init has to be called directly.
LRESULT CChatView::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    Init(FALSE);
    return 0;
}

LRESULT CChatView::OnSize(UINT, WPARAM, LPARAM lParam, BOOL&) {
    if (m_hBrowserHost) ::MoveWindow(m_hBrowserHost, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 1;
}

// The signed macros undo the packing in SendRightClick; LOWORD would turn -5 into 65531.
LRESULT CChatView::OnContextMenuMessage(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    OnChatContextMenu(static_cast<int>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return 0;
}

LRESULT CChatView::OnCommandMessage(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    // Only the view's own menu commands; the rest goes on.
    if (!OnCommand(LOWORD(wParam))) handled = FALSE;
    return 0;
}
