#include "ClientCommands.h"
#include "FakeLinkTransport.h"
#include "SafeLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Built from a pointer range and the length, because command data may hold zero bytes.
std::string Bytes(const ClientCommand& c) { return std::string(c.data, c.data + c.length); }

// The two bytes of an id differ, so a swapped byte order would show in the expected 02 01 0B 0A.
const WORD kIds[] = {0x0102, 0x0A0B};

}  // namespace

TEST(ClientCommands, Layouts) {
    struct Case {
        const char* what;
        // Holds a plain builder as well as a lambda that fixes the further arguments.
        std::function<bool(ClientCommand*)> build;
        unsigned char command;
        // Expected bytes that contain a zero need an explicit length, or the literal would end
        // there. "\x03" stands apart from "abcd" because a hex escape would swallow the letters as
        // digits.
        std::string bytes;
    } cases[] = {
        {"start", BuildStartRequest, 11, ""},
        {"lobby", BuildLobbyRequest, 21, ""},
        {"check", [](ClientCommand* c) { return BuildNetworkCheck(c, 0x07D0); }, 33, "\xD0\x07"},
        {"kick", [](ClientCommand* c) { return BuildKick(c, 0x0201); }, 35, "\x01\x02"},
        {"chat", [](ClientCommand* c) { return BuildChat(c, 0xFFFF, RGB(0x11, 0x22, 0x33), "hi", 2); },
         16, "\xFF\xFF\x11\x22\x33hi"},
        {"empty chat", [](ClientCommand* c) { return BuildChat(c, 5, RGB(1, 2, 3), nullptr, 0); }, 16,
         std::string("\x05\x00\x01\x02\x03", 5)},
        {"game data", [](ClientCommand* c) { return BuildGameData(c, 3, "abcd", 4); }, 18, "\x03" "abcd"},
        {"start answer",
         [](ClientCommand* c) { return BuildGameData(c, kGameDataStartAnswer, nullptr, 0); }, 18, "\xC1"},
        {"look-on all", [](ClientCommand* c) { return BuildLookOnPermission(c, 1, -1); }, 18,
         "\xC2\x01\xFF\xFF\xFF\xFF"},
        {"look-on list", [](ClientCommand* c) { return BuildLookOnPermissionList(c, 2, kIds, 0); }, 19,
         std::string("\x02\x00\x02\x01\x0B\x0A\xC2\x00\x01\x00\x00\x00", 12)},
    };
    for (const Case& k : cases) {
        ClientCommand c;
        // Stops at a refusal, since the fields of a command that was not built say nothing.
        ASSERT_TRUE(k.build(&c)) << k.what;
        EXPECT_EQ(k.command, c.command) << k.what;
        EXPECT_EQ(k.bytes, Bytes(c)) << k.what;
    }
}

TEST(ClientCommands, ArgumentsThatDoNotFitAreRefused) {
    ClientCommand c;
    // One byte more than fits, so the same buffer serves the accepted and the refused length.
    std::string big(kMaxGameDataLength + 1, 'g');
    EXPECT_TRUE(BuildGameData(&c, 1, big.data(), kMaxGameDataLength));
    // The extra byte is the leading one that BuildGameData puts before the data.
    EXPECT_EQ(kMaxGameDataLength + 1, c.length);
    EXPECT_FALSE(BuildGameData(&c, 1, big.data(), kMaxGameDataLength + 1));
    // Null is refused because the length promises a byte; with length 0 it is accepted, as the
    // start answer above shows.
    EXPECT_FALSE(BuildGameData(&c, 1, nullptr, 1));
    EXPECT_FALSE(BuildGameData(&c, 1, "x", -1));
    EXPECT_FALSE(BuildChat(&c, 1, 0, nullptr, 3));
    EXPECT_FALSE(BuildChat(&c, 1, 0, "x", -1));
    EXPECT_FALSE(BuildLookOnPermissionList(&c, 0, kIds, 1));
    EXPECT_FALSE(BuildLookOnPermissionList(&c, -1, kIds, 1));
    EXPECT_FALSE(BuildLookOnPermissionList(&c, 1, nullptr, 1));
    std::vector<WORD> many(kMaxLookOnIds + 1, 7);
    EXPECT_TRUE(BuildLookOnPermissionList(&c, kMaxLookOnIds, many.data(), 1));
    // The id limit has to keep the longest list inside one link payload; raising it alone could
    // break this.
    EXPECT_LE(c.length, kSafeLinkMaxPayload);
    EXPECT_FALSE(BuildLookOnPermissionList(&c, kMaxLookOnIds + 1, many.data(), 1));
    EXPECT_FALSE(BuildStartRequest(nullptr));
}

// The text stops at 4087 bytes, so that the server's relay (2 more bytes in
// front) still fits the 4094-byte payload; the cut keeps whole characters.
TEST(ClientCommands, LongChatIsCutOnACharacterBoundary) {
    struct Case {
        std::string text;
        size_t kept;
    } cases[] = {
        {std::string(4087, 'a'), 4087},
        {std::string(4088, 'b'), 4087},
        {std::string(4085, 'c') + "\xC4\xE3", 4087},
        {std::string(4086, 'd') + "\xC4\xE3" + "tail", 4086},  // a double-byte character across the bound
    };
    for (const Case& k : cases) {
        ClientCommand c;
        ASSERT_TRUE(BuildChat(&c, 1, 0, k.text.data(), int(k.text.size())));
        EXPECT_EQ(5 + int(k.kept), c.length);
        EXPECT_EQ(k.text.substr(0, k.kept), std::string(c.data + 5, c.data + c.length));
        EXPECT_LE(2 + c.length, kSafeLinkMaxPayload);
    }
}

TEST(ClientCommands, SentThroughTheLinkUnchanged) {
    CFakeLinkTransport net;
    CSafeLink link(net);
    ASSERT_EQ(1, link.Connect("server", nullptr));
    // Read before the send, so that the frame is opened below with the key that was current when
    // it was sealed.
    WORD key = link.GetSendKey();
    ClientCommand c;
    ASSERT_TRUE(BuildChat(&c, 0xFFFF, RGB(9, 8, 7), "hello", 5));
    ASSERT_EQ(0, SendClientCommand(link, c));
    ASSERT_EQ(2u, net.sent.size());  // the key exchange, then the chat
    EXPECT_EQ(kClientChat, net.sent[1].command);
    unsigned char out[kSafeLinkMaxPayload];
    int n = 0;
    ASSERT_EQ(kSafeLinkFrameOk, SafeLinkOpenFrame(key, net.sent[1].data.data(), int(net.sent[1].data.size()),
                                                  out, &n));
    EXPECT_EQ(Bytes(c), std::string(reinterpret_cast<char*>(out), n));
}
