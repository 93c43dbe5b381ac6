// Received packets into the channel manager.  Raw packets must never crash
// it; packets whose text is what the policy server hands on (escaped, then
// decoded) and whose names are hostile must show only the library's own HTML.
#include "ChannelFakes.h"
#include "ChatChannelManager.h"
#include "ChatEncoding.h"
#include "ChatString.h"
#include "ChatFakes.h"
#include "ChatGlobals.h"
#include "EffectRegistry.h"
#include "Gbk.h"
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
    SetChatDataDir("C:\\data");
    CChatChannelManager* manager = new CChatChannelManager(&sink, "C:\\data");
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

        char text[1064];
        gbk::CopyBounded(text, sizeof text, line.c_str());
        if (type != CHAT_NOTICE) {
            char escaped[1064];
            EscapeAngles(text, escaped, sizeof escaped);
            ChatRights all{{0xFFFFF, 0, 0, 0}};
            g_effectRegistry.Decode(escaped, &all, sizeof escaped);
            std::strcpy(text, escaped);
        }
        std::vector<BYTE> packet;
        Put(packet, type);
        Put(packet, from);
        Put(packet, to);
        Put(packet, 4 + 4 * count);
        Put(packet, count);
        static const int kIds[] = {3, 5, 6};
        for (int i = 0; i < count; ++i) Put(packet, kIds[i]);
        packet.insert(packet.end(), text, text + std::strlen(text));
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
