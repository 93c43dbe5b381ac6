// The payloads of the commands the program sends, built in one place for the
// program and for the stand-in server's tests. Each Build function fills a
// ClientCommand (false, and nothing to send, when its arguments do not fit);
// send it with SendClientCommand.
#pragma once

#include "RoomCommands.h"
#include "SafeLinkFrame.h"
#include "WinTypes.h"

class CSafeLink;

const int kChatHeaderSize = 5;                         // u16 target, 3 colour bytes
const int kChatRelayHeaderSize = 2;                    // the sender's u16 id that the relay (15) puts in front
// The longest text that a relay of the line still carries back: 4087 bytes.
const int kMaxChatText = kSafeLinkMaxPayload - kChatRelayHeaderSize - kChatHeaderSize;
const int kMaxGameDataLength = 1023;                  // data after the type byte
const int kLookOnPermissionMsgSize = 6;               // 0xC2, allow, s32 count
const int kMaxLookOnIds = (kSafeLinkMaxPayload - 2 - kLookOnPermissionMsgSize) / 2;

struct ClientCommand {
    unsigned char command;
    int length;
    char data[kSafeLinkMaxPayload];
};

bool BuildStartRequest(ClientCommand* out);
bool BuildLobbyRequest(ClientCommand* out);
// text: textLength bytes without a NUL, cut to kMaxChatText on a GBK character
// boundary; the colour goes as its red, green and blue bytes.
bool BuildChat(ClientCommand* out, WORD target, COLORREF colour, const char* text, int textLength);
// A game message: the type byte, then 0..kMaxGameDataLength bytes.
bool BuildGameData(ClientCommand* out, unsigned char type, const void* data, int length);
// The look-on permission notice as a game message (count -1: every looker-on
// of the sender).
bool BuildLookOnPermission(ClientCommand* out, unsigned char allow, int count);
// The permission for n (1..kMaxLookOnIds) listed users.
bool BuildLookOnPermissionList(ClientCommand* out, int n, const WORD* ids, unsigned char allow);
bool BuildNetworkCheck(ClientCommand* out, WORD id);
bool BuildKick(ClientCommand* out, WORD id);

// The 6-byte look-on permission notice.
void PutLookOnPermissionMsg(char out[kLookOnPermissionMsgSize], unsigned char allow, int count);

// CSafeLink::SendCmd of a built command.
int SendClientCommand(CSafeLink& link, const ClientCommand& command);
