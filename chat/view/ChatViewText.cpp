#include "ChatViewText.h"

#include "ChatLines.h"
#include "ChatString.h"
#include "Gbk.h"

#include <cstdio>
#include <cstring>

const char kChatSinkScheme[] = "chatsink://";

namespace {

const char kModule[] = "Chat.dll";
const char* const kPages[] = {"chat.htm", "chatmsg.htm", "systemmsg.htm", "edit.htm", "editmsg.htm"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// s begins with prefix, ASCII letters in either case.
bool StartsWithLetters(const char* s, const char* prefix) {
    for (; *prefix; ++s, ++prefix)
        if (Lower(*s) != Lower(*prefix)) return false;
    return true;
}

bool SameLetters(const char* a, const std::string& b) {
    return std::strlen(a) == b.size() && StartsWithLetters(a, b.c_str());
}

std::string PageAddress(const char* page) { return std::string("res://") + kModule + "/" + page; }

}  // namespace

std::string ChatPageAddress(bool editMode) { return PageAddress(editMode ? "edit.htm" : "chat.htm"); }

bool IsBuiltInPage(const char* url) {
    if (!url) return false;
    for (const char* page : kPages)
        if (SameLetters(url, PageAddress(page))) return true;
    return false;
}

bool IsTopPage(const char* url, bool editMode) { return url && SameLetters(url, ChatPageAddress(editMode)); }

std::string FormatUserLink(const char* name, int userNo, COLORREF colour, int pointSize) {
    char head[160];
    // A COLORREF keeps red in its low byte, so the parts are taken out one by one: 0xE6AF96 is
    // written as #96AFE6.
    std::snprintf(head, sizeof head, "<a href = '%s%s:%d'><font color='#%02X%02X%02X' style='font-size:%dpt'>",
                  kChatSinkScheme, "user", userNo, static_cast<unsigned>(GetRValue(colour)),
                  static_cast<unsigned>(GetGValue(colour)), static_cast<unsigned>(GetBValue(colour)), pointSize);
    static const char kTail[] = "</font></a>";
    std::string line = head;
    // The name gets what the head and the 11-byte tail leave of 3999. A head of 75 bytes leaves
    // 3999 - 75 - 11 = 3913 for the escaped name.
    return line + EscapeHtmlText(name ? name : "", CHAT_VIEW_LINE_MAX - line.size() - (sizeof kTail - 1)) + kTail;
}

std::string FormatSinkText(const char* text, COLORREF colour, int pointSize) {
    char head[96];
    std::snprintf(head, sizeof head, "<font style = 'font-size:%dpt' color = '%s'>", pointSize,
                  ColourText(colour).c_str());
    static const char kTail[] = "</font>";
    std::string line = head;
    // Stopping at 3999 - 7 = 3992 keeps room for the closing tag.
    if (text) AppendHtmlBounded(line, text, std::strlen(text), CHAT_VIEW_LINE_MAX - (sizeof kTail - 1));
    return line + kTail;
}

bool SplitSinkLink(const char* url, std::string* command, std::string* argument) {
    // Only an address of the scheme is the host's: one that merely holds it
    // (in a path, a query, after a character) is anybody's link. A scheme
    // has no case, and an engine may hand it over in either.
    if (!url || !StartsWithLetters(url, kChatSinkScheme)) return false;
    const char* rest = url + sizeof kChatSinkScheme - 1;
    const char* colon = std::strchr(rest, ':');
    command->assign(rest, colon ? static_cast<size_t>(colon - rest) : std::strlen(rest));
    argument->clear();
    if (colon)
        for (const char* p = colon + 1; *p; ++p)
            if (*p != '/') *argument += *p;
    return true;
}

ChatMenuState ChatMenuStateFor(int kind, bool autoScroll, bool stopShowing) {
    ChatMenuState s;
    s.copyEnabled = kind == CHAT_MENU_TEXTSELECT;
    s.copyUrlEnabled = kind == CHAT_MENU_ANCHOR;
    s.autoScrollChecked = autoScroll;
    s.stopShowingChecked = stopShowing;
    return s;
}

namespace {

const char kSaveHead[] =
    "<html>\n<style>\nbody\n{\nmargin: 0,0,0,0;\nscrollbar-3dlight-color: #EEDCBE;\nscrollbar-face-color : "
    "#E8D6B5;\nscrollbar-darkshadow-color : #DECBAB;\nword-break : break-all;\n}\n</style>\n<body "
    "bgcolor='#96afe6'>\n";
const char kSaveTail[] = "\n</body>\n</html>";

// The pattern must be in lower case, since only the text is folded.
size_t FindLastNoCase(const std::string& text, const char* pattern) {
    size_t n = std::strlen(pattern);
    // Starts one past the last possible place, as the test steps back before use: 10 characters
    // and a pattern of 7 start at 4 and try 3 first. A text shorter than the pattern skips the
    // loop.
    for (size_t i = text.size() >= n ? text.size() - n + 1 : 0; i-- > 0;) {
        size_t k = 0;
        while (k < n && Lower(text[i + k]) == pattern[k]) ++k;
        if (k == n) return i;
    }
    return std::string::npos;
}

}  // namespace

std::string SavedChatFile(const std::string& content) {
    // The scheme leaves the links; bytes that only look like it from inside
    // a character are text.
    std::string text = content.c_str();
    text.push_back('\0');
    ReplaceAllWhole(&text[0], kChatSinkScheme, "", static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    // The insertion mark is the last span named "addhere", however the engine
    // writes it (quotes, case, a caret inside, blanks after).
    size_t mark = FindLastNoCase(text, "addhere");
    if (mark != std::string::npos) {
        size_t open = text.rfind('<', mark);
        if (open != std::string::npos) text.resize(open);
    }
    std::string file = kSaveHead + text + kSaveTail;
    std::string out;
    out.reserve(file.size() + file.size() / 16);
    // A CR LF the engine wrote already stays one line break.
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\n' && (i == 0 || file[i - 1] != '\r')) out += '\r';
        out += file[i];
    }
    return out;
}
