// For the probes that look at a running program from outside: pointer
// arguments of messages to a window of another process must point into that
// process's memory (VirtualAllocEx), as they do here.
#pragma once

#include <windows.h>
#include <richedit.h>

#include <string>
#include <vector>

// Memory in the process of a window, for the pointers its messages take.
class Remote {
public:
    Remote(HWND w, size_t size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_process) m_memory = VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~Remote() {
        if (m_memory) VirtualFreeEx(m_process, m_memory, 0, MEM_RELEASE);
        if (m_process) CloseHandle(m_process);
    }
    Remote(const Remote&) = delete;
    Remote& operator=(const Remote&) = delete;
    bool Ok() const { return m_memory != nullptr; }
    char* At(size_t offset) const { return static_cast<char*>(m_memory) + offset; }
    bool Write(size_t offset, const void* data, size_t n) {
        return WriteProcessMemory(m_process, At(offset), data, n, nullptr);
    }
    bool Read(size_t offset, void* data, size_t n) { return ReadProcessMemory(m_process, At(offset), data, n, nullptr); }

private:
    HANDLE m_process = nullptr;
    void* m_memory = nullptr;
};

// A rich edit's text in its program's code page, line breaks as CR LF.
inline std::string RichEditText(HWND w) {
    const size_t size = 70000;
    Remote mem(w, sizeof(GETTEXTEX) + size);
    if (!mem.Ok()) return "";
    GETTEXTEX get = {};
    get.cb = size;
    get.flags = GT_USECRLF;
    get.codepage = CP_ACP;
    mem.Write(0, &get, sizeof get);
    char zero = 0;
    mem.Write(sizeof get, &zero, 1);
    SendMessageA(w, EM_GETTEXTEX, reinterpret_cast<WPARAM>(mem.At(0)), reinterpret_cast<LPARAM>(mem.At(sizeof get)));
    std::vector<char> text(size + 1, '\0');
    mem.Read(sizeof get, text.data(), size);
    return text.data();
}
