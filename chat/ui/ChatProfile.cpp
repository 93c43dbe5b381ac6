/*
 * Holds the one installed profile pointer, which it never deletes, and converts profile text to an
 * int.
 */
#include "ChatProfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
IChatProfile* s_profile = nullptr;
}

IChatProfile* ChatProfile() { return s_profile; }
void SetChatProfile(IChatProfile* profile) { s_profile = profile; }

int ProfileInt(const std::string& text) {
    errno = 0;
    long v = std::strtol(text.c_str(), nullptr, 10);
    // These limits matter only where long is wider than int; otherwise strtol has already clamped
    // the value.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
