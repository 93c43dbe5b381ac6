/*
 * Holds the chat view's behaviour without its window: it passes text and settings to the page's
 * script, routes links and right clicks to the sink, and carries out menu commands. Text that
 * arrives before the page is ready waits in a fixed buffer, which TakePage empties when the top
 * page has loaded. Handlers that may call the sink or open the menu run inside an event scope.
 * Destroy only notes the request while one is open, and the teardown follows when the outermost
 * scope is left.
 */
#include "CChatViewCore.h"

#include "ChatGlobals.h"
#include "Gbk.h"

#include <cstdio>
#include <cstring>

CChatViewCore::CChatViewCore(IChatViewSink* sink, int) : m_pSink(sink) {}

CChatViewCore::~CChatViewCore() {
    // A view that is the library's log sink must not be reached after it is gone.
    if (g_log == static_cast<ITextSink*>(this)) g_log = nullptr;
}

// False both when no page is loaded and when the script call fails, so callers can treat the two
// alike.
bool CChatViewCore::CallPage(const char* name, const PageArg* args, int count, std::string* result) {
    return m_page && m_page->Call(name, args, count, result);
}

void CChatViewCore::AppendPending(const char* html, BOOL addBr) {
    size_t have = std::strlen(m_szPending), len = std::strlen(html);
    // A line is kept whole or dropped whole; so is its line break.
    if (have + len >= PENDING_MAX) return;
    // The copy includes the terminator. Text may end at PENDING_MAX - 1 and a break at
    // PENDING_MAX, so the buffer needs PENDING_MAX + 1 bytes.
    std::memcpy(m_szPending + have, html, len + 1);
    have += len;
    static const char kBr[] = "<br>";
    if (addBr && have + (sizeof kBr - 1) <= PENDING_MAX) std::memcpy(m_szPending + have, kBr, sizeof kBr);
}

// Returns 1 only when the page took the line; a queued or dropped line gives 0. While showing is
// stopped, lines are discarded, not queued.
int CChatViewCore::AddChat(const char* html, BOOL addBr, int) {
    if (m_bStopShowing || !html || !*html) return 0;
    if (!m_page) {
        AppendPending(html, addBr);
        return 0;
    }
    std::string line = html;
    if (addBr) line += "<br>";
    PageArg args[] = {PageArg::Text(line.c_str()), PageArg::Number(m_bAutoScroll)};
    if (CallPage("addChat", args, 2)) return 1;
    // The original html goes in, not line, because AppendPending adds the break itself. It waits
    // there until the next load of the top page.
    AppendPending(html, addBr);
    return 0;
}

// Unlike AddChat, this ignores the stop-showing switch and queues nothing; it returns 1 even when
// no page took the text.
int CChatViewCore::AddBro(const char* html) {
    if (!html || !*html) return 0;
    PageArg args[] = {PageArg::Text(html), PageArg::Number(m_bAutoScroll)};
    CallPage("addBro", args, 2);
    return 1;
}

int CChatViewCore::SetOption(const ChatViewOption* option) {
    if (!option) return 0;
    if (option->type == VIEWOPT_BKCOLOR) {
        SetBkColor(option->colour);
    } else if (option->type == VIEWOPT_BKIMAGE) {
        // The record holds 1024 bytes; a path without its terminator ends there.
        char path[sizeof option->path + 1];
        std::memcpy(path, option->path, sizeof option->path);
        path[sizeof option->path] = '\0';
        SetBkImage(path);
    }
    return 0;
}

void CChatViewCore::SetBkColor(COLORREF colour) {
    // Remembered before the call, so a colour set without a page still takes effect when TakePage
    // applies it.
    m_clrBack = colour;
    std::string text = ColourText(colour);
    PageArg arg = PageArg::Text(text.c_str());
    CallPage("setBkColor", &arg, 1);
}

void CChatViewCore::SetBkImage(const char* path) {
    if (!path) return;
    if (m_page) {
        PageArg arg = PageArg::Text(path);
        CallPage("setBkImage", &arg, 1);
    } else {
        // Without a page the path is kept for TakePage to apply.
        gbk::CopyBounded(m_szBackImage, sizeof m_szBackImage, path);
    }
}

void CChatViewCore::Clear() { CallPage("clear", nullptr, 0); }

int CChatViewCore::AddUserLink(const char* name, int userNo, COLORREF colour, int pointSize) {
    std::string line = FormatUserLink(name, userNo, colour, pointSize);
    return AddChat(line.c_str(), 0, 0);
}

int CChatViewCore::GetTextSink(ITextSink** out) {
    if (!out) return 0;
    *out = this;
    return 1;
}

int CChatViewCore::AddText(const char* text, COLORREF colour, int pointSize, int reserved) {
    return AddTextEx(text, colour, pointSize, reserved, 0, 0);
}

int CChatViewCore::AddTrace(const char* text, COLORREF colour, int pointSize, int reserved) {
    return AddTextEx(text, colour, pointSize, reserved, 0, 0);
}

// Returns 1 whether the line was shown, queued or dropped, unlike AddChat.
int CChatViewCore::AddTextEx(const char* text, COLORREF colour, int pointSize, int, BOOL addBr, int) {
    std::string line = FormatSinkText(text, colour, pointSize);
    AddChat(line.c_str(), addBr, 0);
    return 1;
}

int CChatViewCore::AddTraceEx(const char* text, COLORREF colour, int pointSize, int reserved, BOOL addBr,
                              int reserved2) {
    return AddTextEx(text, colour, pointSize, reserved, addBr, reserved2);
}

int CChatViewCore::Release() {
    Destroy();
    return 1;
}

// True means that the navigation is to be cancelled. Only built-in pages load; another address is
// at most reported to the sink as a link. Leaving the scope may delete the view, so the result
// must not depend on members.
bool CChatViewCore::OnBeforeNavigate(const char* url) {
    CEventScope scope(this);
    if (IsBuiltInPage(url)) return false;
    try {
        std::string command, argument;
        if (m_pSink && SplitSinkLink(url, &command, &argument)) m_pSink->OnLink(command.c_str(), argument.c_str(), 0);
    } catch (...) {
    }
    return true;
}

void CChatViewCore::OnDocumentComplete(const char* url, bool topLevel) {
    CEventScope scope(this);
    try {
        TakePage(url, topLevel);
    } catch (...) {
    }
}

void CChatViewCore::TakePage(const char* url, bool topLevel) {
    if (!topLevel || !IsTopPage(url, m_bEditMode != FALSE) || !HasBrowser()) return;
    // Every load of the top page brings a new document; the old one is gone.
    m_page = nullptr;
    m_page = TakeDocument();
    if (!m_page) return;
    // The pending text leaves the buffer before the page sees it.
    std::string pending = m_szPending;
    // Emptied first because AddChat may queue the text again if the page refuses it; otherwise it
    // would be stored behind its own old copy. Breaks are already in the text, hence no addBr.
    m_szPending[0] = '\0';
    AddChat(pending.c_str(), 0, 0);
    PageArg zero = PageArg::Number(0);
    CallPage("disableScroll", &zero, 1);
    SetBkColor(m_clrBack);
    if (m_szBackImage[0]) SetBkImage(m_szBackImage);
}

// The address must be stored before the click is delivered, since OnChatContextMenu reads it from
// m_szHref.
void CChatViewCore::OnRightClick(IHitElement* hit, int kind, int x, int y) {
    CEventScope scope(this);
    if (OnRightClickElement(hit)) DeliverRightClick(kind, x, y);
}

bool CChatViewCore::OnRightClickElement(IHitElement* hit) {
    // The nearest element with an address: text inside a link names the link.
    m_szHref[0] = '\0';
    try {
        // With no element, or none that has an address, m_szHref stays empty and the click still
        // goes on.
        for (IHitElement* e = hit; e; e = e->Parent()) {
            if (const char* href = e->Href()) {
                gbk::CopyBounded(m_szHref, sizeof m_szHref, href);
                return true;
            }
        }
    } catch (...) {
        m_szHref[0] = '\0';
        return false;
    }
    return true;
}

void CChatViewCore::OnChatContextMenu(int kind, int x, int y) {
    CEventScope scope(this);
    // Memory running short while the link is copied or split ends this click.
    try {
        std::string url;
        if (kind == CHAT_MENU_ANCHOR) {
            url = m_szHref;
            // A separate copy for the copy-link command: m_szHref is rewritten by each right
            // click, this one only by a click on a link.
            gbk::CopyBounded(m_szLinkUrl, sizeof m_szLinkUrl, m_szHref);
            std::string command, argument;
            // A link in the sink's own form goes to the sink alone; no menu is shown for it.
            if (SplitSinkLink(url.c_str(), &command, &argument)) {
                if (m_pSink) m_pSink->OnLinkContextMenu(x, y, command.c_str(), argument.c_str(), 0);
                return;
            }
        }
        if (m_pSink) {
            BOOL handled = 0;
            m_pSink->OnContextMenu(x, y, kind, url.c_str(), &handled, 0);
            // If the sink ended the view in this callback, the scope has held the teardown back,
            // and a menu must not open for it.
            if (handled || m_destroyPending) return;
        }
    } catch (...) {
        return;
    }
    ShowMenu(x, y, ChatMenuStateFor(kind, m_bAutoScroll != FALSE, m_bStopShowing != FALSE));
}

// True tells the caller that the id was one of the view's own. The scope keeps the object alive
// while a command runs its dialog.
bool CChatViewCore::OnCommand(int id) {
    CEventScope scope(this);
    switch (id) {
    case ID_CHAT_SAVE: Save(); return true;
    case ID_CHAT_CLEAR: Clear(); return true;
    case ID_CHAT_AUTOSCROLL: SetAutoScroll(!m_bAutoScroll); return true;
    case ID_CHAT_COPY:
        if (HasBrowser()) CopySelection();
        return true;
    case ID_CHAT_COPYURL: CopyLinkUrl(); return true;
    case ID_CHAT_STOPSHOWING: m_bStopShowing = !m_bStopShowing; return true;
    default: return false;
    }
}

void CChatViewCore::CopyLinkUrl() { PutOnClipboard(m_szLinkUrl); }

int CChatViewCore::ExecCommand(int command) {
    if (command == VIEWCMD_COPY) {
        if (HasBrowser()) CopySelection();
        return 1;
    }
    if (command == VIEWCMD_COPYURL) {
        CopyLinkUrl();
        return 1;
    }
    return 0;
}

int CChatViewCore::Save() {
    std::string path;
    if (!AskSavePath(&path)) return 0;
    // Checked after the dialog, because messages handled while it was open may have taken the page
    // away.
    if (!m_page) return 0;
    std::string content;
    if (!CallPage("GetContent", nullptr, 0, &content)) return 0;
    return WriteSavedFile(path, SavedChatFile(content));
}

int CChatViewCore::WriteSavedFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes, so
    // its failure counts as a failed save.
    ok = std::fclose(f) == 0 && ok;
    return ok ? 1 : 0;
}

// Safe to repeat: once teardown has begun further calls return, and inside an event they just set
// the flag again.
void CChatViewCore::Destroy() {
    if (m_destroyed) return;
    if (m_eventDepth > 0) {
        m_destroyPending = true;
        return;
    }
    FinishDestroy();
}

// With two nested scopes the depth goes 2, 1, 0, and teardown starts only at 0.
void CChatViewCore::LeaveEvent() {
    if (--m_eventDepth == 0 && m_destroyPending) FinishDestroy();
}

void CChatViewCore::FinishDestroy() {
    // Set first, so a Destroy that comes back in during teardown does nothing. The page pointer is
    // dropped before its document is released, and DeleteSelf comes last because no member may be
    // used after it.
    m_destroyed = true;
    if (g_log == static_cast<ITextSink*>(this)) g_log = nullptr;
    m_page = nullptr;
    ReleaseDocument();
    ReleaseWindowSide();
    DeleteSelf();
}
