#include "ImageEffect.h"

#include "BoundedText.h"

#include <cstring>

namespace {

// A file name keeps only these bytes, so it can name nothing outside the
// pictures folder and cannot leave its attribute.
bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

}  // namespace

BOOL CImageEffect::Render(char* out, const char* param, const char* text, int outSize) {
    if (!out || !text || outSize <= 0) return FALSE;
    const char* name = text;
    for (const char* p = text; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    CBoundedText html(out, static_cast<size_t>(outSize));
    html.Append("<img src='file://%local_directory%/images/");
    for (const char* p = name; *p; ++p)
        if (IsNameByte(*p)) html.AppendChar(*p);
    html.Append("'>");
    return html.Finish();
}
