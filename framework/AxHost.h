// The one ActiveX control host of the programs: a child window of class
// "AtlAxWin" that holds one control, in place active and sized to the window.
//
// Making a host: AxWinInit() once (AfxEnableControlContainer calls it), then
// create a window of class kAxWinClass, from code or from a dialog template.
// Its window text names the control, read when the window is created:
//   "{8856F961-340A-11D0-A96B-00C04FD705A2}"  a class id
//   "Shell.Explorer.2"                        a program id
//   "http://host/page.htm", "about:blank"...  anything else is an address:
//                                             a WebBrowser navigated to it
// An empty text makes an empty host that IAxWinHostWindow::CreateControl fills.
//
// Using a host: AxGetHost gives the host object, which answers
// QueryInterface for IAxWinHostWindow (the control, the external UI handler
// and dispatch) and IAxWinAmbientDispatch (what the host tells the control
// and the browser: user mode, colours, document-host flags, context menu).
// AxGetControl gives the control. AxAdvise connects an event sink (for
// example a CAxEventSink for DWebBrowserEvents2) to the control.
//
// The host is the control's client site: IOleClientSite, IOleInPlaceSite,
// IOleInPlaceFrame, IOleControlSite, the ambient properties (IDispatch) and
// IDocHostUIHandler, which asks the external IDocHostUIHandlerDispatch when
// one is set and otherwise answers from the ambient settings. The window
// closes the control when it is destroyed. One UI thread, OLE initialised.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

extern const char kAxWinClass[];  // "AtlAxWin"

// Interface ids of the host's own interfaces below (ours: no other module's
// host answers them).
extern const IID IID_IDocHostUIHandlerDispatch;
extern const IID IID_IAxWinHostWindow;
extern const IID IID_IAxWinAmbientDispatch;

// Registers the host's window class unless a class of that name is already
// there (another module's host is then used as it is). TRUE when the class
// can be used.
BOOL AxWinInit();
// Unregisters the class when AxWinInit of this module registered it; a DLL
// calls it before it is unloaded, while no host window is left.
void AxWinTerm();

// The host object of a host window (AddRef'd): E_INVALIDARG for a NULL out,
// E_FAIL for a window that is not a host of this kind.
HRESULT AxGetHost(HWND host, IUnknown** out);
// The control of a host window (AddRef'd); E_FAIL while there is none.
HRESULT AxGetControl(HWND host, IUnknown** out);
// Gives a keyboard message meant for the control of this host (its window
// or one inside it) to the control's accelerator handling; TRUE when the
// control took it. For the message loop's pre-translation.
BOOL AxPreTranslateMessage(HWND host, MSG* msg);

// Connects `sink` to the connection point `events` of `control`.
HRESULT AxAdvise(IUnknown* control, REFIID events, IUnknown* sink, DWORD* cookie);
HRESULT AxUnadvise(IUnknown* control, REFIID events, DWORD cookie);

// The UI-handler interface in automation form that a host's user installs
// with SetExternalUIHandler. Each result pointer (and each out-parameter)
// holds the host's own answer when the call is made; a method that returns
// S_OK and leaves them as they are keeps that answer. Any failure keeps it too.
struct IDocHostUIHandlerDispatch : public IDispatch {
    // kind: the context-menu kind (5 for an anchor); x, y screen point.
    // *result S_OK: the menu was handled (the browser shows none); S_FALSE: the browser shows its own.
    virtual HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD kind, DWORD x, DWORD y, IUnknown* commandTarget,
                                                      IDispatch* hitObject, HRESULT* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHostInfo(DWORD* flags, DWORD* doubleClick) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowUI(DWORD kind, IUnknown* activeObject, IUnknown* commandTarget,
                                             IUnknown* frame, IUnknown* document, HRESULT* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE HideUI() = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdateUI() = 0;
    virtual HRESULT STDMETHODCALLTYPE EnableModeless(VARIANT_BOOL enable) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDocWindowActivate(VARIANT_BOOL activate) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(VARIANT_BOOL activate) = 0;
    virtual HRESULT STDMETHODCALLTYPE ResizeBorder(long left, long top, long right, long bottom, IUnknown* window,
                                                   VARIANT_BOOL frameWindow) = 0;
    // *result S_OK: the key was taken; S_FALSE: the browser handles it.
    virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(DWORD_PTR wnd, DWORD message, DWORD_PTR wParam,
                                                           DWORD_PTR lParam, BSTR commandGroup, DWORD commandId,
                                                           HRESULT* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOptionKeyPath(BSTR* path, DWORD reserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDropTarget(IUnknown* dropTarget, IUnknown** replacement) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) = 0;
    virtual HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD translate, BSTR url, BSTR* translated) = 0;
    virtual HRESULT STDMETHODCALLTYPE FilterDataObject(IUnknown* object, IUnknown** replacement) = 0;
};

// The host object's own interface.
struct IAxWinHostWindow : public IUnknown {
    // Creates the control named as the window text would name it (see
    // above) in this host, closing any control it held; `init` may hold the
    // control's saved state (IPersistStreamInit::Load), else it starts new.
    virtual HRESULT STDMETHODCALLTYPE CreateControl(LPCOLESTR name, HWND wnd, IStream* init) = 0;
    // The same, then hands out the control (AddRef'd, may be NULL) and
    // connects `sink` to its connection point `events` (when sink is set).
    virtual HRESULT STDMETHODCALLTYPE CreateControlEx(LPCOLESTR name, HWND wnd, IStream* init, IUnknown** control,
                                                      REFIID events, IUnknown* sink) = 0;
    // Hosts a control made elsewhere.
    virtual HRESULT STDMETHODCALLTYPE AttachControl(IUnknown* control, HWND wnd) = 0;
    // QueryInterface on the control; E_FAIL while there is none.
    virtual HRESULT STDMETHODCALLTYPE QueryControl(REFIID iid, void** out) = 0;
    // The object a page's script reaches as window.external (NULL: none).
    virtual HRESULT STDMETHODCALLTYPE SetExternalDispatch(IDispatch* external) = 0;
    // The handler asked before the host's own UI-handler answers (NULL: none).
    virtual HRESULT STDMETHODCALLTYPE SetExternalUIHandler(IDocHostUIHandlerDispatch* handler) = 0;
};

// What the host tells its control; set before or after the control exists.
// Defaults: user mode on, window colours, no document-host flags (0), no
// double-click flags, context menu and the browser's own UI allowed.
struct IAxWinAmbientDispatch : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE put_UserMode(VARIANT_BOOL user) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_UserMode(VARIANT_BOOL* user) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BackColor(OLE_COLOR colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BackColor(OLE_COLOR* colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ForeColor(OLE_COLOR colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ForeColor(OLE_COLOR* colour) = 0;
    // DOCHOSTUIFLAG_* given to the browser in GetHostInfo.
    virtual HRESULT STDMETHODCALLTYPE put_DocHostFlags(DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocHostFlags(DWORD* flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DocHostDoubleClickFlags(DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocHostDoubleClickFlags(DWORD* flags) = 0;
    // false: the browser shows no context menu of its own.
    virtual HRESULT STDMETHODCALLTYPE put_AllowContextMenu(VARIANT_BOOL allow) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AllowContextMenu(VARIANT_BOOL* allow) = 0;
    // false: the browser shows no menus or toolbars of its own when active.
    virtual HRESULT STDMETHODCALLTYPE put_AllowShowUI(VARIANT_BOOL allow) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AllowShowUI(VARIANT_BOOL* allow) = 0;
};

// A sink for one dispatch event interface (a dispinterface such as
// DWebBrowserEvents2): every event reaches OnEvent with its dispatch id and
// its arguments (last argument first, as IDispatch::Invoke passes them). It
// counts no references: its owner keeps it alive while it is connected.
class CAxEventSink : public IDispatch {
public:
    explicit CAxEventSink(REFIID events) : m_events(events) {}
    virtual ~CAxEventSink() {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

protected:
    virtual void OnEvent(DISPID id, DISPPARAMS* params) = 0;

private:
    IID m_events;
};
