// A chained hash map from keys to values stored by value.  Entries come from
// blocks of ten; the bucket table is made at the first insertion.  When the
// last entry goes, the table and every block are freed.  Large values (a
// user's record, a history) stand apart from their entries, in blocks of ten
// of their own, so that walking a bucket's chain reads only small entries.
#pragma once

#include "CMyBlockPool.h"
#include "ChatGlobals.h"
#include "MyHash.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <typename KEY, typename VALUE>
class CMyMap {
public:
    enum { kDefaultSize = 17 };

    CMyMap() = default;
    CMyMap(const CMyMap&) = delete;
    CMyMap& operator=(const CMyMap&) = delete;
    virtual ~CMyMap() { RemoveAll(); }

    // Drops the bucket table (the map must be empty) and sets its size; with
    // allocate the table is made at once.
    void InitHashTable(UINT size, BOOL allocate) {
        if (m_count != 0) {
            LogPrintf("CMyMap::InitHashTable() Error,map not empty");
            return;
        }
        delete[] m_table;
        m_table = nullptr;
        m_size = size ? size : 1;
        if (allocate) MakeTable();
    }

    BOOL Lookup(const KEY& key, VALUE& out) const {
        const VALUE* v = Find(key);
        if (!v) return 0;
        out = *v;
        return 1;
    }

    // The value in place, or NULL.
    VALUE* Find(const KEY& key) {
        Entry* e = FindEntry(key);
        return e ? e->Value() : nullptr;
    }
    const VALUE* Find(const KEY& key) const { return const_cast<CMyMap*>(this)->Find(key); }

    // The key's value, inserted default-constructed when absent; NULL only
    // when memory is short.  created tells whether it was inserted.
    VALUE* Insert(const KEY& key, bool* created = nullptr) {
        if (created) *created = false;
        if (Entry* e = FindEntry(key)) return e->Value();
        if (!m_table && !MakeTable()) return nullptr;
        void* raw = m_pool.Take();
        void* rawValue = kApart ? m_values.Take() : nullptr;
        if (!raw || (kApart && !rawValue)) {
            if (raw) m_pool.Give(raw);
            if (rawValue) m_values.Give(rawValue);
            LogPrintf("CMyMap Error,out of memory");
            return nullptr;
        }
        UINT bucket = CMyHashTraits<KEY>::Hash(key) % m_size;
        Entry* e = new (raw) Entry(key, rawValue);
        e->bucket = bucket;
        e->next = m_table[bucket];
        m_table[bucket] = e;
        ++m_count;
        if (created) *created = true;
        return e->Value();
    }

    // The index operation.  Memory short is the one case that throws.
    VALUE& operator[](const KEY& key) {
        VALUE* v = Insert(key);
        if (!v) throw std::bad_alloc();
        return *v;
    }

    BOOL RemoveKey(const KEY& key) {
        if (!m_table) return 0;
        UINT bucket = CMyHashTraits<KEY>::Hash(key) % m_size;
        for (Entry** link = &m_table[bucket]; *link; link = &(*link)->next) {
            Entry* e = *link;
            if (!CMyHashTraits<KEY>::Equal(e->key, key)) continue;
            *link = e->next;
            Destroy(e);
            if (--m_count == 0) RemoveAll();
            return 1;
        }
        return 0;
    }

    void RemoveAll() {
        if (m_table) {
            for (UINT i = 0; i < m_size; ++i) {
                for (Entry* e = m_table[i]; e;) {
                    Entry* next = e->next;
                    Destroy(e);
                    e = next;
                }
            }
        }
        delete[] m_table;
        m_table = nullptr;
        m_count = 0;
        m_pool.FreeAll();
        m_values.FreeAll();
    }

    int GetCount() const { return m_count; }
    UINT GetHashTableSize() const { return m_size; }
    bool HasTable() const { return m_table != nullptr; }

private:
    static constexpr bool kApart = sizeof(VALUE) > 64;
    // A value's storage apart from its entry, of a size that keeps the free
    // slots of its blocks aligned.
    struct alignas(alignof(VALUE) > alignof(void*) ? alignof(VALUE) : alignof(void*)) Boxed {
        unsigned char bytes[sizeof(VALUE)];
    };
    struct Inline {
        explicit Inline(void*) : value() {}
        VALUE* Get() { return &value; }
        VALUE value;
    };
    struct Apart {
        explicit Apart(void* raw) : value(new (raw) VALUE()) {}
        VALUE* Get() { return value; }
        VALUE* value;
    };
    struct Entry {
        Entry(const KEY& k, void* rawValue) : key(k), slot(rawValue) {}
        VALUE* Value() { return slot.Get(); }
        Entry* next = nullptr;
        UINT bucket = 0;
        KEY key;
        typename std::conditional<kApart, Apart, Inline>::type slot;
    };

    void Destroy(Entry* e) {
        if constexpr (kApart) {
            e->slot.value->~VALUE();
            m_values.Give(e->slot.value);
        }
        e->~Entry();
        m_pool.Give(e);
    }

    bool MakeTable() {
        m_table = new (std::nothrow) Entry*[m_size];
        if (!m_table) {
            LogPrintf("CMyMap Error,out of memory");
            return false;
        }
        std::memset(m_table, 0, sizeof(Entry*) * m_size);
        return true;
    }

    Entry* FindEntry(const KEY& key) const {
        if (!m_table) return nullptr;
        for (Entry* e = m_table[CMyHashTraits<KEY>::Hash(key) % m_size]; e; e = e->next)
            if (CMyHashTraits<KEY>::Equal(e->key, key)) return e;
        return nullptr;
    }

    Entry** m_table = nullptr;
    UINT m_size = kDefaultSize;
    int m_count = 0;
    CMyBlockPool<Entry> m_pool;
    CMyBlockPool<Boxed> m_values;  // used only for values apart
};
