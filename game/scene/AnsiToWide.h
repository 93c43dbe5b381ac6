// Multibyte text of the system's ANSI code page to wide text, for the
// overlay's fonts.
#pragma once

#include <string>

// `out` loses its old text; an empty or missing text leaves it empty.
void AnsiToWide(const char* text, std::wstring& out);
