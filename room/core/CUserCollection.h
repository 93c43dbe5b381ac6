// A pool of seat users, the first Count() of which are in use; the others
// are reset objects waiting for reuse. The collection owns and deletes them.
#pragma once

#include "IUserCollection.h"

class CSeatUser;

class CUserCollection : public IUserCollection {
public:
    // Pool growth when a full collection takes one more item.
    static constexpr int kGrowStep = 20;

    CUserCollection() = default;
    ~CUserCollection() override;
    CUserCollection(const CUserCollection&) = delete;
    CUserCollection& operator=(const CUserCollection&) = delete;

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    STDMETHOD(Next)(int n, ISeatUser** items, int* fetched) override;
    STDMETHOD(Reset)() override;
    STDMETHOD(Skip)(int n) override;
    STDMETHOD(Clone)(IUserCollection** out) override;
    STDMETHOD(ResetIterator)() override;
    STDMETHOD(GetNext)(ISeatUser** out) override;
    STDMETHOD(Item)(int index, ISeatUser** out) override;
    STDMETHOD_(int, Count)() override;
    STDMETHOD(FindById)(WORD id, ISeatUser** out) override;
    STDMETHOD_(int, CountActive)() override;

    // n more pooled objects. When memory runs out the pool stays as it was
    // and E_OUTOFMEMORY is returned.
    HRESULT GrowPool(int n);
    // Grows the pool to n objects; E_FAIL when it already holds n or more.
    HRESULT EnsureCapacity(int n);
    // One more item in use, growing the pool by kGrowStep when it is full.
    HRESULT AddItem(CSeatUser** out);
    // Resets the item and moves it behind the used part; the items after it
    // move down one place, keeping their order.
    HRESULT RemoveAt(int index);

    int Capacity() const { return m_capacity; }
    // The item at index of the used part, else nullptr.
    CSeatUser* At(int index) const;
    // Index of the first item of the used part with the id, whatever its state; -1 none.
    int IndexOfId(WORD id) const;

protected:
    CSeatUser* Pooled(int index) const { return m_items[index]; }
    void SetUsed(int used) { m_used = used; }

    int m_nRef = 0;
    int m_enumPos = 0;
    int m_cursor = 0;

private:
    int m_capacity = 0;
    int m_used = 0;
    CSeatUser** m_items = nullptr;
};
