// What a seat user tells its table about itself. Implemented by the table
// site; a seat user holds it without a reference (the table owns the seats).
#pragma once

#include "WinTypes.h"

struct ISeatUser;

struct ISeatUserSink : public IUnknown {
    STDMETHOD(OnLookOnChanged)(ISeatUser* user, int allowed) = 0;
    STDMETHOD(OnStateChanged)(ISeatUser* user, DWORD state) = 0;
};
