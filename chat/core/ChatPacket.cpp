/*
 * Converts chat packets between their wire bytes and checked structures. BuildChatPacket writes
 * the header, the member set and as much text as fits; ReadChatPacket checks the lengths before it
 * trusts an offset taken from the packet, and handles CHAT_INFO apart because its block lies where
 * the set would be.
 */
#include "ChatPacket.h"

#include "Gbk.h"
#include "MemberSets.h"

#include <cstring>

namespace {

// Assembled byte by byte, so the result depends neither on the host's byte order nor on alignment:
// FE FF FF FF reads as -2.
int32_t ReadInt(const BYTE* p) {
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    int32_t s;
    std::memcpy(&s, &v, sizeof s);
    return s;
}

void WriteInt(BYTE* p, int32_t s) {
    uint32_t v;
    std::memcpy(&v, &s, sizeof v);
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}

}  // namespace

int BuildChatPacket(ChatPacket* out, int type, int fromId, int toId, const MemberSet& set, const char* text) {
    // Clamped so that the set never outgrows the packet and ids is not read past its end.
    int count = set.count < 0 ? 0 : set.count > MEMBER_SET_MAX ? MEMBER_SET_MAX : set.count;
    int setLen = 4 + 4 * count;
    BYTE* raw = reinterpret_cast<BYTE*>(out);
    WriteInt(raw + 0, type);
    WriteInt(raw + 4, fromId);
    WriteInt(raw + 8, toId);
    WriteInt(raw + 12, setLen);
    WriteInt(raw + 16, count);
    for (int i = 0; i < count; ++i) WriteInt(raw + 20 + 4 * i, set.ids[i]);
    // Ten members make setLen 44 and leave 4063 - 16 - 44 = 4003 bytes for text.
    size_t room = static_cast<size_t>(CHAT_PACKET_MAX_SENT - CHAT_PACKET_HEADER_SIZE - setLen);
    size_t len = text ? std::strlen(text) : 0;
    size_t n = gbk::CutLength(text, len, room);
    if (n) std::memcpy(raw + CHAT_PACKET_HEADER_SIZE + setLen, text, n);
    return CHAT_PACKET_HEADER_SIZE + setLen + static_cast<int>(n);
}

bool ReadChatPacket(const void* data, int len, ReceivedChatPacket* out, const char** why) {
    const char* dummy;
    if (!why) why = &dummy;
    if (!data || len < CHAT_PACKET_HEADER_SIZE || len > CHAT_PACKET_MAX_RECEIVED) {
        *why = "length";
        return false;
    }
    // Copied into a zero-filled buffer: nothing is read beyond len.
    BYTE raw[CHAT_PACKET_MAX_RECEIVED] = {};
    std::memcpy(raw, data, static_cast<size_t>(len));
    // From here on out is written, so a later refusal still leaves the type and ids in it, while a
    // refused length leaves it untouched.
    out->type = ReadInt(raw);
    out->fromId = ReadInt(raw + 4);
    out->toId = ReadInt(raw + 8);
    out->set = MemberSet{};
    std::memset(out->info.bytes, 0, sizeof out->info.bytes);
    out->text[0] = '\0';
    out->textLen = 0;

    if (out->type == CHAT_INFO) {
        if (len < CHAT_INFO_PACKET_MIN) {
            *why = "information block";
            return false;
        }
        std::memcpy(out->info.bytes, raw + CHAT_PACKET_HEADER_SIZE, sizeof out->info.bytes);
        return true;
    }

    int32_t setLen = ReadInt(raw + 12);
    int32_t count = ReadInt(raw + 16);
    // The count is bounded before it is multiplied. Three members need setLen 16 and a packet of
    // at least 32 bytes; the last test also keeps textLen below from going negative.
    if (count < 0 || count > MEMBER_SET_MAX || setLen != 4 + 4 * count ||
        CHAT_PACKET_HEADER_SIZE + setLen > len) {
        *why = "member set";
        return false;
    }
    out->set.count = count;
    for (int i = 0; i < count; ++i) out->set.ids[i] = ReadInt(raw + 20 + 4 * i);
    if (!MemberSetIsValid(out->set)) {
        *why = "member set repeats an id";
        return false;
    }
    size_t textLen = static_cast<size_t>(len - CHAT_PACKET_HEADER_SIZE - setLen);
    std::memcpy(out->text, raw + CHAT_PACKET_HEADER_SIZE + setLen, textLen);
    out->text[textLen] = '\0';
    // Measured again because a zero byte inside the packet's text ends it early.
    out->textLen = std::strlen(out->text);
    return true;
}
