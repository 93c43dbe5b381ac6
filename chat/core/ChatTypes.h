// Records that cross the library's boundary.  All are plain, packed to the
// host's layout, and checked by size and offset.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <cstdint>

// Size of the user information block whose first 16 bytes are the user's
// markup rights.
enum { CHAT_USER_INFO_SIZE = 80 };

// The members of one conversation: count, then up to ten user ids.  Only the
// first count ids mean anything; the rest are 0.
struct MemberSet {
    int32_t count;
    int32_t ids[10];
};
static_assert(sizeof(MemberSet) == 44, "MemberSet is 44 bytes");

// A user's computer as the host passes it: a word the library does not read,
// then three numbers.  All three zero: the user's lobby sends none.
struct MachineID {
    DWORD reserved;
    DWORD a;
    DWORD b;
    DWORD c;

    bool IsZero() const { return a == 0 && b == 0 && c == 0; }
    bool operator==(const MachineID& o) const { return a == o.a && b == o.b && c == o.c; }
    bool operator!=(const MachineID& o) const { return !(*this == o); }
};
static_assert(sizeof(MachineID) == 16, "MachineID is 16 bytes");
static_assert(offsetof(MachineID, a) == 4, "MachineID layout");

// The host's destination of a server chat line.  The library reads kind and,
// for kind 3, members; every other byte is the host's.
enum { CHAT_TARGET_PUBLIC = 0, CHAT_TARGET_MEMBERS = 3 };
struct ChatTarget {
    int32_t kind;
    BYTE host[8];
    MemberSet members;
};
static_assert(offsetof(ChatTarget, members) == 12, "ChatTarget layout");

// Argument of IChatView::SetOption.
enum { VIEWOPT_BKCOLOR = 1, VIEWOPT_BKIMAGE = 2 };
struct ChatViewOption {
    int32_t type;
    union {
        COLORREF colour;
        char path[1024];
    };
};
static_assert(sizeof(ChatViewOption) == 1028, "ChatViewOption is 1028 bytes");

// Argument of IChatChannel::SendFormatted.
struct ChatTextFormat {
    COLORREF colour;
    int32_t size;
    BOOL italic;
    BOOL bold;
    BOOL underline;
};
static_assert(sizeof(ChatTextFormat) == 20, "ChatTextFormat is 20 bytes");
