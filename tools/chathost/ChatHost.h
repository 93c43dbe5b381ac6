// A chat host of the platform's kind, of our own: it loads Chat.dll and
// reaches it through its four exports only, then through the objects they
// hand out. It plays both sides of a small room on one computer: the local
// user's client (view, channel manager, public channel) and the room's
// server (policy server and word filter), passing each line the channels
// send through the policy server and back into the manager as the server's
// clients would receive it. Peers are simulated users who can say lines.
#pragma once

#include "ChatPacket.h"
#include "IChatChannel.h"
#include "IChatServer.h"
#include "IChatView.h"
#include "IMsgFilter.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class CChatHost : public IChannelSink, public IChatServerSink, public IChatViewSink {
public:
    enum { LOCAL_ID = 3, PEER_TOM = 7, PEER_ANN = 8 };

    CChatHost();
    virtual ~CChatHost();
    CChatHost(const CChatHost&) = delete;
    CChatHost& operator=(const CChatHost&) = delete;

    // Loads the library and takes its four exports by name; false with a
    // message in Error() when either fails.
    bool Load(const char* path = "Chat.dll");
    // Makes the word filter, the policy server (its log to the view when
    // there is one), the view in viewWindow (none when that fails or the
    // window is null), the channel manager on dataDir and the public channel.
    bool Start(HWND viewWindow, const char* dataDir);
    // Releases everything made and unloads the library.
    void Stop();

    IChatChannel* OpenPrivate(int peer);
    // A line that a peer says into a conversation (no members: the room).
    void Say(int from, const char* text, const std::vector<int>& members);

    const std::string& Error() const { return m_error; }
    HMODULE Module() const { return m_module; }
    IChatView* View() const { return m_view; }
    IChatChannelManager* Manager() const { return m_manager; }
    IChatChannel* PublicChannel() const { return m_public; }
    static std::string NameOf(int id);

    // What the library sent and told the host, for checks and reports.
    struct Sent {
        int type, from, to;
        std::vector<int> members;
        std::string text;
    };
    std::vector<Sent> sent;
    std::vector<std::string> links;    // OnLink: "cmd:arg"
    std::vector<std::string> notices;  // the policy server's notices
    std::function<void(const std::string&)> onEvent;

    // IChannelSink
    int Send(const ChatPacket* packet, int len) override;
    int ShouldShow(int fromId, int reserved) override { return 1; }
    int GetUserName(int id, int nameSize, char* name, int* userNo) override;
    int IsHighlighted(int id) override { return 0; }
    // IChatServerSink
    int SendChatMsg(DWORD key, const ChatTarget* target, int reserved, const char* html) override;
    int Reserved2() override { return 0; }
    int SendNotice(DWORD key, const char* text, const ChatTarget* target) override;
    int Reserved4() override { return 0; }
    int KickUser(DWORD key) override;
    int OnIPDenied(DWORD ip, int reserved) override { return 0; }
    int OnIDDenied(DWORD userId, int reserved) override { return 0; }
    // IChatViewSink
    int OnLink(const char* cmd, const char* arg, int reserved) override;
    int OnContextMenu(int x, int y, int kind, const char* url, BOOL* handled, int reserved) override { return 0; }
    int OnLinkContextMenu(int x, int y, const char* cmd, const char* arg, int reserved) override { return 0; }

private:
    void Deliver(int type, int from, int to, const MemberSet& members, const char* text);
    void Report(const std::string& event) {
        if (onEvent) onEvent(event);
    }

    typedef int(__cdecl* CreateManagerFn)(DWORD, IChatChannelManager**, IChannelSink*, const char*);
    typedef int(__cdecl* CreateServerFn)(DWORD, IChatServer**, IChatServerSink*, IMsgFilter*, ITextSink*);
    typedef int(__cdecl* CreateViewFn)(DWORD, IChatView**, IChatViewSink*, HWND, int);
    typedef int(__cdecl* CreateFilterFn)(DWORD, IMsgFilter**);

    HMODULE m_module = nullptr;
    CreateManagerFn m_createManager = nullptr;
    CreateServerFn m_createServer = nullptr;
    CreateViewFn m_createView = nullptr;
    CreateFilterFn m_createFilter = nullptr;
    IMsgFilter* m_filter = nullptr;
    IChatServer* m_server = nullptr;
    IChatView* m_view = nullptr;
    IChatChannelManager* m_manager = nullptr;
    IChatChannel* m_public = nullptr;
    std::string m_error;
    DWORD m_sendingKey = 0;  // the user whose line the server is judging
};
