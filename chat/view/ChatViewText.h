// Text rules of the chat view that need no window: the lines it builds, the
// addresses it lets the browser load, the "chatsink://" links it reports, the
// states of its menu and the file that Save writes.
#pragma once

#include "ChatLines.h"
#include "WinTypes.h"

#include <cstddef>
#include <string>

// The scheme of the links that report to the host instead of navigating.
extern const char kChatSinkScheme[];  // "chatsink://"

// Longest line the view formats, terminator excluded.
enum { CHAT_VIEW_LINE_MAX = 3999 };

// The page addresses of the library's module: "res://Chat.dll/chat.htm" or
// ".../edit.htm".
std::string ChatPageAddress(bool editMode);
// True only for the five built-in pages of the library's module (the
// address compared whole, letters in either case: res: names are).
bool IsBuiltInPage(const char* url);
// True for the top page of the given mode.
bool IsTopPage(const char* url, bool editMode);

// "<a href = 'chatsink://user:N'><font color='#RRGGBB' style='font-size:Ppt'>name</font></a>"
// with the name HTML-escaped and cut so that the closing tags always stay.
std::string FormatUserLink(const char* name, int userNo, COLORREF colour, int pointSize);
// "<font style = 'font-size:Ppt' color = '#rrggbb'>text</font>", text cut so
// that the closing tag always stays.
std::string FormatSinkText(const char* text, COLORREF colour, int pointSize);

// A "chatsink://" link split into its command (before the first ":") and
// argument (after it, every "/" removed); false for any address that does
// not begin with the scheme (its letters in either case).
bool SplitSinkLink(const char* url, std::string* command, std::string* argument);

// Context-menu kinds of the browser.
enum { CHAT_MENU_DEFAULT = 0, CHAT_MENU_TEXTSELECT = 4, CHAT_MENU_ANCHOR = 5 };
// Commands of menu 294.
enum {
    ID_CHAT_SAVE = 40005,
    ID_CHAT_CLEAR = 40006,
    ID_CHAT_AUTOSCROLL = 40007,
    ID_CHAT_COPY = 40008,
    ID_CHAT_COPYURL = 40010,
    ID_CHAT_STOPSHOWING = 40012,
};
struct ChatMenuState {
    bool copyEnabled;
    bool copyUrlEnabled;
    bool autoScrollChecked;
    bool stopShowingChecked;
};
ChatMenuState ChatMenuStateFor(int kind, bool autoScroll, bool stopShowing);

// The file Save writes from the page's content: the scheme taken out of the
// links, the content cut at its insertion mark, between the fixed head and
// tail, every line break as CR LF.
std::string SavedChatFile(const std::string& content);
