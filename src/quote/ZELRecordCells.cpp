/*
 * Reads a row's cell from the shared record set when it is asked for, by moving the set to the
 * record and then decoding the column. Both readers are const yet move that cursor, and value()
 * also fills texts_.
 */
#include "quote/ZELRecordCells.h"

#include "quote/ZELAnswerReader.h"

ZELRecordCells::ZELRecordCells(std::shared_ptr<ZELTCRS> set, std::vector<Cell> cells, std::size_t shownBytes)
    : set_(std::move(set)), cells_(std::move(cells)), shownBytes_(shownBytes) {}

ZELFieldValue ZELRecordCells::value(std::uint32_t record, std::uint32_t cell) const {
    // The bounds are tested before the cursor moves, so a bad cell or record leaves it where it
    // was.
    if (cell >= cells_.size() || record >= std::uint32_t(set_->rowsAffected()) ||
        !set_->moveToIndex(int(record)))
        return ZELFieldValue(std::string_view());
    const Cell& c = cells_[cell];
    if (c.type == ZELTCRSTypeText || c.type == ZELTCRSTypeWideText) {
        const auto reference = set_->wireReferenceAtIndex(c.column);
        if (reference && reference->length > kLongText) {
            // The type is part of the key because the same bytes decode differently as text and as
            // wide text. A 64-byte text is not kept; one of 65 is.
            const TextKey key{c.type, reference->offset, reference->length};
            if (const auto it = texts_.find(key); it != texts_.end()) return it->second;
            return texts_.emplace(key, ZELCellValue(*set_, c.column, c.type, shownBytes_)).first->second;
        }
    }
    return ZELCellValue(*set_, c.column, c.type, shownBytes_);
}

ZELFieldValue ZELRecordCells::whole(std::uint32_t record, std::uint32_t cell) const {
    if (cell >= cells_.size() || record >= std::uint32_t(set_->rowsAffected()) ||
        !set_->moveToIndex(int(record)))
        return ZELFieldValue(std::string_view());
    const Cell& c = cells_[cell];
    // A text is read whole whatever the answer's allowance: a row asks for
    // it for a request, or to show it whole, and keeps none of it.
    if (c.type == ZELTCRSTypeText || c.type == ZELTCRSTypeWideText)
        return ZELFieldValue(std::string_view(set_->wholeStringAtIndex(c.column)));
    return ZELCellValue(*set_, c.column, c.type, std::string::npos);
}
