// The "AtlAxWin" control host on real windows with the system's WebBrowser:
// the class, the three ways of naming a control, the host object and the
// ambient properties, the UI handler's answers with and without an external
// handler, the event sink, closing on destruction, and that no installer
// of an HTML engine comes up when a page is asked for.
#include "AxHost.h"
#include "CWinApp.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmhst.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PumpMessages.h"

namespace {

// Exercises a control host through real windows: a test creates a host whose window text names the
// control, reaches the host object through AxGetHost or the control through AxGetControl, and
// narrows what it gets with Query. COM pointers are raw, so a test releases what it obtains by
// hand. Sinks and handlers live on the stack, which means the host must be destroyed or told to
// let go of them before the test returns. The hosts share one parent window within a test. The
// last test also swaps the registration of the host's window class and puts it back.
const char kWebBrowserClsid[] = "{8856F961-340A-11D0-A96B-00C04FD705A2}";

class AxHostTest : public testing::Test {
protected:
    // Runs once, before the first test makes a host.
    static void SetUpTestSuite() { ASSERT_TRUE(AfxEnableControlContainer()); }

    // Destroying the parent destroys its children too, so a host left behind by an ASSERT that
    // returned early still goes away.
    void TearDown() override {
        if (m_parent) DestroyWindow(m_parent);
    }

    // Made on first use and kept for the rest of the test; gtest builds a new fixture for each
    // test, so no parent carries over. It lacks WS_VISIBLE, which keeps the hosts off the screen
    // although they have that style themselves.
    HWND Parent() {
        if (!m_parent)
            m_parent = CreateWindowExA(0, "STATIC", "host parent", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                       nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        return m_parent;
    }

    // The text is what the host reads to decide on its control: a class id, a program id, an
    // address, or nothing. The control is there when CreateWindowExA returns, since the tests ask
    // for it straight away without running a message loop.
    HWND MakeHost(const char* text, int w = 300, int h = 200) {
        return CreateWindowExA(0, kAxWinClass, text, WS_CHILD | WS_VISIBLE, 0, 0, w, h, Parent(), nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }

    HWND m_parent = nullptr;
};

// Returns a counted reference that the caller must release, or null. A null input is accepted, so
// the result of a failed step can be passed on without a check, as the host without a control does
// in the test of names.
template <class T>
T* Query(IUnknown* unknown, REFIID iid) {
    T* out = nullptr;
    if (!unknown || FAILED(unknown->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
    return out;
}

// The caller owns the one reference returned; the intermediate IUnknown is released here whether
// or not the query succeeded.
IAxWinHostWindow* HostWindow(HWND host) {
    IUnknown* unknown = nullptr;
    if (FAILED(AxGetHost(host, &unknown))) return nullptr;
    IAxWinHostWindow* window = Query<IAxWinHostWindow>(unknown, IID_IAxWinHostWindow);
    unknown->Release();
    return window;
}

// Takes the way the browser itself takes to its host's UI handler: control, client site, then a
// query on the site. Each pointer is released as soon as the next is in hand, so only the returned
// handler is left for the caller to release.
IDocHostUIHandler* SiteUIHandler(HWND host) {
    IUnknown* control = nullptr;
    if (FAILED(AxGetControl(host, &control))) return nullptr;
    IOleObject* ole = Query<IOleObject>(control, IID_IOleObject);
    control->Release();
    if (!ole) return nullptr;
    IOleClientSite* site = nullptr;
    ole->GetClientSite(&site);
    ole->Release();
    if (!site) return nullptr;
    IDocHostUIHandler* handler = Query<IDocHostUIHandler>(site, IID_IDocHostUIHandler);
    site->Release();
    return handler;
}

// Callback for EnumWindows; lp points to the caller's string. It returns TRUE even after a match
// so that the enumeration goes on and the report names every matching window, not just the first.
BOOL CALLBACK NoteInstallerWindow(HWND w, LPARAM lp) {
    char text[256] = {};
    GetWindowTextA(w, text, sizeof text);
    std::string t = text;
    if (IsWindowVisible(w) && (t.find("Gecko") != std::string::npos || t.find("Install") != std::string::npos))
        *reinterpret_cast<std::string*>(lp) += "window " + t + "; ";
    return TRUE;
}

// Windows of an HTML-engine installer, or its control-panel process.
std::string InstallerTrace() {
    std::string found;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    // Process32First fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32First(snap, &entry); ok; ok = Process32Next(snap, &entry)) {
        std::string name = entry.szExeFile;
        // The names are compared in lower case. The cast to unsigned char matters because tolower
        // is undefined for negative values, which a plain char above 127 can be.
        for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        if (name == "control.exe" || name == "rundll32.exe" || name == "msiexec.exe") found += "process " + name + "; ";
    }
    CloseHandle(snap);
    EnumWindows(&NoteInstallerWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Keeps the id of every event in order of arrival, and the address only for navigations about to
// start, so a test can tell which pages were asked for without any of them loading.
class NavigationSink : public CAxEventSink {
public:
    NavigationSink() : CAxEventSink(DIID_DWebBrowserEvents2) {}
    std::vector<DISPID> events;
    std::vector<std::wstring> urls;

protected:
    void OnEvent(DISPID id, DISPPARAMS* params) override {
        events.push_back(id);
        // BeforeNavigate2: (browser, url, flags, frame, post data, headers, cancel), last first.
        if (id == DISPID_BEFORENAVIGATE2 && params && params->cArgs == 7) {
            // Automation passes arguments in reverse: the address is number 1 of 7 counting from
            // 0, so it sits at 7 - 1 - 1 = 5.
            VARIANT* url = &params->rgvarg[5];
            // The address arrives as a reference to another VARIANT, hence the extra step through
            // pvarVal. The string is copied, because the event's arguments belong to the caller.
            if (url->vt == (VT_BYREF | VT_VARIANT) && url->pvarVal->vt == VT_BSTR) urls.push_back(url->pvarVal->bstrVal);
        }
    }
};

TEST_F(AxHostTest, ClassIdMakesAnInPlaceWebBrowserSitedOnTheHost) {
    HWND host = MakeHost(kWebBrowserClsid);
    ASSERT_NE(host, nullptr);
    IUnknown* control = nullptr;
    ASSERT_EQ(AxGetControl(host, &control), S_OK);
    IWebBrowser2* browser = Query<IWebBrowser2>(control, IID_IWebBrowser2);
    EXPECT_NE(browser, nullptr);
    IOleObject* ole = Query<IOleObject>(control, IID_IOleObject);
    ASSERT_NE(ole, nullptr);
    IOleClientSite* site = nullptr;
    ole->GetClientSite(&site);
    ASSERT_NE(site, nullptr);
    // The site's window is the host; the control's window lies inside it.
    IOleWindow* siteWindow = Query<IOleWindow>(site, IID_IOleWindow);
    ASSERT_NE(siteWindow, nullptr);
    HWND wnd = nullptr;
    EXPECT_EQ(siteWindow->GetWindow(&wnd), S_OK);
    EXPECT_EQ(wnd, host);
    siteWindow->Release();
    IOleInPlaceObject* inPlace = Query<IOleInPlaceObject>(control, IID_IOleInPlaceObject);
    ASSERT_NE(inPlace, nullptr);
    HWND controlWnd = nullptr;
    inPlace->GetWindow(&controlWnd);
    // IsChild accepts a descendant at any depth, so the control may put windows of its own in
    // between.
    EXPECT_TRUE(controlWnd && IsChild(host, controlWnd));
    inPlace->Release();

    // Destroying the host closes the control and takes its site away.
    DestroyWindow(host);
    // Starts from a non-null dummy so that the null found afterwards must have been written by
    // GetClientSite. The test still holds references to the control, which is why it can be
    // questioned after its host is gone.
    IOleClientSite* after = reinterpret_cast<IOleClientSite*>(1);
    ole->GetClientSite(&after);
    EXPECT_EQ(after, nullptr);
    site->Release();
    ole->Release();
    if (browser) browser->Release();
    control->Release();
    // The window handle is dead by now, so no host object can be found for it.
    EXPECT_EQ(AxGetHost(host, &control), E_FAIL);
}

TEST_F(AxHostTest, ProgramIdAddressAndNothingName) {
    // The last two texts still give a window and a host object, but no control: an empty or
    // malformed name does not make the window's creation fail.
    struct Case {
        const char* text;
        bool control;
    } cases[] = {{"Shell.Explorer.2", true}, {"about:blank", true}, {"", false}, {"{not a class id", false}};
    for (const Case& c : cases) {
        HWND host = MakeHost(c.text);
        ASSERT_NE(host, nullptr) << c.text;
        IUnknown* unknown = nullptr;
        EXPECT_EQ(AxGetHost(host, &unknown), S_OK) << c.text;
        if (unknown) unknown->Release();
        IUnknown* control = nullptr;
        HRESULT hr = AxGetControl(host, &control);
        EXPECT_EQ(SUCCEEDED(hr), c.control) << c.text;
        IWebBrowser2* browser = Query<IWebBrowser2>(control, IID_IWebBrowser2);
        EXPECT_EQ(browser != nullptr, c.control) << c.text;
        if (browser) browser->Release();
        if (control) control->Release();
        DestroyWindow(host);
    }
    // A window that is no host of ours.
    IUnknown* unknown = reinterpret_cast<IUnknown*>(1);
    // A plain STATIC window has no host object. The dummy value shows that the failing call clears
    // the result pointer rather than leaving it alone.
    EXPECT_EQ(AxGetHost(Parent(), &unknown), E_FAIL);
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(AxGetHost(nullptr, &unknown), E_FAIL);
    EXPECT_EQ(AxGetHost(Parent(), nullptr), E_INVALIDARG);
}

TEST_F(AxHostTest, AnEmptyHostTakesAControlLaterAndItsSinkHearsTheNavigation) {
    HWND host = MakeHost("");
    IAxWinHostWindow* window = HostWindow(host);
    ASSERT_NE(window, nullptr);
    void* none = reinterpret_cast<void*>(1);
    // With no control yet, the query fails and also sets the result to null.
    EXPECT_EQ(window->QueryControl(IID_IWebBrowser2, &none), E_FAIL);
    EXPECT_EQ(none, nullptr);

    // The host calls this stack object, so it has to outlive the host, which is destroyed at the
    // end of the test body.
    NavigationSink sink;
    IUnknown* control = nullptr;
    ASSERT_EQ(window->CreateControlEx(L"about:blank", host, nullptr, &control, DIID_DWebBrowserEvents2, &sink), S_OK);
    ASSERT_NE(control, nullptr);
    // Navigation goes on through window messages, so events arrive only while the thread pumps
    // them. That the first address is the one given at creation shows the sink was connected
    // before the navigation began.
    testing_support::PumpMessages(500);
    ASSERT_FALSE(sink.urls.empty());
    EXPECT_EQ(sink.urls.front(), L"about:blank");

    // A second navigation through the control reaches the same sink.
    IWebBrowser2* browser = Query<IWebBrowser2>(control, IID_IWebBrowser2);
    ASSERT_NE(browser, nullptr);
    VARIANT url, empty;
    VariantInit(&empty);
    url.vt = VT_BSTR;
    // Nothing has to answer at this address: the event is raised before the page is fetched.
    url.bstrVal = SysAllocString(L"http://127.0.0.1:9/start.htm");
    browser->Navigate2(&url, &empty, &empty, &empty, &empty);
    VariantClear(&url);
    testing_support::PumpMessages(500);
    EXPECT_EQ(sink.urls.back(), L"http://127.0.0.1:9/start.htm");

    // No installer of an HTML engine asked for the pages.
    url.vt = VT_BSTR;
    std::string page = testing::TempDir() + "page.htm";
    FILE* f = fopen(page.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("<html><body>page</body></html>", f);
    fclose(f);
    // Widens the path byte by byte, which is right for ASCII characters only.
    url.bstrVal = SysAllocString(std::wstring(page.begin(), page.end()).c_str());
    browser->Navigate2(&url, &empty, &empty, &empty, &empty);
    VariantClear(&url);
    // A longer wait than before, to give an installer time to show itself before the processes and
    // windows are listed.
    testing_support::PumpMessages(3000);
    EXPECT_EQ(InstallerTrace(), "");
    browser->Release();
    control->Release();
    window->Release();
    DestroyWindow(host);
}

// An external UI handler: answers as told, and notes what it was asked.
class FakeUIHandler : public IDocHostUIHandlerDispatch {
public:
    HRESULT outcome = S_OK;      // what every method returns
    bool setResults = false;     // write its own answers into the result pointers
    // Begins with a value that is neither S_OK nor S_FALSE, so a handler that was not called
    // cannot pass for one that saw the host's answer.
    HRESULT menuSeenOnEntry = E_PENDING;
    DWORD flagsSeenOnEntry = 0;
    IDispatch* external = nullptr;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDocHostUIHandlerDispatch) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Only counts and never deletes, as the object lives on the stack. The count starts at 0, and
    // the test expects it back at 0 once the host has let go.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, DWORD, DWORD, IUnknown*, IDispatch*, HRESULT* result) override {
        // The result pointer works both ways: the host puts its own answer there before the call.
        // Writing the opposite makes the change visible whatever the host said, for example S_OK
        // on entry becomes S_FALSE.
        menuSeenOnEntry = *result;
        if (setResults) *result = *result == S_OK ? S_FALSE : S_OK;
        return outcome;
    }
    HRESULT STDMETHODCALLTYPE GetHostInfo(DWORD* flags, DWORD* doubleClick) override {
        flagsSeenOnEntry = *flags;
        if (setResults) {
            *flags = 0x40;
            *doubleClick = 2;
        }
        return outcome;
    }
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IUnknown*, IUnknown*, IUnknown*, IUnknown*, HRESULT*) override { return outcome; }
    HRESULT STDMETHODCALLTYPE HideUI() override { return outcome; }
    HRESULT STDMETHODCALLTYPE UpdateUI() override { return outcome; }
    HRESULT STDMETHODCALLTYPE EnableModeless(VARIANT_BOOL) override { return outcome; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(VARIANT_BOOL) override { return outcome; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(VARIANT_BOOL) override { return outcome; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(long, long, long, long, IUnknown*, VARIANT_BOOL) override { return outcome; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(DWORD_PTR, DWORD, DWORD_PTR, DWORD_PTR, BSTR, DWORD,
                                                   HRESULT* result) override {
        if (setResults) *result = S_OK;
        return outcome;
    }
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(BSTR*, DWORD) override { return outcome; }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IUnknown*, IUnknown**) override { return outcome; }
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** out) override {
        if (setResults && external) {
            external->AddRef();
            *out = external;
        }
        return outcome;
    }
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, BSTR, BSTR* out) override {
        // This interface hands back a BSTR, while Ask frees what it receives with CoTaskMemFree;
        // the host in between has to convert the string.
        if (setResults) *out = SysAllocString(L"http://translated/");
        return outcome;
    }
    HRESULT STDMETHODCALLTYPE FilterDataObject(IUnknown*, IUnknown**) override { return outcome; }

    ULONG refs = 0;
};

struct UIAnswers {
    HRESULT menu;
    DWORD flags, doubleClick;
    HRESULT key;
    bool translated;
};

// Puts one fixed round of questions to the handler as the browser would, so answers taken before
// and after a change of settings can be compared field by field.
UIAnswers Ask(IDocHostUIHandler* ui) {
    UIAnswers a;
    POINT pt = {10, 10};
    a.menu = ui->ShowContextMenu(0, &pt, nullptr, nullptr);
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof info;
    ui->GetHostInfo(&info);
    a.flags = info.dwFlags;
    a.doubleClick = info.dwDoubleClick;
    MSG msg = {};
    msg.message = WM_KEYDOWN;
    msg.wParam = 'C';
    // S_OK means the key was dealt with, S_FALSE that the browser should handle it.
    a.key = ui->TranslateAccelerator(&msg, nullptr, 0);
    LPWSTR out = nullptr;
    ui->TranslateUrl(0, const_cast<LPWSTR>(L"http://a/"), &out);
    // True only for the fake handler's exact string, so an unchanged address or none at all counts
    // as not translated.
    a.translated = out && std::wstring(out) == L"http://translated/";
    if (out) CoTaskMemFree(out);
    return a;
}

TEST_F(AxHostTest, TheUIHandlerAnswersFromTheAmbientSettingsUnlessTheExternalHandlerChangesThem) {
    HWND host = MakeHost(kWebBrowserClsid);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(AxGetHost(host, &unknown), S_OK);
    IAxWinAmbientDispatch* ambient = Query<IAxWinAmbientDispatch>(unknown, IID_IAxWinAmbientDispatch);
    IAxWinHostWindow* window = Query<IAxWinHostWindow>(unknown, IID_IAxWinHostWindow);
    unknown->Release();
    ASSERT_TRUE(ambient && window);
    IDocHostUIHandler* ui = SiteUIHandler(host);
    ASSERT_NE(ui, nullptr);

    // The host's own answers: menu allowed (S_FALSE: the browser shows its
    // own), no flags; then as the ambient settings say.
    UIAnswers a = Ask(ui);
    EXPECT_EQ(a.menu, S_FALSE);
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(a.key, S_FALSE);
    EXPECT_FALSE(a.translated);
    ambient->put_DocHostFlags(12);
    ambient->put_DocHostDoubleClickFlags(1);
    ambient->put_AllowContextMenu(VARIANT_FALSE);
    a = Ask(ui);
    // S_OK tells the browser that the menu has been taken care of, so it shows none.
    EXPECT_EQ(a.menu, S_OK);
    EXPECT_EQ(a.flags, 12u);
    EXPECT_EQ(a.doubleClick, 1u);

    // An external handler sees the host's answers and keeps them by leaving them alone...
    FakeUIHandler handler;
    // The host keeps using this stack object until it is given null further down.
    window->SetExternalUIHandler(&handler);
    a = Ask(ui);
    EXPECT_EQ(handler.menuSeenOnEntry, S_OK);
    EXPECT_EQ(handler.flagsSeenOnEntry, 12u);
    EXPECT_EQ(a.menu, S_OK);
    EXPECT_EQ(a.flags, 12u);
    EXPECT_EQ(a.key, S_FALSE);
    // ...changes them by writing its own...
    handler.setResults = true;
    a = Ask(ui);
    EXPECT_EQ(a.menu, S_FALSE);
    EXPECT_EQ(a.flags, 0x40u);
    EXPECT_EQ(a.doubleClick, 2u);
    EXPECT_EQ(a.key, S_OK);
    EXPECT_TRUE(a.translated);
    // ...and a handler that fails changes nothing.
    handler.outcome = E_FAIL;
    a = Ask(ui);
    EXPECT_EQ(a.menu, S_OK);
    EXPECT_EQ(a.flags, 12u);
    EXPECT_EQ(a.key, S_FALSE);
    EXPECT_FALSE(a.translated);

    // window.external: the host's object unless the handler gives another.
    FakeUIHandler externalObject;
    window->SetExternalDispatch(&externalObject);
    IDispatch* got = nullptr;
    handler.outcome = S_OK;
    // The handler now succeeds but leaves the result null, which is the case where the host falls
    // back on its own object.
    handler.setResults = false;
    EXPECT_EQ(ui->GetExternal(&got), S_OK);
    EXPECT_EQ(got, static_cast<IDispatch*>(&externalObject));
    if (got) got->Release();
    // Giving null makes the host drop its references; the two counts below would stay above 0 if
    // it kept one.
    window->SetExternalUIHandler(nullptr);
    window->SetExternalDispatch(nullptr);
    EXPECT_EQ(handler.refs, 0u);
    EXPECT_EQ(externalObject.refs, 0u);

    ui->Release();
    window->Release();
    ambient->Release();
    DestroyWindow(host);
}

TEST_F(AxHostTest, TheControlReadsTheAmbientPropertiesFromItsSite) {
    HWND host = MakeHost(kWebBrowserClsid);
    IUnknown* control = nullptr;
    ASSERT_EQ(AxGetControl(host, &control), S_OK);
    IOleObject* ole = Query<IOleObject>(control, IID_IOleObject);
    IOleClientSite* site = nullptr;
    ole->GetClientSite(&site);
    IDispatch* ambientProps = Query<IDispatch>(site, IID_IDispatch);
    ASSERT_NE(ambientProps, nullptr);
    // Reads a property by id with an empty argument list, as a control does when it asks its site.
    auto get = [&](DISPID id, VARIANT* v) {
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        VariantInit(v);
        return ambientProps->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, v, nullptr, nullptr);
    };
    VARIANT v;
    ASSERT_EQ(get(DISPID_AMBIENT_USERMODE, &v), S_OK);
    EXPECT_EQ(v.vt, VT_BOOL);
    // VARIANT_TRUE is -1, not 1, so a comparison with TRUE would fail.
    EXPECT_EQ(v.boolVal, VARIANT_TRUE);
    IAxWinAmbientDispatch* ambient = Query<IAxWinAmbientDispatch>(site, IID_IAxWinAmbientDispatch);
    ASSERT_NE(ambient, nullptr);
    // Written through one interface and read back through IDispatch, which shows that both work on
    // the same settings.
    ambient->put_UserMode(VARIANT_FALSE);
    ambient->put_BackColor(0xE6AF96);
    get(DISPID_AMBIENT_USERMODE, &v);
    EXPECT_EQ(v.boolVal, VARIANT_FALSE);
    ASSERT_EQ(get(DISPID_AMBIENT_BACKCOLOR, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    // The colour comes back in a signed field; the cast lets it be compared with the unsigned
    // constant.
    EXPECT_EQ(static_cast<DWORD>(v.lVal), 0xE6AF96u);
    EXPECT_EQ(get(12345, &v), DISP_E_MEMBERNOTFOUND);
    ambient->Release();
    ambientProps->Release();
    site->Release();
    ole->Release();
    control->Release();
    DestroyWindow(host);
}

// Adds nothing to the default handling; its address is what identifies the decoy class.
LRESULT CALLBACK DecoyProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

TEST_F(AxHostTest, AClassOfThatNameAlreadyThereIsUsedAndLeftAlone) {
    // Frees the class name, which the next check confirms; otherwise registering the decoy under
    // it would fail.
    AxWinTerm();
    WNDCLASSA wc = {};
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), kAxWinClass, &wc));
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = &DecoyProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kAxWinClass;
    ASSERT_TRUE(RegisterClassA(&wc));
    // Reports success although the name is taken, without replacing the class.
    EXPECT_TRUE(AxWinInit());
    HWND decoy = MakeHost(kWebBrowserClsid);
    // The ANSI call matches the ANSI registration; the wide one could return a conversion handle
    // instead of the procedure's address.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetClassLongPtrA(decoy, GCLP_WNDPROC)), &DecoyProc);
    IUnknown* unknown = nullptr;
    EXPECT_EQ(AxGetHost(decoy, &unknown), E_FAIL);
    DestroyWindow(decoy);
    AxWinTerm();  // not ours: stays
    EXPECT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), kAxWinClass, &wc));
    // A class cannot be unregistered while a window of it exists, so the decoy window had to be
    // destroyed first.
    EXPECT_TRUE(UnregisterClassA(kAxWinClass, GetModuleHandleA(nullptr)));

    // Puts the real class back, which any test run after this one depends on, and shows that hosts
    // work again.
    ASSERT_TRUE(AxWinInit());
    HWND host = MakeHost(kWebBrowserClsid);
    EXPECT_EQ(AxGetHost(host, &unknown), S_OK);
    if (unknown) unknown->Release();
    DestroyWindow(host);
}

}  // namespace
