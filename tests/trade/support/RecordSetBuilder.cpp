/*
 * Turns texts into a ZELTCRS. The suffix of a column name picks a numeric field type, and that
 * type then decides how each text under the column is converted, so fields and cells agree.
 * recordRow and errorSet only arrange their arguments and go through recordSet.
 */
#include "trade/support/RecordSetBuilder.h"

#include <cmath>

#include "foundation/Text.h"

namespace tradetest {

namespace {

struct ColumnKind {
    std::string name;
    std::int32_t type = 9;
};

ColumnKind kindOf(const std::string& column) {
    // Searching from the end lets a name hold colons itself: "a:b:int" is the column "a:b" of type
    // 4, while "a:b", whose ending is no known kind, stays whole as text.
    const std::size_t colon = column.rfind(':');
    if (colon == std::string::npos) return {column, 9};
    const std::string kind = column.substr(colon + 1);
    const std::string name = column.substr(0, colon);
    if (kind == "int") return {name, 4};
    if (kind == "price") return {name, 102};
    if (kind == "utf16") return {name, 101};
    if (kind == "bytes") return {name, 14};
    return {column, 9};
}

ZELTCRSCell cellOf(std::int32_t type, const std::string& text) {
    switch (type) {
    case 4: return std::int32_t(foundation::text::intValue(text));
    case 102: {
        const std::size_t point = text.find('.');
        // The number of decimals goes into the low two bits of the result, hence the limit of 3.
        // "10.50" has 2 decimals, so its digits are 1050 and the cell is 1050 * 4 + 2 = 4202;
        // further decimals are rounded away.
        const int decimals = point == std::string::npos ? 0 : int(std::min<std::size_t>(3, text.size() - point - 1));
        const double value = foundation::text::doubleValue(text);
        const auto digits = std::int64_t(std::llround(value * std::pow(10.0, decimals)));
        return std::int32_t(digits * 4 + decimals);
    }
    case 14: return std::vector<std::uint8_t>(text.begin(), text.end());
    default: return text;
    }
}

} // namespace

std::shared_ptr<ZELTCRS> recordSet(const std::vector<std::string>& columns,
                                   const std::vector<std::vector<std::string>>& rows, const std::string& info) {
    ZELTCRS::FieldList fields;
    std::vector<std::int32_t> types;
    for (const auto& column : columns) {
        const ColumnKind kind = kindOf(column);
        fields.push_back(TCRSField::TCRSFieldWithName(kind.name, {}, kind.type));
        types.push_back(kind.type);
    }
    ZELTCRS::RecordList records;
    for (const auto& row : rows) {
        auto record = std::make_shared<ZELTCRSRecord>();
        // Runs over the columns, not the row, so every record has one cell per field: a short row
        // is filled from empty texts and surplus texts are ignored.
        for (std::size_t i = 0; i < types.size(); ++i)
            record->push_back(cellOf(types[i], i < row.size() ? row[i] : std::string()));
        records.push_back(std::move(record));
    }
    return ZELTCRS::initWithFields(std::move(fields), std::move(records),
                                   info.empty() ? std::nullopt : std::optional<std::string>(info));
}

std::shared_ptr<ZELTCRS> recordRow(const std::vector<std::pair<std::string, std::string>>& cells) {
    std::vector<std::string> columns;
    std::vector<std::string> values;
    for (const auto& [column, value] : cells) {
        columns.push_back(column);
        values.push_back(value);
    }
    return recordSet(columns, {values});
}

std::shared_ptr<ZELTCRS> errorSet(const std::string& message) {
    return recordSet({"msg"}, {{message}}, "error");
}

} // namespace tradetest
