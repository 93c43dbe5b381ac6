#include "ChatClient.h"

#include "Hollen.h"

#include <cstring>
#include <string>

namespace {

// Characters a text takes in the control, which keeps a line break as one.
int ControlLength(const char* text) {
    int wide = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0) - 1;
    for (const char* p = text; *p; ++p)
        if (p[0] == '\r' && p[1] == '\n') --wide;
    return wide > 0 ? wide : 0;
}

long TextLength(CRichEditCtrl* control) {
    GETTEXTLENGTHEX length = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<long>(control->SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length)));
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
    return m_platform ? 1 : 0;
}

bool CChatClient::IsAlive() { return m_pControl && m_pControl->m_hWnd && ::IsWindow(m_pControl->m_hWnd); }

int CChatClient::Append(const char* text, COLORREF colour, int size, DWORD effects) {
    if (!text || !m_lock) return 0;
    Lock lock(m_lock);
    if (!IsAlive()) return 0;
    CRichEditCtrl& c = *m_pControl;
    long selStart = 0, selEnd = 0;
    c.GetSel(selStart, selEnd);

    long length = TextLength(&c);
    int trim = ChatTrimCount(static_cast<int>(length), ControlLength(text));
    if (trim > 0) {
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
    TraceAppend(text);

    if (selEnd > selStart) c.SetSel(selStart, selEnd);

    if (m_autoScroll) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (::GetScrollInfo(c.m_hWnd, SB_VERT, &info)) {
            int lines = ChatScrollLines(info.nMax, info.nPos, static_cast<int>(info.nPage), c.GetLineCount());
            if (lines > 0) c.LineScroll(lines);
        }
    }
    return 1;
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
    if (isLocal) *isLocal = emotion.IsLocalMessage();
    return shown;
}
