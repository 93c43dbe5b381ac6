// Builds without a Windows code page (the native trees) widen byte by byte.
#include "AnsiToWide.h"

void AnsiToWide(const char* text, std::wstring& out) {
    out.clear();
    if (!text)
        return;
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
}
