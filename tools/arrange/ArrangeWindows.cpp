// Places the main windows of running Brevant.exe programs, so that several
// clients on one display can each be seen and driven:
//   arrange_windows COUNT WIDTH HEIGHT [SECONDS]
//     puts the i-th (in the order their programs started) at x = i * WIDTH,
//     y = 0 with the size WIDTH x HEIGHT;
//   arrange_windows --fit COUNT [SECONDS]
//     lays them out in a grid on the screen's work area so that each game
//     view is wider than tall and its top view shows the whole table, where
//     the screen allows (ViewFit.h), else side by side at full height.
// Either waits up to SECONDS (default 60) until COUNT main windows are shown
// and prints "window <i> <pid> <x> <y> <w> <h>" for each; --fit adds
// "view <w> <h> fits" (or "does not fit").
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GameViewFinder.h"
#include "ViewFit.h"

namespace {

// What the side panel needs beside the game view (the frame's own share),
// and the splitter's bar and borders.
const int kSidePanelWidth = 270;
const int kSplitterExtra = 16;

typedef std::vector<std::pair<DWORD, HWND>> Windows;  // process id, window

BOOL CALLBACK Collect(HWND w, LPARAM lp) {
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (lstrcmpA(cls, testing_support::kMainWindowClass) != 0 || !IsWindowVisible(w)) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    reinterpret_cast<Windows*>(lp)->emplace_back(pid, w);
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

// The first count main windows in the order their programs started; empty
// when they did not all come within the time.
Windows WaitForWindows(size_t count, DWORD seconds) {
    Windows found;
    for (DWORD start = GetTickCount();; Sleep(200)) {
        found.clear();
        EnumWindows(&Collect, reinterpret_cast<LPARAM>(&found));
        if (found.size() >= count) break;
        if (GetTickCount() - start > seconds * 1000) {
            std::printf("only %u of %u windows\n", static_cast<unsigned>(found.size()), static_cast<unsigned>(count));
            return Windows();
        }
    }
    std::sort(found.begin(), found.end(), [](const std::pair<DWORD, HWND>& a, const std::pair<DWORD, HWND>& b) {
        return StartTime(a.first) < StartTime(b.first);
    });
    found.resize(count);
    return found;
}

void Place(HWND w, int x, int y, int width, int height) {
    SetWindowPos(w, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PrintWindow(size_t i, const std::pair<DWORD, HWND>& w) {
    RECT r;
    GetWindowRect(w.second, &r);
    std::printf("window %u %lu %ld %ld %ld %ld", static_cast<unsigned>(i), w.first, r.left, r.top, r.right - r.left,
                r.bottom - r.top);
}

// The game view's client size; false when the window has none (yet).
bool ViewSize(HWND main, int* width, int* height) {
    HWND view = testing_support::FindGameView(main);
    RECT c;
    if (!view || !GetClientRect(view, &c)) return false;
    *width = c.right;
    *height = c.bottom;
    return true;
}

int Fit(const Windows& windows) {
    RECT area;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
        area.left = area.top = 0;
        area.right = GetSystemMetrics(SM_CXSCREEN);
        area.bottom = GetSystemMetrics(SM_CYSCREEN);
    }
    int screenWidth = area.right - area.left, screenHeight = area.bottom - area.top;
    // Measured on the first window at the screen's size: the view's width
    // (the splitter's game column) and what the window adds around it.
    HWND first = windows[0].second;
    Place(first, area.left, area.top, screenWidth, screenHeight);
    int viewWidth = 0, viewHeight = 0;
    if (!ViewSize(first, &viewWidth, &viewHeight)) {
        std::printf("no game view\n");
        return 1;
    }
    RECT outer, client;
    GetWindowRect(first, &outer);
    GetClientRect(first, &client);
    int chromeHeight = (outer.bottom - outer.top) - viewHeight;
    int minWindowWidth = viewWidth + (outer.right - outer.left) - client.right + kSidePanelWidth + kSplitterExtra;
    WindowLayout layout =
        FitWindows(static_cast<int>(windows.size()), screenWidth, screenHeight, viewWidth, minWindowWidth, chromeHeight);

    int status = 0;
    for (size_t i = 0; i < windows.size(); ++i) {
        int column = static_cast<int>(i) % layout.columns, row = static_cast<int>(i) / layout.columns;
        Place(windows[i].second, area.left + column * layout.windowWidth, area.top + row * layout.windowHeight,
              layout.windowWidth, layout.windowHeight);
    }
    for (size_t i = 0; i < windows.size(); ++i) {
        int w = 0, h = 0;
        ViewSize(windows[i].second, &w, &h);
        bool fits = w > h && TopViewShowsTable(w, h);
        PrintWindow(i, windows[i]);
        std::printf(" view %d %d %s\n", w, h, fits ? "fits" : "does not fit");
        if (layout.fits && !fits) status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    bool fit = argc > 1 && !std::strcmp(argv[1], "--fit");
    if (fit ? argc < 3 : argc < 4) {
        std::fprintf(stderr, "usage: arrange_windows COUNT WIDTH HEIGHT [SECONDS] | --fit COUNT [SECONDS]\n");
        return 2;
    }
    size_t count = static_cast<size_t>(std::atoi(argv[fit ? 2 : 1]));
    int secondsAt = fit ? 3 : 4;
    DWORD seconds = argc > secondsAt ? static_cast<DWORD>(std::atoi(argv[secondsAt])) : 60;
    if (count == 0) return 2;
    Windows windows = WaitForWindows(count, seconds);
    if (windows.empty()) return 1;
    int status = 0;
    if (fit) {
        status = Fit(windows);
    } else {
        int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
        for (size_t i = 0; i < windows.size(); ++i) {
            Place(windows[i].second, static_cast<int>(i) * width, 0, width, height);
            PrintWindow(i, windows[i]);
            std::printf("\n");
        }
    }
    std::fflush(stdout);
    return status;
}
