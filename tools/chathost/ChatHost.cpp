/*
 * Runs a small chat room around the loaded library and feeds what its channels send back into
 * them. Load has to succeed before Start, and Start before lines can flow. An outgoing line enters
 * Send, which records it and hands chat and action lines to the policy server; the server's
 * callbacks SendChatMsg and SendNotice then pack their text through Deliver into the channel
 * manager. Say joins the same path at the server, without passing through Send. The server knows
 * users by key, so ids are converted on the way in and back again in the callbacks that need them.
 */
#include "ChatHost.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keys the host gives its users on the policy server.
DWORD KeyOf(int id) { return 100 + static_cast<DWORD>(id); }
// The inverse of KeyOf: user 7 has key 107, and key 107 gives 7 again.
int IdOfKey(DWORD key) { return static_cast<int>(key) - 100; }

void PutInt(std::vector<BYTE>& b, int32_t v) {
    BYTE x[4];
    std::memcpy(x, &v, 4);
    b.insert(b.end(), x, x + 4);
}

}  // namespace

CChatHost::CChatHost() {}

CChatHost::~CChatHost() { Stop(); }

std::string CChatHost::NameOf(int id) {
    switch (id) {
        case LOCAL_ID:
            return "小明";
        case PEER_TOM:
            return "tom";
        case PEER_ANN:
            return "ann";
        default:
            return "user" + std::to_string(id);
    }
}

bool CChatHost::Load(const char* path) {
    m_module = ::LoadLibraryA(path);
    if (!m_module) {
        m_error = std::string("cannot load ") + path;
        return false;
    }
    auto get = [this](const char* name) { return reinterpret_cast<void*>(::GetProcAddress(m_module, name)); };
    m_createManager = reinterpret_cast<CreateManagerFn>(get("CreateChatChannelManager"));
    m_createServer = reinterpret_cast<CreateServerFn>(get("CreateChatServer"));
    m_createView = reinterpret_cast<CreateViewFn>(get("CreateChatView"));
    m_createFilter = reinterpret_cast<CreateFilterFn>(get("CreateMsgFilter"));
    // When an export is missing the module stays loaded, and Stop or the destructor frees it.
    if (!m_createManager || !m_createServer || !m_createView || !m_createFilter) {
        m_error = "the library lacks one of its four exports";
        return false;
    }
    return true;
}

bool CChatHost::Start(HWND viewWindow, const char* dataDir) {
    if (!m_module) return false;
    // The filter and the view are made first because the server takes the filter and the view's
    // text sink when it is created. Without a view the sink stays null, and the public channel is
    // made with a null view.
    m_createFilter(2, &m_filter);
    if (viewWindow && m_createView(2, &m_view, this, viewWindow, 0) != 1) m_view = nullptr;
    ITextSink* log = nullptr;
    if (m_view) m_view->GetTextSink(&log);
    m_createServer(2, &m_server, this, m_filter, log);
    if (m_createManager(2, &m_manager, this, dataDir) != 1 || !m_manager || !m_server) {
        m_error = "the library made no channel manager or server";
        return false;
    }
    BYTE info[80] = {};
    std::memset(info, 0xFF, 16);  // every markup right
    MachineID machine = {0, 1, 2, 3};
    for (int id : {static_cast<int>(LOCAL_ID), static_cast<int>(PEER_TOM), static_cast<int>(PEER_ANN)}) {
        machine.c = static_cast<DWORD>(id);
        m_server->AddUser(KeyOf(id), static_cast<DWORD>(id), NameOf(id).c_str(), 0x7F000001 + static_cast<DWORD>(id), info,
                          &machine, TRUE);
    }
    m_manager->SetLocalUser(LOCAL_ID, NameOf(LOCAL_ID).c_str(), info, LOCAL_ID);
    m_public = m_manager->CreatePublicChannel(m_view);
    return m_public != nullptr;
}

// The library is unloaded last, since the code of the objects released before it lives there. Each
// pointer is cleared, so a second call, such as the destructor's after an explicit Stop, does
// nothing.
void CChatHost::Stop() {
    if (m_public) m_public->Release();
    m_public = nullptr;
    if (m_manager) m_manager->Release();
    m_manager = nullptr;
    if (m_server) m_server->Release();
    m_server = nullptr;
    if (m_view) m_view->Destroy();
    m_view = nullptr;
    if (m_filter) m_filter->Release();
    m_filter = nullptr;
    if (m_module) ::FreeLibrary(m_module);
    m_module = nullptr;
}

IChatChannel* CChatHost::OpenPrivate(int peer) { return m_manager ? m_manager->OpenPrivateChannel(peer) : nullptr; }

int CChatHost::Send(const ChatPacket* packet, int len) {
    if (!packet || len < CHAT_PACKET_HEADER_SIZE) return 0;
    Sent s;
    s.type = packet->type;
    s.from = packet->fromId;
    s.to = packet->toId;
    const int setLen = packet->setLen;
    MemberSet set = {};
    // The body holds setLen bytes of member set, then the text without a terminator: two members
    // take 12 bytes, a count and two ids. If the set does not fit in len, members and text both
    // stay empty and the line is still recorded.
    if (setLen >= 4 && CHAT_PACKET_HEADER_SIZE + setLen <= len) {
        std::memcpy(&set, packet->body, static_cast<size_t>(setLen) < sizeof set ? static_cast<size_t>(setLen) : sizeof set);
        for (int i = 0; i < set.count && i < 10; ++i) s.members.push_back(set.ids[i]);
        s.text.assign(reinterpret_cast<const char*>(packet->body) + setLen,
                      static_cast<size_t>(len - CHAT_PACKET_HEADER_SIZE - setLen));
    }
    // Stored before the report, because an event handler may look at sent.back() for the line
    // being reported.
    sent.push_back(s);
    Report("sent " + s.text);
    // The room's server judges chat and action lines; its answer comes back
    // to every client of the conversation, this one included.
    if ((s.type == CHAT_MSG || s.type == CHAT_ACTION) && m_server) {
        ChatTarget target = {};
        target.kind = set.count > 0 ? CHAT_TARGET_MEMBERS : CHAT_TARGET_PUBLIC;
        target.members = set;
        m_sendingKey = KeyOf(s.from);
        // The length passed to the server includes the terminating zero, as it does in Say.
        m_server->OnRecvChatMsg(KeyOf(s.from), &target, s.text.c_str(), static_cast<int>(s.text.size()) + 1);
    }
    return 1;
}

// The line goes straight to the server, so it is not added to sent and raises no "sent" event
// here.
void CChatHost::Say(int from, const char* text, const std::vector<int>& members) {
    if (!m_server) return;
    ChatTarget target = {};
    target.kind = members.empty() ? CHAT_TARGET_PUBLIC : CHAT_TARGET_MEMBERS;
    target.members.count = static_cast<int32_t>(members.size());
    for (size_t i = 0; i < members.size() && i < 10; ++i) target.members.ids[i] = members[i];
    m_server->OnRecvChatMsg(KeyOf(from), &target, text, static_cast<int>(std::strlen(text)) + 1);
}

// A null target, or one of another kind than members, leaves the set empty, which Deliver packs as
// a line for the whole room.
int CChatHost::SendChatMsg(DWORD key, const ChatTarget* target, int, const char* html) {
    MemberSet set = {};
    if (target && target->kind == CHAT_TARGET_MEMBERS) set = target->members;
    Deliver(CHAT_MSG, IdOfKey(key), -1, set, html);
    return 1;
}

// The key is not used: the notice goes to the whole conversation in target, with 0 as its sender.
int CChatHost::SendNotice(DWORD, const char* text, const ChatTarget* target) {
    notices.push_back(text ? text : "");
    MemberSet set = {};
    if (target && target->kind == CHAT_TARGET_MEMBERS) set = target->members;
    Deliver(CHAT_NOTICE, 0, -1, set, text ? text : "");
    return 1;
}

// Only reports the request; the user stays registered with the server.
int CChatHost::KickUser(DWORD key) {
    Report("kick " + std::to_string(IdOfKey(key)));
    return 1;
}

// Builds the packet layout that Send takes apart: type, sender, receiver, set length, member set,
// text. For members 3 and 7 the set length is 4 + 4 * 2 = 12, followed by 2, 3, 7; for the room it
// is 4, followed by a count of 0.
void CChatHost::Deliver(int type, int from, int to, const MemberSet& members, const char* text) {
    if (!m_manager) return;
    std::vector<BYTE> packet;
    PutInt(packet, type);
    PutInt(packet, from);
    PutInt(packet, to);
    const int count = members.count > 0 && members.count <= 10 ? members.count : 0;
    PutInt(packet, 4 + 4 * count);
    PutInt(packet, count);
    for (int i = 0; i < count; ++i) PutInt(packet, members.ids[i]);
    // Text that would push the packet past the receiving limit is cut; no terminator is added, so
    // the packet size alone tells where the text ends.
    const size_t room = CHAT_PACKET_MAX_RECEIVED - packet.size();
    const size_t len = std::strlen(text);
    packet.insert(packet.end(), text, text + (len < room ? len : room));
    m_manager->OnReceive(reinterpret_cast<const ChatPacket*>(packet.data()), static_cast<int>(packet.size()));
}

int CChatHost::GetUserName(int id, int nameSize, char* name, int* userNo) {
    if (name && nameSize > 0) {
        std::string n = NameOf(id);
        std::strncpy(name, n.c_str(), static_cast<size_t>(nameSize) - 1);
        // strncpy writes no terminator when the name fills the buffer, so the last byte is set
        // here.
        name[nameSize - 1] = '\0';
    }
    // OnLink subtracts the same 1000 to get the id back, so the two must change together.
    if (userNo) *userNo = 1000 + id;
    return 1;
}

int CChatHost::OnLink(const char* cmd, const char* arg, int) {
    links.push_back(std::string(cmd ? cmd : "") + ":" + (arg ? arg : ""));
    Report("link " + links.back());
    // A click on a name opens a conversation with that user.
    if (cmd && std::strcmp(cmd, "user") == 0 && arg) {
        // User number 1007 opens a conversation with 7. Text that is not a number gives -1000 and
        // is ignored, as is the local user's own number.
        int id = std::atoi(arg) - 1000;
        if (id != LOCAL_ID && id > 0) OpenPrivate(id);
    }
    return 1;
}
