// The two settings of the private chat window kept in "chat.ini" of the data
// folder: which key sends, and whether the window hides after sending.
#pragma once

#include "WinTypes.h"

#include <string>

struct ChatSendSettings {
    BOOL ctrlEnterSends;  // 1: Ctrl+Enter sends; 0: Enter sends
    BOOL closeAfterSend;
};

std::string ChatIniPath();
// No file: Enter sends, no hiding. A file without the keys: Ctrl+Enter sends.
ChatSendSettings ReadChatIni();
// Makes the file with its default text when it is missing, then writes both
// keys; false when the file cannot be made.
bool WriteChatIni(const ChatSendSettings& settings);
