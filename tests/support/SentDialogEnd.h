// Ends a dialog's modal loop the way a click sent by another program does
// (the online tests' probe, an automation tool): EndDialog inside a message
// sent from another thread, which the loop handles while it fetches. The
// loop then drops the posted message that this fetch returns (Wine's dialog
// loop, see the wine notes), so whatever is queued just then never reaches
// its window.
#pragma once

#include <windows.h>

#include <cstring>
#include <functional>

namespace testing_support {

class CSentDialogEnd {
public:
    // Runs `run` (which opens the dialog and returns once it has ended) on
    // this thread. `inSent` runs in the sent message just before the end: it
    // may post, or have the system post, what the fetch is to return. early:
    // the message is sent before `run` starts, so that the loop's first fetch
    // takes it together with what is queued already; else once a dialog of
    // this thread shows. True when the dialog was ended so.
    static bool Run(const std::function<void()>& run, const std::function<void()>& inSent, bool early) {
        CSentDialogEnd self;
        self.m_inSent = &inSent;
        self.m_early = early;
        self.m_thread = ::GetCurrentThreadId();
        WNDCLASSA wc;
        std::memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = &CSentDialogEnd::Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "SentDialogEnd";
        ::RegisterClassA(&wc);  // fails harmlessly when registered already
        self.m_helper = ::CreateWindowExA(0, "SentDialogEnd", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                          wc.hInstance, nullptr);
        ::SetWindowLongPtrA(self.m_helper, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&self));
        HANDLE worker = ::CreateThread(nullptr, 0, &CSentDialogEnd::Work, &self, 0, nullptr);
        if (early) ::Sleep(300);  // the worker's message waits in this thread's queue
        run();
        ::WaitForSingleObject(worker, INFINITE);
        ::CloseHandle(worker);
        ::DestroyWindow(self.m_helper);
        return self.m_ended;
    }

private:
    static const UINT kEnd = WM_APP + 0x3E;

    const std::function<void()>* m_inSent = nullptr;
    bool m_early = false;
    DWORD m_thread = 0;
    HWND m_helper = nullptr;
    volatile bool m_ended = false;

    struct Search {
        bool shownOnly;
        HWND found;
    };
    static BOOL CALLBACK FindDialog(HWND wnd, LPARAM data) {
        Search* s = reinterpret_cast<Search*>(data);
        char cls[16] = "";
        ::GetClassNameA(wnd, cls, sizeof cls);
        if (std::strcmp(cls, "#32770") != 0 || (s->shownOnly && !::IsWindowVisible(wnd))) return TRUE;
        s->found = wnd;
        return FALSE;
    }
    HWND Dialog(bool shownOnly) const {
        Search s = {shownOnly, nullptr};
        ::EnumThreadWindows(m_thread, &FindDialog, reinterpret_cast<LPARAM>(&s));
        return s.found;
    }

    static LRESULT CALLBACK Proc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
        CSentDialogEnd* self = reinterpret_cast<CSentDialogEnd*>(::GetWindowLongPtrA(wnd, GWLP_USERDATA));
        if (message != kEnd || !self) return ::DefWindowProcA(wnd, message, wParam, lParam);
        HWND dialog = self->Dialog(false);
        if (!dialog) return 0;  // sent too early: tried again
        (*self->m_inSent)();
        ::EndDialog(dialog, IDOK);
        self->m_ended = true;
        return 1;
    }

    static DWORD WINAPI Work(LPVOID data) {
        CSentDialogEnd* self = static_cast<CSentDialogEnd*>(data);
        for (int i = 0; i < 500; ++i) {
            if (self->m_early || self->Dialog(true)) {
                if (::SendMessageA(self->m_helper, kEnd, 0, 0)) return 0;
            }
            ::Sleep(20);
        }
        return 0;
    }
};

}  // namespace testing_support
