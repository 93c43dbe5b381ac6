/*
 * Checks the command stream reader and its writer counterpart against each other: commands are
 * packed into wire bytes, fed to a reader in pieces, popped again and compared with what went in.
 * The tests vary where the stream is cut, how full a limited reader gets before it is drained, and
 * which length fields are refused. Reading follows one order throughout: append, ask whether a
 * command waits and how long it is, then pop into a buffer of that size.
 */
#include "CommandReader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

struct Command {
    unsigned char cmd;
    std::string data;
    bool operator==(const Command& o) const { return cmd == o.cmd && data == o.data; }
};

std::string Wire(const std::vector<Command>& commands) {
    std::string out;
    for (const Command& c : commands) EXPECT_TRUE(AppendWireCommand(out, c.cmd, c.data.data(), (int)c.data.size()));
    return out;
}

// HasCommand has to come first: with nothing waiting, WaitingLength is -1, which as a size_t would
// ask for a huge string.
std::vector<Command> Drain(CCommandReader& r) {
    std::vector<Command> got;
    while (r.HasCommand()) {
        std::string data((size_t)r.WaitingLength(), '\0');
        Command c;
        int n = -1;
        EXPECT_TRUE(r.Pop(c.cmd, &data[0], n));
        c.data = data.substr(0, (size_t)n);
        got.push_back(c);
    }
    return got;
}

std::vector<Command> Sample() {
    // Covers empty data, the 4096-byte maximum, and data that is no valid length field (0x8181 or
    // 0), so losing step inside it would show.
    return {{1, std::string(34, 'a')}, {30, ""}, {15, "x"}, {17, std::string(4096, '\x81')}, {2, std::string(95, 0)}};
}

TEST(CommandReader, ReassemblesCommandsSplitAnywhereOrPacked) {
    std::string wire = Wire(Sample());
    // One-byte pieces split even the length field; 4099 is the largest command on the wire, and
    // the last entry delivers everything in one call.
    for (size_t chunk : {(size_t)1, (size_t)2, (size_t)3, (size_t)7, (size_t)4099, wire.size()}) {
        SCOPED_TRACE(chunk);
        CCommandReader r;
        std::vector<Command> got;
        for (size_t at = 0; at < wire.size(); at += chunk) {
            ASSERT_TRUE(r.Append(wire.data() + at, std::min(chunk, wire.size() - at)));
            for (const Command& c : Drain(r)) got.push_back(c);
        }
        EXPECT_EQ(got, Sample());
        EXPECT_FALSE(r.HasCommand());
        // -1 means nothing waits; 0 would be a command without data.
        EXPECT_EQ(r.WaitingLength(), -1);
    }
}

TEST(CommandReader, IncompleteCommandWaits) {
    std::string wire = Wire({{15, "hello"}});
    CCommandReader r;
    r.Append(wire.data(), wire.size() - 1);
    EXPECT_FALSE(r.HasCommand());
    r.Append(wire.data() + wire.size() - 1, 1);
    EXPECT_EQ(r.WaitingLength(), 5);
}

// The field is two bytes, low byte first, and counts the command byte: 02 10 is 0x1002 = 4098, one
// more than 1 + 4096.
TEST(CommandReader, LengthFieldsOutsideTheLimitBreakTheStream) {
    struct Case {
        const char* bytes;
        // Given explicitly because the bytes contain zeros, which would end a C string early.
        size_t n;
        bool ok;
    } cases[] = {
        {"\x00\x00", 2, false},        // no command byte
        {"\x02\x10", 2, false},        // 4098: 4097 data bytes
        {"\xff\xff", 2, false},
        {"\x01\x10", 2, true},         // 4097: the 4096 data bytes of the limit
        {"\x01\x00\x1e", 3, true},     // a command without data
    };
    for (const Case& c : cases) {
        CCommandReader r;
        EXPECT_EQ(r.Append(c.bytes, c.n), c.ok) << c.n << " " << int((unsigned char)c.bytes[1]);
        EXPECT_EQ(r.IsBroken(), !c.ok);
    }
    // A bad field behind good commands breaks the stream as soon as it arrives.
    std::string wire = Wire({{15, "ok"}}) + std::string("\x00\x00", 2);
    CCommandReader r;
    EXPECT_FALSE(r.Append(wire.data(), wire.size()));
    // The whole command ahead of the bad field is no longer offered either.
    EXPECT_FALSE(r.HasCommand());
    EXPECT_FALSE(r.Append("\x01\x00\x1e", 3));  // nothing more is taken
}

TEST(CommandReader, ALimitedReaderTakesNoMoreThanItsLimitUntilCommandsArePopped) {
    // A long run of commands of every size, read only as far as there is room.
    std::vector<Command> sent;
    for (int i = 0; i < 400; ++i) sent.push_back({(unsigned char)(i % 200), std::string((size_t)(i * 37) % 4097, (char)i)});
    std::string wire = Wire(sent);
    const size_t kLimit = 3 * 4099;
    CCommandReader r(kLimit);
    std::vector<Command> got;
    size_t at = 0;
    int rounds = 0;
    while (at < wire.size()) {
        // Read until full, as the link does before it stops reading.
        while (r.Room() > 0 && at < wire.size()) {
            // Append refuses an oversized piece whole instead of taking part of it, so the piece
            // is cut to Room first.
            size_t n = std::min({r.Room(), (size_t)8192, wire.size() - at});
            ASSERT_TRUE(r.Append(wire.data() + at, n));
            at += n;
            ASSERT_LE(r.Held(), kLimit);
        }
        if (at < wire.size()) {
            EXPECT_EQ(r.Room(), 0u);
            // A full reader refuses more, takes none of it, and is not broken.
            EXPECT_FALSE(r.Append(wire.data() + at, 1));
            EXPECT_FALSE(r.IsBroken());
            EXPECT_EQ(r.Held(), kLimit);
        }
        // The notifications were held; now one command is handled.
        ASSERT_TRUE(r.HasCommand());
        std::string data((size_t)r.WaitingLength(), '\0');
        Command c;
        int n = -1;
        ASSERT_TRUE(r.Pop(c.cmd, &data[0], n));
        c.data = data;
        got.push_back(c);
        EXPECT_GT(r.Room(), 0u);
        ++rounds;
    }
    // The loop ends once the last byte is appended, with commands still held.
    for (const Command& c : Drain(r)) got.push_back(c);
    EXPECT_EQ(got, sent);
    EXPECT_GT(rounds, 10);
}

TEST(CommandReader, ALimitBelowOneCommandStillTakesTheLargestCommand) {
    std::string wire = Wire({{17, std::string(4096, 'x')}});
    CCommandReader r(100);
    // The limit of 100 is raised to 2 + 1 + 4096 = 4099; below that, the largest command could
    // never complete.
    EXPECT_EQ(r.Room(), wire.size());  // one whole command of the largest size
    ASSERT_TRUE(r.Append(wire.data(), wire.size()));
    EXPECT_EQ(r.WaitingLength(), 4096);
    CCommandReader unlimited;
    EXPECT_GE(unlimited.Room(), (size_t)1 << 30);
}

TEST(CommandReader, WriterRefusesWhatTheReaderWouldRefuse) {
    std::string out;
    std::string big(4097, 'x');
    EXPECT_FALSE(AppendWireCommand(out, 1, big.data(), 4097));
    EXPECT_FALSE(AppendWireCommand(out, 1, "x", -1));
    EXPECT_FALSE(AppendWireCommand(out, 1, nullptr, 2));
    // A refused command leaves the output untouched, without even a partial header.
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(AppendWireCommand(out, 1, big.data(), 4096));
    EXPECT_EQ(out.size(), 4099u);
}

}  // namespace
