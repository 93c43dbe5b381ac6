/*
 * Implements the small state changes of the game's records and the checks on data that arrives as
 * raw bytes. A shot's record is prepared by BeginShot, filled with potted balls, then summed up by
 * ScanPotted. A received game state is accepted whole or not at all, and the two message functions
 * decide which types are handled and at what payload length.
 */
#include "BallState.h"
#include "GameMessages.h"
#include "GameStateRecord.h"
#include "PlayerState.h"
#include "ShotReplayRecord.h"
#include "ShotResult.h"

#include <cmath>
#include <cstring>

BallState::BallState()
    : number(0), onTable(0), reserved0(0), x(0), y(0), startX(0), startY(0), reserved1{} {}

void BallState::ResetStart() {
    startX = x;
    startY = y;
    reserved0 = 0;
    std::memset(reserved1, 0, sizeof(reserved1));
}

void PlayerState::Reset() {
    shotsLeft = 0;
    group = GROUP_NONE;
    ballsLeft = 7;
    foul = 0;
    reserved = 0;
}

// Takes away all remaining shots and raises the flag, which AddShot and UseShot leave alone; Reset
// lowers it.
void PlayerState::Foul() {
    shotsLeft = 0;
    foul = 1;
}

void PlayerState::AddShot() { ++shotsLeft; }

// Stops at zero, so a surplus call cannot make the count negative.
void PlayerState::UseShot() {
    if (shotsLeft > 0)
        --shotsLeft;
}

void PlayerState::BallDown() {
    if (ballsLeft > 0)
        --ballsLeft;
}

void ShotResult::Reset() {
    // The wipe must come first, since the two assignments below give their fields specific
    // starting values.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    tableGroup = kTableOpen;
    firstTouched = kNoBall;
}

// Clears only what belongs to a single shot. Unlike Reset it leaves tableGroup alone, so the
// table's group carries over from shot to shot.
void ShotResult::BeginShot() {
    firstTouched = kNoBall;
    railCount = 0;
    pottedCount = 0;
    std::memset(potted, 0, sizeof(potted));
    blackPotted = 0;
    cuePotted = 0;
}

// Only ever sets the two flags, so BeginShot has to clear them before the next shot. With
// pottedCount 3 and potted starting 5, 0, 8, both become 1.
void ShotResult::ScanPotted() {
    // Unused entries are 0 after BeginShot, which is also the cue ball's number. Scanning past the
    // count would therefore report a potted cue ball; the cap keeps the loop inside the array.
    int n = pottedCount < kMaxPotted ? pottedCount : kMaxPotted;
    for (int i = 0; i < n; ++i) {
        if (potted[i] == 8)
            blackPotted = 1;
        if (potted[i] == 0)
            cuePotted = 1;
    }
}

GameSnapshot::GameSnapshot() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

ShotReplayRecord::ShotReplayRecord() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

// Works on a local copy, so *out stays untouched when a check fails and data needs no particular
// alignment.
bool ReadGameStateRecord(const void* data, int length, GameStateRecord* out) {
    if (data == nullptr || length != kGameStateRecordSize)
        return false;
    GameSnapshot copy;
    std::memcpy(&copy.record, data, kGameStateRecordSize);
    const GameStateRecord& r = copy.record;
    // The bounds are GS_WAITING and GS_GAME_OVER; a new game state must widen them.
    if (r.state < 0 || r.state > 5)
        return false;
    if (r.shooter != 0 && r.shooter != 1)
        return false;
    if (r.winner != 0 && r.winner != 1 && r.winner != kNoWinner)
        return false;
    if (r.shot.pottedCount > kMaxPotted)
        return false;
    // Every ball object is placed where its record says: an off-table ball at
    // its off-table position, but never at a position that is no number.
    for (const BallState& b : r.balls)
        if (!std::isfinite(b.x) || !std::isfinite(b.y))
            return false;
    std::memcpy(static_cast<void*>(out), &r, kGameStateRecordSize);
    return true;
}

// Returns a constant string the caller must not free, or null for an unknown code. Codes 3 to 6
// and 8 contain a %d, so their text is a format that still needs the points filled in.
const char* GameStatusText(int code) {
    static const char* const kTexts[] = {
        "换对手击球",                      // 2
        "击入非目标球，犯规罚%d分",        // 3
        "击入红球得%d分，继续击球",        // 4
        "击入彩球，得%d分，继续击球",      // 5
        "击入目标球，得%d分，继续击球",    // 6
        "因积分相等，重置黑球定输赢",      // 7
        "未碰触目标球，犯规罚%d分",        // 8
        "赢了",                            // 9
        "哈哈，左玩家赢了",                // 10
        "哈哈，右玩家赢了",                // 11
        "主球落袋，犯规停击一次",          // 12
        "未碰撞任何球，犯规停击一次",      // 13
        "击中黑球，犯规停击一次",          // 14
        "没有球碰岸，犯规停击一次",        // 15
        "首次击落球，定目标球，继续击球",  // 16
        "继续击球",                        // 17
        "未先击中色球，犯规停击一次",      // 18
        "未先击中花球，犯规停击一次",      // 19
    };
    const int first = 2;
    // Counted from the table: 18 texts starting at code 2 accept 2 to 19, and code 19 reads index
    // 17. Texts must stay in code order without gaps.
    const int count = static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]));
    if (code < first || code >= first + count)
        return nullptr;
    return kTexts[code - first];
}

GameMessageUse ReceivedMessageUse(int type) {
    switch (type) {
    case GM_AIM:
    case GM_SHOT:
    case GM_PLACEMENT:
    case GM_DRAW_ANSWER:
    case GM_DRAW_REQUEST:
    case GM_VIEW_PRESET:
        return MESSAGE_HANDLED;
    case GM_GIVE_UP:
    case GM_UNUSED_12:
        return MESSAGE_NO_EFFECT;
    // Shot results and time-outs end up here together with unknown types.
    default:
        return MESSAGE_REFUSED;
    }
}

// Covers exactly the types ReceivedMessageUse reports as handled, so a new handled type needs an
// entry in both. The -1 for the others can never equal a real length.
int ReceivedPayloadLength(int type) {
    switch (type) {
    case GM_AIM: return sizeof(AimUpdate);
    case GM_SHOT: return sizeof(ShotCommand);
    case GM_PLACEMENT: return sizeof(CueBallPlacement);
    case GM_DRAW_ANSWER: return sizeof(DrawAnswerReceived);
    case GM_DRAW_REQUEST: return kDrawRequestReceivedSize;
    case GM_VIEW_PRESET: return kViewPresetSize;
    default: return -1;
    }
}
