#include "ChatLines.h"

#include "ChatString.h"
#include "Gbk.h"

#include <algorithm>

#include <cstdio>
#include <cstring>

namespace {
const char kPrivateHead[] = "<font style='font-size:9pt' color = white>[";
}

std::string PrivateHeader(int hour, int minute, int second, const std::string& escapedName) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%d:%d:%d] ", hour, minute, second);
    return kPrivateHead + std::string(stamp) + escapedName + "<br></font>";
}

bool PrivateHeaderName(const char* html, std::string* escapedName) {
    if (!html || std::strncmp(html, kPrivateHead, sizeof kPrivateHead - 1) != 0) return false;
    // The stamp holds only digits and colons, so the first "] " ends it even when the name
    // contains one too; an escaped name has no "<", so the next "<br>" ends the name.
    const char* stampEnd = std::strstr(html + sizeof kPrivateHead - 1, "] ");
    if (!stampEnd) return false;
    const char* br = std::strstr(stampEnd, "<br>");
    if (!br) return false;
    escapedName->assign(stampEnd + 2, static_cast<size_t>(br - (stampEnd + 2)));
    return true;
}

std::string EscapeHtmlText(const char* text, size_t max) {
    size_t len = text ? std::strlen(text) : 0;
    // Six bytes for each input byte is the longest escape, plus one for the terminator; the string
    // then shrinks to the length written.
    std::string out(std::min(len * 6, max) + 1, '\0');
    out.resize(EscapeHtml(text, &out[0], out.size()));
    return out;
}

std::string FileAddressFolder(const char* folder) {
    // None of these bytes is ever the trail byte of a character.
    std::string address;
    for (const char* p = folder ? folder : ""; *p; ++p) {
        if (*p == '%' || *p == '#' || *p == '?') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned>(static_cast<unsigned char>(*p)));
            address += code;
        } else {
            address += *p;
        }
    }
    return EscapeHtmlText(address.c_str(), address.size() * 6);
}

std::string ColourText(COLORREF colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(GetRValue(colour)),
                  static_cast<unsigned>(GetGValue(colour)), static_cast<unsigned>(GetBValue(colour)));
    return text;
}

std::string SpeakerLink(const char* name, int userNo, COLORREF colour) {
    char head[160];
    std::snprintf(head, sizeof head,
                  "<a style = 'text-decoration:none' href = '%s%s:%d'><font color = '#%02x%02x%02x' "
                  "style='font-size:9pt'>",
                  "chatsink://", "user", userNo, static_cast<unsigned>(GetRValue(colour)),
                  static_cast<unsigned>(GetGValue(colour)), static_cast<unsigned>(GetBValue(colour)));
    std::string link = head;
    static const char kTail[] = "</font></a>";
    // The name gets what the head and tail leave of CHAT_LINK_MAX, so the closing tags always fit.
    return link + EscapeHtmlText(name, CHAT_LINK_MAX - link.size() - (sizeof kTail - 1)) + kTail;
}

void AppendHtmlBounded(std::string& line, const char* html, size_t len, size_t max) {
    if (line.size() >= max || len == 0) return;
    size_t room = max - line.size();
    if (len <= room) {
        line.append(html, len);
        return;
    }
    size_t cut = gbk::CutLength(html, len, room);
    // A tag left open by the cut would swallow whatever follows it.
    const char* lt = nullptr;
    // Scans back from the cut: a ">" first means no tag is open. With room 4, "ab<br>" is cut to
    // "ab<b", the "<" is found at 2, and only "ab" is appended.
    for (size_t i = cut; i-- > 0;) {
        if (html[i] == '>') break;
        if (html[i] == '<') {
            lt = html + i;
            break;
        }
    }
    if (lt) cut = static_cast<size_t>(lt - html);
    line.append(html, cut);
}
