/*
 * Keeps panes from shrinking below their minimum sizes at three points: the layout, a change of
 * the splitter's own size, and a drag of a bar. Each point copies MFC's row or column records into
 * SplitTrack arrays, asks the functions of the splitter rules, and then writes the sizes back or
 * alters the message before it takes effect.
 */
#include "MinSizeSplitterWnd.h"

CMinSizeSplitterWnd* g_splitter = nullptr;
// Its only writer: nothing lays out a splitter before the program has started.
SplitterMetrics g_splitterMetrics = MakeSplitterMetrics(GetVersion());

BEGIN_MESSAGE_MAP(CMinSizeSplitterWnd, CSplitterWnd)
ON_WM_MOUSEMOVE()
ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

namespace {

// A static MFC splitter has at most 16 rows or columns, so arrays of this size on the stack are
// enough.
const int kMaxTracks = 16;

// Returns how many tracks were filled, 0 without records; entries past kMaxTracks are left out.
int ToTracks(const CRowColInfo* info, int count, SplitTrack* tracks) {
    if (!info || count <= 0) return 0;
    if (count > kMaxTracks) count = kMaxTracks;
    for (int i = 0; i < count; ++i) tracks[i] = SplitTrack{info[i].nMinSize, info[i].nIdealSize, info[i].nCurSize};
    return count;
}

}  // namespace

// Only the ideal and current sizes are written back, so the minimum stays as SetColumnInfo set it.
void CMinSizeSplitterWnd::MinSizeRule(CRowColInfo* info, int count, int size, int barSize) {
    SplitTrack tracks[kMaxTracks];
    int n = ToTracks(info, count, tracks);
    LayoutMinSizeTracks(tracks, n, size, barSize, g_splitterMetrics);
    for (int i = 0; i < n; ++i) {
        info[i].nIdealSize = tracks[i].idealSize;
        info[i].nCurSize = tracks[i].curSize;
    }
}

void CMinSizeSplitterWnd::RecalcLayout() { LayoutWith(&CMinSizeSplitterWnd::MinSizeRule); }

int CMinSizeSplitterWnd::MinTotalWidth() const {
    SplitTrack tracks[kMaxTracks];
    int n = ToTracks(m_pColInfo, m_nCols, tracks);
    return MinTotalSize(tracks, n, m_cxBorder, m_cxSplitter);
}

int CMinSizeSplitterWnd::MinTotalHeight() const {
    SplitTrack tracks[kMaxTracks];
    int n = ToTracks(m_pRowInfo, m_nRows, tracks);
    return MinTotalSize(tracks, n, m_cyBorder, m_cySplitter);
}

void CMinSizeSplitterWnd::OnWindowPosChanging(WINDOWPOS* pos) {
    // A move alone keeps its position: its width and height are not meant.
    if (pos->flags & SWP_NOSIZE) return;
    CRect now;
    GetWindowRect(&now);
    // GetWindowRect gives screen coordinates, but a child's WINDOWPOS is relative to its parent,
    // so the corner is converted before both are used together.
    POINT corner = {now.left, now.top};
    ::ScreenToClient(::GetParent(m_hWnd), &corner);
    ClampSpan(corner.x, MinTotalWidth(), pos->x, pos->cx);
    ClampSpan(corner.y, MinTotalHeight(), pos->y, pos->cy);
}

// During a drag the limits apply to the bar, not the mouse, so the tracking offset is added first
// and taken off again for the base class, which adds it itself. With an offset of -3 the mouse at
// 400 means a bar at 397; an upper limit of 350 then passes 353 on.
void CMinSizeSplitterWnd::OnMouseMove(UINT flags, CPoint point) {
    if (m_bTracking && ::GetCapture() == m_hWnd) {
        CRect client;
        GetClientRect(&client);
        point.x += m_ptTrackOffset.x;
        point.y += m_ptTrackOffset.y;
        SplitTrack tracks[kMaxTracks];
        if (m_htTrack >= vBarFirst) {
            int n = ToTracks(m_pColInfo, m_nCols, tracks);
            DragLimits d = BarDragLimits(tracks, n, m_htTrack - vBarFirst, client.Width(), m_cxBorder, m_cxSplitter, false);
            point.x = ClampToDragLimits(point.x, d);
        } else if (m_htTrack >= hBarFirst) {
            int n = ToTracks(m_pRowInfo, m_nRows, tracks);
            DragLimits d = BarDragLimits(tracks, n, m_htTrack - hBarFirst, client.Height(), m_cyBorder, m_cySplitter, true);
            point.y = ClampToDragLimits(point.y, d);
        }
        point.x -= m_ptTrackOffset.x;
        point.y -= m_ptTrackOffset.y;
    }
    CSplitterWnd::OnMouseMove(flags, point);
}
