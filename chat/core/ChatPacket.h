// Chat packets between the channels, the host and the channel manager: a
// 16-byte header, the conversation's member set, then the text without a
// terminator.  Little-endian, packed.
#pragma once

#include "ChatTypes.h"

#include <cstddef>
#include <cstdint>

enum ChatPacketType {
    CHAT_MSG = 0,
    CHAT_ACTION = 1,
    CHAT_JOIN = 2,
    CHAT_LEAVE = 3,
    CHAT_MATCH_ON = 4,
    CHAT_MATCH_OFF = 5,
    CHAT_NOTICE = 6,
    CHAT_INFO = 7,
    CHAT_HTML = 9,
};

enum {
    CHAT_PACKET_HEADER_SIZE = 16,
    CHAT_PACKET_MAX_SENT = 4063,
    CHAT_PACKET_MAX_RECEIVED = 4064,
    // A received text is worked on in a buffer of this size.
    CHAT_RECEIVED_TEXT_SIZE = 8000,
    // A CHAT_INFO packet carries a user information block after the header.
    CHAT_INFO_PACKET_MIN = CHAT_PACKET_HEADER_SIZE + CHAT_USER_INFO_SIZE,
};

// The 80-byte user information block; its first 16 bytes are the rights.
struct ChatUserInfo {
    BYTE bytes[CHAT_USER_INFO_SIZE];
};
static_assert(sizeof(ChatUserInfo) == 80, "ChatUserInfo is 80 bytes");

#pragma pack(push, 1)
struct ChatPacket {
    int32_t type;
    int32_t fromId;
    int32_t toId;
    int32_t setLen;
    BYTE body[CHAT_PACKET_MAX_RECEIVED - CHAT_PACKET_HEADER_SIZE];  // set, then text
};
#pragma pack(pop)
static_assert(offsetof(ChatPacket, setLen) == 12 && offsetof(ChatPacket, body) == 16, "ChatPacket layout");

// Builds a packet of the local user: type, ids, the set's count and first
// count ids, then text cut on a character boundary so that the packet is at
// most CHAT_PACKET_MAX_SENT bytes.  Returns the packet's length.
int BuildChatPacket(ChatPacket* out, int type, int fromId, int toId, const MemberSet& set, const char* text);

// A received packet, read and checked.
struct ReceivedChatPacket {
    int type;
    int fromId;
    int toId;
    MemberSet set;            // ids beyond count are 0
    ChatUserInfo info;        // CHAT_INFO only
    char text[CHAT_RECEIVED_TEXT_SIZE];  // terminated
    size_t textLen;
};

// Reads a received packet of len bytes.  Refused (false, *why set): a length
// outside 16 to 4064; for CHAT_INFO less than 96 bytes; for every other type
// a count outside 0 to 10, a set length other than 4 + 4 x count, a set
// running past the packet, or an id twice in the set.
bool ReadChatPacket(const void* data, int len, ReceivedChatPacket* out, const char** why);
