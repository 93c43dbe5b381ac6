#include "CEmotionLangDlg.h"

#include "ChatIds.h"
#include "DrawBitmap.h"
#include "Gbk.h"
#include "ModalLoop.h"
#include "PhraseEditRules.h"

#include <commctrl.h>

#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

const char kCaptionError[] = "错误";

// The whole text of a control, cut to max bytes on a character boundary.
std::string ControlText(HWND control, size_t max) {
    int len = ::GetWindowTextLengthA(control);
    // An empty or unreadable control still gets a one-byte buffer, so the result is an empty
    // string.
    std::vector<char> text(static_cast<size_t>(len > 0 ? len : 0) + 1, '\0');
    ::GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
    return CutField(text.data(), max);
}

}  // namespace

CPhraseEditDlg::CPhraseEditDlg() : CDialogImpl(IDD_PHRASE_EDIT), m_record(), m_bEditing(false) {}

CPhraseEditDlg::CPhraseEditDlg(const PhraseRecord& record)
    : CDialogImpl(IDD_PHRASE_EDIT), m_record(record), m_bEditing(true) {}

LRESULT CPhraseEditDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    SetDlgItemText(IDC_PE_COMMAND, m_record.command);
    SetDlgItemText(IDC_PE_TO_OTHERS, m_record.toOthers);
    SetDlgItemText(IDC_PE_SELF_TALK, m_record.selfTalk);
    SetDlgItemText(IDC_PE_TO_SELF, m_record.toSelf);
    // One less than the field size, for the terminator. The limit applies to typing, not to text
    // set by the program, and OnOk cuts the text again.
    SendDlgItemMessage(IDC_PE_COMMAND, EM_LIMITTEXT, PHRASE_COMMAND_SIZE - 1);
    for (int id : {IDC_PE_TO_OTHERS, IDC_PE_SELF_TALK, IDC_PE_TO_SELF})
        SendDlgItemMessage(id, EM_LIMITTEXT, PHRASE_SENTENCE_SIZE - 1);
    // The command is how the phrase is found in the store, so an existing one must keep it.
    if (m_bEditing) SendDlgItemMessage(IDC_PE_COMMAND, EM_SETREADONLY, TRUE);
    return 1;
}

LRESULT CPhraseEditDlg::OnOk(WORD, WORD, HWND, BOOL&) {
    PhraseInput input;
    input.command = ControlText(GetDlgItem(IDC_PE_COMMAND), PHRASE_COMMAND_SIZE - 1);
    input.selfTalk = ControlText(GetDlgItem(IDC_PE_SELF_TALK), PHRASE_SENTENCE_SIZE - 1);
    input.toSelf = ControlText(GetDlgItem(IDC_PE_TO_SELF), PHRASE_SENTENCE_SIZE - 1);
    input.toOthers = ControlText(GetDlgItem(IDC_PE_TO_OTHERS), PHRASE_SENTENCE_SIZE - 1);
    PhraseRecord checked;
    PhraseCheck check = ValidatePhrase(input, m_bEditing ? &m_record : nullptr, &checked);
    if (check != PHRASE_OK) {
        AfxModalMessageBox(m_hWnd, PhraseCheckMessage(check), kCaptionError, MB_ICONERROR);
        return 0;
    }
    m_record = checked;
    EndDialog(1);
    return 0;
}

LRESULT CPhraseEditDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
    // 2 here and 0 from OnClose both count as not accepted, as callers test for 1.
    EndDialog(2);
    return 0;
}

LRESULT CPhraseEditDlg::OnClose(UINT, WPARAM, LPARAM, BOOL&) {
    EndDialog(0);
    return 0;
}

CEmotionLangDlg::CEmotionLangDlg(PhraseStore* store) : CDialogImpl(IDD_EMOTION_LANG), m_pStore(store) {}

CEmotionLangDlg::~CEmotionLangDlg() {
    if (m_brushBack) ::DeleteObject(m_brushBack);
}

LRESULT CEmotionLangDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    LoadPatternBrush(m_brushBack, IDB_BACKGROUND);
    m_hList = GetDlgItem(IDC_EL_LIST);
    FillList();
    m_btnChoose.SubclassOwnerDraw(GetDlgItem(IDC_EL_CHOOSE));
    m_btnDelete.SubclassOwnerDraw(GetDlgItem(IDC_EL_DELETE));
    m_btnAdd.SubclassOwnerDraw(GetDlgItem(IDC_EL_ADD));
    m_btnEdit.SubclassOwnerDraw(GetDlgItem(IDC_EL_EDIT));
    m_btnExit.SubclassOwnerDraw(GetDlgItem(IDC_EL_EXIT));
    return 1;
}

// Rows need their columns first, and the automatic widths need the rows, hence the order of the
// steps.
void CEmotionLangDlg::FillList() {
    ::SendMessageA(m_hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_FLATSB | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    ::SendMessageA(m_hList, LVM_DELETEALLITEMS, 0, 0);
    const char* titles[2] = {"命令", "内容"};
    // Only starting widths: Autosize replaces them.
    const int widths[2] = {50, 300};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
        column.fmt = LVCFMT_LEFT;
        column.cx = widths[i];
        column.pszText = const_cast<char*>(titles[i]);
        ::SendMessageA(m_hList, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    // Without a store the list stays empty.
    if (m_pStore) InsertRows(0, PhraseListRows(*m_pStore));
    Autosize();
    SelectRow(0);
    const COLORREF back = RGB(198, 223, 255);
    ::SendMessageA(m_hList, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(back));
    ::SendMessageA(m_hList, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(back));
}

// Inserting a phrase at 0 puts its three rows at 0, 1 and 2 and pushes the others down, so the old
// row 0 becomes row 3.
void CEmotionLangDlg::InsertRows(int at, const std::vector<PhraseListRow>& rows) {
    int row = at;
    for (const PhraseListRow& r : rows) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char*>(r.command.c_str());
        ::SendMessageA(m_hList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        // LVM_INSERTITEMA fills only the first column, so the content needs a second message for
        // the row just made.
        item.iSubItem = 1;
        item.pszText = const_cast<char*>(r.content.c_str());
        ::SendMessageA(m_hList, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        ++row;
    }
}

void CEmotionLangDlg::Autosize() {
    ::SendMessageA(m_hList, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
    ::SendMessageA(m_hList, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE);
}

void CEmotionLangDlg::SelectRow(int row) {
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(m_hList, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

int CEmotionLangDlg::SelectedRow() const {
    // Passing -1 starts the search at the first row; a result of -1 means that nothing is
    // selected.
    return static_cast<int>(::SendMessageA(m_hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::string CEmotionLangDlg::RowCommand(int row) const {
    char text[PHRASE_COMMAND_SIZE] = "";
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(m_hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    // Ends the text even when the control fills the whole buffer.
    text[sizeof text - 1] = '\0';
    return text;
}

LRESULT CEmotionLangDlg::OnClose(UINT, WPARAM, LPARAM, BOOL&) {
    EndDialog(0);
    return 0;
}

LRESULT CEmotionLangDlg::OnExit(WORD, WORD, HWND, BOOL&) {
    EndDialog(0);
    return 0;
}

LRESULT CEmotionLangDlg::OnAdd(WORD, WORD, HWND, BOOL&) {
    CPhraseEditDlg edit;
    // m_hWnd is tested again because the list dialog may have been destroyed while the editor was
    // open.
    if (edit.DoModal(m_hWnd) != 1 || !m_pStore || !m_hWnd) return 0;
    PhraseRecord record;
    edit.GetRecord(&record);
    if (!m_pStore->AddPhrase(&record)) return 0;  // a command already there: nothing changes
    // The new phrase goes to the top of the list, where SelectRow then marks it.
    InsertRows(0, PhraseRows(record));
    Autosize();
    SelectRow(0);
    return 0;
}

LRESULT CEmotionLangDlg::OnEdit(WORD, WORD, HWND, BOOL&) {
    const int selected = SelectedRow();
    if (selected < 0) {
        AfxModalMessageBox(m_hWnd, "请先选择要修改的短语", kCaptionError, MB_ICONERROR);
        return 0;
    }
    const int row = PhraseFirstRow(selected);
    PhraseRecord record;
    if (!m_pStore || !m_pStore->LookupPhrase(RowCommand(row).c_str(), &record)) return 0;
    CPhraseEditDlg edit(record);
    if (edit.DoModal(m_hWnd) != 1 || !m_hWnd) return 0;
    edit.GetRecord(&record);
    if (!m_pStore->ModifyPhrase(&record)) return 0;
    const std::vector<PhraseListRow> rows = PhraseRows(record);
    for (int i = 0; i < 3; ++i) {
        LVITEMA item = {};
        item.iSubItem = 1;
        item.pszText = const_cast<char*>(rows[static_cast<size_t>(i)].content.c_str());
        ::SendMessageA(m_hList, LVM_SETITEMTEXTA, static_cast<WPARAM>(row + i), reinterpret_cast<LPARAM>(&item));
    }
    Autosize();
    return 0;
}

LRESULT CEmotionLangDlg::OnDelete(WORD, WORD, HWND, BOOL&) {
    const int selected = SelectedRow();
    if (selected < 0) {
        AfxModalMessageBox(m_hWnd, "请先选择要删除的短语", kCaptionError, MB_ICONERROR);
        return 0;
    }
    const int row = PhraseFirstRow(selected);
    const std::string command = RowCommand(row);
    char question[128];
    std::snprintf(question, sizeof question, "确实要删除短语命令 %s 吗?", command.c_str());
    if (AfxModalMessageBox(m_hWnd, question, "注意", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES || !m_hWnd)
        return 0;
    for (int i = 0; i < 3; ++i) ::SendMessageA(m_hList, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
    if (m_pStore) m_pStore->RemovePhrase(command.c_str());
    SelectRow(0);
    return 0;
}

LRESULT CEmotionLangDlg::OnChoose(WORD, WORD, HWND, BOOL&) {
    const std::string command = RowCommand(PhraseFirstRow(SelectedRow()));
    // Copied into a member because the list control is gone once DoModal returns.
    gbk::CopyBounded(m_szCommand, sizeof m_szCommand, command.c_str());
    EndDialog(1);
    return 0;
}

LRESULT CEmotionLangDlg::OnDoubleClick(int, NMHDR*, BOOL& handled) {
    BOOL unused = TRUE;
    OnChoose(0, 0, nullptr, unused);
    handled = TRUE;
    return 0;
}

LRESULT CEmotionLangDlg::OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&) {
    ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    // With no text background and an empty brush, the dialog's own background shows through behind
    // the labels.
    return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
}
