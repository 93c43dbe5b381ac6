// The side panel's chat input: an edit control with colours of its own (from
// its owner's reflected WM_CTLCOLOREDIT) and a history of the lines entered,
// which Up and Down bring back.
#pragma once

#include "CInputHistory.h"
#include "Framework.h"

class CEditEx : public CEdit {
    DECLARE_DYNCREATE(CEditEx)

public:
    CEditEx();
    ~CEditEx() override;

    // Both repaint.
    void SetBkColor(COLORREF colour);
    void SetTextColor(COLORREF colour);
    COLORREF GetBkColor() const { return m_bkColour; }
    COLORREF GetTextColor() const { return m_textColour; }
    // The whole text.
    std::string Text() const;

    // Its own keys, before the side panel sees them: Up and Down walk the
    // history (taken), Enter adds the line to it, Delete over the whole text
    // takes the line out of it.
    BOOL PreTranslateMessage(MSG* msg) override;

    CInputHistory m_history;

protected:
    DECLARE_MESSAGE_MAP()
    HBRUSH CtlColor(HDC dc, UINT ctlColor);

private:
    void ShowText(const std::string& text);

    COLORREF m_bkColour;
    COLORREF m_textColour;
    HBRUSH m_brush = nullptr;
};
