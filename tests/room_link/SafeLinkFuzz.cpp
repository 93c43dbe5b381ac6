// Received commands of any shape through CSafeLink: each input is a run of
// commands {u8 command, u16 length, bytes}. Both keys start at 0, so frames
// with key word 0 get past the key check.
#include "FakeLinkTransport.h"
#include "SafeLink.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

static DWORD ZeroTicks() { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFakeLinkTransport net;
    CSafeLink link(net, ZeroTicks);  // both keys 0
    if (!link.Connect("127.0.0.1:1", nullptr)) std::abort();
    size_t i = 0;
    while (i + 3 <= size) {
        unsigned char cmd = data[i];
        size_t n = data[i + 1] | (data[i + 2] << 8);
        i += 3;
        if (n > size - i) n = size - i;
        if (n > (size_t)kSafeLinkFrameSize) n = kSafeLinkFrameSize;  // the platform link's bound
        net.incoming.push_back({cmd, std::string((const char*)data + i, n)});
        i += n;
    }
    while (!net.incoming.empty()) {
        size_t want = net.incoming.front().data.size();
        unsigned char cmd;
        char out[kSafeLinkMaxPayload];
        int got = -1;
        WORD before = link.GetRecvKey();
        int r = link.RecvCmd(cmd, out, &got);
        if (r == 0) {
            if (got < 0 || (size_t)got + 2 != want) std::abort();
        } else if (link.GetRecvKey() != before) {
            std::abort();  // a refused frame never moves the key
        }
    }
    return 0;
}
