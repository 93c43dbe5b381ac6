/*
 * Calls script functions of an HTML document by name through IDispatch, converting text between
 * the ANSI code page and COM's wide strings. Reset picks the document and keeps one reference to
 * it; until then Call answers false. The strings made for a call are freed before it returns.
 */
#include "CHtmlDocumentPage.h"

#include <mshtml.h>
#include <oleauto.h>

#include <vector>

namespace {
// The script object's names and calls are made in the English locale.
const LCID kScriptLocale = 9;
}  // namespace

BSTR MultiByteToBstr(const char* text) {
    if (!text) text = "";
    // The count includes the terminator: "abc" gives 4, and a BSTR of 3 characters is allocated,
    // which brings its own terminator. The caller frees the result.
    int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return ::SysAllocString(L"");
    BSTR out = ::SysAllocStringLen(nullptr, static_cast<UINT>(n - 1));
    if (out) ::MultiByteToWideChar(CP_ACP, 0, text, -1, out, n);
    return out;
}

std::string BstrToMultiByte(const wchar_t* text, int length) {
    if (!text) return std::string();
    // A negative length means that text ends at its terminator.
    if (length < 0) length = static_cast<int>(::wcslen(text));
    if (length == 0) return std::string();
    int n = ::WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, length, &out[0], n, nullptr, nullptr);
    return out;
}

void CHtmlDocumentPage::Reset(IHTMLDocument2* document) {
    // AddRef comes before Release, so setting the document already held cannot destroy it.
    if (document) document->AddRef();
    if (m_document) m_document->Release();
    m_document = document;
}

// True means that the function was found and invoked, even if the script then failed; result is
// written only when it succeeded.
bool CHtmlDocumentPage::Call(const char* name, const PageArg* args, int count, std::string* result) {
    if (!m_document || !name) return false;
    IDispatch* script = nullptr;
    if (FAILED(m_document->get_Script(&script)) || !script) return false;
    bool called = false;
    BSTR wideName = MultiByteToBstr(name);
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {wideName};
    // Negative ids, DISPID_UNKNOWN among them, do not count as a function of the page.
    if (wideName && SUCCEEDED(script->GetIDsOfNames(IID_NULL, names, 1, kScriptLocale, &id)) && id >= 0) {
        // DISPPARAMS hold the last argument first.
        std::vector<VARIANTARG> values(static_cast<size_t>(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i) {
            // With two arguments, args[0] lands in values[1] and args[1] in values[0].
            VARIANTARG& v = values[static_cast<size_t>(count - 1 - i)];
            ::VariantInit(&v);
            if (args[i].kind == PageArg::STRING) {
                v.vt = VT_BSTR;
                v.bstrVal = MultiByteToBstr(args[i].text);
            } else {
                v.vt = VT_I4;
                v.lVal = args[i].number;
            }
        }
        DISPPARAMS params = {values.empty() ? nullptr : values.data(), nullptr, static_cast<UINT>(values.size()), 0};
        VARIANT out;
        ::VariantInit(&out);
        EXCEPINFO error = {};
        UINT bad = 0;
        HRESULT hr = script->Invoke(id, IID_NULL, kScriptLocale, DISPATCH_METHOD, &params, &out, &error, &bad);
        called = true;
        if (SUCCEEDED(hr) && result) {
            // A number or other value is turned into text; one that cannot be converted gives an
            // empty string.
            if (out.vt != VT_BSTR) ::VariantChangeType(&out, &out, 0, VT_BSTR);
            *result = out.vt == VT_BSTR ? BstrToMultiByte(out.bstrVal, static_cast<int>(::SysStringLen(out.bstrVal)))
                                        : std::string();
        }
        // Invoke leaves the strings of the error record to its caller to free.
        if (error.bstrSource) ::SysFreeString(error.bstrSource);
        if (error.bstrDescription) ::SysFreeString(error.bstrDescription);
        if (error.bstrHelpFile) ::SysFreeString(error.bstrHelpFile);
        ::VariantClear(&out);
        // Frees the BSTR made for each text argument.
        for (VARIANTARG& v : values) ::VariantClear(&v);
    }
    ::SysFreeString(wideName);
    script->Release();
    return called;
}
