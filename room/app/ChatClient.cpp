#include "ChatClient.h"

#include "Hollen.h"

#include <cstring>
#include <string>

namespace {

// Characters a text takes in the control, which keeps a line break as one.
int ControlLength(const char* text) {
    // The count includes the terminator, hence the -1. "ab\r\n" gives 4 and then 3, as the line
    // break counts once; a failed conversion ends as 0.
    int wide = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0) - 1;
    for (const char* p = text; *p; ++p)
        if (p[0] == '\r' && p[1] == '\n') --wide;
    return wide > 0 ? wide : 0;
}

long TextLength(CRichEditCtrl* control) {
    // 1200 is the UTF-16 code page, so the answer is in characters, the unit ControlLength uses,
    // and not in bytes.
    GETTEXTLENGTHEX length = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<long>(control->SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length)));
}

// Characters read past a trim's least cut for the start of the next line:
// more than the longest line the output is given.
const long kLineSearch = 8192;

// Where a trim that must take at least `least` of the `length` characters
// ends: the start of the first line at or after it, else `least` itself (no
// line break near it).
long TrimCut(CRichEditCtrl* control, long least, long length) {
    if (least >= length) return length;
    std::string text(static_cast<size_t>(2 * (kLineSearch + 1) + 1), '\0');
    TEXTRANGEA range;
    range.chrg.cpMin = least - 1;
    range.chrg.cpMax = least + kLineSearch < length ? least + kLineSearch : length;
    range.lpstrText = &text[0];
    long n = static_cast<long>(control->SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    int through = n > 0 ? ChatLineBreakEnd(text.data(), static_cast<size_t>(n)) : -1;
    return through > 0 ? least - 1 + through : least;
}

// A trace line of what is appended (the tests count the lines the output
// got: it keeps only its last characters).
void TraceAppend(const char* text) {
    char line[128] = "CChatClient::Append() : ";
    size_t n = std::strlen(line);
    for (const char* p = text; *p && n + 2 < sizeof line; ++p)
        if (*p != '\r' && *p != '\n') line[n++] = *p;
    line[n++] = '\n';
    line[n] = '\0';
    ::OutputDebugStringA(line);
}

// Holds the mutex for a scope, so each early return in Append releases it. A Win32 mutex lets its
// owning thread take it again without blocking.
class Lock {
public:
    explicit Lock(HANDLE mutex) : m_mutex(mutex) { ::WaitForSingleObject(m_mutex, INFINITE); }
    ~Lock() { ::ReleaseMutex(m_mutex); }

private:
    HANDLE m_mutex;
};

}  // namespace

CChatClient::CChatClient() : m_lock(::CreateMutexA(nullptr, FALSE, nullptr)) {}

CChatClient::~CChatClient() {
    if (m_platform) ::FreeLibrary(m_platform);
    if (m_font) ::DeleteObject(m_font);
    if (m_lock) ::CloseHandle(m_lock);
}

int CChatClient::InitChatClient(CRichEditCtrl* control) {
    if (!control || m_pControl) return 0;
    m_pControl = control;
    control->SetEventMask(control->GetEventMask() | ENM_LINK);
    control->SetAutoURLDetect(TRUE);
    control->SetBackgroundColor(FALSE, kChatBackground);
    m_font = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                           CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, "宋体");
    if (m_font) control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    AttachOutput(this);
    SetEmotionConverter(this);
    m_platform = ::LoadLibraryA("Hollen.dll");
    // A missing library gives 0, but by now the control is attached and a second call would be
    // refused.
    return m_platform ? 1 : 0;
}

bool CChatClient::IsAlive() { return m_pControl && m_pControl->m_hWnd && ::IsWindow(m_pControl->m_hWnd); }

int CChatClient::Append(const char* text, COLORREF colour, int size, DWORD effects) {
    if (!text || !m_lock) return 0;
    Lock lock(m_lock);
    if (!IsAlive()) return 0;
    TraceAppend(text);
    if (!m_holding) {
        Insert(text, colour, size, effects);
        ScrollToEnd();
        return 1;
    }
    // Held: texts of one format go into the control together, a step at a time.
    size_t n = std::strlen(text);
    bool sameFormat = m_pending.colour == colour && m_pending.size == size && m_pending.effects == effects;
    if (!m_pending.text.empty() && (!sameFormat || m_pending.text.size() + n > static_cast<size_t>(kChatTrimStep)))
        InsertPending();
    m_pending.text.append(text, n);
    m_pending.colour = colour;
    m_pending.size = size;
    m_pending.effects = effects;
    return 1;
}

void CChatClient::InsertPending() {
    if (!m_pending.text.empty()) Insert(m_pending.text.c_str(), m_pending.colour, m_pending.size, m_pending.effects);
    m_pending.text.clear();
}

void CChatClient::Insert(const char* text, COLORREF colour, int size, DWORD effects) {
    CRichEditCtrl& c = *m_pControl;
    long selStart = 0, selEnd = 0;
    c.GetSel(selStart, selEnd);

    long length = TextLength(&c);
    int least = ChatTrimStart(static_cast<int>(length), ControlLength(text));
    if (least > 0) {
        long trim = TrimCut(&c, least, length);
        c.SetSel(0, trim);
        c.ReplaceSel("");
        selStart = selStart > trim ? selStart - trim : 0;
        selEnd = selEnd > trim ? selEnd - trim : 0;
    }

    c.SetSel(-1, -1);
    CHARFORMATA format = {};
    format.dwMask = CFM_COLOR | CFM_SIZE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    format.dwEffects = effects & ~static_cast<DWORD>(CFE_AUTOCOLOR);
    format.crTextColor = colour;
    format.yHeight = size * 20;
    format.bCharSet = GB2312_CHARSET;
    c.SetSelectionCharFormat(format);
    c.ReplaceSel(text);

    if (selEnd > selStart) c.SetSel(selStart, selEnd);
}

void CChatClient::ScrollToEnd() {
    if (!m_autoScroll) return;
    CRichEditCtrl& c = *m_pControl;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (::GetScrollInfo(c.m_hWnd, SB_VERT, &info)) {
        int lines = ChatScrollLines(info.nMax, info.nPos, static_cast<int>(info.nPage), c.GetLineCount());
        if (lines > 0) c.LineScroll(lines);
    }
}

void CChatClient::HoldPainting() {
    if (!m_lock) return;
    Lock lock(m_lock);
    if (m_holding || !IsAlive()) return;
    m_holding = true;
    // A hidden control stays as it is: turning its drawing back on would show it.
    m_redrawHeld = (m_pControl->GetStyle() & WS_VISIBLE) != 0;
    if (m_redrawHeld) m_pControl->SendMessage(WM_SETREDRAW, FALSE);
}

void CChatClient::ReleasePainting() {
    if (!m_lock) return;
    Lock lock(m_lock);
    if (!m_holding) return;
    m_holding = false;
    if (!IsAlive()) {
        m_pending.text.clear();
        return;
    }
    InsertPending();
    ScrollToEnd();
    if (m_redrawHeld) {
        m_pControl->SendMessage(WM_SETREDRAW, TRUE);
        // Painted with the next WM_PAINT, once for the whole batch.
        ::RedrawWindow(m_pControl->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
    m_redrawHeld = false;
}

bool CChatClient::EndInView() {
    if (!IsAlive()) return false;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (!::GetScrollInfo(m_pControl->m_hWnd, SB_VERT, &info)) return true;  // no scroll bar: all in view
    return ChatEndInView(info.nMax, info.nPos, static_cast<int>(info.nPage));
}

void CChatClient::ShowEnd() {
    if (IsAlive()) m_pControl->SendMessage(WM_VSCROLL, SB_BOTTOM);
}

void CChatClient::SetBackground(COLORREF colour) {
    if (IsAlive()) m_pControl->SetBackgroundColor(FALSE, colour);
}

int CChatClient::Convert(const char* myName, const char* speaker, const char* text, char* out, int* isLocal) {
    CGetEmotion emotion;
    emotion.SetMyName(myName);
    int shown = emotion.GetEmotion(speaker, text, out);
    // Asked after GetEmotion and on the same object, since the answer concerns the message just
    // converted.
    if (isLocal) *isLocal = emotion.IsLocalMessage();
    return shown;
}
