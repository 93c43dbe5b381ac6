// Texts of the private chat window without its window: the line a send
// hands the channel, the participants line, the history file's path and the
// input's text after a picture was chosen.
#pragma once

#include "WinTypes.h"

#include <string>
#include <vector>

enum {
    PRIVATE_TEXT_SIZE = 4000,
    PRIVATE_PICTURE_TEXT_MAX = 3996,
    PRIVATE_PARTICIPANTS_MAX = 1023,
};

// The typed text in the chosen styles, line breaks as "[br][/br]" pairs and
// typed brackets as markup brackets, all in the channel's "&ctst"/"&cted".
std::string PrivateSendLine(const std::string& typed, BOOL bold, BOOL underline, BOOL italic);
// "参与者:" and the names, joined with ", ", at most 1023 bytes.
std::string ParticipantsLine(const std::vector<std::string>& names);
// "<dataDir>\chathistory\<n>.htm".
std::string HistoryPath(const char* dataDir, int historyNo);
// The input's text with picture i's code appended when it fits whole within
// 3996 bytes; otherwise the text as it was.
std::string AppendPictureCodeWhole(const std::string& text, int index);

// The font dialog's style list: index = bold * 2 + italic.
int FontStyleIndex(BOOL bold, BOOL italic);
void FontStyleFromIndex(int index, BOOL* bold, BOOL* italic);
