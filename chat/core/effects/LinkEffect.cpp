#include "LinkEffect.h"

#include "BoundedText.h"
#include "Gbk.h"

#include <cstring>

BOOL CLinkEffect::Render(char* out, const char* param, const char* text, int outSize) {
    if (!out || !text || outSize <= 0) return FALSE;
    // Blanks go; a blank that is the trail byte of a character is no blank.
    // An address as long as the whole output could never fit.
    char address[1024];
    size_t alen = 0;
    const char* p = param ? param : "";
    const size_t plen = std::strlen(p);
    if (plen >= sizeof address || plen >= static_cast<size_t>(outSize)) {
        out[0] = '\0';
        return FALSE;
    }
    for (size_t i = 0; i < plen;) {
        size_t n = gbk::CharLen(p, plen, i);
        if (n == 2 || (p[i] != ' ' && p[i] != '\t')) {
            std::memcpy(address + alen, p + i, n);
            alen += n;
        }
        i += n;
    }
    CBoundedText html(out, static_cast<size_t>(outSize));
    html.Append("<a href='");
    if (alen < 7 || std::memcmp(address, "http://", 7) != 0) html.Append("http://");
    html.AppendAttrValue(address, alen);
    html.Append("' target=_blank>");
    html.AppendText(text);
    html.Append("</a>");
    return html.Finish();
}
