// The packed records in which the server describes room members, and the
// seat states a seat user keeps in place of a record's status.
// Received bytes are read into these records with memcpy after the length
// check (ReadRecord), never by casting a pointer into a buffer.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <cstring>

const WORD kNoUser = 0xFFFF;           // nobody; as a chat target: everyone
const WORD kRoomUserIdLimit = 2000;    // ids the side panel accepts are below this
const WORD kSeatUserIdLimit = 512;     // ids the seat list accepts are below this
const int kUserNameSize = 32;          // every name field, NUL included
const int kRecordSeatCount = 4;        // a valid record's seat is 0 to 3

// A record's status as the server sends it.
enum UserStatus : DWORD {
    UserSeated = 0,
    UserReady = 1,
    UserPlaying = 2,
    UserOffline = 3,
    UserLookingOn = 4,
};

// A seat user's state, kept where the record's status was.
enum SeatState : DWORD {
    SeatEmpty = 0,
    SeatLeaving = 1,
    SeatSeated = 3,
    SeatReady = 4,
    SeatPlaying = 5,
    SeatOffline = 6,
    SeatLookingOn = 7,
};

// Status 0 to 4 becomes seat state 3 to 7; other values stay as they are.
inline DWORD SeatStateFromStatus(DWORD status) {
    return status <= UserLookingOn ? status + SeatSeated : status;
}

#pragma pack(push, 1)

struct UserStats {
    DWORD score;
    DWORD wins;
    DWORD losses;
    DWORD draws;
    DWORD escapes;
};

// Payload of server command 2.
struct UserRecord {
    WORD id;
    char name[kUserNameSize];
    WORD attr;          // handed out, not interpreted
    WORD latency;       // milliseconds
    signed char seat;
    DWORD status;       // UserStatus; SeatState in a seat user's copy
    UserStats stats;
    char watchedName[kUserNameSize];  // meaningful for UserLookingOn
};

// A UserRecord and the details that arrive later.
struct UserSlot {
    UserRecord user;
    DWORD detail1;
    DWORD detail2;
    char detailText[kUserNameSize];
    char clubName[kUserNameSize];
    DWORD detail3;      // filled only in the table site's copies
};

// Payload of server command 41.
struct UserDetailRecord {
    WORD length;        // must equal the received length
    WORD id;
    DWORD detail1;
    DWORD detail2;
    char detailText[kUserNameSize];
    char clubName[kUserNameSize];
    DWORD detail3;
};

// Payload of server command 10.
struct UserStatsRecord {
    WORD id;
    UserStats stats;
};

// Payload of server command 1.
struct MyUserRecord {
    WORD id;
    char name[kUserNameSize];
};

#pragma pack(pop)

static_assert(sizeof(UserStats) == 20, "UserStats is 20 bytes");
static_assert(sizeof(UserRecord) == 95, "UserRecord is 95 bytes");
static_assert(offsetof(UserRecord, name) == 2 && offsetof(UserRecord, attr) == 34 &&
                  offsetof(UserRecord, latency) == 36 && offsetof(UserRecord, seat) == 38 &&
                  offsetof(UserRecord, status) == 39 && offsetof(UserRecord, stats) == 43 &&
                  offsetof(UserRecord, watchedName) == 63,
              "UserRecord layout");
static_assert(sizeof(UserSlot) == 171, "UserSlot is 171 bytes");
static_assert(offsetof(UserSlot, detail1) == 95 && offsetof(UserSlot, detail2) == 99 &&
                  offsetof(UserSlot, detailText) == 103 && offsetof(UserSlot, clubName) == 135 &&
                  offsetof(UserSlot, detail3) == 167,
              "UserSlot layout");
static_assert(sizeof(UserDetailRecord) == 80, "UserDetailRecord is 80 bytes");
static_assert(offsetof(UserDetailRecord, id) == 2 && offsetof(UserDetailRecord, detail1) == 4 &&
                  offsetof(UserDetailRecord, detail2) == 8 &&
                  offsetof(UserDetailRecord, detailText) == 12 &&
                  offsetof(UserDetailRecord, clubName) == 44 &&
                  offsetof(UserDetailRecord, detail3) == 76,
              "UserDetailRecord layout");
static_assert(sizeof(UserStatsRecord) == 22, "UserStatsRecord is 22 bytes");
static_assert(sizeof(MyUserRecord) == 34, "MyUserRecord is 34 bytes");

// Copies a received payload of exactly sizeof(T) bytes into a record.
template <class T>
bool ReadRecord(const void* data, int length, T* out) {
    if (data == nullptr || out == nullptr || length != static_cast<int>(sizeof(T)))
        return false;
    std::memcpy(out, data, sizeof(T));
    return true;
}

// A slot made from a record: zero-filled, then the record's bytes.
UserSlot MakeUserSlot(const UserRecord& record);

// True when the fixed-size text field holds a NUL.
bool FieldIsTerminated(const char* field, size_t fieldSize);

// Copies the text of a fixed-size field (which need not hold a NUL) into
// dst, at most dstSize - 1 bytes cut on a GBK character boundary, and
// NUL-terminates (dstSize > 0). Returns the length copied.
size_t CopyField(char* dst, size_t dstSize, const char* field, size_t fieldSize);
