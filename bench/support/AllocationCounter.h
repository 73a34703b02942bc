#pragma once

#include <cstddef>

namespace benchsupport {

// How many times operator new has run in this process. Linking this in
// replaces the global operator new with a counting one.
std::size_t allocationCount();

} // namespace benchsupport
