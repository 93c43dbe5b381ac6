/*
 * Counts the modal loops that run on a thread and keeps that thread's lists of posts beside the
 * count. A post asked for during a loop waits in pending until the outermost CModalLoop is
 * destroyed; it then moves to outstanding and stays there until Take removes it. Each loop that
 * returns posts the outstanding entries and the renewals again. The record belongs to one thread,
 * so a post must be asked for and taken on the thread that runs the loops.
 */
#include "ModalLoop.h"

#include <commdlg.h>

#include <cstddef>
#include <vector>

namespace {

struct Post {
    HWND wnd;
    UINT message;
    LPARAM lParam;
};

struct LoopRecord {
    int depth = 0;
    std::vector<Post> pending;      // posted once no loop runs
    std::vector<Post> outstanding;  // posted, not taken yet
    std::vector<Post> renewals;
};

// Made on the thread's first loop and kept for the thread's life.
LoopRecord& Record() {
    thread_local LoopRecord* record = new LoopRecord;
    return *record;
}

bool Holds(const std::vector<Post>& posts, HWND wnd, UINT message) {
    for (const Post& p : posts)
        if (p.wnd == wnd && p.message == message) return true;
    return false;
}

// Entries of windows that are gone go; each of the others is posted.
void PostLiving(std::vector<Post>& posts, WPARAM wParam) {
    size_t kept = 0;
    for (const Post& p : posts) {
        if (!::IsWindow(p.wnd)) continue;
        ::PostMessageA(p.wnd, p.message, wParam, p.lParam);
        // Closes the gaps in place: if the second of three windows is gone, the third entry moves
        // to slot 1 and the resize leaves two.
        posts[kept++] = p;
    }
    posts.resize(kept);
}

void PostHeld(LoopRecord& r, HWND wnd, UINT message) {
    ::PostMessageA(wnd, message, CModalLoop::kHeldPost, 0);
    // One entry however often it is posted: a second entry would let a second copy through Take.
    if (!Holds(r.outstanding, wnd, message)) r.outstanding.push_back({wnd, message, 0});
}

}  // namespace

CModalLoop::CModalLoop() { ++Record().depth; }

CModalLoop::~CModalLoop() {
    LoopRecord& r = Record();
    --r.depth;
    // What this loop may have dropped as it ended; a copy that finds its
    // post taken already is passed over (Take).
    PostLiving(r.outstanding, kHeldPost);
    PostLiving(r.renewals, 0);
    if (r.depth > 0) return;
    // Sent after the outstanding ones were renewed, so these go out once here and not twice. With
    // nested loops the depth only falls from 2 to 1 above, and they wait for the outer loop.
    std::vector<Post> posts;
    posts.swap(r.pending);
    for (const Post& p : posts) PostHeld(r, p.wnd, p.message);
}

bool CModalLoop::Running() { return Record().depth > 0; }

void CModalLoop::PostWhenNoneRuns(HWND wnd, UINT message) {
    LoopRecord& r = Record();
    if (r.depth == 0) {
        PostHeld(r, wnd, message);
        return;
    }
    if (!Holds(r.pending, wnd, message)) r.pending.push_back({wnd, message, 0});
}

bool CModalLoop::Take(HWND wnd, UINT message, WPARAM wParam) {
    if (wParam != kHeldPost) return true;
    std::vector<Post>& held = Record().outstanding;
    for (size_t i = 0; i < held.size(); ++i) {
        if (held[i].wnd == wnd && held[i].message == message) {
            // The entry lets one copy through; further copies still in the queue find none and are
            // refused.
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

void CModalLoop::RenewAfterEach(HWND wnd, UINT message, LPARAM lParam) {
    std::vector<Post>& renewals = Record().renewals;
    for (Post& p : renewals) {
        if (p.wnd == wnd && p.message == message) {
            p.lParam = lParam;
            return;
        }
    }
    renewals.push_back({wnd, message, lParam});
}

void CModalLoop::StopRenewing(HWND wnd) {
    std::vector<Post>& renewals = Record().renewals;
    size_t kept = 0;
    // Drops the window's renewals for every message and keeps the order of the others.
    for (const Post& p : renewals)
        if (p.wnd != wnd) renewals[kept++] = p;
    renewals.resize(kept);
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
