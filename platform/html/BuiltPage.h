#pragma once

#include <litehtml/litehtml.h>

#include <cstddef>
#include <cstdint>

#include "html/PageBudget.h"

namespace html {

// What the page the engine built will cost it to lay out, counted before it
// does, now that styles are known (PageBudget's figures): what floats make
// it look through and place again, which only the built page tells; and,
// as a net under the scan's estimate, its elements and words, their depth,
// and the tables they are in (the engine's own round a lone cell or row
// among them too).
struct BuiltMeasure {
    // The limits of a built page: twice the scan's work and depth, and
    // PageBudget::kMaxFloats floats, whose work stays within the budget with
    // the scan's. (By the figures a tree kMaxDepth deep costs more than
    // kMaxWork, which stops the count first; the depth bounds the engine's
    // recursion whatever the figures become.)
    static constexpr std::uint64_t kMaxWork = 2 * PageBudget::kMaxWork;
    static constexpr std::size_t kMaxDepth = 2 * PageBudget::kMaxDepth;

    std::uint64_t work = 0; // of the elements, words and tables
    std::size_t depth = 0;
    std::size_t floats = 0;
    std::uint64_t floatWork = 0;
    // The count stopped early, past one of the limits below.
    bool over = false;
};

// Counts the tree from its root; stops once past one of the limits.
BuiltMeasure measureBuilt(const litehtml::element::ptr& root);

// Whether a page so built stays within the budget, with the work the scan
// counted before (`scanned`).
bool withinBudget(const BuiltMeasure& built, std::uint64_t scanned);

} // namespace html
