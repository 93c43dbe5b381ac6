/*
 * Answers each profile call straight from the system's INI functions and keeps no state.
 */
#include "Win32ChatProfile.h"

#include <windows.h>

#include <vector>

std::string CWin32ChatProfile::GetString(const char* path, const char* section, const char* key, const char* def,
                                         int maxChars) {
    // With maxChars 10 the buffer has 11 bytes, ten characters and the terminator; 0 or less
    // counts as 1.
    std::vector<char> value(static_cast<size_t>(maxChars > 0 ? maxChars : 1) + 1, '\0');
    ::GetPrivateProfileStringA(section, key, def, value.data(), static_cast<DWORD>(value.size()), path);
    return value.data();
}

bool CWin32ChatProfile::WriteString(const char* path, const char* section, const char* key, const char* value) {
    return ::WritePrivateProfileStringA(section, key, value, path) != FALSE;
}
