// Lines (split at line feeds) through the whole judging and conversion of
// the policy server; every delivered line is judged by the HTML oracle.
#include "CChatServer.h"
#include "CMsgFilter.h"
#include "ChatFakes.h"
#include "ChatServerWorkload.h"
#include "HtmlOracle.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class CJudgingSink : public CCountingServerSink {
public:
    int SendChatMsg(DWORD key, const ChatTarget* t, int r, const char* html) override {
        std::string why;
        if (!JudgeChatHtml(html, &why)) {
            std::fprintf(stderr, "oracle: %s\n%s\n", why.c_str(), html);
            std::abort();
        }
        return CCountingServerSink::SendChatMsg(key, t, r, html);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CChatTestEnv env;
    CJudgingSink sink;
    CMsgFilter filter;
    // Removed words join what stands around them.
    filter.AddWord("x", FILTER_REMOVE);
    filter.AddWord("\xB0\xA1", FILTER_REMOVE);
    CChatServer server(&sink, &filter);
    env.clock.now = 1000;
    AddUserWithAllRights(server, 1, 1, "u");
    env.clock.Advance(6000);
    ChatTarget target{};
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int n = 0; n < 16 && start <= input.size(); ++n) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        std::string line = input.substr(start, end - start);
        target.kind = !line.empty() && (line[0] & 1) ? 1 : 0;
        env.clock.Advance(11000);
        server.OnRecvChatMsg(1, &target, line.c_str(), static_cast<int>(line.size() + 1));
        start = end + 1;
    }
    return 0;
}
