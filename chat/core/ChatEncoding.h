// The client's encoding of a typed line into markup for the wire.
#pragma once

#include "ChatRights.h"
#include "WinTypes.h"

#include <cstddef>

// Sizes of the client's working copy of a typed line and of the encoded line.
enum { CHAT_TYPED_SIZE = 1000, CHAT_LINE_SIZE = 4090 };

// Encodes a typed line: angle brackets escaped, the size and colour codes
// around it, typed brackets written "&sfst;" and "&sfed;", codes written
// "&ctst"/"&cted" turned into brackets, and the codes rights do not allow
// removed.  The text is cut on a character boundary so that everything fits
// in out (capacity counts the terminator).  Returns the encoded length.
size_t EncodeChatLine(const char* text, int size, COLORREF colour, const ChatRights* rights, char* out,
                      size_t capacity);
