// Texts of the About dialog and of its system-menu item.
#pragma once

#include <string>

const int kVersionMajor = 1;
const int kVersionMinor = 0;
// System-menu command that opens the About dialog.
const unsigned kAboutCommand = 106;

std::string AboutVersionText();                          // "1.0"
std::string AboutDateText(const char* buildDate);       // "发布日期 " + the build date
std::string AboutMenuItemText(const char* gameTitle);   // "关于：" + the title
// Only the About command itself, not with other flag bits.
inline bool IsAboutCommand(unsigned id) { return id == kAboutCommand; }
