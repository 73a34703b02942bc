#pragma once

#include <cstddef>

namespace testsupport {

// Allocation failures on demand: linking this in replaces the global
// operator new with one that can be made to fail (throw std::bad_alloc, or
// return null for the no-throw forms) on the thread that asks for it. Other
// threads are never failed. What is allocated while failures are armed is
// kept out of leak reports.
class AllocationFaults {
public:
    // The allocation after `allocations` more succeed fails, once.
    static void failAfter(std::size_t allocations);
    // Every allocation of at least this many bytes fails, until clear().
    static void failFrom(std::size_t bytes);
    static void clear();
    // Allocations on this thread since the last failAfter, failFrom or clear.
    static std::size_t allocations();
    // Whether a failure was given since then.
    static bool failed();
};

// Fails allocations while it lives (failAfter or failFrom), clears after.
class FailingAllocations {
public:
    struct After {
        std::size_t allocations;
    };
    struct From {
        std::size_t bytes;
    };
    explicit FailingAllocations(After after) { AllocationFaults::failAfter(after.allocations); }
    explicit FailingAllocations(From from) { AllocationFaults::failFrom(from.bytes); }
    ~FailingAllocations() { AllocationFaults::clear(); }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

} // namespace testsupport
