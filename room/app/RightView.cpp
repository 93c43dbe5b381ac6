#include "RightView.h"

#include "resource.h"

IMPLEMENT_DYNCREATE(CRightView, CFormView)

CRightView::CRightView() : CFormView(IDD_RIGHTVIEW) {}

// Until the table site can answer (CGameView::CanLeave), closing is allowed.
int CRightView::QueryCloseGame() { return 1; }
