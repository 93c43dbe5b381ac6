// What a game may say about leaving its table (asked of the game module when
// the table site attaches it; our own game has none). A failure (other than
// E_NOTIMPL) means that leaving now counts as an escape.
#pragma once

#include "WinTypes.h"

// {A18730A4-553F-4F14-83E5-EB792FDE4C50}
inline const IID IID_IGameQuitPolicy = {0xA18730A4, 0x553F, 0x4F14, {0x83, 0xE5, 0xEB, 0x79, 0x2F, 0xDE, 0x4C, 0x50}};

struct IGameQuitPolicy : public IUnknown {
    // Between games.
    STDMETHOD(MayLeaveIdle)() = 0;
    // While a game runs.
    STDMETHOD(MayLeavePlaying)() = 0;
};
