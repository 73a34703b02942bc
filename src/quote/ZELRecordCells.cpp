#include "quote/ZELRecordCells.h"

#include "quote/ZELAnswerReader.h"

#include <charconv>

namespace {

bool isInteger(std::int32_t type) {
    return type >= ZELTCRSTypeInt8 && type <= ZELTCRSTypeInt64;
}

std::optional<std::int64_t> integerOf(const ZELTCRSCell& cell) {
    if (auto* v = std::get_if<std::int8_t>(&cell)) return *v;
    if (auto* v = std::get_if<std::int16_t>(&cell)) return *v;
    if (auto* v = std::get_if<std::int32_t>(&cell)) return *v;
    if (auto* v = std::get_if<std::int64_t>(&cell)) return *v;
    return std::nullopt;
}

ZELFieldValue decimal(std::int64_t v) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return ZELFieldValue(std::string_view(text, std::size_t(end - text)));
}

} // namespace

ZELRecordCells::ZELRecordCells(std::shared_ptr<ZELTCRS> set, std::vector<Cell> cells)
    : set_(std::move(set)), cells_(std::move(cells)) {}

ZELFieldValue ZELRecordCells::value(std::uint32_t record, std::uint32_t cell) const {
    if (cell >= cells_.size() || record >= std::uint32_t(set_->rowsAffected()) ||
        !set_->moveToIndex(int(record)))
        return ZELFieldValue(std::string_view());
    const Cell& c = cells_[cell];
    if (isInteger(c.type)) {
        if (const auto v = set_->wireIntegerAtIndex(c.column)) return decimal(*v);
        const auto found = set_->fieldValueAtIndex(c.column);
        if (!found) return ZELFieldValue(std::string_view());
        if (const auto v = integerOf(*found)) return decimal(*v);
    }
    if (c.type == ZELTCRSTypeText || c.type == ZELTCRSTypeWideText) {
        const auto reference = set_->wireReferenceAtIndex(c.column);
        if (reference && reference->length > kLongText) {
            const TextKey key{c.type, reference->offset, reference->length};
            if (const auto it = texts_.find(key); it != texts_.end()) return it->second;
            return texts_.emplace(key, ZELFieldValue(ZELColumnText(*set_, c.column))).first->second;
        }
    }
    return ZELFieldValue(ZELColumnText(*set_, c.column));
}
