// An ordered collection of seat users: the lookers-on of a seat, or the
// table's seats. Items handed out by Next are AddRef'd; those handed out by
// GetNext, Item and FindById are borrowed (the collection owns its items).
#pragma once

#include "WinTypes.h"

struct ISeatUser;

extern const IID IID_IUserCollection;  // {45B9BB90-D2B3-4544-AE61-FF987F8AF435}

struct IUserCollection : public IUnknown {
    // Up to n items from the enumeration position; S_FALSE when fewer.
    STDMETHOD(Next)(int n, ISeatUser** items, int* fetched) = 0;
    STDMETHOD(Reset)() = 0;
    STDMETHOD(Skip)(int n) = 0;
    STDMETHOD(Clone)(IUserCollection** out) = 0;
    STDMETHOD(ResetIterator)() = 0;
    STDMETHOD(GetNext)(ISeatUser** out) = 0;
    STDMETHOD(Item)(int index, ISeatUser** out) = 0;
    STDMETHOD_(int, Count)() = 0;
    // The index of the first active item with the id, else E_FAIL.
    STDMETHOD(FindById)(WORD id, ISeatUser** out) = 0;
    STDMETHOD_(int, CountActive)() = 0;
    virtual ~IUserCollection() {}
};
