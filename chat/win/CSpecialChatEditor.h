// The special chat editor (template 286): one message composed piece by
// piece with a live preview, then sent as one line. It is the sink of its own
// preview, whose links and menus it leaves alone.
#pragma once

#include "CChatInputEdit.h"
#include "CColorPicker.h"
#include "CDialogImpl.h"
#include "CHoverButton.h"
#include "CImageButton.h"
#include "CPicturePicker.h"
#include "CSkinPanel.h"
#include "CToolTipWnd.h"
#include "IChatView.h"
#include "LifeGuard.h"
#include "SpecialEditorCore.h"

class CEffectRegistry;

class CSpecialChatEditor : public CDialogImpl, public IChatViewSink {
public:
    // The registry is kept as a plain pointer and the destructor does not delete it, so it must
    // outlive the editor.
    CSpecialChatEditor(CEffectRegistry* registry, const ChatRights* rights);
    ~CSpecialChatEditor() override;

    int OnLink(const char*, const char*, int) override { return 0; }
    int OnContextMenu(int, int, int, const char*, BOOL*, int) override { return 0; }
    int OnLinkContextMenu(int, int, const char*, const char*, int) override { return 0; }

    // The line to send (codes written "&ctst"/"&cted") within max bytes; 0
    // when the message is empty.
    int GetResult(char* out, int max) const { return m_core.GetResult(out, max); }

    CEffectRegistry* m_pRegistry;
    // Null until OnInitDialog has run, and checked before use. It is released through its own
    // Destroy, not with delete.
    IChatView* m_pView = nullptr;
    // Holds the real message along with the current style, size and colour; the preview only
    // displays it. Change the core first, then the view.
    CSpecialEditorCore m_core;
    HWND m_hEffectCombo = nullptr;
    CChatInputEdit m_edit;
    CHoverButton m_btnApply, m_btnSend;
    // The bold, italic and underline buttons mirror flags in m_core, so change their latch through
    // SetLatched whenever those flags change.
    CImageButton m_btnClear, m_btnPicture, m_btnFont, m_btnBold, m_btnItalic, m_btnUnderline, m_btnColour, m_btnUndo,
        m_btnNewLine, m_btnClose;
    CColorPicker m_colourPicker;
    CPicturePicker m_picturePicker;
    CToolTipWnd m_toolTip;
    CSkinPanel m_panelTop, m_panelBottom;
    // Loaded in OnInitDialog and handed to Windows for each background paint, so it has to last as
    // long as the window. The destructor deletes it.
    HBRUSH m_brushBack = nullptr;

    // The ids are plain numbers here and must agree with the toolbar and tip tables in the source
    // file.
    BEGIN_MSG_MAP(CSpecialChatEditor)
        MESSAGE_HANDLER(WM_MOVE, OnMove)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        NOTIFY_HANDLER(1011, CPN_SELCHANGE, OnColourChanged)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(1004, OnSend)
        COMMAND_ID_HANDLER(1005, OnApply)
        COMMAND_HANDLER(1006, CBN_SELCHANGE, OnEffectChanged)
        COMMAND_ID_HANDLER(1012, OnNewLine)
        COMMAND_ID_HANDLER(1013, OnPictures)
        COMMAND_ID_HANDLER(1014, OnClear)
        COMMAND_ID_HANDLER(1020, OnUndo)
        COMMAND_ID_HANDLER(1046, OnFont)
        COMMAND_ID_HANDLER(1052, OnColour)
        COMMAND_RANGE_HANDLER(1054, 1056, OnStyle)
        MESSAGE_HANDLER(WM_CTLCOLORDLG, OnCtlColorDlg)
        MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColorStatic)
        MESSAGE_HANDLER(WM_PICTURE_CHOSEN, OnPictureChosen)
    END_MSG_MAP()

private:
    LRESULT OnMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    LRESULT OnColourChanged(int, NMHDR*, BOOL&);
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSend(WORD, WORD, HWND, BOOL&);
    LRESULT OnApply(WORD, WORD, HWND, BOOL&);
    LRESULT OnEffectChanged(WORD, WORD, HWND, BOOL&);
    LRESULT OnNewLine(WORD, WORD, HWND, BOOL&);
    LRESULT OnPictures(WORD, WORD, HWND, BOOL&);
    LRESULT OnClear(WORD, WORD, HWND, BOOL&);
    LRESULT OnUndo(WORD, WORD, HWND, BOOL&);
    LRESULT OnFont(WORD, WORD, HWND, BOOL&);
    LRESULT OnColour(WORD, WORD, HWND, BOOL&);
    LRESULT OnStyle(WORD, WORD id, HWND, BOOL&);
    // Ownership stays with the editor: Windows uses the returned brush without deleting it.
    LRESULT OnCtlColorDlg(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(m_brushBack); }
    LRESULT OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnPictureChosen(UINT, WPARAM wParam, LPARAM, BOOL&);

    // Takes the typed text in as a piece; one refused as too long is told
    // in a box and stays in the input.
    EditorAdd Apply();
    void End(int result);
    void FocusInput();
    void AfterStep();   // send and undo follow the message
    void ShowAll();     // the preview shows the whole message again
    void SetLatched(CImageButton& button, BOOL on);
    CLifeGuard m_life;
};
