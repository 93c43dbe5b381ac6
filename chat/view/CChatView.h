// The HTML chat view: the library's pages in the system's WebBrowser, hosted
// in an "AtlAxWin" window that fills the window the view subclasses (the
// host's window, or a static control of a dialog). The logic is the portable
// CChatViewCore's; this class is its browser side.
#pragma once

#include "AxHost.h"
#include "CChatUIHandler.h"
#include "CChatViewCore.h"
#include "CHtmlDocumentPage.h"
#include "CWindowImpl.h"

#include <exdisp.h>

class CChatView : public CChatViewCore, public CWindowImpl {
public:
    enum { IDR_CHAT_MENU = 294 };

    CChatView(IChatViewSink* sink, int reserved);
    ~CChatView() override;

    // Creates the browser in the subclassed window and loads the page of the
    // mode; always 1 (a browser that cannot be made leaves the view pageless).
    int Init(BOOL editMode);
    virtual DWORD GetDocHostFlags() { return 12; }  // no 3D border, no scroll bars of its own

    HWND GetHwnd() override { return m_hWnd; }
    HWND BrowserHost() const { return m_hBrowserHost; }
    IWebBrowser2* Browser() const { return m_pBrowser; }
    // The browser's event sink (what the browser calls; tests call it too).
    IDispatch* EventSink() { return &m_events; }
    IDocHostUIHandlerDispatch* UIHandler() { return &m_uiHandler; }

    BEGIN_MSG_MAP(CChatView)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_CHATVIEW_CONTEXTMENU, OnContextMenuMessage)
        MESSAGE_HANDLER(WM_COMMAND, OnCommandMessage)
    END_MSG_MAP()

protected:
    bool HasBrowser() override { return m_pBrowser != nullptr; }
    IChatPage* TakeDocument() override;
    void ReleaseDocument() override { m_document.Reset(nullptr); }
    void CopySelection() override;
    void PutOnClipboard(const char* text) override;
    bool AskSavePath(std::string* path) override;
    void ShowMenu(int x, int y, const ChatMenuState& state) override;
    void DeliverRightClick(int kind, int x, int y) override { m_uiHandler.SendRightClick(kind, x, y); }
    void ReleaseWindowSide() override;
    void DeleteSelf() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnContextMenuMessage(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommandMessage(UINT, WPARAM, LPARAM, BOOL&);

    void OnBrowserEvent(DISPID id, DISPPARAMS* params);
    HMENU MenuForTests() const { return m_hMenu; }

private:
    class CBrowserEvents : public CAxEventSink {
    public:
        explicit CBrowserEvents(CChatView* view);
        void OnEvent(DISPID id, DISPPARAMS* params) override { m_view->OnBrowserEvent(id, params); }

    private:
        CChatView* m_view;
    };

    void CreateBrowser(BOOL editMode);
    bool IsBrowser(IDispatch* disp);

    CBrowserEvents m_events;
    CChatUIHandler m_uiHandler;
    CHtmlDocumentPage m_document;
    IWebBrowser2* m_pBrowser = nullptr;
    DWORD m_cookie = 0;
    HWND m_hBrowserHost = nullptr;
    HMENU m_hMenuResource = nullptr;  // as loaded; destroyed by this handle
    HMENU m_hMenu = nullptr;          // its first popup
    int m_inMessage = 0;              // window messages of the view being handled
};
