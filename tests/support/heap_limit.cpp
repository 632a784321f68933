/*
 * Sends each form of the global operator new and delete through malloc, aligned_alloc and free,
 * keeping a running total of the bytes held. A HeapLimit only moves the ceiling that each new
 * allocation is compared with. The counters belong to the whole process, so the limit covers all
 * threads, and the end of one HeapLimit lifts the ceiling whichever object set it: two must not
 * overlap.
 */
#include "tests/support/heap_limit.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Counted from program start, limit or not, so that freeing an old block subtracts what was once
// added.
std::atomic<size_t> g_inUse{0};
std::atomic<size_t> g_ceiling{0};  // 0: no limit
std::atomic<size_t> g_base{0};
std::atomic<size_t> g_peak{0};

// Counts an allocation made; false (and the memory freed) when it passes the ceiling.
bool Count(void* p) {
    // The usable size, not the requested one: Release has only the pointer and must subtract the
    // same number.
    const size_t bytes = malloc_usable_size(p);
    // fetch_add returns the total before the addition, hence the second "+ bytes".
    const size_t now = g_inUse.fetch_add(bytes) + bytes;
    const size_t ceiling = g_ceiling.load();
    if (ceiling == 0) return true;
    if (now > ceiling) {
        g_inUse.fetch_sub(bytes);
        std::free(p);
        return false;
    }
    size_t peak = g_peak.load();
    while (now - g_base.load() > peak && !g_peak.compare_exchange_weak(peak, now - g_base.load())) {
    }
    return true;
}

void* Allocate(size_t size, size_t alignment = 0) {
    // operator new must return a non-null pointer for size 0, while malloc(0) may return null,
    // which would look like a failure here.
    size = size ? size : 1;
    // malloc already meets alignments up to max_align_t. aligned_alloc gets a multiple of the
    // alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
    void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                                                    : std::malloc(size);
    // When Count refuses, it has already freed p.
    return p && Count(p) ? p : nullptr;
}

void* AllocateOrThrow(size_t size, size_t alignment = 0) {
    if (void* p = Allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

void Release(void* p) noexcept {
    if (!p) return;
    // The size has to be read before the block is freed.
    g_inUse.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

// Every form of the global operator new and delete, so that none of them falls back to another
// allocator's (the sanitizers' runtime defines them all).
void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<size_t>(a)); }
void* operator new[](size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<size_t>(a)); }
void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return Allocate(size, static_cast<size_t>(a)); }
void* operator new[](size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return Allocate(size, static_cast<size_t>(a)); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }

namespace testing_support {

HeapLimit::HeapLimit(size_t maxBytes) {
    g_base = g_inUse.load();
    g_peak = 0;
    // Set last, since a nonzero ceiling switches the check on. With 5000 bytes in use and maxBytes
    // 1000, a total of 6000 passes and 6008 is refused.
    g_ceiling = g_base + maxBytes;
}

HeapLimit::~HeapLimit() { g_ceiling = 0; }

size_t HeapLimit::peak() const { return g_peak.load(); }

}  // namespace testing_support
