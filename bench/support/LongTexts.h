#pragma once
// Texts of 7,000,000 bytes (within an 8 MiB reply) of the three shapes that
// cost a text layout the most: one line (a paragraph of Chinese with words
// and figures), short lines, and no spaces (one word of letters and
// figures). Each piece is numbered, so that no two lines repeat (a text
// that repeats would find its layouts laid out before). And the record sets
// that carry them: records of text columns naming texts of the extension
// area, many records naming one text where a test says so.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Text.h"

namespace longtext {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kTextBytes = 7000000;

struct Shape {
    const char* name;
    std::string piece; // numbered and repeated
    bool spaced;       // a space after the number
};

inline const Shape kShapes[] = {
    {"one line", "公司主营业务为证券经纪、投资银行与资产管理，2024年营业收入12,345.67万元，同比增长8.9% ", true},
    {"short lines", "条 R4\n", true},
    {"no spaces", "abcdefghijklmnopqrstuvwxyz0123456789", false},
};

// The shape's pieces to `bytes` bytes, cut at a character.
inline std::string textOf(const Shape& shape, std::size_t bytes = kTextBytes) {
    std::string text;
    text.reserve(bytes + 256);
    for (int i = 0; text.size() < bytes; ++i) {
        text += std::to_string(i);
        if (shape.spaced) text += ' ';
        text += shape.piece;
    }
    std::size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

// Whether a text goes as 8-bit (ASCII only) or as UTF-16.
inline bool isAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

inline void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// One record set of text columns: `records` rows, the cell of column c in
// row r naming texts[cells(r, c)]. A text goes into the extension area
// once, as 8-bit text where it is ASCII and as UTF-16 where not (each
// column takes the type of the first text it names).
template <class Cells>
Bytes textRecords(const std::string& info, const std::vector<std::string>& columns,
                  const std::vector<std::string>& texts, std::size_t records, Cells cells) {
    struct Placed {
        std::uint32_t offset = 0, length = 0;
        bool wide = false;
    };
    std::vector<Placed> placed;
    Bytes ext;
    for (const std::string& text : texts) {
        Placed p;
        p.offset = std::uint32_t(ext.size());
        p.wide = !isAscii(text);
        if (p.wide) {
            const auto wide = foundation::text::toUtf16le(text);
            ext.insert(ext.end(), wide.begin(), wide.end());
        } else {
            ext.insert(ext.end(), text.begin(), text.end());
        }
        p.length = std::uint32_t(ext.size() - p.offset);
        placed.push_back(p);
    }
    Bytes out;
    put32(out, std::uint32_t(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        put32(out, placed[std::size_t(cells(0, c))].wide ? 101 : 9);
        put32(out, 8);
        put32(out, std::uint32_t(8 * c));
    }
    put32(out, std::uint32_t(records));
    for (std::size_t r = 0; r < records; ++r)
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const Placed& p = placed[std::size_t(cells(r, c))];
            put32(out, p.offset);
            put32(out, p.length);
        }
    Bytes area = {'0'};
    area.insert(area.end(), info.begin(), info.end());
    area.push_back(0);
    area.push_back(0);
    for (const auto& n : columns) {
        area.insert(area.end(), n.begin(), n.end());
        area.push_back(0);
        area.push_back(0);
    }
    put32(out, std::uint32_t(area.size()));
    out.insert(out.end(), area.begin(), area.end());
    put32(out, std::uint32_t(ext.size()));
    out.insert(out.end(), ext.begin(), ext.end());
    return out;
}

} // namespace longtext
