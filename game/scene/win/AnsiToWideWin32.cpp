/*
 * Converts text in the system's ANSI code page to a wide string; null, empty or unconvertible
 * input leaves it empty.
 */
#include <windows.h>

#include <vector>

#include "AnsiToWide.h"

void AnsiToWide(const char* text, std::wstring& out) {
    out.clear();
    if (!text || !*text)
        return;
    // Length -1 includes the terminator in the count, so "AB" gives 3.
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0)
        return;
    std::vector<wchar_t> buf(static_cast<size_t>(n) + 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, buf.data(), n);
    out.assign(buf.data());
}
