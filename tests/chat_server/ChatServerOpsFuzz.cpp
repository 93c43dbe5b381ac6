// The policy server driven by a sequence of host calls: users coming and
// going, lines, bans, permissions and clock jumps, with a host that may
// remove or re-add the user inside KickUser.  Delivered HTML is judged.
#include "CChatServer.h"
#include "CMsgFilter.h"
#include "ChatFakes.h"
#include "ChatServerWorkload.h"
#include "HtmlOracle.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class CReentrantSink : public CCountingServerSink {
public:
    // Set after construction, because the server needs the sink's pointer first.
    CChatServer* server = nullptr;
    int kickMode = 0;  // 0 nothing, 1 remove the user, 2 remove and add again
    int SendChatMsg(DWORD key, const ChatTarget* t, int r, const char* html) override {
        std::string why;
        if (!JudgeChatHtml(html, &why)) {
            std::fprintf(stderr, "oracle: %s\n%s\n", why.c_str(), html);
            // Aborting makes the fuzzer report and keep the input that led here.
            std::abort();
        }
        return CCountingServerSink::SendChatMsg(key, t, r, html);
    }
    int KickUser(DWORD key) override {
        // Modes 1 and 2 both remove the user while the server is still inside its own kick. Mode 2
        // then registers the same key again, so a record pointer held across the call would no
        // longer be valid.
        if (kickMode >= 1) server->RemoveUser(key);
        if (kickMode == 2) {
            MachineID m = MakeMachine(key);
            server->AddUser(key, key, "again", key, nullptr, &m, 1);
        }
        return CCountingServerSink::KickUser(key);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CChatTestEnv env;
    CReentrantSink sink;
    CMsgFilter filter;
    // One- and two-letter words, so that arbitrary bytes hit each filter action often.
    filter.AddWord("k", FILTER_KICK);
    filter.AddWord("w", FILTER_WARN);
    filter.AddWord("zz", FILTER_BAN);
    filter.AddWord("x", FILTER_REMOVE);
    CChatServer server(&sink, &filter);
    sink.server = &server;
    // 65536 ms before the 32-bit tick wraps, so clock jumps soon carry bans and histories across
    // zero.
    env.clock.now = 0xFFFF0000u;
    BYTE info[CHAT_USER_INFO_SIZE];
    AllRights(info);
    ChatTarget target{};
    size_t i = 0;
    // Reads 0 once the input is used up, so an operation cut off in the middle still completes and
    // the same input replays the same way.
    auto byte = [&]() -> unsigned { return i < size ? data[i++] : 0; };
    while (i < size) {
        unsigned op = byte();
        // Few keys, ids, addresses and machines, so that users collide, share histories and meet
        // each other's bans.
        DWORD key = byte() % 6;
        switch (op % 9) {
        case 0: {
            MachineID m = MakeMachine(byte() % 3);
            if (m.a == 0) m = MachineID{0, 0, 0, 0};
            server.AddUser(key, key % 4, "u", byte() % 3, info, &m, byte() % 5 != 0);
            break;
        }
        case 1: server.RemoveUser(key); break;
        case 2: server.SetUserInfo(key, info); break;
        case 3: {
            size_t len = byte() % 80;
            // Up to 79 * 15 = 1185 bytes, beyond the 1063 the server keeps of a line, so the
            // cutting is reached too.
            if (byte() & 1) len *= 15;
            std::string line;
            while (line.size() < len && i < size) line += static_cast<char>(byte());
            target.kind = static_cast<int>(byte() % 4);
            // Gives -1, 0 or 1, so a negative member count is tried as well.
            target.members.count = static_cast<int>(byte() % 3) - 1;
            server.OnRecvChatMsg(key, &target, line.c_str(), static_cast<int>(line.size() + 1));
            break;
        }
        // The last byte's low bit chooses between setting a ban and lifting one, which may not
        // exist.
        case 4: server.SetDeniedID(key % 4, byte() * 1000u, byte() & 1); break;
        case 5: server.SetDeniedIP(byte() % 3, byte() * 100000u, byte() & 1); break;
        case 6: server.SetChatPermission(byte() & 3, byte() * 500u); break;
        // The product ranges from no move to 255 * 255 * 97 ms, about 105 minutes, so both short
        // gaps and expired windows occur.
        case 7: env.clock.Advance(byte() * byte() * 97u); break;
        default: sink.kickMode = static_cast<int>(byte() % 3); break;
        }
        // Keeps a long input from filling memory with log lines.
        if (env.log.traces.size() > 1000) env.log.traces.clear();
    }
    return 0;
}
