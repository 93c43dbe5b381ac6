// The side panel: the right pane of the main frame, a form on dialog 104.
// Its initial update, controls, link and chat come with the side panel's
// own code; so far it is the plain form.
#pragma once

#include "Framework.h"

class CRightView : public CFormView {
    DECLARE_DYNCREATE(CRightView)

public:
    CRightView();

    // Asked before the main frame closes; nonzero lets it close.
    int QueryCloseGame();
};
