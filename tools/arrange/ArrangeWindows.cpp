// Places the main windows of running Brevant.exe programs side by side, so
// that several clients on one display can each be seen and driven:
//   arrange_windows COUNT WIDTH HEIGHT [SECONDS]
// waits up to SECONDS (default 60) until COUNT main windows are shown, then
// puts the i-th (in the order their programs started) at x = i * WIDTH, y = 0
// with the size WIDTH x HEIGHT and prints "window <i> <pid> <x> <y> <w> <h>".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char kMainClass[] = "Tessmark.Class";

struct Found {
    std::vector<std::pair<DWORD, HWND>> windows;  // process id, window
};

BOOL CALLBACK Collect(HWND w, LPARAM lp) {
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (lstrcmpA(cls, kMainClass) != 0 || !IsWindowVisible(w)) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    reinterpret_cast<Found*>(lp)->windows.emplace_back(pid, w);
    return TRUE;
}

// Creation time of a process, to order the windows as their programs started.
ULONGLONG StartTime(DWORD pid) {
    HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    FILETIME created = {}, exited, kernel, user;
    if (p) {
        GetProcessTimes(p, &created, &exited, &kernel, &user);
        CloseHandle(p);
    }
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: arrange_windows COUNT WIDTH HEIGHT [SECONDS]\n");
        return 2;
    }
    size_t count = static_cast<size_t>(std::atoi(argv[1]));
    int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    DWORD seconds = argc > 4 ? static_cast<DWORD>(std::atoi(argv[4])) : 60;
    Found found;
    for (DWORD start = GetTickCount();; Sleep(200)) {
        found.windows.clear();
        EnumWindows(&Collect, reinterpret_cast<LPARAM>(&found));
        if (found.windows.size() >= count) break;
        if (GetTickCount() - start > seconds * 1000) {
            std::printf("only %u of %u windows\n", static_cast<unsigned>(found.windows.size()),
                        static_cast<unsigned>(count));
            return 1;
        }
    }
    std::sort(found.windows.begin(), found.windows.end(),
              [](const std::pair<DWORD, HWND>& a, const std::pair<DWORD, HWND>& b) {
                  return StartTime(a.first) < StartTime(b.first);
              });
    for (size_t i = 0; i < found.windows.size() && i < count; ++i) {
        HWND w = found.windows[i].second;
        int x = static_cast<int>(i) * width;
        SetWindowPos(w, nullptr, x, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT r;
        GetWindowRect(w, &r);
        std::printf("window %u %lu %ld %ld %ld %ld\n", static_cast<unsigned>(i), found.windows[i].first, r.left, r.top,
                    r.right - r.left, r.bottom - r.top);
    }
    std::fflush(stdout);
    return 0;
}
