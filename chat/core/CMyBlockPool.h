// Nodes carved from blocks of ten, recycled through a free list; every block
// is freed at once when the owner holds nothing.
#pragma once

#include <cstddef>
#include <new>

template <typename NODE>
class CMyBlockPool {
public:
    enum { kBlockSize = 10 };

    CMyBlockPool() = default;
    CMyBlockPool(const CMyBlockPool&) = delete;
    CMyBlockPool& operator=(const CMyBlockPool&) = delete;
    ~CMyBlockPool() { FreeAll(); }

    // Raw storage for one node, or NULL when memory is short.
    void* Take() {
        if (!m_free) {
            Block* b = new (std::nothrow) Block;
            if (!b) return nullptr;
            b->next = m_blocks;
            m_blocks = b;
            for (int i = kBlockSize; i-- > 0;) {
                FreeSlot* s = new (b->slots + i * sizeof(NODE)) FreeSlot;
                s->next = m_free;
                m_free = s;
            }
        }
        FreeSlot* s = m_free;
        m_free = s->next;
        return s;
    }

    // Storage of a node already destroyed goes back to the free list.
    void Give(void* p) {
        FreeSlot* s = new (p) FreeSlot;
        s->next = m_free;
        m_free = s;
    }

    // Every node must have been destroyed and given back.
    void FreeAll() {
        while (m_blocks) {
            Block* b = m_blocks;
            m_blocks = b->next;
            delete b;
        }
        m_free = nullptr;
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    static constexpr size_t kSlot = sizeof(NODE) > sizeof(FreeSlot) ? sizeof(NODE) : sizeof(FreeSlot);
    static constexpr size_t kAlign = alignof(NODE) > alignof(FreeSlot) ? alignof(NODE) : alignof(FreeSlot);
    static_assert(sizeof(NODE) % alignof(FreeSlot) == 0, "node size keeps free slots aligned");
    struct Block {
        Block* next;
        alignas(kAlign) unsigned char slots[kBlockSize * sizeof(NODE)];
    };
    static_assert(kSlot == sizeof(NODE), "a node holds a free slot");
    Block* m_blocks = nullptr;
    FreeSlot* m_free = nullptr;
};
