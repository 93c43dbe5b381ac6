// The platform's registry area: one key of the current user's registry,
// a sub-key per section (registry keys compare case-insensitively).
#define HOLLEN_BUILD
#include "Hollen.h"

#include <cstdio>
#include <cstring>

namespace {

const char kAreaKey[] = "Software\\Hollen";

// A null or empty key is left out, so section "Share" alone gives Software\Hollen\Share; an empty
// section is refused.
bool SectionPath(const char* section, const char* key, char* out, size_t size) {
    if (!section || !*section) return false;
    int n = key && *key ? std::snprintf(out, size, "%s\\%s\\%s", kAreaKey, section, key)
                        : std::snprintf(out, size, "%s\\%s", kAreaKey, section);
    // snprintf returns the length it wanted to write, so a result of size or more means a cut
    // path, which would name another key.
    return n > 0 && static_cast<size_t>(n) < size;
}

}  // namespace

// On entry size is the room in buffer; on success it becomes the text's length with its
// terminator. A failure leaves size as it was.
BOOL RegReadKeyStr(const char* section, const char* key, const char* value, char* buffer,
                   unsigned long& size) {
    if (!buffer || size == 0) return FALSE;
    buffer[0] = '\0';
    char path[512];
    if (!SectionPath(section, key, path, sizeof path)) return FALSE;
    HKEY hkey;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &hkey) != ERROR_SUCCESS) return FALSE;
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(size);
    LONG rc = RegQueryValueExA(hkey, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(hkey);
    // Text of type REG_EXPAND_SZ is accepted but handed out as stored, its %variables% not
    // replaced.
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        // Too long or not text: report failure rather than hand out a cut path.
        buffer[0] = '\0';
        return FALSE;
    }
    // The stored data need not end in NUL; keep the text within the buffer.
    size_t len = strnlen(buffer, bytes < size ? bytes : size);
    // No NUL within the buffer: 260 unterminated bytes in a buffer of 260 give len 260, and a
    // terminator there would land past the end.
    if (len >= size) {
        buffer[0] = '\0';
        return FALSE;
    }
    buffer[len] = '\0';
    size = static_cast<unsigned long>(len + 1);
    return TRUE;
}

// Writes out only when the value is a DWORD of exactly four bytes, so a caller can put its default
// there first.
BOOL RegReadKeyInt(const char* section, const char* key, const char* value, unsigned long& out) {
    char path[512];
    if (!SectionPath(section, key, path, sizeof path)) return FALSE;
    HKEY hkey;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &hkey) != ERROR_SUCCESS) return FALSE;
    DWORD type = 0, data = 0, bytes = sizeof data;
    LONG rc = RegQueryValueExA(hkey, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &bytes);
    RegCloseKey(hkey);
    if (rc != ERROR_SUCCESS || type != REG_DWORD || bytes != sizeof data) return FALSE;
    out = data;
    return TRUE;
}

BOOL RegWriteKeyInt(const char* section, const char* key, const char* value, int data) {
    char path[512];
    if (!SectionPath(section, key, path, sizeof path)) return FALSE;
    HKEY hkey;
    // Creates whatever keys of the path are missing, or opens the one that exists.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &hkey, nullptr) !=
        ERROR_SUCCESS)
        return FALSE;
    // A negative number keeps its bit pattern: -1 is stored as 0xFFFFFFFF and RegReadKeyInt gives
    // it back as 4294967295.
    DWORD d = static_cast<DWORD>(data);
    LONG rc = RegSetValueExA(hkey, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&d), sizeof d);
    RegCloseKey(hkey);
    return rc == ERROR_SUCCESS;
}
