#include "support/AllocationFaults.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Per thread: allocations left before the one that fails (0: none planned),
// the size from which every allocation fails (0: none), and what was seen.
thread_local std::size_t countdown = 0;
thread_local std::size_t threshold = 0;
thread_local std::size_t counted = 0;
thread_local bool gave = false;

void* allocate(std::size_t size) noexcept {
    ++counted;
    if ((countdown > 0 && --countdown == 0) || (threshold > 0 && size >= threshold)) {
        gave = true;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}

} // namespace

namespace testsupport {

namespace {

// While failures are armed, what is allocated stays out of leak reports: a
// library may keep what it had when an allocation failed (litehtml leaves
// the HTML parser's tree of the page it was building).
thread_local bool leaksIgnored = false;

void ignoreLeaks(bool ignore) {
#if defined(__SANITIZE_ADDRESS__)
    if (ignore && !leaksIgnored) __lsan_disable();
    if (!ignore && leaksIgnored) __lsan_enable();
#endif
    leaksIgnored = ignore;
}

} // namespace

void AllocationFaults::failAfter(std::size_t allocations) {
    clear();
    countdown = allocations + 1;
    ignoreLeaks(true);
}

void AllocationFaults::failFrom(std::size_t bytes) {
    clear();
    threshold = bytes;
    ignoreLeaks(true);
}

void AllocationFaults::clear() {
    ignoreLeaks(false);
    countdown = 0;
    threshold = 0;
    counted = 0;
    gave = false;
}

std::size_t AllocationFaults::allocations() {
    return counted;
}

bool AllocationFaults::failed() {
    return gave;
}

} // namespace testsupport

// Every plain form of new and delete is replaced, as one family on malloc
// (a form left to the runtime would free what another form gave out, which
// an instrumented build reports as a mismatch). The aligned forms stay the
// runtime's, new and delete alike.
void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
