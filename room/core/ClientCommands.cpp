/*
 * Turns typed arguments into the command byte, length and little-endian payload of a
 * ClientCommand. Builders check their arguments before the first write, so a refused call leaves
 * the caller's struct as it was, and its result must be checked before SendClientCommand. Bytes of
 * data past length are not cleared.
 */
#include "ClientCommands.h"

#include "Gbk.h"
#include "SafeLink.h"

#include <cstring>

namespace {

void PutU16(char* p, WORD v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

void PutS32(char* p, int v) {
    // Unsigned, so the shifts are well defined for negative counts: -1 becomes FF FF FF FF.
    DWORD u = static_cast<DWORD>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

bool Empty(ClientCommand* out, unsigned char command) {
    if (!out) return false;
    out->command = command;
    out->length = 0;
    return true;
}

bool WithId(ClientCommand* out, unsigned char command, WORD id) {
    if (!Empty(out, command)) return false;
    PutU16(out->data, id);
    out->length = 2;
    return true;
}

}  // namespace

bool BuildStartRequest(ClientCommand* out) { return Empty(out, kClientStartRequest); }
bool BuildLobbyRequest(ClientCommand* out) { return Empty(out, kClientLobby); }
bool BuildNetworkCheck(ClientCommand* out, WORD id) { return WithId(out, kClientNetworkCheck, id); }
bool BuildKick(ClientCommand* out, WORD id) { return WithId(out, kClientKick, id); }

bool BuildChat(ClientCommand* out, WORD target, COLORREF colour, const char* text, int textLength) {
    if (!out || textLength < 0 || (textLength > 0 && !text)) return false;
    // A NULL text is accepted with length 0, giving a payload of just the 5 header bytes. Longer
    // text is shortened, not refused.
    size_t n = textLength > 0 ? gbk::CutLength(text, static_cast<size_t>(textLength), kMaxChatText) : 0;
    out->command = kClientChat;
    PutU16(out->data, target);
    out->data[2] = static_cast<char>(GetRValue(colour));
    out->data[3] = static_cast<char>(GetGValue(colour));
    out->data[4] = static_cast<char>(GetBValue(colour));
    if (n) std::memcpy(out->data + kChatHeaderSize, text, n);
    out->length = kChatHeaderSize + static_cast<int>(n);
    return true;
}

bool BuildGameData(ClientCommand* out, unsigned char type, const void* data, int length) {
    // Unlike chat text, oversized data is refused, as a shortened game message would be
    // incomplete.
    if (!out || length < 0 || length > kMaxGameDataLength || (length > 0 && !data)) return false;
    out->command = kClientGameData;
    out->data[0] = static_cast<char>(type);
    if (length) std::memcpy(out->data + 1, data, static_cast<size_t>(length));
    out->length = 1 + length;
    return true;
}

void PutLookOnPermissionMsg(char out[kLookOnPermissionMsgSize], unsigned char allow, int count) {
    out[0] = static_cast<char>(kGameDataLookOnPermission);
    out[1] = static_cast<char>(allow);
    PutS32(out + 2, count);
}

bool BuildLookOnPermission(ClientCommand* out, unsigned char allow, int count) {
    char msg[kLookOnPermissionMsgSize];
    PutLookOnPermissionMsg(msg, allow, count);
    // Skips msg[0] because BuildGameData writes the type byte itself; the payload is again the
    // full 6 bytes.
    return BuildGameData(out, kGameDataLookOnPermission, msg + 1, kLookOnPermissionMsgSize - 1);
}

bool BuildLookOnPermissionList(ClientCommand* out, int n, const WORD* ids, unsigned char allow) {
    // The upper bound keeps ids plus notice within data and n within a WORD.
    if (!out || n <= 0 || n > kMaxLookOnIds || !ids) return false;
    out->command = kClientLookOnList;
    PutU16(out->data, static_cast<WORD>(n));
    for (int i = 0; i < n; ++i) PutU16(out->data + 2 + 2 * i, ids[i]);
    // The notice follows the last id, type byte included: for n = 3 the ids fill bytes 2 to 7, the
    // notice starts at 8 and length is 14.
    PutLookOnPermissionMsg(out->data + 2 + 2 * n, allow, 1);
    out->length = 2 * n + 2 + kLookOnPermissionMsgSize;
    return true;
}

int SendClientCommand(CSafeLink& link, const ClientCommand& command) {
    return link.SendCmd(command.command, command.data, command.length);
}
