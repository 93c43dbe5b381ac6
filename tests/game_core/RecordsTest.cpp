// Game records and game messages as they arrive from the wire.
#include "FifoQueue.h"
#include "GameGlobals.h"
#include "GameMessages.h"
#include "GameStateRecord.h"
#include "ShotReplayRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Builds the baseline that the read tests start from. Its fields hold recognisable values (strokes
// 7, ball 3 at x 12.5), so a copied record can be told from a fresh one. The return makes a copy,
// so the reference into the local snapshot does not outlive it.
GameStateRecord ValidRecord() {
    GameSnapshot s;
    GameStateRecord& r = s.record;
    r.state = GS_AIMING;
    r.shooter = 1;
    r.winner = kNoWinner;
    r.message = 2;
    r.balls[3].x = 12.5f;
    r.shot.pottedCount = 2;
    r.shot.potted[0] = 3;
    r.strokes = 7;
    return r;
}

// Gives a buffer of exactly the requested length. Longer than the record, it ends in zero bytes;
// shorter, the record's tail is cut off. Length 0 skips the copy because an empty vector's data()
// may be null.
std::vector<unsigned char> Bytes(const GameStateRecord& r, int length) {
    std::vector<unsigned char> b(length, 0);
    if (length > 0)
        std::memcpy(b.data(), &r, std::min<size_t>(length, sizeof(r)));
    return b;
}

TEST(GameStateRecordRead, TableOfPayloads) {
    struct Case {
        const char* what;
        int length;
        void (*edit)(GameStateRecord&);
        bool accepted;
    };
    // Each row makes at most one change to the valid record or its length, so a refusal points at
    // that change. Limits are tried from both sides: state 5 passes and 6 fails, 16 potted balls
    // pass and 17 fail. Winner -1 fails although kNoWinner passes, so the two are not
    // interchangeable.
    const Case cases[] = {
        {"valid", 811, [](GameStateRecord&) {}, true},
        {"one byte short", 810, [](GameStateRecord&) {}, false},
        {"one byte long", 812, [](GameStateRecord&) {}, false},
        {"empty", 0, [](GameStateRecord&) {}, false},
        {"state 0", 811, [](GameStateRecord& r) { r.state = 0; }, true},
        {"state 5", 811, [](GameStateRecord& r) { r.state = 5; }, true},
        {"state 6", 811, [](GameStateRecord& r) { r.state = 6; }, false},
        {"state -1", 811, [](GameStateRecord& r) { r.state = -1; }, false},
        {"shooter 0", 811, [](GameStateRecord& r) { r.shooter = 0; }, true},
        {"shooter 2", 811, [](GameStateRecord& r) { r.shooter = 2; }, false},
        {"shooter -1", 811, [](GameStateRecord& r) { r.shooter = -1; }, false},
        {"winner 0", 811, [](GameStateRecord& r) { r.winner = 0; }, true},
        {"winner 1", 811, [](GameStateRecord& r) { r.winner = 1; }, true},
        {"winner 2", 811, [](GameStateRecord& r) { r.winner = 2; }, false},
        {"winner 254", 811, [](GameStateRecord& r) { r.winner = 254; }, false},
        {"winner -1", 811, [](GameStateRecord& r) { r.winner = -1; }, false},
        {"16 potted", 811, [](GameStateRecord& r) { r.shot.pottedCount = 16; }, true},
        {"17 potted", 811, [](GameStateRecord& r) { r.shot.pottedCount = 17; }, false},
        {"255 potted", 811, [](GameStateRecord& r) { r.shot.pottedCount = 255; }, false},
        // The message code is not a reason to refuse: unknown codes just show nothing.
        {"message 99", 811, [](GameStateRecord& r) { r.message = 99; }, true},
        // Positions are taken as they come, off the table too, but must be numbers.
        {"ball off the table", 811, [](GameStateRecord& r) { r.balls[9].x = 3000.0f * 3.75f; }, true},
        {"ball far away", 811, [](GameStateRecord& r) { r.balls[0].y = -FLT_MAX; }, true},
        {"x NaN", 811, [](GameStateRecord& r) { r.balls[15].x = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"y NaN", 811, [](GameStateRecord& r) { r.balls[0].y = -std::numeric_limits<float>::quiet_NaN(); }, false},
        {"x infinite", 811, [](GameStateRecord& r) { r.balls[7].x = std::numeric_limits<float>::infinity(); }, false},
        {"y -infinite", 811, [](GameStateRecord& r) { r.balls[8].y = -std::numeric_limits<float>::infinity(); }, false},
        // Fields the view does not read are no reason to refuse.
        {"start NaN", 811, [](GameStateRecord& r) { r.balls[2].startX = std::numeric_limits<float>::quiet_NaN(); },
         true},
    };
    for (const Case& c : cases) {
        GameStateRecord r = ValidRecord();
        c.edit(r);
        std::vector<unsigned char> bytes = Bytes(r, c.length);
        GameSnapshot out;
        // A marker that differs from the 7 in the incoming record, so a partial write before a
        // refusal would show.
        out.record.strokes = -42;
        bool ok = ReadGameStateRecord(bytes.data(), c.length, &out.record);
        EXPECT_EQ(ok, c.accepted) << c.what;
        // The comparison is by bytes, not fields: in the "start NaN" row a float comparison would
        // fail even after a perfect copy, because NaN is unequal to itself.
        if (ok)
            EXPECT_EQ(std::memcmp(&out.record, &r, sizeof(r)), 0) << c.what;
        else
            EXPECT_EQ(+out.record.strokes, -42) << c.what << ": refused record left the target alone";
    }
    GameSnapshot out;
    // The length is valid here, so only the null pointer can cause the refusal.
    EXPECT_FALSE(ReadGameStateRecord(nullptr, 811, &out.record));
}

TEST(GameStateRecordRead, UnalignedBufferIsCopiedNotCast) {
    GameStateRecord r = ValidRecord();
    // Vector storage is aligned for ordinary types, so starting 3 bytes in puts the record at an
    // odd address.
    std::vector<unsigned char> buf(812 + 3);
    std::memcpy(buf.data() + 3, &r, sizeof(r));
    GameSnapshot out;
    ASSERT_TRUE(ReadGameStateRecord(buf.data() + 3, 811, &out.record));
    // The unary plus passes a temporary value. EXPECT_EQ takes its arguments by reference, and a
    // reference straight to a field of an odd-sized record could be misaligned.
    EXPECT_EQ(+out.record.balls[3].x, 12.5f);
    EXPECT_EQ(+out.record.strokes, 7);
}

// Texts are probed at both ends of the range, 2 and 19, and just outside it. EXPECT_EQ against
// nullptr compares pointers, so an empty string would not pass for "no text".
TEST(GameStatusText, CodesWithAndWithoutText) {
    EXPECT_EQ(GameStatusText(-1), nullptr);
    EXPECT_EQ(GameStatusText(0), nullptr);
    EXPECT_EQ(GameStatusText(1), nullptr);
    EXPECT_STREQ(GameStatusText(2), "换对手击球");
    EXPECT_STREQ(GameStatusText(12), "主球落袋，犯规停击一次");
    EXPECT_STREQ(GameStatusText(17), "继续击球");
    EXPECT_STREQ(GameStatusText(19), "未先击中花球，犯规停击一次");
    EXPECT_EQ(GameStatusText(20), nullptr);
    EXPECT_EQ(GameStatusText(1000), nullptr);
}

TEST(GameMessages, ReceivedTypesAndLengths) {
    struct Case {
        int type;
        GameMessageUse use;
        int length;
    };
    // A length of -1 goes with both MESSAGE_REFUSED and MESSAGE_NO_EFFECT, so the length alone
    // cannot tell a refused type from an ignored one; that takes ReceivedMessageUse.
    const Case cases[] = {
        {GM_AIM, MESSAGE_HANDLED, 12},
        {GM_SHOT, MESSAGE_HANDLED, 12},
        {GM_SHOT_RESULT, MESSAGE_REFUSED, -1},
        {GM_PLACEMENT, MESSAGE_HANDLED, 16},
        {GM_GIVE_UP, MESSAGE_NO_EFFECT, -1},
        {12, MESSAGE_NO_EFFECT, -1},
        {GM_DRAW_ANSWER, MESSAGE_HANDLED, 8},
        {GM_DRAW_REQUEST, MESSAGE_HANDLED, 4},
        {GM_TIMEOUT, MESSAGE_REFUSED, -1},
        {GM_VIEW_PRESET, MESSAGE_HANDLED, 4},
        {0, MESSAGE_REFUSED, -1},
        {2, MESSAGE_REFUSED, -1},
        {21, MESSAGE_REFUSED, -1},
        {-5, MESSAGE_REFUSED, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReceivedMessageUse(c.type), c.use) << "type " << c.type;
        EXPECT_EQ(ReceivedPayloadLength(c.type), c.length) << "type " << c.type;
    }
}

TEST(GameMessages, PayloadsOnlyAtTheirExactLength) {
    unsigned char buf[32];
    // Every byte holds its own index, so a value read back reveals which offset it came from.
    for (int i = 0; i < 32; ++i)
        buf[i] = static_cast<unsigned char>(i);
    AimUpdate aim{};
    EXPECT_FALSE(ReadPayload(buf, 8, &aim));
    // A longer payload is refused as well, not cut down to the size of the struct.
    EXPECT_FALSE(ReadPayload(buf, 16, &aim));
    EXPECT_TRUE(ReadPayload(buf, 12, &aim));
    ShotCommand shot{};
    EXPECT_FALSE(ReadPayload(buf, 11, &shot));
    EXPECT_TRUE(ReadPayload(buf + 1, 12, &shot));
    // Reading began at buf + 1, so power is made of bytes 1, 2, 3 and 4, lowest first: 0x04030201.
    EXPECT_EQ(+shot.power, 0x04030201);
    CueBallPlacement place{};
    EXPECT_FALSE(ReadPayload(buf, 12, &place));
    EXPECT_FALSE(ReadPayload(nullptr, 16, &place));
    EXPECT_TRUE(ReadPayload(buf, 16, &place));
    // The value consists of bytes 8 to 11, which places final at offset 8 of the payload.
    EXPECT_EQ(+place.final, 0x0B0A0908);
}

TEST(Records, ResetsAndOperations) {
    PlayerState p;
    EXPECT_EQ(+p.ballsLeft, 7);
    p.UseShot();
    EXPECT_EQ(+p.shotsLeft, 0) << "UseShot stops at 0";
    p.AddShot();
    p.AddShot();
    // Foul drops both shots just added at once, where UseShot would take them one by one, and it
    // marks the player as the fouler.
    p.Foul();
    EXPECT_EQ(+p.shotsLeft, 0);
    EXPECT_EQ(+p.foul, 1);
    p.ballsLeft = 0;
    p.BallDown();
    EXPECT_EQ(+p.ballsLeft, 0) << "BallDown stops at 0";

    ShotResult s;
    EXPECT_TRUE(s.TableOpen());
    EXPECT_TRUE(s.NoBallTouched());
    s.tableGroup = 3;
    s.solidsWhileOpen = 2;
    s.stripesWhileOpen = 1;
    s.firstTouched = 5;
    s.railCount = 9;
    s.pottedCount = 2;
    s.potted[0] = 8;
    s.potted[1] = 0;
    // The list must be filled before the scan. With 8 and 0 listed, the black and cue ball queries
    // both have to answer true.
    s.ScanPotted();
    EXPECT_TRUE(s.BlackPotted());
    EXPECT_TRUE(s.CuePotted());
    // BeginShot clears what belongs to a single shot, while the group ball and the open-table
    // counters span several shots and survive until Reset.
    s.BeginShot();
    EXPECT_EQ(+s.tableGroup, 3) << "BeginShot keeps the groups";
    EXPECT_EQ(+s.solidsWhileOpen, 2);
    EXPECT_EQ(+s.stripesWhileOpen, 1);
    EXPECT_TRUE(s.NoBallTouched());
    EXPECT_TRUE(s.NoRailContact());
    EXPECT_FALSE(s.AnyPotted());
    EXPECT_FALSE(s.BlackPotted());
    EXPECT_EQ(+s.potted[0], 0);
    s.Reset();
    EXPECT_EQ(+s.solidsWhileOpen, 0);
    EXPECT_TRUE(s.TableOpen());

    BallState b;
    b.x = 3.0f;
    b.y = -4.0f;
    b.reserved0 = 5;
    b.reserved1[3] = 6;
    // The start position takes over the current one, and the reserved fields return to zero
    // whatever they held.
    b.ResetStart();
    EXPECT_EQ(+b.startX, 3.0f);
    EXPECT_EQ(+b.startY, -4.0f);
    EXPECT_EQ(+b.reserved0, 0);
    EXPECT_EQ(+b.reserved1[3], 0);

    ShotReplayRecord rec;
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&rec);
    // Checking raw bytes covers the whole object, including parts that no named field would reach.
    EXPECT_TRUE(std::all_of(raw, raw + sizeof(rec), [](unsigned char c) { return c == 0; }))
        << "a new replay record carries zero ball numbers and an all-zero shot";
}

TEST(FifoQueue, FirstInFirstOutAndEmptyResults) {
    CFifoQueue<ShotCommand> q;
    ShotCommand out{};
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.Pop(&out), E_FAIL);
    // Clearing an empty queue reports failure too, so E_FAIL here means there was nothing to
    // remove.
    EXPECT_EQ(q.Clear(), E_FAIL);
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(q.Push(ShotCommand{i, 0.0f, 0.0f}), S_OK);
    EXPECT_EQ(q.GetCount(), 3);
    ASSERT_EQ(q.Pop(&out), S_OK);
    EXPECT_EQ(out.power, 1);
    // Pushing onto a partly drained queue checks that the new entry goes behind 2 and 3, not into
    // the place that 1 left.
    q.Push(ShotCommand{4, 0.0f, 0.0f});
    for (int want : {2, 3, 4}) {
        ASSERT_EQ(q.Pop(&out), S_OK);
        EXPECT_EQ(out.power, want);
    }
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.Pop(&out), E_FAIL);
    q.Push(ShotCommand{5, 0.0f, 0.0f});
    EXPECT_EQ(q.Clear(), S_OK);
    EXPECT_TRUE(q.IsEmpty());
    // A push after Clear would go wrong if the queue still referred to removed entries.
    q.Push(ShotCommand{6, 0.0f, 0.0f});
    ASSERT_EQ(q.Pop(&out), S_OK) << "usable after Clear";
    EXPECT_EQ(out.power, 6);
}

}  // namespace
