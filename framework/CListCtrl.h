// A list-view control (SysListView32) of a dialog: thin calls on its window.
#pragma once

#include "CWnd.h"

#include <commctrl.h>

// Rows and columns count from 0, and the control itself stores the texts and item data. Nothing is
// cached here, so each call needs an existing window.
class CListCtrl : public CWnd {
public:
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1) {
        LVCOLUMNA c = {};
        // A negative width leaves LVCF_WIDTH out of the mask, so the control ignores cx; a width
        // of 0 is still applied.
        c.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0);
        c.fmt = format;
        c.cx = width;
        c.pszText = const_cast<char*>(heading);
        return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&c)));
    }
    DWORD SetExtendedStyle(DWORD style) {
        // The zero mask makes style replace the whole extended style; to add one bit, combine it
        // with GetExtendedStyle first.
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    BOOL SetBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, c)); }
    BOOL SetTextBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, c)); }
    BOOL SetTextColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, c)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
    COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }

    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // A row with its first column's text and its item data; its index, or -1.
    int InsertItem(int index, const char* text, LPARAM data) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        // An index beyond the end appends: with 3 rows, 100 gives row 3. A sorting list may choose
        // another place, so use the returned index.
        item.iItem = index;
        item.pszText = const_cast<char*>(text);
        item.lParam = data;
        return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    }
    BOOL SetItemText(int index, int column, const char* text) {
        // The row travels in the message's first parameter, so iItem stays unset; column 0 is the
        // row's own label.
        LVITEMA item = {};
        item.iSubItem = column;
        item.pszText = const_cast<char*>(text);
        return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item)));
    }
    // The cell's text into text (size bytes); its length.
    int GetItemText(int index, int column, char* text, int size) const {
        // Without room for even the terminator, the next line would write outside the buffer.
        if (size <= 0) return 0;
        text[0] = '\0';
        LVITEMA item = {};
        item.iSubItem = column;
        item.pszText = text;
        // The size includes the terminator, so a buffer of 8 receives at most 7 characters.
        item.cchTextMax = size;
        return static_cast<int>(SendMessage(LVM_GETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item)));
    }
    LPARAM GetItemData(int index) const {
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = index;
        // A missing row gives 0, which cannot be told from a stored 0.
        return SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
    }
    // Later rows move up by one, so a loop that deletes several should run from the last row to
    // the first.
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, index)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // The first row after `start` (-1: from the top) with the LVNI_* state, or -1.
    int GetNextItem(int start, int flags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, start, flags)); }
    // The row whose item data is `data`, or -1.
    int FindItemData(LPARAM data) const {
        LVFINDINFOA find = {};
        find.flags = LVFI_PARAM;
        find.lParam = data;
        // Starting at -1 includes row 0 in the search; when several rows hold the same data, the
        // first is returned.
        return static_cast<int>(SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    }
};
