// A rich-edit control of a dialog (RICHEDIT or RichEdit20A): thin calls on its window.
#pragma once

#include "CWnd.h"

#include <richedit.h>

// Wrappers that hide how each message packs its arguments and results; m_hWnd must already be a
// rich-edit window.
class CRichEditCtrl : public CWnd {
public:
    DWORD GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }
    DWORD SetEventMask(DWORD mask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, mask)); }
    // EM_AUTOURLDETECT answers zero on success, so the comparison turns that into TRUE.
    BOOL SetAutoURLDetect(BOOL on) { return SendMessage(EM_AUTOURLDETECT, on) == 0; }
    // The previous background; useSystem picks the system's window colour instead.
    COLORREF SetBackgroundColor(BOOL useSystem, COLORREF colour) {
        return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, useSystem, colour));
    }
    // Characters (not counting the line breaks' second byte differently per version).
    long GetTextLength() const { return static_cast<long>(::GetWindowTextLengthA(m_hWnd)); }
    // Positions are character indexes and `end` is exclusive; equal values mean a bare caret.
    void GetSel(long& start, long& end) const {
        CHARRANGE r = {0, 0};
        SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
        start = r.cpMin;
        end = r.cpMax;
    }
    // The range 0, -1 selects the whole text.
    void SetSel(long start, long end) {
        CHARRANGE r = {start, end};
        SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    }
    // With an empty selection this inserts at the caret.
    void ReplaceSel(const char* text, BOOL canUndo = FALSE) {
        SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
    }
    // The control tells structure versions apart by cbSize, so it is set here; the caller fills
    // dwMask to say which members count.
    BOOL SetSelectionCharFormat(CHARFORMATA& format) {
        format.cbSize = sizeof format;
        return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
    }
    // The returned mask names the attributes that are uniform over the selection.
    DWORD GetSelectionCharFormat(CHARFORMATA& format) const {
        format.cbSize = sizeof format;
        return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
    }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    // The horizontal count travels in wParam, hence the swapped order.
    BOOL LineScroll(int lines, int chars = 0) { return static_cast<BOOL>(SendMessage(EM_LINESCROLL, chars, lines)); }
};
