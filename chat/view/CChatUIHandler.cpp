/*
 * Turns a right click in the browser into a call on the view, then carries the click on to the
 * view's window. The element under the click is wrapped so that the view can climb from it to the
 * nearest address. The view calls back to have the message sent, so the menu has run before the
 * browser gets its result.
 */
#include "CChatUIHandler.h"

#include "CChatViewCore.h"
#include "CallbackGuard.h"
#include "CHtmlDocumentPage.h"

#include <mshtml.h>

#include <string>

namespace {

// An element under the click and the ones it sits in, read through the
// document's element interface.
class CHtmlHitElement final : public IHitElement {
public:
    // Takes over the caller's reference instead of adding one; the destructor releases it.
    explicit CHtmlHitElement(IHTMLElement* element) : m_element(element) {}
    ~CHtmlHitElement() {
        // A child owns its parent wrapper, so deleting the first element takes down the whole
        // chain that was climbed.
        delete m_parent;
        if (m_element) m_element->Release();
    }
    CHtmlHitElement(const CHtmlHitElement&) = delete;
    CHtmlHitElement& operator=(const CHtmlHitElement&) = delete;

    const char* Href() override {
        if (!m_read) {
            // Set before the read, so a failed read is remembered as "no address" and not tried
            // again.
            m_read = true;
            BSTR name = ::SysAllocString(L"href");
            VARIANT value;
            ::VariantInit(&value);
            if (name && SUCCEEDED(m_element->getAttribute(name, 0, &value)) && value.vt == VT_BSTR && value.bstrVal) {
                m_href = BstrToMultiByte(value.bstrVal, static_cast<int>(::SysStringLen(value.bstrVal)));
                m_hasHref = true;
            }
            ::VariantClear(&value);
            ::SysFreeString(name);
        }
        return m_hasHref ? m_href.c_str() : nullptr;
    }
    IHitElement* Parent() override {
        if (!m_parent) {
            IHTMLElement* parent = nullptr;
            if (SUCCEEDED(m_element->get_parentElement(&parent)) && parent) m_parent = new CHtmlHitElement(parent);
        }
        return m_parent;
    }

private:
    IHTMLElement* m_element;
    CHtmlHitElement* m_parent = nullptr;
    bool m_read = false;
    bool m_hasHref = false;
    std::string m_href;
};

}  // namespace

HRESULT STDMETHODCALLTYPE CChatUIHandler::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    // The pointer goes out without a counted reference, as AddRef and Release do nothing here. The
    // view has to outlive the browser host's use of it.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDocHostUIHandlerDispatch) {
        *out = static_cast<IDocHostUIHandlerDispatch*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CChatUIHandler::ShowContextMenu(DWORD kind, DWORD x, DWORD y, IUnknown*, IDispatch* hitObject,
                                                          HRESULT*) {
    // The result keeps the host's answer: the menu was handled, none of the
    // browser's own, also when the click ended early.
    return CallGuarded("CChatUIHandler::ShowContextMenu", 0, static_cast<HRESULT>(S_OK), [&] {
        IHTMLElement* element = nullptr;
        if (hitObject && SUCCEEDED(hitObject->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&element))) &&
            element) {
            CHtmlHitElement hit(element);
            m_view->OnRightClick(&hit, static_cast<int>(kind), static_cast<int>(x), static_cast<int>(y));
        } else {
            m_view->OnRightClick(nullptr, static_cast<int>(kind), static_cast<int>(x), static_cast<int>(y));
        }
        return S_OK;
    });
}

// An x of -5 travels as the word 0xFFFB, and GET_X_LPARAM makes it -5 again.
void CChatUIHandler::SendRightClick(int kind, int x, int y) {
    // Screen points left of or above the first monitor are negative.
    LPARAM point = MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
    // Sent, not posted: the window has finished with the click when this returns.
    if (m_hNotifyWnd) ::SendMessageA(m_hNotifyWnd, WM_CHATVIEW_CONTEXTMENU, static_cast<WPARAM>(kind), point);
}
