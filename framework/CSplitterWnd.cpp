/*
 * Divides a window into a fixed grid of child panes and lets the user drag the bars between them.
 * CreateStatic must run first, since it makes the size records and the window that CreateView puts
 * panes into. The ideal sizes in those records feed each layout, and the current sizes are its
 * result, which hit testing and tracking then read. A drag only moves an inverted rectangle;
 * releasing the button stores one new ideal size and lays everything out again.
 */
#include "CSplitterWnd.h"

#include "CView.h"
#include "CWinApp.h"

#include <climits>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CANCELMODE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// The major version is the low byte of GetVersion's low word.
bool IsWin4() { return LOBYTE(LOWORD(::GetVersion())) >= 4; }

}  // namespace

// An edge of 2 gives bars of 3 + 2 * 2 = 7 pixels, an edge of 1 gives 5.
CSplitterWnd::CSplitterWnd() {
    int edge = IsWin4() ? 2 : 1;
    m_cxBorder = m_cyBorder = edge;
    m_cxSplitter = m_cySplitter = 3 + 2 * edge;
}

CSplitterWnd::~CSplitterWnd() {
    delete[] m_pRowInfo;
    delete[] m_pColInfo;
}

// The limit of 16 fits the pane ids: IdFromRowCol computes row * 16 + col, so a seventeenth column
// would share its id with the next row's first pane.
BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id) {
    if (!parent || rows < 1 || cols < 1 || rows > 16 || cols > 16 || m_hWnd) return FALSE;
    m_nRows = rows;
    m_nCols = cols;
    delete[] m_pRowInfo;
    delete[] m_pColInfo;
    // Made, zeroed, before the window, because a size message can arrive during creation and the
    // layout reads these records.
    m_pRowInfo = new CRowColInfo[rows]();
    m_pColInfo = new CRowColInfo[cols]();
    CRect r;
    parent->GetClientRect(&r);
    return CreateEx(0, AfxFrameworkClass("BrevantSplitter"), nullptr, style | WS_CHILD | WS_CLIPCHILDREN, 0, 0,
                    r.Width(), r.Height(),
                    parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                              CCreateContext* context) {
    if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || GetPane(row, col)) return FALSE;
    // This check is what makes the downcast to CWnd below valid.
    if (!viewClass || !viewClass->IsDerivedFrom(RUNTIME_CLASS(CWnd))) return FALSE;
    CObject* object = viewClass->CreateObject();
    if (!object) return FALSE;
    CWnd* pane = static_cast<CWnd*>(object);
    // A record is shared by its whole column or row, so the pane created last decides the ideal
    // size.
    m_pColInfo[col].nIdealSize = initialSize.cx;
    m_pRowInfo[row].nIdealSize = initialSize.cy;
    CRect r(0, 0, initialSize.cx, initialSize.cy);
    // A view whose window was made and then destroyed deletes itself; held
    // until Create has returned, so it is deleted exactly once here or there.
    pane->HoldFinish();
    BOOL created = pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this,
                                static_cast<UINT>(IdFromRowCol(row, col)), context);
    bool finished = pane->ReleaseFinish();
    if (!created) {
        if (!finished) delete pane;
        return FALSE;
    }
    if (!context && pane->IsKindOf(RUNTIME_CLASS(CView))) static_cast<CView*>(pane)->OnInitialUpdate();
    return TRUE;
}

// Only stores the values; nothing moves until the next RecalcLayout.
void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum) {
    if (col < 0 || col >= m_nCols) return;
    m_pColInfo[col].nIdealSize = ideal;
    m_pColInfo[col].nMinSize = minimum;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
    if (row < 0 || row >= m_nRows) return;
    m_pRowInfo[row].nIdealSize = ideal;
    m_pRowInfo[row].nMinSize = minimum;
}

// `current` is the result of the last layout; a column out of range yields zeros.
void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const {
    current = minimum = 0;
    if (col < 0 || col >= m_nCols) return;
    current = m_pColInfo[col].nCurSize;
    minimum = m_pColInfo[col].nMinSize;
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
    current = minimum = 0;
    if (row < 0 || row >= m_nRows) return;
    current = m_pRowInfo[row].nCurSize;
    minimum = m_pRowInfo[row].nMinSize;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    if (!m_hWnd) return nullptr;
    return CWnd::FromHandle(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

// Earlier records are served first. With 300 pixels, bars of 7 and ideals 100, 250 and 50, the
// first gets 100, leaving 193 after the bar; the second is cut to 193 and the last gets 0.
void CSplitterWnd::DefaultSizeRule(CRowColInfo* info, int count, int size, int barSize) {
    // Ideal sizes from the first record on; the last takes what is left.
    int s = size > 0 ? size : 0;
    for (int i = 0; i < count; ++i) {
        int want = i == count - 1 ? INT_MAX : info[i].nIdealSize;
        info[i].nCurSize = want < s ? want : s;
        s -= info[i].nCurSize;
        if (i < count - 1) s = s > barSize ? s - barSize : 0;
    }
}

void CSplitterWnd::RecalcLayout() { LayoutWith(&CSplitterWnd::DefaultSizeRule); }

void CSplitterWnd::LayoutWith(SizeRule rule) {
    if (!m_hWnd || !m_pColInfo || !m_pRowInfo) return;
    CRect client;
    GetClientRect(&client);
    CRect inside(client.left + m_cxBorder, client.top + m_cyBorder, client.right - m_cxBorder,
                 client.bottom - m_cyBorder);
    // Widths and heights are worked out independently, each with its own bar thickness.
    rule(m_pColInfo, m_nCols, inside.Width(), m_cxSplitter);
    rule(m_pRowInfo, m_nRows, inside.Height(), m_cySplitter);

    HDWP batch = ::BeginDeferWindowPos(m_nRows * m_nCols);
    int y = inside.top;
    for (int row = 0; row < m_nRows; ++row) {
        int x = inside.left;
        for (int col = 0; col < m_nCols; ++col) {
            CWnd* pane = GetPane(row, col);
            // DeferWindowPos may return a different handle, or null on failure, so its result
            // replaces `batch` and is tested before each use.
            if (pane && batch)
                batch = ::DeferWindowPos(batch, pane->m_hWnd, nullptr, x, y, m_pColInfo[col].nCurSize,
                                         m_pRowInfo[row].nCurSize, SWP_NOZORDER | SWP_NOACTIVATE);
            // Advances for an empty cell too, so the panes after it keep their places.
            x += m_pColInfo[col].nCurSize + m_cxSplitter;
        }
        y += m_pRowInfo[row].nCurSize + m_cySplitter;
    }
    if (batch) ::EndDeferWindowPos(batch);
    Invalidate();
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy) {
    Default();
    // Skipping minimised and empty sizes keeps the last useful current sizes.
    if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CSplitterWnd::OnEraseBkgnd(HDC) { return TRUE; }

// The bars are simply the face colour left visible between panes; WS_CLIPCHILDREN from
// CreateStatic keeps the fill off the panes themselves.
void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, ::GetSysColor(COLOR_BTNFACE));
    CRect edge = client;
    dc.DrawEdge(edge, EDGE_SUNKEN, BF_RECT);
}

// Walks the current sizes and tests the gap after each record but the last. With border 2, a first
// column of 100 and bars of 7, x from 102 to 108 returns 17. Column bars are tested first, so they
// win where two bars cross.
int CSplitterWnd::HitTest(CPoint point) const {
    if (!m_pColInfo || !m_pRowInfo) return noHit;
    int x = m_cxBorder;
    for (int col = 0; col + 1 < m_nCols; ++col) {
        x += m_pColInfo[col].nCurSize;
        if (point.x >= x && point.x < x + m_cxSplitter) return vBarFirst + col;
        x += m_cxSplitter;
    }
    int y = m_cyBorder;
    for (int row = 0; row + 1 < m_nRows; ++row) {
        y += m_pRowInfo[row].nCurSize;
        if (point.y >= y && point.y < y + m_cySplitter) return hBarFirst + row;
        y += m_cySplitter;
    }
    return noHit;
}

BOOL CSplitterWnd::OnSetCursor(HWND wnd, UINT hit, UINT message) {
    // Panes pass this message up to their parent, so only hits on the splitter's own client area
    // are handled here.
    if (wnd == m_hWnd && hit == HTCLIENT) {
        POINT p;
        ::GetCursorPos(&p);
        ::ScreenToClient(m_hWnd, &p);
        int code = HitTest(CPoint(p.x, p.y));
        if (code != noHit) {
            ::SetCursor(::LoadCursorA(nullptr, code >= vBarFirst ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hit, message);
}

// Inverting the same rectangle twice restores the pixels, so each call toggles the tracker. It
// must be hidden before m_rectTracker changes.
void CSplitterWnd::DrawTracker() {
    HDC dc = ::GetDC(m_hWnd);
    ::PatBlt(dc, m_rectTracker.left, m_rectTracker.top, m_rectTracker.Width(), m_rectTracker.Height(), DSTINVERT);
    ::ReleaseDC(m_hWnd, dc);
    m_bTrackerShown = !m_bTrackerShown;
}

void CSplitterWnd::StartTracking(int hit, CPoint point) {
    CRect client;
    GetClientRect(&client);
    m_htTrack = hit;
    if (hit >= vBarFirst) {
        int col = hit - vBarFirst, x = m_cxBorder;
        // Bars are added only between columns, so x ends at the left edge of the dragged bar:
        // border 2, columns 100 and 80 and bars of 7 give 2 + 100 + 7 + 80 = 189 for the second.
        for (int c = 0; c <= col; ++c) x += m_pColInfo[c].nCurSize + (c < col ? m_cxSplitter : 0);
        m_rectTracker = CRect(x, client.top, x + m_cxSplitter, client.bottom);
        // The limits apply to the bar's top-left corner, so the far side is reduced by the bar's
        // own width.
        m_rectLimit = CRect(m_cxBorder, client.top, client.right - m_cxBorder - m_cxSplitter, client.bottom);
    } else {
        int row = hit - hBarFirst, y = m_cyBorder;
        for (int r = 0; r <= row; ++r) y += m_pRowInfo[r].nCurSize + (r < row ? m_cySplitter : 0);
        m_rectTracker = CRect(client.left, y, client.right, y + m_cySplitter);
        m_rectLimit = CRect(client.left, m_cyBorder, client.right, client.bottom - m_cyBorder - m_cySplitter);
    }
    // Keeps the grabbed spot under the pointer: a press at 105 on a bar starting at 102 stores -3.
    m_ptTrackOffset = CPoint(m_rectTracker.left - point.x, m_rectTracker.top - point.y);
    // Capture keeps mouse moves and the button release coming here when the pointer leaves the
    // window.
    m_bTracking = TRUE;
    ::SetCapture(m_hWnd);
    DrawTracker();
}

void CSplitterWnd::StopTracking(BOOL accept) {
    if (!m_bTracking) return;
    if (m_bTrackerShown) DrawTracker();
    // Cleared before the capture is released, so a nested call returns at the first test.
    m_bTracking = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (!accept) return;
    // The distance from the column's start to the dropped bar becomes its ideal size: a bar
    // dropped at 150 with a start of 2 gives 148. The tracker may pass left of that start, which
    // would be negative and is stored as 0.
    if (m_htTrack >= vBarFirst) {
        int col = m_htTrack - vBarFirst, start = m_cxBorder;
        for (int c = 0; c < col; ++c) start += m_pColInfo[c].nCurSize + m_cxSplitter;
        int size = m_rectTracker.left - start;
        m_pColInfo[col].nIdealSize = size > 0 ? size : 0;
    } else {
        int row = m_htTrack - hBarFirst, start = m_cyBorder;
        for (int r = 0; r < row; ++r) start += m_pRowInfo[r].nCurSize + m_cySplitter;
        int size = m_rectTracker.top - start;
        m_pRowInfo[row].nIdealSize = size > 0 ? size : 0;
    }
    RecalcLayout();
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
    if (m_bTracking) return;
    int hit = HitTest(point);
    if (hit != noHit) StartTracking(hit, point);
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point) {
    if (!m_bTracking) return;
    // Hides the tracker at its old place while m_rectTracker still holds that place.
    if (m_bTrackerShown) DrawTracker();
    if (m_htTrack >= vBarFirst) {
        int x = point.x + m_ptTrackOffset.x;
        if (x < m_rectLimit.left) x = m_rectLimit.left;
        if (x > m_rectLimit.right) x = m_rectLimit.right;
        m_rectTracker = CRect(x, m_rectTracker.top, x + m_cxSplitter, m_rectTracker.bottom);
    } else {
        int y = point.y + m_ptTrackOffset.y;
        if (y < m_rectLimit.top) y = m_rectLimit.top;
        if (y > m_rectLimit.bottom) y = m_rectLimit.bottom;
        m_rectTracker = CRect(m_rectTracker.left, y, m_rectTracker.right, y + m_cySplitter);
    }
    DrawTracker();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) { StopTracking(TRUE); }

// Abandons the drag with the ideal sizes untouched.
void CSplitterWnd::OnCancelMode() {
    StopTracking(FALSE);
    Default();
}
