// A keyed container that remembers the order in which keys were added: a
// list of keys, most recent first, and a map from each key to its value and
// its place in the list.  Errors of use are logged and answered with 0.
#pragma once

#include "CMyList.h"
#include "CMyMap.h"

template <typename KEY, typename VALUE>
class CMyContainer {
public:
    CMyContainer() = default;
    CMyContainer(const CMyContainer&) = delete;
    CMyContainer& operator=(const CMyContainer&) = delete;
    virtual ~CMyContainer() = default;

    void InitHashTable(UINT size, BOOL allocate) { m_map.InitHashTable(size, allocate); }

    BOOL AddHead(const KEY& key, const VALUE& value, BOOL replace) {
        if (m_map.Find(key)) {
            if (!replace) {
                LogPrintf("CMyContainer::AddHead() 添加不成功,键值已存在");
                return 0;
            }
            RemoveKey(key);
        }
        VALUE* v = InsertAt(key, true);
        if (!v) return 0;
        *v = value;
        return 1;
    }

    BOOL AddTail(const KEY& key, const VALUE& value) {
        if (m_map.Find(key)) {
            LogPrintf("CMyContainer::AddTail() 添加不成功,键值已存在");
            return 0;
        }
        VALUE* v = InsertAt(key, false);
        if (!v) return 0;
        *v = value;
        return 1;
    }

    // AddHead of a default value, handing back the value in place so a large
    // record is filled where it lives.  NULL when the key is present (logged
    // as AddHead) or memory is short.
    VALUE* AddHeadInPlace(const KEY& key) {
        if (m_map.Find(key)) {
            LogPrintf("CMyContainer::AddHead() 添加不成功,键值已存在");
            return nullptr;
        }
        return InsertAt(key, true);
    }

    BOOL Lookup(const KEY& key, VALUE& out) const {
        const Assoc* a = m_map.Find(key);
        if (!a) return 0;
        out = a->value;
        return 1;
    }

    // The value in place, or NULL; the key's place does not change.
    VALUE* Find(const KEY& key) {
        Assoc* a = m_map.Find(key);
        return a ? &a->value : nullptr;
    }
    const VALUE* Find(const KEY& key) const {
        const Assoc* a = m_map.Find(key);
        return a ? &a->value : nullptr;
    }

    BOOL Modify(const KEY& key, const VALUE& value) {
        Assoc* a = m_map.Find(key);
        if (!a) {
            LogPrintf("CMyContainer::Modify() Error,cannot fine the element");
            return 0;
        }
        a->value = value;
        return 1;
    }

    // Makes a present key the most recent one, keeping its value in place:
    // the same as taking the value out and adding it back at the head.
    VALUE* MoveToHead(const KEY& key) {
        Assoc* a = m_map.Find(key);
        if (!a) return nullptr;
        m_list.MoveToHead(a->pos);
        return &a->value;
    }

    BOOL RemoveKey(const KEY& key) {
        Assoc* a = m_map.Find(key);
        if (!a) {
            LogPrintf("CMyContainer::RemoveKey() Error,key not found");
            return 0;
        }
        m_list.RemoveAt(a->pos);
        m_map.RemoveKey(key);
        return 1;
    }

    // Removes the least recently added key; 1 when its value was found too.
    BOOL RemoveTail() {
        if (m_list.IsEmpty()) {
            LogPrintf("CMyContainer::RemoveTail() error,no element found!");
            return 0;
        }
        KEY key = m_list.RemoveTail();
        return m_map.RemoveKey(key);
    }

    int GetCount() const { return m_list.GetCount(); }
    int GetMapCount() const { return m_map.GetCount(); }
    MYPOSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
    MYPOSITION GetTailPosition() const { return m_list.GetTailPosition(); }
    const KEY& GetAt(MYPOSITION pos) const { return m_list.GetAt(pos); }
    const KEY& GetNext(MYPOSITION& pos) const { return m_list.GetNext(pos); }

    void RemoveAll() {
        m_map.RemoveAll();
        m_list.RemoveAll();
    }

private:
    struct Assoc {
        // Provided, so that a new entry is not zero-filled first: a value
        // may be a large record.
        Assoc() {}
        VALUE value{};
        MYPOSITION pos = nullptr;
    };

    VALUE* InsertAt(const KEY& key, bool head) {
        MYPOSITION pos = head ? m_list.AddHead(key) : m_list.AddTail(key);
        if (!pos) return nullptr;
        Assoc* a = m_map.Insert(key);
        if (!a) {
            m_list.RemoveAt(pos);
            return nullptr;
        }
        a->pos = pos;
        return &a->value;
    }

    CMyList<KEY> m_list;
    CMyMap<KEY, Assoc> m_map;
};
