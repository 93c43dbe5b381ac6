// The server's half of the keyed link against the program's CSafeLink.
#include "CommandReader.h"
#include "FakeLinkTransport.h"
#include "SafeLink.h"
#include "ServerLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

DWORD g_tick;
// Each call adds one to every byte position, plus carries, so successive reads differ. The counter
// runs on from test to test, so key values depend on which tests ran before and no test may expect
// a fixed one.
DWORD Ticks() { return g_tick += 0x01010101; }

// A CSafeLink whose commands go to a CServerLink through the wire format.
struct LinkPair {
    CFakeLinkTransport net;
    CSafeLink client{net, Ticks};
    CServerLink server;
    // Receive appends here, so commands from several chunks or several Deliver calls add up in
    // order.
    std::vector<ServerCommand> heard;

    // What the client sent so far, as bytes on the wire, into the server.
    CServerLink::Status Deliver(size_t chunk = 1 << 20) {
        // All recorded commands are joined into one stream first, so a small chunk can cut a
        // command anywhere, even inside its header.
        std::string wire;
        for (const FakeLinkCommand& c : net.sent)
            AppendWireCommand(wire, c.command, c.data.data(), (int)c.data.size());
        net.sent.clear();
        CServerLink::Status status = CServerLink::kOpen;
        // The first status other than kOpen ends the loop. The remaining bytes are lost, because
        // the sent list is already cleared. With nothing sent, Receive is not called and the
        // result is kOpen.
        for (size_t at = 0; at < wire.size() && status == CServerLink::kOpen; at += chunk)
            status = server.Receive(wire.data() + at, std::min(chunk, wire.size() - at), heard);
        return status;
    }
    // What the server sent, into the client's platform link.
    void Return() {
        CCommandReader reader;
        reader.Append(server.Outbox().data(), server.Outbox().size());
        server.Outbox().clear();
        while (reader.HasCommand()) {
            FakeLinkCommand c;
            // Pop writes straight into this buffer, so it needs its full size beforehand. A zero
            // length still gives a valid address, that of the string's terminator.
            c.data.resize((size_t)reader.WaitingLength());
            int n = 0;
            reader.Pop(c.command, &c.data[0], n);
            net.incoming.push_back(c);
        }
    }
};

TEST(ServerLink, BothDirectionsChainFromTheExchangedKeys) {
    LinkPair p;
    ASSERT_EQ(p.client.Connect("127.0.0.1:1", nullptr), 1);
    std::vector<std::string> up = {"", "a", "bc", std::string(4094, 'x'), "tail"};
    for (const std::string& s : up) ASSERT_EQ(p.client.SendCmd(16, s.data(), (int)s.size()), 0);
    // With seven bytes per read, the 4094-byte payload spans hundreds of calls, and the server has
    // to hold the unfinished command between them.
    ASSERT_EQ(p.Deliver(7), CServerLink::kOpen);  // split across reads
    EXPECT_TRUE(p.server.IsKeyed());
    // Equal counts also show that the key exchange itself is not reported as a command.
    ASSERT_EQ(p.heard.size(), up.size());
    for (size_t i = 0; i < up.size(); ++i) EXPECT_EQ(p.heard[i].payload, up[i]) << i;

    std::vector<std::string> down = {"1", "", std::string(4094, '\x80'), "xyz"};
    for (size_t i = 0; i < down.size(); ++i)
        ASSERT_TRUE(p.server.Send((unsigned char)(i + 1), down[i].data(), (int)down[i].size()));
    EXPECT_FALSE(p.server.Send(1, "x", kSafeLinkMaxPayload + 1));
    p.Return();
    for (size_t i = 0; i < down.size(); ++i) {
        unsigned char cmd = 0;
        char out[kSafeLinkMaxPayload];
        int n = -1;
        ASSERT_EQ(p.client.RecvCmd(cmd, out, &n), 0) << i;
        EXPECT_EQ(cmd, i + 1);
        EXPECT_EQ(std::string(out, (size_t)n), down[i]);
    }
}

TEST(ServerLink, RefusesWhatDidNotComeFromAKeyedClient) {
    // Anything but a 4-byte key exchange first.
    struct Case {
        unsigned char command;
        // The first case has the wrong command; the other two have the right one with lengths just
        // below and above four.
        std::string data;
    } cases[] = {{16, std::string(6, '\0')}, {239, "abc"}, {239, "abcde"}};
    for (const Case& c : cases) {
        CServerLink server;
        std::string wire;
        AppendWireCommand(wire, c.command, c.data.data(), (int)c.data.size());
        std::vector<ServerCommand> heard;
        EXPECT_EQ(server.Receive(wire.data(), wire.size(), heard), CServerLink::kBadExchange);
    }
    // A broken wire stream.
    CServerLink server;
    std::vector<ServerCommand> heard;
    // The length is passed explicitly because the literal's zero bytes would end a C string at
    // once.
    EXPECT_EQ(server.Receive("\x00\x00", 2, heard), CServerLink::kBadWire);

    // A wrong key word after the exchange; the frames before it were heard.
    LinkPair p;
    ASSERT_EQ(p.client.Connect("127.0.0.1:1", nullptr), 1);
    ASSERT_EQ(p.client.SendCmd(16, "ok", 2), 0);
    // Read after "ok" was sent, so this is the key the next frame has to carry.
    WORD key = p.client.GetSendKey();
    WORD wrong = (WORD)(key + 1);
    // Placed directly in the sent list, bypassing SendCmd, which would put in the right key. The
    // key word goes low byte first: 0x1234 becomes 34 12, then the payload.
    p.net.sent.push_back({16, std::string{(char)LOBYTE(wrong), (char)HIBYTE(wrong), 'x'}});
    EXPECT_EQ(p.Deliver(), CServerLink::kWrongKey);
    ASSERT_EQ(p.heard.size(), 1u);
    EXPECT_EQ(p.server.LastBadKey(), wrong);
    EXPECT_EQ(p.server.ExpectedKey(), key);
}

TEST(ServerLink, FramesTooShortForAKeyWordAreDropped) {
    LinkPair p;
    ASSERT_EQ(p.client.Connect("127.0.0.1:1", nullptr), 1);
    // Neither frame goes through SendCmd, so the client's key does not move. "after" is accepted
    // only if the server's key stayed put as well while dropping them.
    p.net.sent.push_back({16, ""});
    p.net.sent.push_back({16, "\x01"});
    ASSERT_EQ(p.client.SendCmd(16, "after", 5), 0);
    EXPECT_EQ(p.Deliver(), CServerLink::kOpen);
    ASSERT_EQ(p.heard.size(), 1u);
    EXPECT_EQ(p.heard[0].payload, "after");
}

}  // namespace
