// Unbounded first-in-first-out queue of fixed-size records. Never throws:
// an allocation that fails is reported as E_FAIL.
#pragma once

#include "WinTypes.h"

#include <new>

// A singly linked list that owns its nodes, which is why copying is disabled. When empty, the
// count is 0 and both pointers are null; otherwise m_last is the node whose next is null.
template <class T>
class CFifoQueue {
public:
    CFifoQueue() = default;
    ~CFifoQueue() { Clear(); }
    CFifoQueue(const CFifoQueue&) = delete;
    CFifoQueue& operator=(const CFifoQueue&) = delete;

    // The node is built before any link changes, so a failed allocation leaves the queue as it
    // was.
    HRESULT Push(const T& item) {
        Node* node = new (std::nothrow) Node{item, nullptr};
        if (node == nullptr)
            return E_FAIL;
        if (m_last != nullptr)
            m_last->next = node;
        else
            m_first = node;
        m_last = node;
        ++m_count;
        return S_OK;
    }

    // On an empty queue *out is not written.
    HRESULT Pop(T* out) {
        if (m_count == 0) {
            m_first = m_last = nullptr;
            return E_FAIL;
        }
        Node* node = m_first;
        *out = node->item;
        m_first = node->next;
        // Without this, the next Push would link its node to the one deleted below.
        if (m_first == nullptr)
            m_last = nullptr;
        --m_count;
        delete node;
        return S_OK;
    }

    // E_FAIL here only means there was nothing to remove.
    HRESULT Clear() {
        if (m_count == 0)
            return E_FAIL;
        while (m_first != nullptr) {
            Node* next = m_first->next;
            delete m_first;
            m_first = next;
        }
        m_last = nullptr;
        m_count = 0;
        return S_OK;
    }

    bool IsEmpty() const { return m_count == 0; }
    int GetCount() const { return m_count; }

    // Visits the items oldest first without removing them.
    template <class F>
    void ForEach(F visit) const {
        // The visitor must not pop or clear this queue, because n->next is read after it returns.
        for (const Node* n = m_first; n != nullptr; n = n->next)
            visit(n->item);
    }

private:
    struct Node {
        T item;
        Node* next;
    };
    int m_count = 0;
    Node* m_first = nullptr;
    Node* m_last = nullptr;
};
