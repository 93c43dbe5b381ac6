// The picture picker: a small popup (template 288) with the chat pictures of
// the data folder in rows of ten 32-pixel cells. A click tells the parent
// (WM_USER + 5, the picture's index) and appends the picture's code to the
// target edit; it hides when it loses the focus.
#pragma once

#include "CDialogImpl.h"
#include "CMyContainer.h"
#include "CToolTipWnd.h"
#include "LifeGuard.h"
#include "PicturePickerGrid.h"

#include <string>

enum { WM_PICTURE_CHOSEN = WM_USER + 5 };

class CPicturePicker : public CDialogImpl {
public:
    CPicturePicker();
    ~CPicturePicker() override;

    void SetTargetEdit(HWND edit) { m_hTargetEdit = edit; }
    int GetPictureCount() const { return m_nCount; }
    void DestroyPickerWindow();
    // Moves the window beside its picture button, within a maximised
    // window's size; nothing while there is no window.
    void PlaceBy(HWND button);

    int m_nHot = -1;
    int m_nCount = 0;
    BOOL m_bFitPending = TRUE;
    HBITMAP m_hCache = nullptr;
    CToolTipWnd m_tooltip;
    CMyContainer<std::string, PictureRecord> m_records;
    HWND m_hTargetEdit = nullptr;

    BEGIN_MSG_MAP(CPicturePicker)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnKillFocus)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnKillFocus(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);

    // Draws picture index i into dc at its cell; false when its file cannot
    // be opened. While building, its record and tooltip are added.
    bool DrawPicture(HDC dc, int index, bool building);
    void DrawBackground(HDC dc, int x, int y, int w, int h);
    void DrawFrame(HDC dc, int index);
    void RedrawCell(int index, bool hot);

    CLifeGuard m_life;
};
