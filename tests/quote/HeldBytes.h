#pragma once

// The bytes the process's allocator has handed out and not taken back: what
// a test measures the objects a reader keeps by.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count (its allocator answers no mallinfo).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace quotetest {

inline std::size_t heldBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace quotetest
