// The chat's data in the game's folder: the action commands of the platform
// library's CGetEmotion (actions.txt), the side panel's ready-made phrases
// (phrase.txt) and the game kind's help document (help.htm), all GBK text.
#pragma once

#include <string>

// The action table as UTF-8 text (the file holds it in GBK).
std::string ActionTableText();
// Writes the three files into the folder; false after printing what went wrong.
bool WriteChatPhrases(const std::string& gameFolder);
