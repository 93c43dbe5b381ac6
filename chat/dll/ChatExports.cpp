/*
 * Creates the library's objects for the host. Each factory checks the version before it touches
 * anything else, so a refused call leaves out and the shared globals as they were.
 */
#include "ChatExports.h"

#include "CChatServer.h"
#include "CChatView.h"
#include "CMsgFilter.h"
#include "ChatChannelManager.h"
#include "ChatGlobals.h"

#include <new>

namespace {

// DWORD is unsigned, so this one comparison also refuses values with upper bits set; 0, 1 and 2
// pass.
bool VersionAccepted(DWORD version) { return version <= kChatMaxVersion; }

}  // namespace

extern "C" int __cdecl CreateChatChannelManager(DWORD version, IChatChannelManager** out, IChannelSink* sink,
                                                const char* dataDir) {
    if (!VersionAccepted(version)) return 0;
    // Set before the manager is built, so the shared data folder is in place when its constructor
    // runs.
    SetChatDataDir(dataDir);
    *out = new (std::nothrow) CChatChannelManager(sink, dataDir);
    return 1;
}

extern "C" int __cdecl CreateChatServer(DWORD version, IChatServer** out, IChatServerSink* sink,
                                        IMsgFilter* wordFilter, ITextSink* log) {
    if (!VersionAccepted(version)) return 0;
    // The first log sink given stays for the life of the library.
    if (log && !g_log) g_log = log;
    *out = new (std::nothrow) CChatServer(sink, wordFilter);
    return 1;
}

// The view takes the host's window as its own and loads its page there.
extern "C" int __cdecl CreateChatView(DWORD version, IChatView** out, IChatViewSink* sink, HWND host,
                                      int reserved) {
    if (!VersionAccepted(version)) return 0;
    if (!::IsWindow(host)) return 0;
    CChatView* view = new (std::nothrow) CChatView(sink, reserved);
    if (!view) return 0;
    // Until the window is taken over, only this function holds the view, so it is deleted here on
    // failure and out stays unwritten.
    if (!view->SubclassWindow(host)) {
        delete view;
        return 0;
    }
    view->Init(FALSE);
    *out = view;
    // One global serves all views: creating a second view replaces the first one's host window
    // here.
    g_hostWnd = host;
    return 1;
}

extern "C" int __cdecl CreateMsgFilter(DWORD version, IMsgFilter** out) {
    if (!VersionAccepted(version)) return 0;
    *out = new (std::nothrow) CMsgFilter();
    return 1;
}
