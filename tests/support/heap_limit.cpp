#include "tests/support/heap_limit.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_inUse{0};
std::atomic<size_t> g_ceiling{0};  // 0: no limit
std::atomic<size_t> g_base{0};
std::atomic<size_t> g_peak{0};

void* Allocate(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const size_t now = g_inUse.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    if (const size_t ceiling = g_ceiling.load(); ceiling != 0) {
        if (now > ceiling) {
            g_inUse.fetch_sub(malloc_usable_size(p));
            std::free(p);
            throw std::bad_alloc();
        }
        size_t peak = g_peak.load();
        while (now - g_base.load() > peak && !g_peak.compare_exchange_weak(peak, now - g_base.load())) {
        }
    }
    return p;
}

void Release(void* p) noexcept {
    if (!p) return;
    g_inUse.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace testing_support {

HeapLimit::HeapLimit(size_t maxBytes) {
    g_base = g_inUse.load();
    g_peak = 0;
    g_ceiling = g_base + maxBytes;
}

HeapLimit::~HeapLimit() { g_ceiling = 0; }

size_t HeapLimit::peak() const { return g_peak.load(); }

}  // namespace testing_support
