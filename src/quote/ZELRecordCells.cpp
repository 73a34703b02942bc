#include "quote/ZELRecordCells.h"

#include "quote/ZELAnswerReader.h"

ZELRecordCells::ZELRecordCells(std::shared_ptr<ZELTCRS> set, std::vector<Cell> cells)
    : set_(std::move(set)), cells_(std::move(cells)) {}

ZELFieldValue ZELRecordCells::value(std::uint32_t record, std::uint32_t cell) const {
    if (cell >= cells_.size() || record >= std::uint32_t(set_->rowsAffected()) ||
        !set_->moveToIndex(int(record)))
        return ZELFieldValue(std::string_view());
    const Cell& c = cells_[cell];
    if (c.type == ZELTCRSTypeText || c.type == ZELTCRSTypeWideText) {
        const auto reference = set_->wireReferenceAtIndex(c.column);
        if (reference && reference->length > kLongText) {
            const TextKey key{c.type, reference->offset, reference->length};
            if (const auto it = texts_.find(key); it != texts_.end()) return it->second;
            return texts_.emplace(key, ZELFieldValue(ZELColumnText(*set_, c.column))).first->second;
        }
    }
    std::vector<char> text;
    ZELAppendCellText(*set_, c.column, c.type, std::string::npos, text);
    return ZELFieldValue(std::string_view(text.data(), text.size()));
}
