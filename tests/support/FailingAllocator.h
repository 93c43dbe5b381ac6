// Replaces the test program's allocator so that one chosen allocation fails:
// the n-th from the moment it is armed. A test arms it around one call and
// walks n over every allocation the call reaches. Include it in exactly one
// source file of a program.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace failing_allocator {

inline long g_failAt = -1;   // the allocation that fails, counted from arming; -1: none
inline long g_seen = 0;
inline bool g_failed = false;   // whether it has failed since arming

inline void Arm(long n) {
    g_seen = 0;
    g_failed = false;
    g_failAt = n;
}

inline void Disarm() { g_failAt = -1; }

inline void* Allocate(std::size_t n) {
    if (g_failAt >= 0 && g_seen++ == g_failAt) {
        g_failed = true;
        return nullptr;
    }
    return std::malloc(n ? n : 1);
}

// Out of line, so that the compiler does not pair this free with an inlined
// operator new it sees elsewhere.
__attribute__((noinline)) inline void Release(void* p) { std::free(p); }

}  // namespace failing_allocator

void* operator new(std::size_t n) {
    if (void* p = failing_allocator::Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = failing_allocator::Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return failing_allocator::Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return failing_allocator::Allocate(n); }
void operator delete(void* p) noexcept { failing_allocator::Release(p); }
void operator delete[](void* p) noexcept { failing_allocator::Release(p); }
void operator delete(void* p, std::size_t) noexcept { failing_allocator::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { failing_allocator::Release(p); }
