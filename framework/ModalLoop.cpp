#include "ModalLoop.h"

#include <commdlg.h>

#include <vector>

namespace {

struct PendingPost {
    HWND wnd;
    UINT message;
};

struct LoopRecord {
    int depth = 0;
    std::vector<PendingPost> pending;
};

// Made on the thread's first loop and kept for the thread's life.
LoopRecord& Record() {
    thread_local LoopRecord* record = new LoopRecord;
    return *record;
}

}  // namespace

CModalLoop::CModalLoop() { ++Record().depth; }

CModalLoop::~CModalLoop() {
    LoopRecord& r = Record();
    if (--r.depth > 0) return;
    std::vector<PendingPost> posts;
    posts.swap(r.pending);
    for (const PendingPost& p : posts) ::PostMessageA(p.wnd, p.message, 0, 0);
}

bool CModalLoop::Running() { return Record().depth > 0; }

void CModalLoop::PostWhenNoneRuns(HWND wnd, UINT message) {
    LoopRecord& r = Record();
    if (r.depth == 0) {
        ::PostMessageA(wnd, message, 0, 0);
        return;
    }
    for (const PendingPost& p : r.pending)
        if (p.wnd == wnd && p.message == message) return;
    r.pending.push_back({wnd, message});
}

int AfxModalMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    CModalLoop loop;
    return ::MessageBoxA(owner, text, caption, type);
}

BOOL AfxTrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
    CModalLoop loop;
    return ::TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

BOOL AfxChooseColor(CHOOSECOLORA* choice) {
    CModalLoop loop;
    return ::ChooseColorA(choice);
}

BOOL AfxGetSaveFileName(OPENFILENAMEA* choice) {
    CModalLoop loop;
    return ::GetSaveFileNameA(choice);
}
