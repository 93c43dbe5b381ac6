// A static splitter: a fixed grid of panes separated by bars that the user
// drags. Each row and column has a record {minimum, ideal, current}; the
// layout turns the ideal sizes into current sizes for the space there is.
#pragma once

#include "CWnd.h"
#include "CreateContext.h"

struct CRowColInfo {
    int nMinSize;
    int nIdealSize;
    int nCurSize;
};

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)

public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    // Creates the pane at (row, col) from a dynamically creatable view class;
    // without a creation context the view's initial update runs at once.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                            CCreateContext* context);

    void SetColumnInfo(int col, int ideal, int minimum);
    void SetRowInfo(int row, int ideal, int minimum);
    void GetColumnInfo(int col, int& current, int& minimum) const;
    void GetRowInfo(int row, int& current, int& minimum) const;
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }

    // Lays out the panes and bars for the current client size.
    virtual void RecalcLayout();

protected:
    // Turns the records' ideal sizes into current sizes for `size` pixels.
    typedef void (*SizeRule)(CRowColInfo* info, int count, int size, int barSize);
    static void DefaultSizeRule(CRowColInfo* info, int count, int size, int barSize);
    // Computes the current sizes with `rule`, then moves every pane in one
    // deferred batch and repaints the bars.
    void LayoutWith(SizeRule rule);

    // Bar hit codes: after row r is hBarFirst + r, after column c vBarFirst + c.
    enum { noHit = 0, hBarFirst = 1, vBarFirst = 17 };
    int HitTest(CPoint point) const;
    void StartTracking(int hit, CPoint point);
    void StopTracking(BOOL accept);
    void DrawTracker();

    DECLARE_MESSAGE_MAP()
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnSetCursor(HWND wnd, UINT hit, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCancelMode();
    BOOL OnEraseBkgnd(HDC dc);

    int m_nRows = 0, m_nCols = 0;
    CRowColInfo* m_pRowInfo = nullptr;
    CRowColInfo* m_pColInfo = nullptr;
    int m_cxSplitter, m_cySplitter;  // bar width and height
    int m_cxBorder, m_cyBorder;      // edge around the panes
    BOOL m_bTracking = FALSE;
    int m_htTrack = noHit;
    CPoint m_ptTrackOffset;  // bar's top-left minus the mouse point
    CRect m_rectTracker;     // the bar being dragged, in client coordinates
    CRect m_rectLimit;       // where the tracker may go
    BOOL m_bTrackerShown = FALSE;
};
