// Received packets into the channel manager.  Raw packets must never crash
// it; packets whose text is what the policy server hands on and whose names
// are hostile must show only the library's own HTML.
#include "CChatServer.h"
#include "ChannelFakes.h"
#include "ChatChannelManager.h"
#include "ChatFakes.h"
#include "ChatGlobals.h"
#include "ChatServerFakes.h"
#include "ChatServerWorkload.h"
#include "HtmlOracle.h"
#include "MemoryFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Put(std::vector<BYTE>& b, int32_t v) {
    BYTE x[4];
    std::memcpy(x, &v, 4);
    b.insert(b.end(), x, x + 4);
}

void Judge(const std::string& html) {
    std::string why;
    if (JudgeChatHtml(html, &why)) return;
    std::fprintf(stderr, "unsafe HTML: %s\n%s\n", why.c_str(), html.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    CChatTestEnv env;
    CMemoryFilesScope files;
    CFakeWindowFactory windows;
    CFakeChannelSink sink;
    CFakeChatView view;
    // Data folders whose names hold quotes and markup characters, or end in
    // a lead byte.
    static const char* const kFolders[] = {"C:\\data", "C:\\Users\\O'Brien & \"Co\" <x>\\Chat", "C:\\\xB0"};
    const char* folder = kFolders[(data[0] >> 1) % 3];
    SetChatDataDir(folder);
    CChatChannelManager* manager = new CChatChannelManager(&sink, folder);
    std::vector<BYTE> info(80, 0xFF);
    manager->SetLocalUser(3, "me", info.data(), 1);
    manager->CreatePublicChannel(&view);

    bool judged = data[0] & 1;
    const uint8_t* p = data + 1;
    size_t n = size - 1;
    if (!judged) {
        // Raw packets, split at each 0xFE 0xFF pair.
        size_t start = 0;
        for (size_t i = 0; i <= n; ++i) {
            if (i == n || (i + 1 < n && p[i] == 0xFE && p[i + 1] == 0xFF)) {
                manager->OnReceive(reinterpret_cast<const ChatPacket*>(p + start), static_cast<int>(i - start));
                start = i + 2;
                ++i;
            }
        }
    } else {
        // type, sender, addressee, member count, then a name and a line
        // separated by a NUL.
        static const int kTypes[] = {CHAT_MSG, CHAT_ACTION, CHAT_JOIN, CHAT_LEAVE, CHAT_NOTICE, CHAT_MSG};
        int type = kTypes[p[0] % 6];
        int from = p[1] % 8, to = p[2] % 9 == 8 ? -1 : p[2] % 8;
        int count = p[3] % 4;
        std::string rest(reinterpret_cast<const char*>(p + 3), n - 3);
        size_t nul = rest.find('\0');
        std::string name = rest.substr(0, nul == std::string::npos ? 0 : nul);
        std::string line = nul == std::string::npos ? rest : rest.substr(nul + 1);
        line = line.substr(0, std::strlen(line.c_str()));
        for (int id = 0; id < 8; ++id) sink.users[id] = {name, 1000 + id};

        std::string text = line;
        if (type != CHAT_NOTICE) {
            // The line as the policy server delivers it.
            CRecordingServerSink serverSink;
            CChatServer server(&serverSink, nullptr);
            AddUserWithAllRights(server, 1, 7, "u");
            env.clock.Advance(11000);
            ChatTarget room = {};
            server.OnRecvChatMsg(1, &room, line.c_str(), static_cast<int>(line.size() + 1));
            text.clear();
            for (const auto& call : serverSink.Take())
                if (call.kind == CRecordingServerSink::MSG) text = call.text;
            if (text.empty()) {
                manager->Release();
                SetChatDataDir("");
                return 0;
            }
        }
        std::vector<BYTE> packet;
        Put(packet, type);
        Put(packet, from);
        Put(packet, to);
        Put(packet, 4 + 4 * count);
        Put(packet, count);
        static const int kIds[] = {3, 5, 6};
        for (int i = 0; i < count; ++i) Put(packet, kIds[i]);
        packet.insert(packet.end(), text.begin(), text.end());
        manager->OnReceive(reinterpret_cast<const ChatPacket*>(packet.data()), static_cast<int>(packet.size()));
        manager->OnReceive(reinterpret_cast<const ChatPacket*>(packet.data()), static_cast<int>(packet.size()));
        for (const auto& l : view.lines) Judge(l.html);
        for (CFakePrivateWindow* w : windows.windows)
            for (const std::string& l : w->lines) Judge(l);
    }
    manager->Release();
    SetChatDataDir("");
    return 0;
}
