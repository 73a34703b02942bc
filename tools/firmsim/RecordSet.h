#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace firmsim {

// Column types of the binary record set, by their wire codes.
enum class FieldType : std::int32_t {
    Int8 = 1,
    Char = 2,
    Int16 = 3,
    Int32 = 4,
    Int64 = 5,
    Float = 6,
    Double = 7,
    Text = 9,      // 8-bit text in the extension area
    Bytes = 14,    // byte block in the extension area
    Unicode = 101, // UTF-16LE text in the extension area (given here as UTF-8)
    Packed = 102,  // packed decimal: digits * 4 + decimals
    Packed2 = 103,
};

// Width of a column's value inside a record.
std::uint32_t fieldWidth(FieldType type);

// A cell: integers (also packed decimals), floats, texts (UTF-8) and bytes.
using Cell = std::variant<std::int64_t, double, std::string, std::vector<std::uint8_t>>;

// The packed decimal of value with the given decimals (0 to 3), rounded.
std::int64_t packDecimal(double value, int decimals);

struct Column {
    std::string name;
    FieldType type = FieldType::Int32;
    std::string desc;
};

// One record set as the server writes it: typed columns laid out one after
// the other, fixed-size records, an information text, and an extension area
// for the texts and byte blocks that cells point into.
class RecordSet {
public:
    RecordSet() = default;
    explicit RecordSet(std::string info) : info_(std::move(info)) {}

    // An error set: information text "error", the message in column 0.
    static RecordSet error(const std::string& message);

    RecordSet& column(std::string name, FieldType type, std::string desc = {});
    // Cells in column order; missing cells are written as zero or empty.
    RecordSet& row(std::vector<Cell> cells);
    RecordSet& info(std::string text) {
        info_ = std::move(text);
        return *this;
    }

    const std::string& info() const { return info_; }
    const std::vector<Column>& columns() const { return columns_; }
    const std::vector<std::vector<Cell>>& rows() const { return rows_; }

    // The wire bytes of this set.
    std::vector<std::uint8_t> bytes() const;

private:
    std::string info_;
    std::vector<Column> columns_;
    std::vector<std::vector<Cell>> rows_;
};

// Sets back to back, as a reply body carries them.
std::vector<std::uint8_t> joinSets(const std::vector<RecordSet>& sets);

// UTF-8 to UTF-16LE bytes (no terminator); invalid sequences become U+FFFD.
std::vector<std::uint8_t> utf16le(const std::string& utf8);

} // namespace firmsim
