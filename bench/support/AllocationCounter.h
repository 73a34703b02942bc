#pragma once

#include <cstddef>

namespace benchsupport {

// How many times operator new has run in this process. Linking this in
// replaces the global operator new with a counting one.
std::size_t allocationCount();

// The bytes that operator new has handed out and delete not yet taken back
// (as the allocator sizes its blocks), and the most there were at once
// since the last resetPeakBytes().
std::size_t bytesInUse();
std::size_t peakBytes();
void resetPeakBytes();

} // namespace benchsupport
