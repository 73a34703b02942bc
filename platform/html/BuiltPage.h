#pragma once

#include <litehtml/litehtml.h>

#include <cstddef>
#include <cstdint>

namespace html {

// What the page the engine built will cost it to lay out, counted before it
// does, now that styles are known (PageBudget's figures): what floats make
// it look through and place again, which only the built page tells; and,
// as a net under the scan's estimate, its elements and words, their depth,
// and the tables they are in (the engine's own round a lone cell or row
// among them too).
struct BuiltMeasure {
    std::uint64_t work = 0; // of the elements, words and tables
    std::size_t depth = 0;
    std::size_t floats = 0;
    std::uint64_t floatWork = 0;
    // The count stopped early, past one of the limits below.
    bool over = false;
};

// Counts the tree from its root; stops past twice the scan's limits of work
// and depth, past PageBudget::kMaxFloats floats, or past kMaxWork of float
// work.
BuiltMeasure measureBuilt(const litehtml::element::ptr& root);

// Whether a page so built stays within the budget, with the work the scan
// counted before (`scanned`).
bool withinBudget(const BuiltMeasure& built, std::uint64_t scanned);

} // namespace html
