#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* countedAllocation(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(size ? size : 1);
    if (p) {
        const std::size_t block = malloc_usable_size(p);
        const std::size_t now = inUse.fetch_add(block, std::memory_order_relaxed) + block;
        std::size_t seen = peak.load(std::memory_order_relaxed);
        while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
        }
    }
    return p;
}

void countedRelease(void* p) noexcept {
    if (p) inUse.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}
} // namespace

std::size_t benchsupport::allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

std::size_t benchsupport::bytesInUse() {
    return inUse.load(std::memory_order_relaxed);
}

std::size_t benchsupport::peakBytes() {
    return peak.load(std::memory_order_relaxed);
}

void benchsupport::resetPeakBytes() {
    peak.store(inUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

// Every plain form of new and delete is replaced, the array and no-throw
// forms too: a form left to the runtime would hand out memory that another
// form frees (the standard library's temporary buffers take no-throw new and
// give back by sized delete), which an instrumented build reports as a
// mismatch. The aligned forms stay the runtime's, new and delete alike.
void* operator new(std::size_t size) {
    if (void* p = countedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = countedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}

// The counting operator new hands out malloc'ed memory.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    countedRelease(p);
}
void operator delete[](void* p) noexcept {
    countedRelease(p);
}
void operator delete(void* p, std::size_t) noexcept {
    countedRelease(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countedRelease(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    countedRelease(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    countedRelease(p);
}
#pragma GCC diagnostic pop
