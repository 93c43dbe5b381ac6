// A member of the table as the game sees it: a seated player or a looker-on.
// COM conventions: HRESULT results, QueryInterface by IID, reference counts
// (the objects are owned by their collections; a count of 0 deletes nothing).
// Methods marked "value" return the value and also store it through the out
// pointer when that is not NULL.
#pragma once

#include "UserRecords.h"

struct IUserCollection;

extern const IID IID_ISeatUser;  // {5E89EB58-D008-4C8C-AB61-3E2283D9BBCB}

struct ISeatUser : public IUnknown {
    STDMETHOD(GetUserRecord)(UserSlot* out) = 0;
    STDMETHOD(SetUserData1)(int value) = 0;
    STDMETHOD_(int, GetUserData1)(int* out) = 0;            // value
    STDMETHOD(SetUserData2)(int value) = 0;
    STDMETHOD_(int, GetUserData2)(int* out) = 0;            // value
    STDMETHOD(SetUserData3)(int value) = 0;
    STDMETHOD(GetUserData3)(int* out) = 0;
    // The lookers-on of this seat, AddRef'd.
    STDMETHOD(GetLookers)(IUserCollection** out) = 0;
    STDMETHOD_(BOOL, IsActive)() = 0;
    STDMETHOD_(BOOL, IsPlayer)() = 0;
    STDMETHOD(SetState)(DWORD state) = 0;
    STDMETHOD_(DWORD, GetState)(DWORD* out) = 0;            // value
    STDMETHOD(SetLookOnAllowed)(int allowed) = 0;
    STDMETHOD_(int, GetLookOnAllowed)(int* out) = 0;        // value
    STDMETHOD_(WORD, GetUserId)(WORD* out) = 0;             // value
    STDMETHOD_(int, GetSeat)(signed char* out) = 0;         // value
    // Into a buffer of kUserNameSize bytes.
    STDMETHOD(GetName)(char* out) = 0;
    STDMETHOD_(WORD, GetUserAttr)(WORD* out) = 0;           // value
    STDMETHOD_(DWORD, GetDetailValue)(DWORD* out) = 0;      // value: detail value 2
    // Into a buffer of kUserNameSize bytes.
    STDMETHOD(GetClubName)(char* out) = 0;
    STDMETHOD(GetStats)(UserStats* out) = 0;
    STDMETHOD_(BOOL, IsLeaving)() = 0;
    virtual ~ISeatUser() {}
};
