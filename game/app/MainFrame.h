// The program's only top-level window: a one-row, two-column splitter with
// the game view on the left and the side panel on the right.
#pragma once

#include "Framework.h"
#include "MinSizeSplitterWnd.h"

class CGameView;
class CRightView;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;

    CGameView* GetGameView() const;
    CRightView* GetRightView() const;

    CMinSizeSplitterWnd m_wndSplitter;

protected:
    DECLARE_MESSAGE_MAP()
    void OnClose();
    void OnDestroy();
    void OnSizing(UINT side, LPRECT rect);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnSysCommand(UINT id, LPARAM param);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(HWND focus);
    void OnActivate(UINT state, HWND other, BOOL minimized);
};
