// The emotion-language dialogs: the list of phrases with add, edit and
// delete, which returns the chosen phrase's command (template 295), and the
// editor of one phrase with its checks (template 296).
#pragma once

#include "CDialogImpl.h"
#include "CHoverButton.h"
#include "PhraseEditRules.h"
#include "PhraseStore.h"

#include <commctrl.h>

#include <string>
#include <vector>

// The dialog works on its own PhraseRecord and GetRecord copies that out whole, so the caller's
// record does not change while the dialog is open.
class CPhraseEditDlg : public CDialogImpl {
public:
    CPhraseEditDlg();
    // Edits a stored phrase: its command cannot be changed.
    explicit CPhraseEditDlg(const PhraseRecord& record);
    void GetRecord(PhraseRecord* out) const { *out = m_record; }

    PhraseRecord m_record;

    BEGIN_MSG_MAP(CPhraseEditDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnOk)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    bool m_bEditing;
};

class CEmotionLangDlg : public CDialogImpl {
public:
    explicit CEmotionLangDlg(PhraseStore* store);
    ~CEmotionLangDlg() override;
    // lstrcpynA copies at most size - 1 characters and ends them with a zero: with size 4,
    // "abcdef" comes back as "abc". A buffer of 32 takes the longest command the dialog can hold.
    void GetCommand(char* buffer, int size) const { ::lstrcpynA(buffer, m_szCommand, size); }

    // A raw pointer from the constructor's caller, so the store has to stay valid for as long as
    // the dialog uses it.
    PhraseStore* m_pStore;
    HWND m_hList = nullptr;
    // Each of these creates its nine pens when constructed, so the dialog object holds 45 GDI pens
    // even before it has a window.
    CHoverButton m_btnChoose, m_btnDelete, m_btnAdd, m_btnEdit, m_btnExit;
    HBRUSH m_brushBack = nullptr;
    // Starts empty, so GetCommand gives an empty string until a command has been stored here. It
    // holds 31 characters and the terminator.
    char m_szCommand[32] = "";

    // Escape reaches a dialog as IDCANCEL, so it takes the same way out as button 1038.
    BEGIN_MSG_MAP(CEmotionLangDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        COMMAND_ID_HANDLER(IDCANCEL, OnExit)
        COMMAND_ID_HANDLER(1038, OnExit)
        COMMAND_ID_HANDLER(1034, OnAdd)
        COMMAND_ID_HANDLER(1036, OnEdit)
        COMMAND_ID_HANDLER(1033, OnDelete)
        COMMAND_ID_HANDLER(1037, OnChoose)
        NOTIFY_HANDLER(1025, NM_DBLCLK, OnDoubleClick)
        MESSAGE_HANDLER(WM_CTLCOLORDLG, OnCtlColorDlg)
        MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColorStatic)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnExit(WORD, WORD, HWND, BOOL&);
    LRESULT OnAdd(WORD, WORD, HWND, BOOL&);
    LRESULT OnEdit(WORD, WORD, HWND, BOOL&);
    LRESULT OnDelete(WORD, WORD, HWND, BOOL&);
    LRESULT OnChoose(WORD, WORD, HWND, BOOL&);
    LRESULT OnDoubleClick(int, NMHDR*, BOOL&);
    // Windows does not delete a brush returned from this message, so the handle stays the dialog's
    // own and must live as long as the dialog can be painted.
    LRESULT OnCtlColorDlg(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(m_brushBack); }
    LRESULT OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&);

    void FillList();
    void InsertRows(int at, const std::vector<PhraseListRow>& rows);
    void Autosize();
    void SelectRow(int row);
    int SelectedRow() const;
    std::string RowCommand(int row) const;
};
