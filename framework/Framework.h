// The framework in one include.
#pragma once

#include "CDC.h"
#include "CDialog.h"
#include "CFormView.h"
#include "CFrameWnd.h"
#include "CMenu.h"
#include "CSplitterWnd.h"
#include "CString.h"
#include "CView.h"
#include "CWinApp.h"
#include "CWnd.h"
#include "CreateContext.h"
#include "DataExchange.h"
#include "MessageMap.h"
#include "RuntimeClass.h"
#include "Types.h"
