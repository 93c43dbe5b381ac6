// A doubly linked list of keys; nodes come from blocks of ten and every block
// is freed when the list becomes empty.
#pragma once

#include "CMyBlockPool.h"
#include "ChatGlobals.h"

#include <new>

// Keeps keys in a doubly linked chain and hands out opaque positions, which are node addresses
// cast to a pointer type the caller cannot look into. Nodes are built by placement new in raw
// slots taken from the pool, so each removal runs the destructor by hand before giving the slot
// back. A position holds good until its node is removed; moving the node to the head keeps it.
struct CMyPositionTag;
typedef CMyPositionTag* MYPOSITION;

template <typename KEY>
class CMyList {
public:
    CMyList() = default;
    CMyList(const CMyList&) = delete;
    CMyList& operator=(const CMyList&) = delete;
    virtual ~CMyList() { RemoveAll(); }

    // NULL only when memory is short.
    MYPOSITION AddHead(const KEY& key) {
        Node* n = NewNode(key);
        if (!n) return nullptr;
        n->next = m_head;
        if (m_head)
            m_head->prev = n;
        else
            m_tail = n;
        m_head = n;
        return ToPos(n);
    }

    MYPOSITION AddTail(const KEY& key) {
        Node* n = NewNode(key);
        if (!n) return nullptr;
        n->prev = m_tail;
        if (m_tail)
            m_tail->next = n;
        else
            m_head = n;
        m_tail = n;
        return ToPos(n);
    }

    // A null pos is ignored; any other must come from this list and still be linked. Unlinking
    // comes first because it reads the node's own links, which end with the destructor.
    void RemoveAt(MYPOSITION pos) {
        Node* n = FromPos(pos);
        if (!n) return;
        Unlink(n);
        n->~Node();
        m_pool.Give(n);
        if (--m_count == 0) m_pool.FreeAll();
    }

    // The list must not be empty.
    KEY RemoveTail() {
        // Copied out first, since RemoveAt destroys the node that holds it.
        KEY key = m_tail->key;
        RemoveAt(ToPos(m_tail));
        return key;
    }

    // Moves a node to the head without allocating.
    void MoveToHead(MYPOSITION pos) {
        Node* n = FromPos(pos);
        // Leaving early for the head also means that, after Unlink, another node is still there
        // for m_head to point to.
        if (!n || n == m_head) return;
        Unlink(n);
        n->prev = nullptr;
        n->next = m_head;
        m_head->prev = n;
        m_head = n;
    }

    MYPOSITION GetHeadPosition() const { return ToPos(m_head); }
    MYPOSITION GetTailPosition() const { return ToPos(m_tail); }
    const KEY& GetAt(MYPOSITION pos) const { return FromPos(pos)->key; }

    // The key at pos; pos moves on to the next node (NULL after the tail).
    const KEY& GetNext(MYPOSITION& pos) const {
        Node* n = FromPos(pos);
        // pos leaves the node before the caller sees the key, so the caller may remove that node
        // and go on; the returned reference ends with the node.
        pos = ToPos(n->next);
        return n->key;
    }

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    void RemoveAll() {
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            n->~Node();
            m_pool.Give(n);
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
        m_pool.FreeAll();
    }

private:
    struct Node {
        explicit Node(const KEY& k) : key(k) {}
        Node* next = nullptr;
        Node* prev = nullptr;
        KEY key;
    };

    static MYPOSITION ToPos(Node* n) { return reinterpret_cast<MYPOSITION>(n); }
    static Node* FromPos(MYPOSITION p) { return reinterpret_cast<Node*>(p); }

    Node* NewNode(const KEY& key) {
        void* raw = m_pool.Take();
        if (!raw) {
            LogPrintf("CMyList Error,out of memory");
            return nullptr;
        }
        // Counted here, before the caller links the node; Unlink leaves the count alone, so
        // MoveToHead does not change it.
        ++m_count;
        return new (raw) Node(key);
    }

    void Unlink(Node* n) {
        if (n->prev)
            n->prev->next = n->next;
        else
            m_head = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            m_tail = n->prev;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
    CMyBlockPool<Node> m_pool;
};
