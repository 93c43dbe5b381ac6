/*
 * Formats text of any length by measuring it first, and loads string resources through a fixed
 * buffer.
 */
#include "CString.h"

#include "Module.h"

#include <cstdarg>
#include <cstdio>

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so it works on a copy.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
    } else {
        // One extra byte holds the terminator, which the resize drops.
        m_s.assign(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(&m_s[0], m_s.size(), format, args);
        m_s.resize(static_cast<size_t>(n));
    }
    va_end(args);
}

bool CString::LoadString(UINT id) {
    // String resources are up to 4096 bytes here; longer ones are cut.
    char buffer[4096];
    int n = ::LoadStringA(AfxGetResourceHandle(), id, buffer, sizeof buffer);
    m_s.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    return n > 0;
}
