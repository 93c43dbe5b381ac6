// Clients' commands of any content, in any order, against the server's room:
// each step of the input is {op, length, bytes}. Ops join a client, drop
// one, or send one of the client commands with the bytes as its payload.
#include "GameRoom.h"
#include "ServerLink.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

class CSinkOutput : public IRoomOutput {
public:
    std::map<int, CServerLink> links;
    void Send(int conn, unsigned char command, const void* payload, int length) override {
        if (length < 0 || (length > 0 && !payload)) std::abort();
        CServerLink& l = links[conn];
        l.Send(command, payload, length);
        l.Outbox().clear();
    }
    void SendRaw(int conn, unsigned char command, const void* data, int length) override {
        links[conn].SendRaw(command, data, length);
        links[conn].Outbox().clear();
    }
    void Close(int) override {}
    void Log(int, const std::string&) override {}
};

const unsigned char kClientCommands[] = {11, 16, 18, 19, 21, 33, 35};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSinkOutput out;
    RoomOptions options;
    options.noise = size > 0 && (data[0] & 1);
    CGameRoom room(out, options);
    int joined = 0;
    size_t i = 1;
    while (i + 2 <= size) {
        unsigned op = data[i];
        size_t n = data[i + 1];
        i += 2;
        if (n > size - i) n = size - i;
        std::string payload((const char*)data + i, n);
        i += n;
        int conn = joined > 0 ? 1 + (int)((op >> 4) % (unsigned)joined) : 0;
        switch (op & 0x0F) {
        case 0:
            room.OnJoin(++joined);
            break;
        case 1:
            if (conn) room.OnClosed(conn);
            break;
        default:
            if (conn) room.OnCommand(conn, kClientCommands[(op & 0x0F) % 7], payload);
            break;
        }
        if (room.Members().size() >= kServerUserIdLimit) std::abort();
    }
    return 0;
}
