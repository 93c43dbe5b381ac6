// Judges HTML that the chat library produced from other users' text: every
// tag and attribute must be one of the library's own templates, no attribute
// may be an event handler, no address may run script, and every quote must be
// closed, and no lead byte of a double-byte character may stand before a
// quote or an angle bracket.  Text between tags is not judged otherwise.
#pragma once

#include <string>

// True when html passes; otherwise *why (when given) says what failed and where.
bool JudgeChatHtml(const std::string& html, std::string* why = nullptr);
