// The page bridge over the browser's document: a page function is looked up
// by name on the document's script object and invoked as a method with
// positional arguments, text converted with the system's ANSI code page.
#pragma once

#include "IChatPage.h"

#include <windows.h>

struct IHTMLDocument2;

class CHtmlDocumentPage : public IChatPage {
public:
    CHtmlDocumentPage() {}
    ~CHtmlDocumentPage() { Reset(nullptr); }
    CHtmlDocumentPage(const CHtmlDocumentPage&) = delete;
    CHtmlDocumentPage& operator=(const CHtmlDocumentPage&) = delete;

    // Holds document (AddRef'd here; NULL releases the one held).
    void Reset(IHTMLDocument2* document);
    IHTMLDocument2* Document() const { return m_document; }

    bool Call(const char* name, const PageArg* args, int count, std::string* result) override;

private:
    IHTMLDocument2* m_document = nullptr;
};

// Text between the library's multibyte form and the browser's wide form.
BSTR MultiByteToBstr(const char* text);
std::string BstrToMultiByte(const wchar_t* text, int length = -1);
