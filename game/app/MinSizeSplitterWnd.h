// The main frame's splitter: no pane ever becomes smaller than its minimum,
// whether the bar is dragged, the frame resized or the layout recomputed.
#pragma once

#include "Framework.h"
#include "SplitterRules.h"

class CMinSizeSplitterWnd : public CSplitterWnd {
public:
    int MinTotalWidth() const;
    int MinTotalHeight() const;
    void RecalcLayout() override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnMouseMove(UINT flags, CPoint point);
    void OnWindowPosChanging(WINDOWPOS* pos);

private:
    static void MinSizeRule(CRowColInfo* info, int count, int size, int barSize);
};

extern CMinSizeSplitterWnd* g_splitter;
// Border sizes of the running Windows version, for the size rule.
extern SplitterMetrics g_splitterMetrics;
