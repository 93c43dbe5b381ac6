// The chat library's data folder: the numbered pictures of the picture
// picker with "images\emotions.ini", the hover frame "images\frame.bmp",
// the emotion effect's "images\emotion.gif", and a seeded "emotions.dat".
// Texts in the files are GBK, as the library reads them.
#pragma once

#include <string>

enum { CHAT_DATA_PICTURES = 24 };

// Writes into folder (made if missing) and its "images" folder.
bool WriteChatData(const std::string& folder);
// UTF-8 to GBK; empty when the text has a character GBK lacks.
std::string ToGbk(const std::string& utf8);
