// Writes the demo conversation as the chat view of its local user would get
// it: each typed line encoded by the sender's client, judged and turned into
// HTML by the policy server, and rendered by the local user's channel
// manager into the public view or the private window. One line out per line
// shown: "public", "private" or "strip", a tab, the HTML in hex.
#include "CChatServer.h"
#include "ChannelFakes.h"
#include "ChatChannelManager.h"
#include "ChatEncoding.h"
#include "ChatFakes.h"
#include "ChatGlobals.h"
#include "ChatServerFakes.h"
#include "ChatServerWorkload.h"
#include "MemoryFiles.h"
#include "PacketBytes.h"

#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

// The conversation file is UTF-8; the library's texts are GBK.
std::string ToGbk(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
    std::string out(utf8.size() * 2 + 4, '\0');
    char* inp = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size(), outLeft = out.size();
    char* outp = &out[0];
    iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

void Emit(const char* where, const std::string& html) {
    std::printf("%s\t", where);
    for (unsigned char c : html) std::printf("%02x", c);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s conversation.txt\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    CChatTestEnv env;
    // The private channel's history file stays in memory.
    CMemoryFilesScope files;
    env.clock.now = 100000;
    SetChatDataDir("C:\\Hollen\\chat");
    CRecordingServerSink serverSink;
    CChatServer server(&serverSink, nullptr);
    CFakeChannelSink clientSink;
    CFakeWindowFactory windows;
    CFakeChatView view;
    CChatChannelManager manager(&clientSink, "C:\\Hollen\\chat");
    BYTE all[CHAT_USER_INFO_SIZE];
    AllRights(all);
    int local = -1, peer = -1;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        line = ToGbk(line);
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "user") {
            int id;
            std::string name;
            words >> id >> name;
            clientSink.users[id] = {name, 1000 + id};
            AddUserWithAllRights(server, static_cast<DWORD>(id), static_cast<DWORD>(id), name.c_str());
            if (local < 0) {
                local = id;
                manager.SetLocalUser(id, name.c_str(), all, id);
                manager.CreatePublicChannel(&view);
            }
            continue;
        }
        std::string text;
        int from = local, to = -1;
        if (verb == "say") words >> from >> to;
        if (verb == "private") {
            words >> from;
            if (from != local) peer = from;
        }
        std::getline(words >> std::ws, text);
        if (verb == "strip") {
            Emit("strip", text);
            continue;
        }
        env.clock.Advance(11000);
        size_t shownBefore = view.lines.size();
        if (verb == "notice") {
            std::vector<BYTE> packet = PacketBytes(CHAT_NOTICE, 0, -1, {}, text);
            manager.OnReceive(reinterpret_cast<const ChatPacket*>(packet.data()), static_cast<int>(packet.size()));
        } else {
            // The sender's client encodes, the server judges and converts.
            std::string typed = text;
            for (size_t p; (p = typed.find('[')) != std::string::npos;) typed.replace(p, 1, "&ctst");
            for (size_t p; (p = typed.find(']')) != std::string::npos;) typed.replace(p, 1, "&cted");
            char encoded[CHAT_LINE_SIZE];
            EncodeChatLine(typed.c_str(), 9, 0x000000, reinterpret_cast<const ChatRights*>(all), encoded, sizeof encoded);
            ChatTarget target = {};
            server.OnRecvChatMsg(static_cast<DWORD>(from), &target, encoded, static_cast<int>(std::strlen(encoded) + 1));
            for (const auto& call : serverSink.Take()) {
                if (call.kind != CRecordingServerSink::MSG) continue;
                std::vector<int> members;
                if (verb == "private") members = {local, peer};
                std::vector<BYTE> packet = PacketBytes(CHAT_MSG, from, to, members, call.text);
                manager.OnReceive(reinterpret_cast<const ChatPacket*>(packet.data()), static_cast<int>(packet.size()));
            }
        }
        for (size_t i = shownBefore; i < view.lines.size(); ++i) Emit("public", view.lines[i].html);
        for (CFakePrivateWindow* w : windows.windows) {
            for (const std::string& html : w->lines) Emit("private", html);
            w->lines.clear();
        }
    }
    return 0;
}
