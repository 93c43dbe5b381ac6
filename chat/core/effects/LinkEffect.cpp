#include "LinkEffect.h"

#include "BoundedText.h"

#include <cstring>
#include <string>

BOOL CLinkEffect::Render(char* out, const char* param, const char* text, int outSize) {
    if (!out || !text || outSize <= 0) return FALSE;
    std::string address;
    for (const char* p = param ? param : ""; *p; ++p)
        if (*p != ' ' && *p != '\t') address += *p;
    CBoundedText html(out, static_cast<size_t>(outSize));
    html.Append("<a href='");
    if (address.compare(0, 7, "http://") != 0) html.Append("http://");
    html.AppendAttrValue(address.data(), address.size());
    html.Append("' target=_blank>");
    html.Append(text);
    html.Append("</a>");
    return html.Finish();
}
