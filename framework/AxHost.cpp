#include "AxHost.h"

#include "CallbackGuard.h"

#include <exdisp.h>
#include <mshtmhst.h>
#include <olectl.h>

#include <string>

// A dialog template can name this class and give the control's name as the window text, which
// WM_CREATE then reads.
const char kAxWinClass[] = "AtlAxWin";

const IID IID_IDocHostUIHandlerDispatch = {0x64a2c5f1, 0x0f3b, 0x4c1e, {0x9b, 0x35, 0x2e, 0x6f, 0x0b, 0x1d, 0x7a, 0x41}};
const IID IID_IAxWinHostWindow = {0x64a2c5f2, 0x0f3b, 0x4c1e, {0x9b, 0x35, 0x2e, 0x6f, 0x0b, 0x1d, 0x7a, 0x41}};
const IID IID_IAxWinAmbientDispatch = {0x64a2c5f3, 0x0f3b, 0x4c1e, {0x9b, 0x35, 0x2e, 0x6f, 0x0b, 0x1d, 0x7a, 0x41}};

namespace {

// Set when this module registered the class itself, so that AxWinTerm leaves a class it merely
// found in place.
bool g_registeredHere = false;

// Finds the module by the address of this very function, so the answer is right whether the code
// is linked into a program or a DLL. The module's reference count is not raised, so there is
// nothing to free.
HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

// Asks a host window for its host object: lParam points at an IUnknown*
// that receives it AddRef'd; the answer is 1 from a host of ours.
UINT GetHostMessage() {
    static UINT message = ::RegisterWindowMessageA("BrevantAxHostObject");
    return message;
}

// Accepts null and nulls the caller's pointer, so teardown can run twice: Detach releases the
// control, and the destructor goes through the same steps again without effect.
template <class T>
void ReleaseAndClear(T*& p) {
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// Copies a string into COM task memory, for out parameters that the receiver frees with
// CoTaskMemFree. "ab" takes three wide characters, 6 bytes with the terminator. The result is null
// for null input and also when memory runs out.
wchar_t* CoTaskCopy(const wchar_t* text) {
    if (!text) return nullptr;
    size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    wchar_t* copy = static_cast<wchar_t*>(::CoTaskMemAlloc(bytes));
    if (copy) memcpy(copy, text, bytes);
    return copy;
}

// On success the point carries a reference that the caller releases; the container is needed just
// for the lookup.
HRESULT FindConnectionPoint(IUnknown* control, REFIID events, IConnectionPoint** point) {
    IConnectionPointContainer* container = nullptr;
    HRESULT hr = control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    if (FAILED(hr)) return hr;
    hr = container->FindConnectionPoint(events, point);
    container->Release();
    return hr;
}

// Pixels to the HIMETRIC units of IOleObject::SetExtent.
SIZEL PixelsToHimetric(HWND wnd, int cx, int cy) {
    HDC dc = ::GetDC(wnd);
    // Falls back to 96 dpi when there is no DC. An inch is 2540 HIMETRIC units, so 96 pixels at 96
    // dpi give 2540, and 48 pixels give 1270.
    int dpiX = dc ? ::GetDeviceCaps(dc, LOGPIXELSX) : 96, dpiY = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ::ReleaseDC(wnd, dc);
    SIZEL size = {::MulDiv(cx, 2540, dpiX > 0 ? dpiX : 96), ::MulDiv(cy, 2540, dpiY > 0 ? dpiY : 96)};
    return size;
}

class CAxHost final : public IAxWinHostWindow,
                      public IAxWinAmbientDispatch,
                      public IOleClientSite,
                      public IOleInPlaceSite,
                      public IOleInPlaceFrame,
                      public IOleControlSite,
                      public IDocHostUIHandler {
public:
    explicit CAxHost(HWND wnd) : m_hWnd(wnd) {}

    // The window is going: the control is closed and nothing reaches the window any more.
    void Detach() {
        // The control goes first, while m_hWnd is still set, because it may call back for its
        // window as it closes.
        ReleaseControl();
        ReleaseAndClear(m_external);
        ReleaseAndClear(m_uiHandler);
        // From here GetWindow fails, CanInPlaceActivate answers S_FALSE and AttachControl refuses,
        // should the control still hold the site.
        m_hWnd = nullptr;
    }

    // Position and clip are both the whole client area. Before activation there is nothing to
    // resize; AttachControl reads the client size itself when it activates.
    void OnSize(int cx, int cy) {
        if (!m_inPlace) return;
        RECT r = {0, 0, cx, cy};
        m_inPlace->SetObjectRects(&r, &r);
    }

    void OnSetFocus() {
        HWND control = ControlWindow();
        // Passes the focus on to the control's window. Setting it to the host's own window would
        // gain nothing, hence the comparison.
        if (control && control != m_hWnd) ::SetFocus(control);
    }

    // TRUE means the control used the key and the message must not be dispatched again. Without an
    // active object, set by the control through SetActiveObject, no key is taken.
    BOOL PreTranslate(MSG* msg) {
        return m_activeObject && m_activeObject->TranslateAccelerator(msg) == S_OK;
    }

    IUnknown* Control() const { return m_control; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Each cast selects a different base subobject, so the pointers differ in value. IUnknown
        // has to come out as the IAxWinHostWindow base every time: COM compares identities by it,
        // and AxPreTranslateMessage casts back through that base.
        if (iid == IID_IUnknown || iid == IID_IAxWinHostWindow) *out = static_cast<IAxWinHostWindow*>(this);
        else if (iid == IID_IDispatch || iid == IID_IAxWinAmbientDispatch) *out = static_cast<IAxWinAmbientDispatch*>(this);
        else if (iid == IID_IOleClientSite) *out = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) *out = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) *out = static_cast<IOleInPlaceFrame*>(this);
        else if (iid == IID_IOleControlSite) *out = static_cast<IOleControlSite*>(this);
        else if (iid == IID_IDocHostUIHandler) *out = static_cast<IDocHostUIHandler*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object may be gone by the return.
        LONG n = ::InterlockedDecrement(&m_refs);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

    // IAxWinHostWindow
    HRESULT STDMETHODCALLTYPE CreateControl(LPCOLESTR name, HWND wnd, IStream* init) override {
        return CreateControlEx(name, wnd, init, nullptr, IID_NULL, nullptr);
    }
    HRESULT STDMETHODCALLTYPE CreateControlEx(LPCOLESTR name, HWND wnd, IStream* init, IUnknown** control,
                                              REFIID events, IUnknown* sink) override {
        if (control) *control = nullptr;
        return CallGuarded("CAxHost::CreateControlEx", 0, static_cast<HRESULT>(E_OUTOFMEMORY),
                           [&] { return MakeControl(name, wnd, init, control, events, sink); });
    }
    HRESULT MakeControl(LPCOLESTR name, HWND wnd, IStream* init, IUnknown** control, REFIID events, IUnknown* sink) {
        if (!name || !*name) return E_INVALIDARG;
        CLSID clsid;
        std::wstring address;
        if (name[0] == L'{') {
            if (FAILED(::CLSIDFromString(const_cast<LPOLESTR>(name), &clsid))) return CO_E_CLASSSTRING;
        } else if (FAILED(::CLSIDFromProgID(name, &clsid))) {
            clsid = CLSID_WebBrowser;
            address = name;
        }
        IUnknown* made = nullptr;
        HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                        reinterpret_cast<void**>(&made));
        if (FAILED(hr)) return hr;
        hr = AttachControl(made, wnd, init);
        made->Release();
        if (FAILED(hr)) return hr;
        if (sink && events != IID_NULL && SUCCEEDED(AxAdvise(m_control, events, sink, &m_cookie))) m_events = events;
        if (!address.empty()) Navigate(address.c_str());
        if (control) {
            *control = m_control;
            m_control->AddRef();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE AttachControl(IUnknown* control, HWND wnd) override {
        return AttachControl(control, wnd, nullptr);
    }
    HRESULT STDMETHODCALLTYPE QueryControl(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return m_control ? m_control->QueryInterface(iid, out) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE SetExternalDispatch(IDispatch* external) override {
        if (external) external->AddRef();
        ReleaseAndClear(m_external);
        m_external = external;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetExternalUIHandler(IDocHostUIHandlerDispatch* handler) override {
        if (handler) handler->AddRef();
        ReleaseAndClear(m_uiHandler);
        m_uiHandler = handler;
        return S_OK;
    }

    // IDispatch: the ambient properties the control reads from its site.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return count ? S_OK : E_POINTER;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        // The properties can be read here but not set; the container changes them through the put_
        // methods.
        if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
        if (!result) return E_POINTER;
        ::VariantInit(result);
        switch (id) {
        case DISPID_AMBIENT_USERMODE: return Bool(result, m_userMode);
        case DISPID_AMBIENT_BACKCOLOR: return Long(result, static_cast<LONG>(m_backColour));
        case DISPID_AMBIENT_FORECOLOR: return Long(result, static_cast<LONG>(m_foreColour));
        case DISPID_AMBIENT_LOCALEID: return Long(result, static_cast<LONG>(::GetUserDefaultLCID()));
        case DISPID_AMBIENT_AUTOCLIP: return Bool(result, VARIANT_TRUE);
        // These are answered FALSE explicitly: no message reflection, no design-time handles or
        // hatching, no default button look, no mnemonics, and the interface is not dead.
        case DISPID_AMBIENT_MESSAGEREFLECT:
        case DISPID_AMBIENT_SHOWGRABHANDLES:
        case DISPID_AMBIENT_SHOWHATCHING:
        case DISPID_AMBIENT_DISPLAYASDEFAULT:
        case DISPID_AMBIENT_UIDEAD:
        case DISPID_AMBIENT_SUPPORTSMNEMONICS: return Bool(result, VARIANT_FALSE);
        // An id not listed is reported as missing, which leaves the control to its own default.
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

    // IAxWinAmbientDispatch
    HRESULT STDMETHODCALLTYPE put_UserMode(VARIANT_BOOL user) override {
        // Turns any nonzero value into VARIANT_TRUE, so 1 is stored as -1, the form in which
        // Invoke hands it to the control. The other flag setters do the same.
        m_userMode = user ? VARIANT_TRUE : VARIANT_FALSE;
        return AmbientChanged(DISPID_AMBIENT_USERMODE);
    }
    HRESULT STDMETHODCALLTYPE get_UserMode(VARIANT_BOOL* user) override { return Get(user, m_userMode); }
    HRESULT STDMETHODCALLTYPE put_BackColor(OLE_COLOR colour) override {
        m_backColour = colour;
        // The value is stored before the control is told, since it reads the new colour back
        // through Invoke, possibly during the notification.
        return AmbientChanged(DISPID_AMBIENT_BACKCOLOR);
    }
    HRESULT STDMETHODCALLTYPE get_BackColor(OLE_COLOR* colour) override { return Get(colour, m_backColour); }
    HRESULT STDMETHODCALLTYPE put_ForeColor(OLE_COLOR colour) override {
        m_foreColour = colour;
        return AmbientChanged(DISPID_AMBIENT_FORECOLOR);
    }
    HRESULT STDMETHODCALLTYPE get_ForeColor(OLE_COLOR* colour) override { return Get(colour, m_foreColour); }
    HRESULT STDMETHODCALLTYPE put_DocHostFlags(DWORD flags) override {
        // Sends no notification: the flags take effect when the control next asks GetHostInfo.
        m_docHostFlags = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_DocHostFlags(DWORD* flags) override { return Get(flags, m_docHostFlags); }
    HRESULT STDMETHODCALLTYPE put_DocHostDoubleClickFlags(DWORD flags) override {
        m_doubleClickFlags = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_DocHostDoubleClickFlags(DWORD* flags) override {
        return Get(flags, m_doubleClickFlags);
    }
    HRESULT STDMETHODCALLTYPE put_AllowContextMenu(VARIANT_BOOL allow) override {
        m_allowContextMenu = allow ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_AllowContextMenu(VARIANT_BOOL* allow) override {
        return Get(allow, m_allowContextMenu);
    }
    HRESULT STDMETHODCALLTYPE put_AllowShowUI(VARIANT_BOOL allow) override {
        m_allowShowUI = allow ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_AllowShowUI(VARIANT_BOOL* allow) override { return Get(allow, m_allowShowUI); }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker) *moniker = nullptr;
        return E_NOTIMPL;
    }
    // There is no container object, so a control cannot list or reach siblings through its site.
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        if (container) *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (of both the in-place site and the frame)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* wnd) override {
        if (!wnd) return E_POINTER;
        *wnd = m_hWnd;
        return m_hWnd ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return m_hWnd ? S_OK : S_FALSE; }
    // The control calls this while AttachControl runs DoVerb, so m_control has to be set before
    // that call. The pointer fetched here is what makes OnSize, OnSetFocus and OnPosRectChange
    // work.
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
        if (!m_inPlace && m_control)
            m_control->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_inPlace));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    // Tells the control where to sit: this object as frame, the whole client area as position and
    // clip. The null document window means that frame and document are the same window.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT pos,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        if (frame) {
            *frame = static_cast<IOleInPlaceFrame*>(this);
            // The control releases the frame pointer when it is done with it.
            AddRef();
        }
        if (document) *document = nullptr;
        RECT r = {0, 0, 0, 0};
        if (m_hWnd) ::GetClientRect(m_hWnd, &r);
        if (pos) *pos = r;
        if (clip) *clip = r;
        if (info) {
            info->fMDIApp = FALSE;
            // The frame is reported as the top-level window above the host, since the host itself
            // is usually a child in a dialog.
            info->hwndFrame = m_hWnd ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr;
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        // Also reached from within ReleaseControl, when InPlaceDeactivate calls back. The pointer
        // is then already null when ReleaseControl comes to release it.
        ReleaseAndClear(m_inPlace);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT rect) override {
        // The control is given just the rectangle it asked for, as position and clip alike, even
        // when that differs from the client area.
        if (m_inPlace && rect) m_inPlace->SetObjectRects(rect, rect);
        return S_OK;
    }

    // IOleInPlaceUIWindow, IOleInPlaceFrame: no tools, menus or status line.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override {
        // As with the external object, reference first and release after. The control passes null
        // when it stops being active, which also ends key handling in PreTranslate.
        if (object) object->AddRef();
        ReleaseAndClear(m_activeObject);
        m_activeObject = object;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IOleControlSite
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFocus(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }

    // IDocHostUIHandler: the external handler first, else the ambient settings.
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD kind, POINT* point, IUnknown* commandTarget,
                                              IDispatch* hitObject) override {
        // S_OK tells the control that the host dealt with the menu, so it shows none; S_FALSE lets
        // it show its own. Allowed is therefore S_FALSE, which looks reversed at first sight.
        HRESULT result = m_allowContextMenu ? S_FALSE : S_OK;
        if (m_uiHandler) {
            HRESULT mine = result;
            // The handler may write its answer and still fail, so on failure the ambient answer is
            // put back. A null point is passed on as 0, 0.
            if (FAILED(m_uiHandler->ShowContextMenu(kind, point ? point->x : 0, point ? point->y : 0, commandTarget,
                                                    hitObject, &result)))
                result = mine;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override {
        if (!info) return E_POINTER;
        DWORD flags = m_docHostFlags, doubleClick = m_doubleClickFlags;
        // The handler gets the stored flags as starting values and may change either; if it fails,
        // both are restored, as one could already have been overwritten.
        if (m_uiHandler && FAILED(m_uiHandler->GetHostInfo(&flags, &doubleClick))) {
            flags = m_docHostFlags;
            doubleClick = m_doubleClickFlags;
        }
        info->dwFlags = flags;
        info->dwDoubleClick = doubleClick;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD kind, IOleInPlaceActiveObject* activeObject,
                                     IOleCommandTarget* commandTarget, IOleInPlaceFrame* frame,
                                     IOleInPlaceUIWindow* document) override {
        // Same convention as the context menu: S_OK claims that the host shows its own interface
        // and suppresses the control's, S_FALSE leaves the control to show it.
        HRESULT result = m_allowShowUI ? S_FALSE : S_OK;
        if (m_uiHandler) {
            HRESULT mine = result;
            if (FAILED(m_uiHandler->ShowUI(kind, activeObject, commandTarget, frame, document, &result)))
                result = mine;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE HideUI() override {
        if (m_uiHandler) m_uiHandler->HideUI();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateUI() override {
        if (m_uiHandler) m_uiHandler->UpdateUI();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(WINBOOL activate) override {
        if (m_uiHandler) m_uiHandler->OnDocWindowActivate(activate ? VARIANT_TRUE : VARIANT_FALSE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(WINBOOL activate) override {
        if (m_uiHandler) m_uiHandler->OnFrameWindowActivate(activate ? VARIANT_TRUE : VARIANT_FALSE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, WINBOOL frameWindow) override {
        if (m_uiHandler && border)
            m_uiHandler->ResizeBorder(border->left, border->top, border->right, border->bottom, window,
                                      frameWindow ? VARIANT_TRUE : VARIANT_FALSE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg, const GUID* group, DWORD commandId) override {
        // S_FALSE lets the control process the key itself. That is the answer without a handler,
        // without a message and when the handler fails.
        HRESULT result = S_FALSE;
        if (m_uiHandler && msg) {
            // A GUID in text form has 38 characters, braces and hyphens included, so with the
            // terminator 39 of the 40 places are used. No group gives an empty string.
            wchar_t text[40] = L"";
            if (group) ::StringFromGUID2(*group, text, 40);
            BSTR groupText = ::SysAllocString(text);
            if (FAILED(m_uiHandler->TranslateAccelerator(reinterpret_cast<DWORD_PTR>(msg->hwnd), msg->message,
                                                         msg->wParam, msg->lParam, groupText, commandId, &result)))
                result = S_FALSE;
            ::SysFreeString(groupText);
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD reserved) override {
        if (!key) return E_POINTER;
        *key = nullptr;
        BSTR path = nullptr;
        // The handler answers with a BSTR, but the control frees the path as task memory. The two
        // come from different allocators, so the text is copied and the BSTR freed here.
        if (m_uiHandler && SUCCEEDED(m_uiHandler->GetOptionKeyPath(&path, reserved)) && path) *key = CoTaskCopy(path);
        if (path) ::SysFreeString(path);
        // S_FALSE with a null key makes the control use its default registry settings; a failed
        // copy ends the same way.
        return *key ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* target, IDropTarget** replacement) override {
        if (!replacement) return E_POINTER;
        *replacement = nullptr;
        IUnknown* other = nullptr;
        // The handler hands back a plain IUnknown, which is asked for the drop target interface.
        // If it lacks it, the replacement stays null and the control keeps its own target.
        if (m_uiHandler && SUCCEEDED(m_uiHandler->GetDropTarget(target, &other)) && other)
            other->QueryInterface(IID_IDropTarget, reinterpret_cast<void**>(replacement));
        ReleaseAndClear(other);
        return *replacement ? S_OK : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override {
        if (!external) return E_POINTER;
        IDispatch* mine = m_external;
        // The handler's answer starts out as the stored object, so a handler that succeeds without
        // writing to it leaves that object in use. One that writes null hides it, and the result
        // is S_FALSE.
        IDispatch* given = mine;
        if (m_uiHandler && FAILED(m_uiHandler->GetExternal(&given))) given = mine;
        // A handler that answers with an object of its own has AddRef'd it.
        if (given == mine && mine) mine->AddRef();
        *external = given;
        return given ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD translate, LPWSTR url, LPWSTR* translated) override {
        if (!translated) return E_POINTER;
        *translated = nullptr;
        if (!m_uiHandler || !url) return S_FALSE;
        BSTR in = ::SysAllocString(url);
        BSTR out = nullptr;
        // Like the option path, the new address goes from BSTR to task memory for the control to
        // free. When there is none, S_FALSE means the address is used unchanged.
        if (SUCCEEDED(m_uiHandler->TranslateUrl(translate, in, &out)) && out) *translated = CoTaskCopy(out);
        if (out) ::SysFreeString(out);
        ::SysFreeString(in);
        return *translated ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* object, IDataObject** replacement) override {
        if (!replacement) return E_POINTER;
        *replacement = nullptr;
        IUnknown* other = nullptr;
        if (m_uiHandler && SUCCEEDED(m_uiHandler->FilterDataObject(object, &other)) && other)
            other->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(replacement));
        ReleaseAndClear(other);
        // S_FALSE keeps the control's original data object in use.
        return *replacement ? S_OK : S_FALSE;
    }

private:
    // Private, so the object ends through Release and cannot be deleted directly or put on the
    // stack.
    ~CAxHost() { ReleaseControl(); }

    // Takes the control through its start in a fixed order: reference, site, initial state, size,
    // activation. A control already attached is released first. A failure while loading or
    // activating releases the new one too, so the host is then empty and the former control is not
    // restored.
    HRESULT AttachControl(IUnknown* control, HWND wnd, IStream* init) {
        if (!control) return E_INVALIDARG;
        // The window argument can be null or the host's own window; a host cannot be moved to
        // another one.
        if (wnd && wnd != m_hWnd) return E_INVALIDARG;
        if (!m_hWnd) return E_FAIL;
        ReleaseControl();
        m_control = control;
        m_control->AddRef();
        if (FAILED(control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&m_oleObject))))
            return S_OK;  // a plain object: held, nothing to activate
        // Stays 0 if the control does not report its status, which selects the usual order with
        // the site set after loading.
        DWORD misc = 0;
        m_oleObject->GetMiscStatus(DVASPECT_CONTENT, &misc);
        IOleClientSite* site = static_cast<IOleClientSite*>(this);
        // Such controls read ambient properties from their site while they load, so the site must
        // be there before Load or InitNew.
        if (misc & OLEMISC_SETCLIENTSITEFIRST) m_oleObject->SetClientSite(site);
        IPersistStreamInit* persist = nullptr;
        if (SUCCEEDED(control->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
            // A stream restores saved state; without one the control starts from its defaults. A
            // control that lacks this interface is activated without either call.
            HRESULT hr = init ? persist->Load(init) : persist->InitNew();
            persist->Release();
            if (FAILED(hr)) {
                ReleaseControl();
                return hr;
            }
        }
        if (!(misc & OLEMISC_SETCLIENTSITEFIRST)) m_oleObject->SetClientSite(site);
        RECT r;
        ::GetClientRect(m_hWnd, &r);
        // OLE measures extents in HIMETRIC, while the activation rectangle below stays in pixels.
        SIZEL extent = PixelsToHimetric(m_hWnd, r.right - r.left, r.bottom - r.top);
        m_oleObject->SetExtent(DVASPECT_CONTENT, &extent);
        // Calls back into this object before it returns, among others OnInPlaceActivate, which
        // fills m_inPlace.
        HRESULT hr = m_oleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, m_hWnd, &r);
        if (FAILED(hr)) {
            ReleaseControl();
            return hr;
        }
        return S_OK;
    }

    // Undoes AttachControl and the sink connection. The order counts: the sink is disconnected
    // while m_control still exists, the control is deactivated before it is closed, and the site
    // is taken away before the last references go. Calling it on an empty host does nothing.
    void ReleaseControl() {
        if (m_cookie && m_control) AxUnadvise(m_control, m_events, m_cookie);
        m_cookie = 0;
        // Releasing the pointer alone would leave the control's window active inside the host.
        if (m_inPlace) m_inPlace->InPlaceDeactivate();
        ReleaseAndClear(m_inPlace);
        ReleaseAndClear(m_activeObject);
        if (m_oleObject) {
            // Closes without offering to save; changes in the control are dropped.
            m_oleObject->Close(OLECLOSE_NOSAVE);
            // Makes the control give up its reference to this object; kept, it would hold host and
            // control alive together.
            m_oleObject->SetClientSite(nullptr);
        }
        ReleaseAndClear(m_oleObject);
        ReleaseAndClear(m_control);
    }

    // Does nothing if the control is no web browser. The empty variants stand for default flags,
    // frame, post data and headers. Input strings stay the caller's in COM, so the address is
    // freed after the call, and the result of the navigation is not reported.
    void Navigate(const wchar_t* address) {
        IWebBrowser2* browser = nullptr;
        if (FAILED(QueryControl(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)))) return;
        BSTR url = ::SysAllocString(address);
        VARIANT empty;
        ::VariantInit(&empty);
        browser->Navigate(url, &empty, &empty, &empty, &empty);
        ::SysFreeString(url);
        browser->Release();
    }

    // Null until the control is active in place, and again after it is deactivated.
    HWND ControlWindow() {
        HWND wnd = nullptr;
        if (m_inPlace) m_inPlace->GetWindow(&wnd);
        return wnd;
    }

    // Succeeds without a control as well: the value is already stored, and a control attached
    // later reads it through Invoke.
    HRESULT AmbientChanged(DISPID id) {
        IOleControl* control = nullptr;
        if (m_control && SUCCEEDED(m_control->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&control)))) {
            control->OnAmbientPropertyChange(id);
            control->Release();
        }
        return S_OK;
    }

    static HRESULT Bool(VARIANT* v, VARIANT_BOOL b) {
        v->vt = VT_BOOL;
        v->boolVal = b;
        return S_OK;
    }
    static HRESULT Long(VARIANT* v, LONG n) {
        v->vt = VT_I4;
        v->lVal = n;
        return S_OK;
    }
    template <class T>
    static HRESULT Get(T* out, T value) {
        if (!out) return E_POINTER;
        *out = value;
        return S_OK;
    }

    // Starts at 1 without an AddRef; WM_DESTROY gives this reference back.
    LONG m_refs = 1;  // the window's
    HWND m_hWnd;
    IUnknown* m_control = nullptr;
    IOleObject* m_oleObject = nullptr;
    // Set between in-place activation and deactivation; null also means that the control cannot be
    // sized or focused.
    IOleInPlaceObject* m_inPlace = nullptr;
    IOleInPlaceActiveObject* m_activeObject = nullptr;
    IDispatch* m_external = nullptr;
    IDocHostUIHandlerDispatch* m_uiHandler = nullptr;
    DWORD m_cookie = 0;  // the sink CreateControlEx connected, and its events
    IID m_events = IID_NULL;

    VARIANT_BOOL m_userMode = VARIANT_TRUE;
    // The high bit marks the rest as a system colour index: COLOR_WINDOW is 5, so this is
    // 0x80000005, and the text colour below, index 8, is 0x80000008.
    OLE_COLOR m_backColour = 0x80000000 | COLOR_WINDOW;  // system colours
    OLE_COLOR m_foreColour = 0x80000000 | COLOR_WINDOWTEXT;
    DWORD m_docHostFlags = 0;
    DWORD m_doubleClickFlags = 0;
    VARIANT_BOOL m_allowContextMenu = VARIANT_TRUE;
    VARIANT_BOOL m_allowShowUI = VARIANT_TRUE;
};

// Null before WM_CREATE has stored the host and after WM_DESTROY has cleared it, so the window
// procedure tests it before use.
CAxHost* HostOf(HWND wnd) { return reinterpret_cast<CAxHost*>(::GetWindowLongPtrA(wnd, 0)); }

LRESULT HandleAxMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CAxHost* host = HostOf(wnd);
    switch (message) {
    case WM_CREATE: {
        host = new CAxHost(wnd);
        ::SetWindowLongPtrA(wnd, 0, reinterpret_cast<LONG_PTR>(host));
        int n = ::GetWindowTextLengthW(wnd);
        if (n > 0) {
            std::wstring name(static_cast<size_t>(n) + 1, L'\0');
            ::GetWindowTextW(wnd, &name[0], n + 1);
            name.resize(wcslen(name.c_str()));
            // A control that cannot be made leaves an empty host.
            host->CreateControl(name.c_str(), wnd, nullptr);
        }
        return 0;
    }
    case WM_SIZE:
        if (host) host->OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
        if (host) host->OnSetFocus();
        return 0;
    case WM_DESTROY:
        if (host) {
            ::SetWindowLongPtrA(wnd, 0, 0);
            host->Detach();
            host->Release();
        }
        return 0;
    default:
        if (message == GetHostMessage() && host && lParam) {
            *reinterpret_cast<IUnknown**>(lParam) = static_cast<IAxWinHostWindow*>(host);
            host->AddRef();
            return 1;
        }
        return ::DefWindowProcA(wnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK AxWindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallGuarded("AxWindowProc", message, FailedMessageResult(message),
                       [&] { return HandleAxMessage(wnd, message, wParam, lParam); });
}

}  // namespace

BOOL AxWinInit() {
    HINSTANCE module = ThisModule();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // The class is already there: success, but g_registeredHere stays as it is. The call may have
    // altered wc, which is why it is filled anew below.
    if (::GetClassInfoExA(module, kAxWinClass, &wc)) return TRUE;
    wc = WNDCLASSEXA{};
    wc.cbSize = sizeof wc;
    // Global: dialogs of any module (the program's, a DLL's) find it.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = &AxWindowProc;
    // Room for the host pointer that HostOf reads at offset 0. The system zeroes these bytes,
    // which gives the null before WM_CREATE.
    wc.cbWndExtra = sizeof(CAxHost*);
    wc.hInstance = module;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    // A system colour as class brush is given as its index plus one, so that index 0 differs from
    // no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kAxWinClass;
    if (::RegisterClassExA(&wc)) {
        g_registeredHere = true;
        return TRUE;
    }
    // A failed registration still counts as success if the class exists by now.
    return ::GetClassInfoExA(module, kAxWinClass, &wc);
}

// Windows refuses to unregister a class that still has windows. The flag then stays set, so a
// later call can try again.
void AxWinTerm() {
    if (g_registeredHere && ::UnregisterClassA(kAxWinClass, ThisModule())) g_registeredHere = false;
}

// Returns the host object with a reference that the caller releases. A window of another class
// does not know the message, so it yields E_FAIL, as does a host being destroyed.
HRESULT AxGetHost(HWND host, IUnknown** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!host || !::IsWindow(host)) return E_FAIL;
    IUnknown* unknown = nullptr;
    if (!::SendMessageA(host, GetHostMessage(), 0, reinterpret_cast<LPARAM>(&unknown)) || !unknown) return E_FAIL;
    *out = unknown;
    return S_OK;
}

// Goes from window to host to control, releasing each step's reference on the way; the one left in
// `out` belongs to the caller. An empty host gives E_FAIL.
HRESULT AxGetControl(HWND host, IUnknown** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    IUnknown* unknown = nullptr;
    HRESULT hr = AxGetHost(host, &unknown);
    if (FAILED(hr)) return hr;
    IAxWinHostWindow* window = nullptr;
    hr = unknown->QueryInterface(IID_IAxWinHostWindow, reinterpret_cast<void**>(&window));
    unknown->Release();
    if (FAILED(hr)) return hr;
    hr = window->QueryControl(IID_IUnknown, reinterpret_cast<void**>(out));
    window->Release();
    return hr;
}

// Meant for the message loop, before the message is translated and dispatched. Keys outside the
// host and its child windows are left alone, so several hosts can be asked in turn; TRUE says the
// message is used up.
BOOL AxPreTranslateMessage(HWND host, MSG* msg) {
    if (!msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    if (msg->hwnd != host && !::IsChild(host, msg->hwnd)) return FALSE;
    IUnknown* unknown = nullptr;
    if (FAILED(AxGetHost(host, &unknown))) return FALSE;
    // The object is ours: the message answered only by this module's hosts.
    BOOL taken = static_cast<CAxHost*>(static_cast<IAxWinHostWindow*>(unknown))->PreTranslate(msg);
    // The reference from AxGetHost kept the host alive meanwhile, even if the key closed its
    // window.
    unknown->Release();
    return taken;
}

// The cookie is the receipt for AxUnadvise and is 0 on failure after the argument check, which is
// how callers can tell that nothing is connected.
HRESULT AxAdvise(IUnknown* control, REFIID events, IUnknown* sink, DWORD* cookie) {
    if (!control || !sink || !cookie) return E_INVALIDARG;
    *cookie = 0;
    IConnectionPoint* point = nullptr;
    HRESULT hr = FindConnectionPoint(control, events, &point);
    if (FAILED(hr)) return hr;
    hr = point->Advise(sink, cookie);
    point->Release();
    return hr;
}

// Needs the same event interface as the matching AxAdvise, since a cookie has meaning just at the
// connection point that issued it.
HRESULT AxUnadvise(IUnknown* control, REFIID events, DWORD cookie) {
    if (!control || !cookie) return E_INVALIDARG;
    IConnectionPoint* point = nullptr;
    HRESULT hr = FindConnectionPoint(control, events, &point);
    if (FAILED(hr)) return hr;
    hr = point->Unadvise(cookie);
    point->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE CAxEventSink::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    // A connection point asks the sink for its event interface while connecting. Event interfaces
    // of this kind are called through IDispatch::Invoke, so the one IDispatch pointer serves all
    // three ids.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_events) {
        *out = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CAxEventSink::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return count ? S_OK : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CAxEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CAxEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CAxEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                               EXCEPINFO*, UINT*) {
    if (result) ::VariantInit(result);
    return CallGuarded("CAxEventSink::Invoke", 0, static_cast<HRESULT>(E_OUTOFMEMORY), [&] {
        OnEvent(id, params);
        return S_OK;
    });
}
