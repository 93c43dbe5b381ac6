/*
 * Formats the About texts through one helper that measures before it writes; a null date or title
 * counts as empty text.
 */
#include "AboutTexts.h"

#include <cstdio>

namespace {

// printf-style into a string, never cut.
template <typename... Args>
std::string Printf(const char* format, Args... args) {
    // Without a buffer snprintf only reports the length: "1.0" gives 3, so 4 bytes are allocated
    // and the ending null is dropped afterwards.
    int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&s[0], s.size(), format, args...);
    s.resize(static_cast<size_t>(n));
    return s;
}

}  // namespace

std::string AboutVersionText() { return Printf("%d.%d", kVersionMajor, kVersionMinor); }

std::string AboutDateText(const char* buildDate) { return Printf("发布日期 %s", buildDate ? buildDate : ""); }

std::string AboutMenuItemText(const char* gameTitle) { return Printf("关于：%s", gameTitle ? gameTitle : ""); }
