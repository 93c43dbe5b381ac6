// Shared set-up of the side panel's Wine tests: OLE, the control host and
// RichEdit 2.0 once, and a hidden top-level window to hold what they make.
#pragma once

#include "Framework.h"
#include "PumpMessages.h"

#include <gtest/gtest.h>

#include <string>

inline void StartWindowPieces() {
    static bool started = AfxEnableControlContainer() && AfxInitRichEdit2();
    ASSERT_TRUE(started);
}

// Hidden (showing and hiding a top-level window costs seconds under Wine here).
inline HWND MakeTopLevel(int w = 600, int h = 700) {
    return CreateWindowExA(0, "STATIC", "room app test", WS_OVERLAPPEDWINDOW, 0, 0, w, h, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

inline std::string WindowText(HWND w) {
    char text[512] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

inline std::string ClassOf(HWND w) {
    char name[128] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

using testing_support::PumpMessages;
