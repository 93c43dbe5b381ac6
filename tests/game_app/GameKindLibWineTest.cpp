// The game-kind library loader against our Pravik.dll and against libraries
// that fail; its message boxes are read and answered by a watcher thread.
#include "GameKindLib.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Answers every message box of this process with OK and keeps "caption|text".
class BoxWatcher {
public:
    BoxWatcher() : m_thread([this] { Run(); }) {}
    // The thread uses the other members, so it must have ended before they are destroyed.
    ~BoxWatcher() {
        m_stop = true;
        m_thread.join();
    }
    std::vector<std::string> Boxes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_boxes;
    }

private:
    struct Search {
        HWND found;
    };
    // EnumWindows calls this for each top-level window, and returning FALSE ends the search at the
    // first match. #32770 is the system's dialog class, which message boxes use. The process check
    // keeps other programs' dialogs out.
    static BOOL CALLBACK Find(HWND w, LPARAM lp) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        char cls[32] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (pid == GetCurrentProcessId() && IsWindowVisible(w) && std::string(cls) == "#32770") {
            reinterpret_cast<Search*>(lp)->found = w;
            return FALSE;
        }
        return TRUE;
    }
    void Run() {
        while (!m_stop) {
            Search s = {nullptr};
            EnumWindows(&Find, reinterpret_cast<LPARAM>(&s));
            if (s.found) {
                Sleep(100);
                char caption[256] = {}, text[512] = {};
                GetWindowTextA(s.found, caption, sizeof caption);
                // 0xFFFF is the control ID of a message box's text.
                GetDlgItemTextA(s.found, 0xFFFF, text, sizeof text);
                {
                    // Boxes() copies the list on the test's thread while this one may be adding to
                    // it.
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_boxes.push_back(std::string(caption) + "|" + text);
                }
                // Posting IDOK acts like a press of the OK button and does not block this thread.
                // The wait that follows lasts until the window is gone, so one box is not recorded
                // twice. The text is stored before the answer, so it is in the list by the time
                // the blocked caller continues.
                PostMessageA(s.found, WM_COMMAND, IDOK, 0);
                while (IsWindow(s.found) && !m_stop) Sleep(20);
            }
            Sleep(20);
        }
    }
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_boxes;
    // Declared last because members are initialised in this order: the thread starts running at
    // once and needs the flag, the mutex and the list ready.
    std::thread m_thread;
};

// Cuts the program's path before its last backslash, so callers add their own separator.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s = path;
    return s.substr(0, s.find_last_of('\\'));
}

TEST(GameKindLib, LoadsOurLibraryAndUnloads) {
    BoxWatcher boxes;
    CGameKindLib lib;
    ASSERT_EQ(lib.Load(ProgramFolder().c_str()), 1);
    ASSERT_NE(lib.GetHelper(), nullptr);
    ASSERT_NE(lib.m_hModule, nullptr);
    GameKindRecord record = {};
    EXPECT_NE(lib.GetHelper()->GetKindInfo(kGameKindPool, &record, sizeof record), 0);
    EXPECT_STREQ(record.folder, "Brevant");
    // A second load starts from nothing.
    ASSERT_EQ(lib.Load(ProgramFolder().c_str()), 1);
    lib.Unload();
    EXPECT_EQ(lib.GetHelper(), nullptr);
    EXPECT_EQ(lib.m_hModule, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The 300-character folder is longer than MAX_PATH (260) and must fail like a missing one. A
// library without the export gives a text without the final exclamation mark, which sets it apart
// from one whose CreateGameKind returns 0 or hands out no interface.
TEST(GameKindLib, FailuresShowTheirMessageAndLeaveNothingLoaded) {
    struct Case {
        std::string folder;
        const char* box;
    } cases[] = {
        {ProgramFolder() + "\\no-such-folder", "Warning|\xd5\xd2\xb2\xbb\xb5\xbdPravik.dll,\xc7\xeb\xd6\xd8\xd0\xc2\xb0\xb2\xd7\xb0\xb4\xf3\xcc\xfc"},
        {std::string(300, 'x'), "Warning|\xd5\xd2\xb2\xbb\xb5\xbdPravik.dll,\xc7\xeb\xd6\xd8\xd0\xc2\xb0\xb2\xd7\xb0\xb4\xf3\xcc\xfc"},
        {ProgramFolder() + "\\fakepravik\\noexport", "Warning|Pravik.dll\xb0\xe6\xb1\xbe\xcc\xab\xbe\xc9"},
        {ProgramFolder() + "\\fakepravik\\zero", "Warning|Pravik.dll\xb0\xe6\xb1\xbe\xcc\xab\xbe\xc9!"},
        {ProgramFolder() + "\\fakepravik\\nointerface", "Warning|Pravik.dll\xb0\xe6\xb1\xbe\xcc\xab\xbe\xc9!"},
    };
    for (const Case& c : cases) {
        // A new watcher for each case starts with an empty list, so the comparison below demands
        // exactly one box from this load.
        BoxWatcher boxes;
        CGameKindLib lib;
        EXPECT_EQ(lib.Load(c.folder.c_str()), 0) << c.box;
        EXPECT_EQ(lib.GetHelper(), nullptr) << c.box;
        EXPECT_EQ(lib.m_hModule, nullptr) << c.box;
        EXPECT_EQ(boxes.Boxes(), std::vector<std::string>{c.box}) << c.folder;
    }
}

}  // namespace
