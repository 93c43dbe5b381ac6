// The table site as the game module sees it (implemented by the table site
// object). COM conventions: HRESULT results, reference counts.
#pragma once

#include "WinTypes.h"

class CSafeLink;
struct IGameModule;
struct ISeatUser;
struct IUserCollection;

// {3A20DC77-D99D-4F33-A4FF-AB99C3499016}
inline const IID IID_IGameSite = {0x3A20DC77, 0xD99D, 0x4F33, {0xA4, 0xFF, 0xAB, 0x99, 0xC3, 0x49, 0x90, 0x16}};

struct IGameSite : public IUnknown {
    // One game message (client command 18): the type byte and its payload.
    STDMETHOD(SendGameData)(BYTE type, const void* data, int length) = 0;
    STDMETHOD_(int, GetSeatPosition)(int seat) = 0;
    STDMETHOD(GetSeatPositionMap)(int** out) = 0;
    STDMETHOD(GetPlayers)(IUserCollection** out) = 0;
    // E_FAIL before the local user's record arrived.
    STDMETHOD(GetMyPlayer)(ISeatUser** out) = 0;
    STDMETHOD(GetLink)(CSafeLink** out) = 0;
    STDMETHOD(GetGameModule)(IGameModule** out) = 0;
    STDMETHOD_(int, GetTableOption)() = 0;
    STDMETHOD(SendLookOnPermission)(WORD userId, BYTE allow) = 0;
    STDMETHOD(SendLookOnPermissionList)(int n, const WORD* ids, BYTE allow) = 0;
    virtual ~IGameSite() {}
};
