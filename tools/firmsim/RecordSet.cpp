/*
 * Collects typed columns and rows in memory and writes them as one little-endian block. Rows are
 * fitted to the columns when they are added; bytes() later converts each cell to its column's
 * type. Fixed-size values go straight into the records, while texts and byte blocks go into an
 * extension area that the records point into by offset and length. The block runs in this order:
 * column table, records, text area, extension area. joinSets() puts several blocks one after the
 * other, and utf16le() supplies the wide text.
 */
#include "firmsim/RecordSet.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace firmsim {

namespace {

// Least significant byte first, whatever the host's byte order: 258 is written as 02 01 00 00.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Writes the low width bytes and drops the rest, so a value too large for its column wraps without
// notice. Negative numbers keep their two's complement form: -1 in two bytes is FF FF. The caller
// provides the room at the target.
void putLE(std::uint8_t* at, std::uint64_t v, std::uint32_t width) {
    for (std::uint32_t i = 0; i < width; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool isAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// A flagged text of the text area: "0" and 8-bit bytes, or "1" and UTF-16LE,
// ended by two zero bytes either way.
void putFlaggedText(std::vector<std::uint8_t>& out, const std::string& text) {
    // The flag tells the reader how wide the characters are. One non-ASCII character switches the
    // whole text to UTF-16LE.
    if (isAscii(text)) {
        out.push_back('0');
        out.insert(out.end(), text.begin(), text.end());
    } else {
        out.push_back('1');
        auto wide = utf16le(text);
        out.insert(out.end(), wide.begin(), wide.end());
    }
    out.push_back(0);
    out.push_back(0);
}

// Lets a cell of another kind fill an integer column. A double loses its fraction (2.9 gives 2), a
// text is read up to its first non-digit ("12ab" gives 12, "ab" gives 0), and a byte block gives
// 0.
std::int64_t asInt(const Cell& cell) {
    if (auto* i = std::get_if<std::int64_t>(&cell)) return *i;
    if (auto* d = std::get_if<double>(&cell)) return static_cast<std::int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&cell)) {
        char* end = nullptr;
        return std::strtoll(s->c_str(), &end, 10);
    }
    return 0;
}

double asDouble(const Cell& cell) {
    if (auto* d = std::get_if<double>(&cell)) return *d;
    if (auto* i = std::get_if<std::int64_t>(&cell)) return static_cast<double>(*i);
    if (auto* s = std::get_if<std::string>(&cell)) return std::strtod(s->c_str(), nullptr);
    return 0;
}

std::vector<std::uint8_t> asBytes(const Cell& cell, bool wide) {
    if (auto* b = std::get_if<std::vector<std::uint8_t>>(&cell)) return *b;
    std::string text;
    if (auto* s = std::get_if<std::string>(&cell))
        text = *s;
    else if (auto* i = std::get_if<std::int64_t>(&cell))
        text = std::to_string(*i);
    else if (auto* d = std::get_if<double>(&cell))
        text = std::to_string(*d);
    if (wide) return utf16le(text);
    return {text.begin(), text.end()};
}

} // namespace

// The eight bytes of Text, Bytes and Unicode are not the data but a pair of 32-bit words, offset
// and length, that point into the extension area. bytes() adds these widths up to place the
// columns, so a width must match what is written there.
std::uint32_t fieldWidth(FieldType type) {
    switch (type) {
    case FieldType::Int8:
    case FieldType::Char:
        return 1;
    case FieldType::Int16:
        return 2;
    case FieldType::Int32:
    case FieldType::Float:
    case FieldType::Packed:
    case FieldType::Packed2:
        return 4;
    case FieldType::Int64:
    case FieldType::Double:
    case FieldType::Text:
    case FieldType::Bytes:
    case FieldType::Unicode:
        return 8;
    }
    return 0;
}

std::int64_t packDecimal(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 3) decimals = 3;
    auto digits = static_cast<std::int64_t>(std::llround(value * std::pow(10.0, decimals)));
    return digits * 4 + decimals;
}

RecordSet RecordSet::error(const std::string& message) {
    RecordSet set("error");
    set.column("ER_String", FieldType::Unicode);
    set.row({message});
    return set;
}

RecordSet& RecordSet::column(std::string name, FieldType type, std::string desc) {
    columns_.push_back({std::move(name), type, std::move(desc)});
    return *this;
}

// Pads a short row with a blank of each column's type and cuts a long one to the column count.
// Declare every column before the first row: bytes() reads one cell for each column and does not
// check the length of a row.
RecordSet& RecordSet::row(std::vector<Cell> cells) {
    for (std::size_t i = cells.size(); i < columns_.size(); ++i) {
        const FieldType t = columns_[i].type;
        if (t == FieldType::Text || t == FieldType::Unicode)
            cells.emplace_back(std::string());
        else if (t == FieldType::Bytes)
            cells.emplace_back(std::vector<std::uint8_t>());
        else
            cells.emplace_back(std::int64_t{0});
    }
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
    return *this;
}

std::vector<std::uint8_t> RecordSet::bytes() const {
    std::vector<std::uint8_t> out;
    putU32(out, static_cast<std::uint32_t>(columns_.size()));
    std::vector<std::uint32_t> offsets;
    std::uint32_t width = 0;
    for (const auto& c : columns_) {
        // The running width is the column's offset in a record. An Int32 followed by a Unicode
        // column gets offsets 0 and 4, and records of 12 bytes.
        offsets.push_back(width);
        putU32(out, static_cast<std::uint32_t>(c.type));
        putU32(out, fieldWidth(c.type));
        putU32(out, width);
        width += fieldWidth(c.type);
    }
    putU32(out, static_cast<std::uint32_t>(rows_.size()));

    // Shared by all rows, so the offsets stored in the records count from the start of this one
    // area.
    std::vector<std::uint8_t> ext;
    for (const auto& r : rows_) {
        std::vector<std::uint8_t> rec(width, 0);
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            std::uint8_t* at = rec.data() + offsets[i];
            const Cell& cell = r[i];
            switch (columns_[i].type) {
            case FieldType::Int8:
            case FieldType::Char:
            case FieldType::Int16:
            case FieldType::Int32:
            case FieldType::Int64:
            case FieldType::Packed:
            case FieldType::Packed2:
                // Packed columns take the cell as it is: the caller must already have run the
                // value through packDecimal().
                putLE(at, static_cast<std::uint64_t>(asInt(cell)), fieldWidth(columns_[i].type));
                break;
            case FieldType::Float:
                // Narrowed to float before its bits are taken, as the column has room for four
                // bytes only.
                putLE(at, std::bit_cast<std::uint32_t>(static_cast<float>(asDouble(cell))), 4);
                break;
            case FieldType::Double:
                putLE(at, std::bit_cast<std::uint64_t>(asDouble(cell)), 8);
                break;
            case FieldType::Text:
            case FieldType::Bytes:
            case FieldType::Unicode: {
                auto data = asBytes(cell, columns_[i].type == FieldType::Unicode);
                // The offset is read before the data is appended. After a first text of two bytes
                // the cells hold (0, 2), and the next text starts at 2. Equal texts are stored
                // again each time.
                putLE(at, ext.size(), 4);
                putLE(at + 4, data.size(), 4);
                ext.insert(ext.end(), data.begin(), data.end());
                break;
            }
            }
        }
        out.insert(out.end(), rec.begin(), rec.end());
    }

    std::vector<std::uint8_t> text;
    // With columns present the information text is written even when empty, as the flag and two
    // zero bytes, so the column names always follow one. A set with neither has a text area of
    // length 0.
    if (!info_.empty() || !columns_.empty()) putFlaggedText(text, info_);
    for (const auto& c : columns_) {
        // The name is copied as raw bytes without a width flag; only the description after the bar
        // carries one. A name without a description ends with two zero bytes instead.
        text.insert(text.end(), c.name.begin(), c.name.end());
        if (c.desc.empty()) {
            text.push_back(0);
            text.push_back(0);
        } else {
            text.push_back('|');
            putFlaggedText(text, c.desc);
        }
    }
    putU32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    putU32(out, static_cast<std::uint32_t>(ext.size()));
    out.insert(out.end(), ext.begin(), ext.end());
    return out;
}

std::vector<std::uint8_t> joinSets(const std::vector<RecordSet>& sets) {
    std::vector<std::uint8_t> out;
    for (const auto& s : sets) {
        auto b = s.bytes();
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// Decodes one sequence at a time and writes one or two 16-bit units for it. E4 B8 AD gives 0x4E2D
// and so the bytes 2D 4E.
std::vector<std::uint8_t> utf16le(const std::string& utf8) {
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t unit) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    };
    std::size_t i = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    while (i < n) {
        // The replacement character stands unless decoding succeeds, which also covers a stray
        // continuation byte, since that matches none of the lead patterns below.
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        unsigned char c = s[i];
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end of the text gives one replacement for its lead byte;
            // the bytes after it are then looked at one by one.
            if (i + len > n) {
                len = 1;
            } else {
                // The shift leaves just the payload bits of the lead byte: masks 0x1F, 0x0F and
                // 0x07 for lengths 2, 3 and 4.
                cp = c & (0x7F >> len);
                bool ok = true;
                for (std::size_t k = 1; k < len; ++k) {
                    if ((s[i + k] & 0xC0) != 0x80) ok = false;
                    cp = (cp << 6) | (s[i + k] & 0x3F);
                }
                if (!ok) {
                    cp = 0xFFFD;
                    // Steps over the lead byte alone, so a valid character right behind it
                    // survives: C3 41 gives U+FFFD and then "A".
                    len = 1;
                }
            }
        }
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // Splits into a surrogate pair. U+1F600 leaves 0xF600, whose upper bits give D83D and
            // whose low ten bits give DE00.
            cp -= 0x10000;
            put(0xD800 | (cp >> 10));
            put(0xDC00 | (cp & 0x3FF));
        } else {
            put(cp > 0x10FFFF ? 0xFFFD : cp);
        }
        i += len;
    }
    return out;
}

} // namespace firmsim
