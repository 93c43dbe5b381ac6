// Works windows that a modal loop shows (dialogs, message boxes, popup
// menus) the way a user would: steps wait, each for a window of this thread
// that matches, and then act on it. A thread timer runs them, so whatever
// loop is running dispatches it.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>

class CWindowDriver {
public:
    CWindowDriver() {
        s_self = this;
        m_timer = ::SetTimer(nullptr, 0, 30, &CWindowDriver::Tick);
    }
    ~CWindowDriver() {
        ::KillTimer(nullptr, m_timer);
        s_self = nullptr;
    }
    CWindowDriver(const CWindowDriver&) = delete;
    CWindowDriver& operator=(const CWindowDriver&) = delete;

    // Waits for a top-level window of class `cls` (a dialog: "#32770", a
    // popup menu: "#32768") whose caption is `caption` (any when empty) and,
    // when `is` is given, for which it answers true.
    void Then(const char* cls, const std::string& caption, std::function<void(HWND)> act,
              std::function<bool(HWND)> is = nullptr) {
        m_steps.push_back({cls, caption, act, is});
    }
    bool Done() const { return m_steps.empty(); }
    size_t Left() const { return m_steps.size(); }

private:
    struct Step {
        std::string cls, caption;
        std::function<void(HWND)> act;
        std::function<bool(HWND)> is;
    };
    struct Search {
        const Step* step;
        HWND found;
    };
    static BOOL CALLBACK Match(HWND wnd, LPARAM data) {
        Search* s = reinterpret_cast<Search*>(data);
        char cls[64] = "", caption[256] = "";
        ::GetClassNameA(wnd, cls, sizeof cls);
        ::GetWindowTextA(wnd, caption, sizeof caption);
        // Tests run side by side on one desktop: another process's dialog is
        // never ours to work.
        if (::GetWindowThreadProcessId(wnd, nullptr) != ::GetCurrentThreadId()) return TRUE;
        if (!::IsWindowVisible(wnd) || s->step->cls != cls) return TRUE;
        if (!s->step->caption.empty() && s->step->caption != caption) return TRUE;
        if (s->step->is && !s->step->is(wnd)) return TRUE;
        s->found = wnd;
        return FALSE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        CWindowDriver* self = s_self;
        if (!self || self->m_steps.empty()) return;
        Search s = {&self->m_steps.front(), nullptr};
        // Popup menus belong to no thread's list of windows: look at the
        // desktop too, for those this thread made.
        ::EnumThreadWindows(::GetCurrentThreadId(), &Match, reinterpret_cast<LPARAM>(&s));
        if (!s.found) ::EnumWindows(&Match, reinterpret_cast<LPARAM>(&s));
        if (!s.found) return;
        Step step = self->m_steps.front();
        self->m_steps.pop_front();  // an action may run a loop of its own, in which the next steps run
        step.act(s.found);
    }
    static CWindowDriver* s_self;
    std::deque<Step> m_steps;
    UINT_PTR m_timer;
};

inline CWindowDriver* CWindowDriver::s_self = nullptr;
