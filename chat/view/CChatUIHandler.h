// The chat view's UI handler in the browser's control host: a right click
// reaches the view (the element's nearest address, then a message to the
// view's window) instead of the browser's own menu; everything else keeps
// the host's answers.
#pragma once

#include "AxHost.h"

#include <windows.h>

class CChatViewCore;

// The view's right-click message: wParam the menu kind, lParam the screen
// point as two signed 16-bit numbers (GET_X_LPARAM / GET_Y_LPARAM).
enum { WM_CHATVIEW_CONTEXTMENU = WM_APP + 0x112 };

class CChatUIHandler : public IDocHostUIHandlerDispatch {
public:
    explicit CChatUIHandler(CChatViewCore* view) : m_view(view) {}
    virtual ~CChatUIHandler() {}

    void SetNotifyWindow(HWND wnd) { m_hNotifyWnd = wnd; }
    // The view's right-click message to the notify window, sent.
    void SendRightClick(int kind, int x, int y);

    // IUnknown: no count; the handler lives inside its view.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 0; }
    ULONG STDMETHODCALLTYPE Release() override { return 0; }
    // IDispatch: nothing to describe.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD kind, DWORD x, DWORD y, IUnknown* commandTarget,
                                              IDispatch* hitObject, HRESULT* result) override;
    HRESULT STDMETHODCALLTYPE GetHostInfo(DWORD*, DWORD*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IUnknown*, IUnknown*, IUnknown*, IUnknown*, HRESULT*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(long, long, long, long, IUnknown*, VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(DWORD_PTR, DWORD, DWORD_PTR, DWORD_PTR, BSTR, DWORD,
                                                   HRESULT*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(BSTR*, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IUnknown*, IUnknown**) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch**) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, BSTR, BSTR*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FilterDataObject(IUnknown*, IUnknown**) override { return S_OK; }

private:
    CChatViewCore* m_view;
    HWND m_hNotifyWnd = nullptr;
};
