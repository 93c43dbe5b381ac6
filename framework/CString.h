// Multibyte (code page 936) string with the few operations the program uses.
#pragma once

#include <windows.h>

#include <string>

class CString {
public:
    CString() {}
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const CString&) = default;
    CString& operator=(const CString&) = default;
    CString& operator=(const char* s) {
        m_s = s ? s : "";
        return *this;
    }
    CString& operator+=(const char* s) {
        if (s) m_s += s;
        return *this;
    }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }

    // printf-style; the result may be of any length.
    void Format(const char* format, ...);
    // A string resource of the resource module; false (and empty) when there is none.
    bool LoadString(UINT id);

    bool operator==(const char* s) const { return s && m_s == s; }
    bool operator!=(const char* s) const { return !(*this == s); }

private:
    std::string m_s;
};
