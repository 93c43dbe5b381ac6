/*
 * Wraps a text in a font element coloured by the parameter. The parameter is parsed first and only
 * its accepted span reaches the markup; a refused colour yields FALSE and an empty string.
 */
#include "ColorEffect.h"

#include "BoundedText.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void TrimBlanks(const char* s, size_t* b, size_t* e) {
    while (*b < *e && IsBlank(s[*b])) ++*b;
    while (*e > *b && IsBlank(s[*e - 1])) --*e;
}

}  // namespace

bool CColorEffect::ParseColour(const char* param, size_t* start, size_t* len) {
    if (!param) return false;
    size_t b = 0, e = std::strlen(param);
    TrimBlanks(param, &b, &e);
    // Quotes count only as a pair, so a lone ' is not taken for both ends and fails the letter
    // test below. For "' red '" the span shrinks from 0..7 to 1..6, then the second trim gives
    // start 2, length 3.
    if (e - b >= 2 && param[b] == '\'' && param[e - 1] == '\'') {
        ++b;
        --e;
        TrimBlanks(param, &b, &e);
    }
    if (b == e) return false;
    bool ok;
    if (param[b] == '#') {
        ok = e - b == 7;
        for (size_t i = b + 1; ok && i < e; ++i) ok = IsHex(param[i]);
    } else {
        ok = true;
        for (size_t i = b; ok && i < e; ++i) ok = IsLetter(param[i]);
    }
    if (!ok) return false;
    *start = b;
    *len = e - b;
    return true;
}

BOOL CColorEffect::Render(char* out, const char* param, const char* text, int outSize) {
    if (!out || !text || outSize <= 0) return FALSE;
    out[0] = '\0';
    size_t start = 0, len = 0;
    if (!ParseColour(param, &start, &len)) return FALSE;
    CBoundedText html(out, static_cast<size_t>(outSize));
    // The attribute stands unquoted; this relies on ParseColour passing only letters or # with hex
    // digits, so no blank or > can end it early.
    html.Append("<font color=");
    html.Append(param + start, len);
    html.AppendChar('>');
    html.AppendText(text);
    html.Append("</font>");
    return html.Finish();
}
