/*
 * Pins the byte layout of chat packets and the rules of member sets. A packet is a header of four
 * 32-bit integers (type, sender, recipient, set length), then a set made of a count and its ids,
 * then the text. Some tests build packets and look at their bytes; others feed hand-made bytes
 * from Raw to ReadChatPacket, so builder and reader are checked apart from each other.
 */
#include "ChatPacket.h"
#include "MemberSets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> Bytes(const ChatPacket& p, int len) {
    const BYTE* b = reinterpret_cast<const BYTE*>(&p);
    return std::vector<BYTE>(b, b + len);
}

int32_t IntAt(const std::vector<BYTE>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A raw packet: header, a set written as given, then text.
std::vector<BYTE> Raw(int type, int setLen, int count, std::vector<int> ids, const std::string& text) {
    // setLen, count and ids are independent, so a test can make them contradict each other. The
    // sender is fixed at 7 and the recipient at -1.
    std::vector<BYTE> b(16);
    int32_t head[4] = {type, 7, -1, setLen};
    std::memcpy(b.data(), head, 16);
    auto put = [&](int32_t v) {
        BYTE x[4];
        std::memcpy(x, &v, 4);
        b.insert(b.end(), x, x + 4);
    };
    put(count);
    for (int id : ids) put(id);
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

TEST(Packet, BuiltPackets) {
    ChatPacket p;
    std::string forty(40, 'a');
    int len = BuildChatPacket(&p, CHAT_MSG, 3, -1, MemberSet{}, forty.c_str());
    // 16 bytes of header, 4 for the count of an empty set and 40 of text; the terminating zero is
    // not sent.
    EXPECT_EQ(len, 60);
    std::vector<BYTE> b = Bytes(p, len);
    EXPECT_EQ(IntAt(b, 0), CHAT_MSG);
    EXPECT_EQ(IntAt(b, 4), 3);
    EXPECT_EQ(IntAt(b, 8), -1);
    EXPECT_EQ(IntAt(b, 12), 4);
    EXPECT_EQ(IntAt(b, 16), 0);
    EXPECT_EQ(std::string(b.begin() + 20, b.end()), forty);

    len = BuildChatPacket(&p, CHAT_MSG, 5, 9, MakeMemberSet({5, 9}), "hey");
    // Two ids make the set 4 + 2 * 4 = 12 bytes, so the text starts at 16 + 12 = 28.
    EXPECT_EQ(len, 28 + 3);
    b = Bytes(p, len);
    EXPECT_EQ(IntAt(b, 12), 12);
    EXPECT_EQ(IntAt(b, 16), 2);
    EXPECT_EQ(IntAt(b, 20), 5);
    EXPECT_EQ(IntAt(b, 24), 9);

    EXPECT_EQ(BuildChatPacket(&p, CHAT_MATCH_ON, 3, -1, MemberSet{}, nullptr), 20);

    std::string line(4089, 'x');
    EXPECT_EQ(BuildChatPacket(&p, CHAT_MSG, 5, -1, MakeMemberSet({5, 9}), line.c_str()), 4063);
    // The cut never splits a double-byte character.
    std::string gbk;
    while (gbk.size() < 4089) gbk += "\xD6\xD0";
    // The line above kept 4063 - 28 = 4035 bytes of text. That is odd and would split a two-byte
    // character, so here 4034 are kept.
    EXPECT_EQ(BuildChatPacket(&p, CHAT_MSG, 5, -1, MakeMemberSet({5, 9}), gbk.c_str()), 4062);
}

TEST(Packet, MemberSetOperations) {
    MemberSet a = MakeMemberSet({5, 9}), b = MakeMemberSet({9, 5});
    EXPECT_TRUE(MemberSetEqual(a, b));
    EXPECT_EQ(MemberSetHash(a), 16u);
    EXPECT_EQ(MemberSetHash(b), 16u);
    EXPECT_FALSE(MemberSetEqual(a, MakeMemberSet({5, 9, 7})));
    EXPECT_FALSE(MemberSetEqual(a, MakeMemberSet({5, 8})));

    MemberSet s = a;
    MemberSetAdd(s, 9);
    EXPECT_EQ(s.count, 2);
    MemberSet full = MakeMemberSet({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    MemberSetAdd(full, 11);
    EXPECT_EQ(full.count, 10);

    // Removal moves the last id into the gap: {5, 9, 7} without 5 becomes {7, 9}. Removing the
    // absent 3 changes nothing.
    struct Case {
        int remove;
        std::vector<int> want;
    } cases[] = {{5, {7, 9}}, {7, {5, 9}}, {3, {5, 9, 7}}};
    for (const Case& c : cases) {
        MemberSet t = MakeMemberSet({5, 9, 7});
        MemberSetRemove(t, c.remove);
        ASSERT_EQ(t.count, static_cast<int>(c.want.size())) << c.remove;
        for (size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(t.ids[i], c.want[i]) << c.remove;
        for (size_t i = c.want.size(); i < 10; ++i) EXPECT_EQ(t.ids[i], 0);
    }
}

// A set of n ids must state a length of 4 + 4 * n. The negative count and the eleven ids keep to
// that formula (0 and 48), so it is the limit on the count that they test. The longest packet is
// 16 + 4 + 4044 = 4064 bytes. An information block has 80 bytes after the header: Raw's count
// supplies the first 4 and the text the other 76.
TEST(Packet, ReceivedPacketsAreCheckedBeforeUse) {
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        bool ok;
    } cases[] = {
        {"public line", Raw(CHAT_MSG, 4, 0, {}, "hi"), true},
        {"private line", Raw(CHAT_MSG, 12, 2, {3, 7}, "hi"), true},
        {"no text", Raw(CHAT_JOIN, 8, 1, {3}, ""), true},
        {"shorter than a header", std::vector<BYTE>(15), false},
        {"header without a set", std::vector<BYTE>(16), false},
        {"set length too small", Raw(CHAT_MSG, 4, 2, {3, 7}, "hi"), false},
        {"set length too large", Raw(CHAT_MSG, 16, 2, {3, 7}, "hi"), false},
        {"negative count", Raw(CHAT_MSG, 0, -1, {}, "hi"), false},
        {"count above ten", Raw(CHAT_MSG, 48, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, ""), false},
        {"set past the end", Raw(CHAT_MSG, 12, 2, {3}, ""), false},
        {"repeated id", Raw(CHAT_MSG, 12, 2, {3, 3}, "hi"), false},
        {"longest", Raw(CHAT_MSG, 4, 0, {}, std::string(4044, 'x')), true},
        {"one byte too long", Raw(CHAT_MSG, 4, 0, {}, std::string(4045, 'x')), false},
        {"information block", Raw(CHAT_INFO, 0, 0, {}, std::string(76, '\x01')), true},
        {"short information block", Raw(CHAT_INFO, 0, 0, {}, std::string(75, '\x01')), false},
        {"unused type, well formed", Raw(8, 4, 0, {}, "x"), true},
    };
    for (const Case& c : cases) {
        ReceivedChatPacket p;
        const char* why = nullptr;
        EXPECT_EQ(ReadChatPacket(c.bytes.data(), static_cast<int>(c.bytes.size()), &p, &why), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_NE(why, nullptr) << c.name;
        }
    }
}

TEST(Packet, ReadFields) {
    std::vector<BYTE> b = Raw(CHAT_MSG, 12, 2, {3, 7}, "hi there");
    ReceivedChatPacket p;
    ASSERT_TRUE(ReadChatPacket(b.data(), static_cast<int>(b.size()), &p, nullptr));
    EXPECT_EQ(p.type, CHAT_MSG);
    EXPECT_EQ(p.fromId, 7);
    EXPECT_EQ(p.toId, -1);
    EXPECT_TRUE(MemberSetEqual(p.set, MakeMemberSet({7, 3})));
    EXPECT_EQ(p.set.ids[2], 0);
    // The packet carries no terminating zero, so the reader has to add one.
    EXPECT_STREQ(p.text, "hi there");

    std::vector<BYTE> info = Raw(CHAT_INFO, 0, 0, {}, "");
    // Raw gives 20 bytes; 96 is the 16-byte header plus the 80-byte block, which runs from offset
    // 16 to 95.
    info.resize(96, 0);
    info[16] = 0xFF;
    info[95] = 0x42;
    ASSERT_TRUE(ReadChatPacket(info.data(), 96, &p, nullptr));
    EXPECT_EQ(p.info.bytes[0], 0xFF);
    EXPECT_EQ(p.info.bytes[79], 0x42);
}

}  // namespace
