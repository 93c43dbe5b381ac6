// The side panel's chat output on its rich edit control (RichEdit 2.0, so
// that addresses show as links): the chat client's rules are its core's; this
// appends to the control under a lock of its own and converts emotion
// commands with the platform library's CGetEmotion.
#pragma once

#include "CChatClientCore.h"
#include "Framework.h"

#include <string>

class CChatClient : public CChatClientCore, private IChatOutput, private IEmotionConverter {
public:
    CChatClient();
    ~CChatClient() override;

    // Takes the control (once): link notifications on, automatic address
    // detection, the background and the font; then a second reference to
    // the platform library. 1 when that library is there; 0 for NULL, a
    // second call, or no library (the output works without it).
    int InitChatClient(CRichEditCtrl* control);
    // Keeps the last line in view after each append (on by default).
    void SetAutoScroll(bool on) { m_autoScroll = on; }
    // The output's last line is in view (also when nothing scrolls).
    bool EndInView();
    // Scrolls the output to its last line.
    void ShowEnd();

private:
    bool IsAlive() override;
    int Append(const char* text, COLORREF colour, int size, DWORD effects) override;
    void SetBackground(COLORREF colour) override;
    // Drawing stays off while held; scrolled and repainted once as it ends.
    void HoldPainting() override;
    void ReleasePainting() override;
    int Convert(const char* myName, const char* speaker, const char* text, char* out, int* isLocal) override;
    // With auto-scroll, the last line into view.
    void ScrollToEnd();
    // Into the control at its end, after a trim of its start when it would
    // hold too much; a selection of the user's stays.
    void Insert(const char* text, COLORREF colour, int size, DWORD effects);
    void InsertPending();

    CRichEditCtrl* m_pControl = nullptr;
    bool m_autoScroll = true;
    bool m_holding = false;
    bool m_redrawHeld = false;  // WM_SETREDRAW FALSE was sent for the batch
    struct Pending {
        std::string text;       // held texts of one format, not yet in the control
        COLORREF colour = 0;
        int size = 0;
        DWORD effects = 0;
    } m_pending;
    HFONT m_font = nullptr;
    HANDLE m_lock;
    HMODULE m_platform = nullptr;
};
