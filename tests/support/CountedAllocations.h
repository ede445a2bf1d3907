#pragma once
// Heap allocations counted while fmtest::g_counting is on: the global operator new and, outside sanitizer
// builds, malloc, calloc and realloc themselves (FreeType, SQLite, SDL). The replacements are definitions:
// include this header in one file of a test executable only.
#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FM_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FM_COUNT_MALLOC 0
#endif
#endif
#ifndef FM_COUNT_MALLOC
#define FM_COUNT_MALLOC 1
#endif

namespace fmtest {
inline std::atomic<bool> g_counting{false};
inline std::atomic<long long> g_allocs{0};
inline void NoteAllocation() {
    if (g_counting.load(std::memory_order_relaxed)) g_allocs.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace fmtest

#if FM_COUNT_MALLOC
extern "C" void* __libc_malloc(std::size_t n);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t n);
extern "C" void* malloc(std::size_t n) noexcept {
    fmtest::NoteAllocation();
    return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    fmtest::NoteAllocation();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t n) noexcept {
    fmtest::NoteAllocation();
    return __libc_realloc(p, n);
}
#endif

// The replacement pair below is malloc/free on both sides; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    fmtest::NoteAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    fmtest::NoteAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The library's own nothrow forms (std::stable_sort's scratch buffer) must come here too: their memory is
// given back through the plain delete below, which frees it with free.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    fmtest::NoteAllocation();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    fmtest::NoteAllocation();
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
