#pragma once

#include "kit/ZELTCRS.h"
#include "quote/ZELStock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

// The cells of quote rows read from their answer's record set when asked,
// for the rows whose texts would hold more than the answer's bytes (columns
// laid over one another, many cells naming long texts): the rows share the
// set and each holds its record's number. A cell reads as a kept row's
// would: an integer's decimal text, a packed decimal's decimal text, the
// column's text otherwise, of which a value keeps no more than `shownBytes`
// (cut, see ZELFieldValue::cutText); the whole text is read from the set
// when asked. A long text is decoded once per set, as far as a value keeps
// it, and the values made of it share it, however many cells name it.
// Rows that keep their texts use the set for the whole texts of the cells
// they keep cut. Reading moves the set's cursor, which nothing else reads
// once the answer is read.
class ZELRecordCells {
public:
    // The set's column each of a row's cells reads, and the column's type.
    struct Cell {
        int column = 0;
        std::int32_t type = 0;
    };
    ZELRecordCells(std::shared_ptr<ZELTCRS> set, std::vector<Cell> cells,
                   std::size_t shownBytes = ZELFieldValue::kShownBytes);

    // Cell `cell` of record `record` (the empty text outside the set).
    ZELFieldValue value(std::uint32_t record, std::uint32_t cell) const;
    // The same, whole.
    ZELFieldValue whole(std::uint32_t record, std::uint32_t cell) const;
    // What the object holds beside the set and its long texts.
    std::size_t bytes() const { return sizeof *this + cells_.capacity() * sizeof(Cell); }

    // A text cell naming more than this many bytes is decoded once.
    static constexpr std::int32_t kLongText = 64;

private:
    std::shared_ptr<ZELTCRS> set_;
    std::vector<Cell> cells_;
    std::size_t shownBytes_;
    // The long texts decoded so far, by their column's type and reference.
    using TextKey = std::tuple<std::int32_t, std::uint32_t, std::int32_t>;
    mutable std::map<TextKey, ZELFieldValue> texts_;
};
