/*
 * Runs CSafeLink over a fake transport with scripted ticks, so the keys and the bytes on the wire
 * can be predicted exactly. Open connects and copies the link's two keys crosswise into the
 * fixture, which then plays the server: ServerSends queues frames for the link, and
 * SafeLinkOpenFrame unpacks what the link sent. Both ends advance a key one step per two payload
 * bytes and must stay equal, so tests compare keys as well as payloads. Open has to run before
 * ServerSends, whose key is 0 until then.
 */
#include "FakeLinkTransport.h"
#include "KeyStream.h"
#include "SafeLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Scripted GetTickCount values for Connect.
DWORD g_ticks[4];
// Counts the ticks taken so far. It outlives a single test, so SetUp sets it back to 0; otherwise
// the keys would depend on which tests ran before.
int g_tickIndex;
DWORD ScriptedTicks() { return g_ticks[g_tickIndex++ % 4]; }

// The step of 7 is odd, so 256 bytes in a row take all 256 values, zero included, and a swapped or
// shifted byte shows up. The first bytes are 3, 10 and 17.
std::string Pattern(int n) {
    std::string s((size_t)n, '\0');
    for (int i = 0; i < n; ++i) s[(size_t)i] = (char)(i * 7 + 3);
    return s;
}

// Gives the key expected after n steps; with n = 0 the key comes back unchanged, which is the case
// of an empty payload.
WORD Steps(WORD key, int n) {
    while (n-- > 0) key = CSafeLink::NextKey(key);
    return key;
}

// Reference unscrambling, byte by byte, to check the codec against.
std::string Unscramble(WORD key, const std::string& data) {
    std::string out = data;
    for (size_t i = 0; i < out.size(); ++i) {
        // A new key word is taken at each even index and serves two bytes, low half first. From
        // key 0x0060 the first word is 0x45F5, so byte 0 is XORed with 0xF5 and byte 1 with 0x45.
        if (i % 2 == 0) key = CSafeLink::NextKey(key);
        out[i] = (char)(out[i] ^ (i % 2 == 0 ? LOBYTE(key) : HIBYTE(key)));
    }
    return out;
}

// Reads the leading key word, low byte first: 8B 46 gives 0x468B. The casts keep a byte such as
// 0x8B from being sign-extended and setting the upper bits. The frame must have at least two
// bytes.
WORD KeyWord(const std::string& frame) {
    return (WORD)((unsigned char)frame[0] | ((unsigned char)frame[1] << 8));
}

class SafeLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ticks[0] = 0x1234;
        g_ticks[1] = 0x5678;
        g_ticks[2] = 0x00012345;
        g_ticks[3] = 0x00020001;
        g_tickIndex = 0;
    }
    // Connects and forgets the key exchange, leaving the keys of the script.
    void Open() {
        ASSERT_EQ(link.Connect("127.0.0.1:1", nullptr), 1);
        net.sent.clear();
        // Crossed on purpose: what the link sends with is what the server receives with. The
        // copies are taken before any frame moves the link's keys.
        serverRecvKey = link.GetSendKey();
        serverSendKey = link.GetRecvKey();
    }
    // A frame as the server sends it, chained on its copy of our receive key.
    void ServerSends(unsigned char cmd, const std::string& payload) {
        unsigned char frame[kSafeLinkFrameSize];
        // The build advances serverSendKey, so several frames can be queued in a row, each
        // starting from the key the one before it left.
        int n = SafeLinkBuildFrame(serverSendKey, payload.data(), (int)payload.size(), frame);
        net.incoming.push_back({cmd, std::string((char*)frame, (size_t)n)});
    }
    void RawIncoming(unsigned char cmd, const std::string& frame) { net.incoming.push_back({cmd, frame}); }

    // Declared before the link, so it is destroyed after it; the link's destructor still closes
    // the connection through this object.
    CFakeLinkTransport net;
    CSafeLink link{net, ScriptedTicks};
    WORD serverSendKey = 0;
    WORD serverRecvKey = 0;
};

// The block holds the send key and then the receive key, each low byte first, with no key word in
// front. The explicit length of 4 is needed because the second byte is zero and would end a C
// string.
TEST_F(SafeLinkTest, ConnectMakesKeysFromTicksAndSendsThemUnframed) {
    ASSERT_EQ(link.Connect("127.0.0.1:1", nullptr), 1);
    EXPECT_EQ(link.GetSendKey(), 0x0060);  // low half of 0x1234 * 0x5678
    EXPECT_EQ(link.GetRecvKey(), 0x468B);  // high half of 0x12345 * 0x20001
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0].command, 239);
    EXPECT_EQ(net.sent[0].data, std::string("\x60\x00\x8B\x46", 4));
    EXPECT_TRUE(link.IsConnectOK());
}

// The key stream is part of the wire protocol the server shares, so its steps
// are pinned by values worked out by hand from the rule: the upper half of
// key * 0x0019660D + 0x3C6EF35F (mod 2^32).
TEST(SafeLinkKeyStream, KnownSteps) {
    const struct {
        WORD key, next;
    } steps[] = {
        {0x0000, 0x3C6E},   // the addend's upper half
        {0x0001, 0x3C88},   // 0x3C88596C
        {0x0002, 0x3CA1},   // 0x3CA1BF79
        {0x0060, 0x45F5},
        {0x1234, 0x0AC4},
        {0x468B, 0x3C20},
        {0x7FFF, 0xEF5C},
        {0x8000, 0xEF75},
        {0xFFFF, 0xA262},   // the product wraps: 0x65F399F3 + 0x3C6EF35F
    };
    // Both the link's step and the server's are held to the same table, so a change to just one of
    // them fails here.
    for (const auto& s : steps) {
        EXPECT_EQ(CSafeLink::NextKey(s.key), s.next) << std::hex << s.key;
        EXPECT_EQ(KeyStreamNext(s.key), s.next) << "the server's step, " << std::hex << s.key;
    }
    const WORD chain[] = {0x45F5, 0x2D3F, 0xB99F, 0xA6F4, 0xCCD0, 0x8E64};
    // Feeds each result back in, as a long payload does. The first two values are also the words
    // that scramble "ABC" in the next test.
    WORD k = 0x0060;
    for (WORD want : chain) {
        k = CSafeLink::NextKey(k);
        EXPECT_EQ(k, want);
    }
}

TEST_F(SafeLinkTest, FramesOnTheWireAreTheKnownBytes) {
    Open();
    ASSERT_EQ(link.GetSendKey(), 0x0060);
    ASSERT_EQ(link.GetRecvKey(), 0x468B);
    // "ABC": word 0x4241 ^ 0x45F5, then 'C' ^ the low byte of 0x2D3F.
    ASSERT_EQ(link.SendCmd(16, "ABC", 3), 0);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0].data, std::string("\x60\x00\xB4\x07\x7C", 5));
    // Three bytes take two key words, 0x45F5 and 0x2D3F, and the last word used becomes the key of
    // the next frame.
    EXPECT_EQ(link.GetSendKey(), 0x2D3F);
    // "hi" from the server: word 0x6968 ^ 0x3C20.
    RawIncoming(15, std::string("\x8B\x46\x48\x55", 4));
    unsigned char cmd = 0;
    char out[kSafeLinkMaxPayload];
    int got = -1;
    ASSERT_EQ(link.RecvCmd(cmd, out, &got), 0);
    EXPECT_EQ(std::string(out, (size_t)got), "hi");
    EXPECT_EQ(link.GetRecvKey(), 0x3C20);
}

TEST_F(SafeLinkTest, ConnectFailures) {
    net.connectResult = 0;
    EXPECT_EQ(link.Connect("127.0.0.1:1", nullptr), 0);
    EXPECT_TRUE(net.sent.empty());
    EXPECT_EQ(link.GetSendKey(), 0);
    EXPECT_EQ(link.GetRecvKey(), 0);

    // The link opens but does not take the key exchange: it is closed again.
    net.connectResult = 1;
    net.sendResult = -4;
    EXPECT_EQ(link.Connect("127.0.0.1:1", nullptr), 0);
    EXPECT_EQ(net.closes, 1);
    EXPECT_FALSE(link.IsConnectOK());
}

TEST_F(SafeLinkTest, SendFramesOfEveryBoundaryLength) {
    // Covers odd and even lengths at both ends of the range. The key moves (n + 1) / 2 steps: none
    // for 0, one for 1 and 2, two for 3, and 2047 for both 4093 and 4094.
    for (int n : {0, 1, 2, 3, 4093, 4094}) {
        SCOPED_TRACE(n);
        Open();
        WORD key = link.GetSendKey();
        std::string payload = Pattern(n);
        ASSERT_EQ(link.SendCmd(18, payload.data(), n), 0);
        ASSERT_EQ(net.sent.size(), 1u);
        const std::string& frame = net.sent[0].data;
        EXPECT_EQ(net.sent[0].command, 18);
        ASSERT_EQ(frame.size(), (size_t)n + 2);
        EXPECT_EQ(KeyWord(frame), key);
        EXPECT_EQ(Unscramble(key, frame.substr(2)), payload);
        EXPECT_EQ(link.GetSendKey(), Steps(key, (n + 1) / 2));
        // Rewinds the script so the next Open derives the same keys.
        g_tickIndex = 0;
    }
}

TEST_F(SafeLinkTest, OddPayloadUsesOnlyTheLowByteOfItsLastKey) {
    Open();
    WORD key = link.GetSendKey();
    ASSERT_EQ(link.SendCmd(16, "A", 1), 0);
    WORD k1 = CSafeLink::NextKey(key);
    EXPECT_EQ((unsigned char)net.sent[0].data[2], (unsigned char)('A' ^ LOBYTE(k1)));

    // Scrambling in place leaves the byte after an odd payload alone.
    unsigned char buf[4] = {1, 2, 3, 0xEE};
    WORD end = SafeLinkScramble(key, buf, 3);
    EXPECT_EQ(buf[3], 0xEE);
    EXPECT_EQ(end, Steps(key, 2));
}

TEST_F(SafeLinkTest, RefusedSendsSendNothingAndKeepTheKey) {
    Open();
    WORD key = link.GetSendKey();
    std::string big = Pattern(4095);
    // 239 is the command that carries the key exchange, so 238 is the highest one SendCmd accepts,
    // as the last check of this test shows.
    struct Case {
        unsigned char cmd;
        const char* data;
        int length;
    } cases[] = {
        {239, "x", 1}, {240, "x", 1}, {255, nullptr, 0},   // command bytes of the exchange and above
        {16, big.data(), 4095},                             // one byte over the buffer
        {16, "x", -1}, {16, nullptr, 3},                    // bad length, missing data
    };
    for (const Case& c : cases) {
        EXPECT_EQ(link.SendCmd(c.cmd, c.data, c.length), CSafeLink::kRefused) << int(c.cmd) << " " << c.length;
    }
    EXPECT_TRUE(net.sent.empty());
    EXPECT_EQ(link.GetSendKey(), key);
    EXPECT_EQ(link.SendCmd(238, nullptr, 0), 0);  // no data with length 0 is an empty payload
}

// The payloads take 3, 0, 1, 151 and 1 key steps. The server opens the frames in the order sent,
// because each key word has to match the key left by the frame before.
TEST_F(SafeLinkTest, SendsChainAndTheServerFollowsThem) {
    Open();
    std::vector<std::string> payloads = {"hello", "", "ab", Pattern(301), "x"};
    for (const std::string& p : payloads) ASSERT_EQ(link.SendCmd(16, p.data(), (int)p.size()), 0);
    ASSERT_EQ(net.sent.size(), payloads.size());
    for (size_t i = 0; i < payloads.size(); ++i) {
        unsigned char out[kSafeLinkMaxPayload];
        int n = -1;
        ASSERT_EQ(SafeLinkOpenFrame(serverRecvKey, net.sent[i].data.data(), (int)net.sent[i].data.size(), out, &n),
                  kSafeLinkFrameOk)
            << i;
        EXPECT_EQ(std::string((char*)out, (size_t)n), payloads[i]);
    }
    EXPECT_EQ(serverRecvKey, link.GetSendKey());
}

// The server never saw the lost frame, so its key has not moved. Had the link advanced its own,
// the next frame would carry a key word the server does not expect.
TEST_F(SafeLinkTest, FailedSendKeepsTheKeyForTheNextFrame) {
    Open();
    WORD key = link.GetSendKey();
    net.sendResult = -9;
    EXPECT_EQ(link.SendCmd(16, "lost", 4), -9);
    EXPECT_EQ(link.GetSendKey(), key);
    net.sendResult = 0;
    ASSERT_EQ(link.SendCmd(16, "kept", 4), 0);
    EXPECT_EQ(KeyWord(net.sent[0].data), key);
}

TEST_F(SafeLinkTest, ReceivesChainedFramesOfEveryBoundaryLength) {
    Open();
    std::vector<int> lengths = {0, 1, 2, 3, 4093, 4094, 5};
    // The whole run is queued before the first read. The final 5 shows that the chain goes on
    // after the largest frame, and the cast gives commands 253 and 254 for the two long ones.
    for (int n : lengths) ServerSends((unsigned char)n, Pattern(n));
    for (int n : lengths) {
        SCOPED_TRACE(n);
        char out[kSafeLinkMaxPayload + 1];
        // Marks the byte just past the expected payload; the index is capped so that it stays
        // inside the array.
        out[n < kSafeLinkMaxPayload ? n : kSafeLinkMaxPayload] = '#';
        unsigned char cmd = 0;
        int got = -1;
        ASSERT_EQ(link.RecvCmd(cmd, out, &got), 0);
        EXPECT_EQ(cmd, (unsigned char)n);
        ASSERT_EQ(got, n);
        EXPECT_EQ(std::string(out, (size_t)n), Pattern(n));
        if (n < kSafeLinkMaxPayload) {
            EXPECT_EQ(out[n], '#');  // nothing handed out past the payload
        }
    }
    EXPECT_EQ(link.GetRecvKey(), serverSendKey);
    EXPECT_EQ(net.closes, 0);
}

TEST_F(SafeLinkTest, ShortFramesAreRefusedAndTheLinkStaysOpen) {
    Open();
    WORD key = link.GetRecvKey();
    RawIncoming(15, "");
    // One byte, and the right one for the low half of the key, so it is the length that gets it
    // refused.
    RawIncoming(15, std::string(1, (char)LOBYTE(key)));
    for (int i = 0; i < 2; ++i) {
        unsigned char cmd;
        char out[kSafeLinkMaxPayload];
        int got = -1;
        EXPECT_EQ(link.RecvCmd(cmd, out, &got), CSafeLink::kRefused);
    }
    EXPECT_EQ(net.closes, 0);
    EXPECT_EQ(link.GetRecvKey(), key);
    ServerSends(30, "");
    unsigned char cmd;
    char out[kSafeLinkMaxPayload];
    int got = -1;
    EXPECT_EQ(link.RecvCmd(cmd, out, &got), 0);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(link.GetRecvKey(), key);  // an empty payload does not advance the key
}

TEST_F(SafeLinkTest, WrongKeyWordClosesTheLinkAndKeepsTheKey) {
    Open();
    WORD key = link.GetRecvKey();
    // Flips a bit of the high byte only: 0x468B becomes 0x478B. A check that looked at just the
    // low byte would let this frame through.
    WORD wrong = (WORD)(key ^ 0x0100);
    std::string frame = {(char)LOBYTE(wrong), (char)HIBYTE(wrong), 'a', 'b', 'c'};
    RawIncoming(15, frame);
    unsigned char cmd;
    char out[kSafeLinkMaxPayload];
    out[0] = '#';
    int got = -1;
    EXPECT_EQ(link.RecvCmd(cmd, out, &got), CSafeLink::kRefused);
    EXPECT_EQ(net.closes, 1);
    EXPECT_FALSE(link.IsConnectOK());
    EXPECT_EQ(link.GetRecvKey(), key);
    EXPECT_EQ(out[0], '#');
    EXPECT_EQ(got, -1);
}

TEST_F(SafeLinkTest, PlatformFailuresPassThrough) {
    Open();
    unsigned char cmd;
    char out[kSafeLinkMaxPayload];
    int got = -1;
    EXPECT_EQ(link.RecvCmd(cmd, out, &got), -2);  // nothing waiting
    net.sendResult = -6;
    EXPECT_EQ(link.SendCmd(11, nullptr, 0), -6);
}

TEST(SafeLinkLifetime, DestructorClosesTheConnection) {
    CFakeLinkTransport net;
    {
        // Built without a tick source, unlike the fixture's link. The inner block ends its life
        // while net is still there to be inspected.
        CSafeLink link(net);
        ASSERT_EQ(link.Connect("127.0.0.1:1", nullptr), 1);
    }
    EXPECT_EQ(net.closes, 1);
    EXPECT_FALSE(net.connected);
}

TEST(SafeLinkKeyExchange, BlockMustHaveFourBytes) {
    unsigned char block[4];
    SafeLinkPutKeys(block, 0xBEEF, 0x1234);
    WORD s = 0, r = 0;
    ASSERT_TRUE(SafeLinkGetKeys(block, 4, &s, &r));
    EXPECT_EQ(s, 0xBEEF);
    EXPECT_EQ(r, 0x1234);
    // The length must be exactly 4; a longer block is refused just like a shorter one.
    EXPECT_FALSE(SafeLinkGetKeys(block, 3, &s, &r));
    EXPECT_FALSE(SafeLinkGetKeys(block, 5, &s, &r));
}

}  // namespace
