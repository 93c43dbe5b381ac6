/*
 * Keeps seat users in one pointer array: those below m_used are handed out, and those from there
 * up to m_capacity are spares. AddItem takes the first spare, growing the pool when there is none,
 * and RemoveAt puts a reset object back among the spares, so objects are deleted only with the
 * collection. Two separate cursors walk the used part: m_enumPos for Next, Skip and Reset,
 * m_cursor for GetNext and ResetIterator.
 */
#include "CUserCollection.h"

#include "CSeatUser.h"

#include <climits>
#include <new>

const IID IID_IUserCollection = {0x45B9BB90, 0xD2B3, 0x4544, {0xAE, 0x61, 0xFF, 0x98, 0x7F, 0x8A, 0xF4, 0x35}};

CUserCollection::~CUserCollection() {
    // Runs to m_capacity, not m_used, because the spares are owned too.
    for (int i = 0; i < m_capacity; ++i) delete m_items[i];
    delete[] m_items;
}

HRESULT CUserCollection::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_INVALIDARG;
    if (IsEqualIID(riid, IID_IUserCollection) || IsEqualIID(riid, IID_IUnknown)) {
        *ppv = static_cast<IUserCollection*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CUserCollection::AddRef() { return static_cast<ULONG>(++m_nRef); }
// Reaching zero deletes nothing; the object lives as long as its C++ owner keeps it.
ULONG CUserCollection::Release() { return static_cast<ULONG>(--m_nRef); }

HRESULT CUserCollection::Next(int n, ISeatUser** items, int* fetched) {
    if (!items) return E_INVALIDARG;
    int got = 0;
    // Stops at n items or at the end of the used part. With 5 used, m_enumPos 3 and n 4, it
    // fetches 2 and the result is S_FALSE.
    while (got < n && m_enumPos < m_used) {
        m_items[m_enumPos]->QueryInterface(IID_ISeatUser, reinterpret_cast<void**>(&items[got]));
        ++got;
        ++m_enumPos;
    }
    if (fetched) *fetched = got;
    return got < n ? S_FALSE : S_OK;
}

HRESULT CUserCollection::Reset() {
    m_enumPos = 0;
    return S_OK;
}

HRESULT CUserCollection::Skip(int n) {
    // The sum is taken in 64 bits so that a large n cannot overflow int.
    long long pos = static_cast<long long>(m_enumPos) + n;
    if (pos < 0) {
        m_enumPos = 0;
        return S_FALSE;
    }
    if (pos >= m_used) {
        // Stops on the last item, not behind it: with 5 used, Skip(2) from 3 gives position 4 and
        // S_FALSE, and Next then still returns that item.
        m_enumPos = m_used > 0 ? m_used - 1 : 0;
        return S_FALSE;
    }
    m_enumPos = static_cast<int>(pos);
    return S_OK;
}

HRESULT CUserCollection::Clone(IUserCollection** out) { return E_NOTIMPL; }

HRESULT CUserCollection::ResetIterator() {
    m_cursor = 0;
    return S_OK;
}

// Hands out the plain pointer without AddRef, as Item does; the collection stays the owner.
HRESULT CUserCollection::GetNext(ISeatUser** out) {
    if (!out) return E_INVALIDARG;
    if (m_cursor < 0 || m_cursor >= m_used) return E_FAIL;
    *out = m_items[m_cursor++];
    return S_OK;
}

HRESULT CUserCollection::Item(int index, ISeatUser** out) {
    if (!out) return E_INVALIDARG;
    if (index < 0 || index >= m_used) return E_FAIL;
    *out = m_items[index];
    return S_OK;
}

int CUserCollection::Count() { return m_used; }

HRESULT CUserCollection::FindById(WORD id, ISeatUser** out) {
    if (id == kNoUser || id >= kSeatUserIdLimit) return E_FAIL;
    for (int i = 0; i < m_used; ++i) {
        CSeatUser* user = m_items[i];
        if (user->Id() == id && user->IsActive()) {
            if (out) *out = user;
            // Success is the index, not S_OK, so a hit at index 2 returns 2. Callers test with
            // FAILED or SUCCEEDED.
            return i;
        }
    }
    return E_FAIL;
}

int CUserCollection::CountActive() {
    int n = 0;
    for (int i = 0; i < m_used; ++i) n += m_items[i]->IsActive() ? 1 : 0;
    return n;
}

HRESULT CUserCollection::GrowPool(int n) {
    if (n <= 0) return E_INVALIDARG;
    // Compared by subtraction because m_capacity + n could itself overflow.
    if (n > INT_MAX - m_capacity) return E_OUTOFMEMORY;
    int capacity = m_capacity + n;
    CSeatUser** items = new (std::nothrow) CSeatUser*[capacity];
    if (!items) return E_OUTOFMEMORY;
    // Only pointers are copied, so seat users already handed out keep their addresses when the
    // pool grows.
    for (int i = 0; i < m_capacity; ++i) items[i] = m_items[i];
    for (int i = m_capacity; i < capacity; ++i) {
        items[i] = CSeatUser::Create();
        if (!items[i]) {
            // Frees just the objects made in this call; the lower entries still belong to m_items.
            for (int j = m_capacity; j < i; ++j) delete items[j];
            delete[] items;
            return E_OUTOFMEMORY;
        }
    }
    delete[] m_items;
    m_items = items;
    m_capacity = capacity;
    return S_OK;
}

HRESULT CUserCollection::EnsureCapacity(int n) {
    if (m_capacity >= n) return E_FAIL;
    return GrowPool(n - m_capacity);
}

HRESULT CUserCollection::AddItem(CSeatUser** out) {
    if (m_used == m_capacity) {
        HRESULT hr = GrowPool(kGrowStep);
        if (FAILED(hr)) return hr;
    }
    CSeatUser* user = m_items[m_used++];
    if (out) *out = user;
    return S_OK;
}

HRESULT CUserCollection::RemoveAt(int index) {
    if (index < 0 || index >= m_used) return E_FAIL;
    CSeatUser* user = m_items[index];
    user->Reset();
    for (int i = index; i + 1 < m_used; ++i) m_items[i] = m_items[i + 1];
    // The pointer saved before the shift goes into the freed last place, so none is lost or
    // doubled: removing index 0 of A, B, C leaves B, C, A with 2 used.
    m_items[m_used - 1] = user;
    --m_used;
    return S_OK;
}

CSeatUser* CUserCollection::At(int index) const {
    return index >= 0 && index < m_used ? m_items[index] : nullptr;
}

int CUserCollection::IndexOfId(WORD id) const {
    for (int i = 0; i < m_used; ++i)
        if (m_items[i]->Id() == id) return i;
    return -1;
}
