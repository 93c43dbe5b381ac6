// The HTML lines that channels and their manager show, and the bounded,
// tag-safe appends they are built with.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <string>

// Longest line a channel shows, terminator excluded.
enum { CHAT_SHOWN_LINE_MAX = 3999, CHAT_LINK_MAX = 511 };

// The start of a private line: time stamp and the sender's name (already
// HTML-escaped) before the first "<br>".
std::string PrivateHeader(int hour, int minute, int second, const std::string& escapedName);
// The sender's name field of a line that begins with PrivateHeader; false
// for any other line.
bool PrivateHeaderName(const char* html, std::string* escapedName);

// "#rrggbb" of a colour.
std::string ColourText(COLORREF colour);

// A user's name as a "chatsink://" link in a colour; the name is escaped here.
std::string SpeakerLink(const char* name, int userNo, COLORREF colour);

// text HTML-escaped ("&", "<", ">" and both quotes as references), cut on a
// character boundary so that it holds at most max bytes.
std::string EscapeHtmlText(const char* text, size_t max = 4096);

// The data folder as it stands in a file address inside an HTML attribute
// ("file://" folder "/images/..."): "%", "#" and "?" percent-encoded, so
// that the address keeps the whole folder, then HTML-escaped. GBK
// characters, blanks and backslashes stay as they are: the engine makes the
// address from the characters.
std::string FileAddressFolder(const char* folder);

// Appends html to line while line stays within max bytes; what does not fit
// is cut on a character boundary and never inside a tag.
void AppendHtmlBounded(std::string& line, const char* html, size_t len, size_t max);
