#pragma once

#include "foundation/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

// Builds record-set bytes as the server sends them: typed columns, fixed-size
// records, a text area (information text and column names) and an extension
// area for text and byte cells.
class RecordSetBuilder {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Cell = std::variant<std::int64_t, std::string, Bytes>;

    // Text is an 8-bit text; WText a UTF-16LE text (given here as UTF-8).
    enum Type : std::int32_t { Int32 = 4, Int64 = 5, Text = 9, Block = 14, WText = 101, Packed = 102 };

    explicit RecordSetBuilder(std::string info = "") : info_(std::move(info)) {}

    RecordSetBuilder& column(std::string name, Type type) {
        columns_.push_back({std::move(name), type});
        return *this;
    }
    RecordSetBuilder& row(std::vector<Cell> cells) {
        rows_.push_back(std::move(cells));
        return *this;
    }

    // A packed decimal: value × 4 + decimals.
    static std::int64_t packed(std::int32_t value, int decimals) {
        return std::int64_t(value) * 4 + decimals;
    }

    Bytes bytes() const {
        Bytes out, records, ext;
        put32(out, static_cast<std::uint32_t>(columns_.size()));
        std::uint32_t offset = 0;
        std::vector<std::uint32_t> offsets;
        for (const auto& c : columns_) {
            const std::uint32_t width = widthOf(c.type);
            put32(out, static_cast<std::uint32_t>(c.type));
            put32(out, width);
            put32(out, offset);
            offsets.push_back(offset);
            offset += width;
        }
        put32(out, static_cast<std::uint32_t>(rows_.size()));
        for (const auto& r : rows_) {
            for (std::size_t i = 0; i < columns_.size(); ++i) {
                const Cell& cell = i < r.size() ? r[i] : Cell{std::int64_t{0}};
                switch (columns_[i].type) {
                case Int32:
                case Packed:
                    put32(records, static_cast<std::uint32_t>(std::get<std::int64_t>(cell)));
                    break;
                case Int64:
                    put64(records, static_cast<std::uint64_t>(std::get<std::int64_t>(cell)));
                    break;
                case Text: {
                    const auto& s = std::get<std::string>(cell);
                    put32(records, static_cast<std::uint32_t>(ext.size()));
                    put32(records, static_cast<std::uint32_t>(s.size()));
                    ext.insert(ext.end(), s.begin(), s.end());
                    break;
                }
                case WText: {
                    const auto w = foundation::text::toUtf16le(std::get<std::string>(cell));
                    put32(records, static_cast<std::uint32_t>(ext.size()));
                    put32(records, static_cast<std::uint32_t>(w.size()));
                    ext.insert(ext.end(), w.begin(), w.end());
                    break;
                }
                case Block: {
                    const auto& b = std::get<Bytes>(cell);
                    put32(records, static_cast<std::uint32_t>(ext.size()));
                    put32(records, static_cast<std::uint32_t>(b.size()));
                    ext.insert(ext.end(), b.begin(), b.end());
                    break;
                }
                }
            }
        }
        out.insert(out.end(), records.begin(), records.end());
        putTextAndExtension(out, info_, columns_, ext);
        return out;
    }

    // Several sets back to back.
    static Bytes body(std::initializer_list<RecordSetBuilder> sets) {
        Bytes out;
        for (const auto& s : sets) {
            auto b = s.bytes();
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    }

    // A set without columns counting `records` records, followed by
    // `following` bytes of its own (a text area, then an empty extension
    // area): records without columns take no bytes, and the reader keeps as
    // many as bytes follow their count.
    static Bytes columnless(std::uint32_t records, std::size_t following) {
        Bytes out;
        put32(out, 0);
        put32(out, records);
        const std::size_t text = following >= 8 ? following - 8 : 0;
        put32(out, static_cast<std::uint32_t>(text));
        out.resize(out.size() + text, 'x');
        if (text > 0) out[12] = '0'; // the information text, in 8-bit characters
        put32(out, 0);
        return out;
    }

    // A set of one 8-bit text column whose `records` cells all point at the
    // same text of `textBytes` bytes in the extension area.
    static Bytes oneTextForAll(const std::string& name, std::uint32_t records, std::size_t textBytes) {
        return oneTextForAll(std::vector<std::string>{name}, records, textBytes);
    }
    // The same with a column of each name, every cell of every column
    // pointing at the text; the text's bytes are 'a' or, from `text`, its
    // bytes over and over.
    static Bytes oneTextForAll(const std::vector<std::string>& names, std::uint32_t records, std::size_t textBytes,
                               const std::string& text = "a") {
        Bytes out;
        put32(out, static_cast<std::uint32_t>(names.size()));
        for (std::size_t c = 0; c < names.size(); ++c) {
            put32(out, Text);
            put32(out, 8);
            put32(out, static_cast<std::uint32_t>(8 * c));
        }
        put32(out, records);
        for (std::uint32_t r = 0; r < records; ++r)
            for (std::size_t c = 0; c < names.size(); ++c) {
                put32(out, 0);
                put32(out, static_cast<std::uint32_t>(textBytes));
            }
        Bytes area = {'0', 0, 0};
        for (const auto& name : names) {
            area.insert(area.end(), name.begin(), name.end());
            area.push_back(0);
            area.push_back(0);
        }
        put32(out, static_cast<std::uint32_t>(area.size()));
        out.insert(out.end(), area.begin(), area.end());
        put32(out, static_cast<std::uint32_t>(textBytes));
        for (std::size_t i = 0; i < textBytes; ++i)
            out.push_back(std::uint8_t(text[i % text.size()]));
        return out;
    }

    // A set whose cells are given as the record carries them: an integer
    // for the number columns, a reference {offset, length} into the
    // extension area `ext` for the text columns (types 9, 14, 101), as
    // sent, whatever it names there. Each column at the given offset in
    // the record (the record as wide as the columns reach), named.
    struct Reference {
        std::uint32_t offset;
        std::int32_t length;
    };
    using RecordCell = std::variant<std::int64_t, Reference>;
    struct Placed {
        std::string name;
        Type type;
        std::uint32_t offset;
    };
    static Bytes referring(const std::vector<Placed>& columns, const std::vector<std::vector<RecordCell>>& records,
                           const Bytes& ext) {
        Bytes out;
        put32(out, static_cast<std::uint32_t>(columns.size()));
        std::size_t width = 0;
        for (const auto& c : columns) {
            put32(out, static_cast<std::uint32_t>(c.type));
            put32(out, widthOf(c.type));
            put32(out, c.offset);
            width = std::max<std::size_t>(width, c.offset + widthOf(c.type));
        }
        put32(out, static_cast<std::uint32_t>(records.size()));
        for (const auto& r : records) {
            Bytes record(width, 0);
            for (std::size_t i = 0; i < columns.size() && i < r.size(); ++i) {
                Bytes cell;
                if (const auto* ref = std::get_if<Reference>(&r[i])) {
                    put32(cell, ref->offset);
                    put32(cell, static_cast<std::uint32_t>(ref->length));
                } else {
                    put64(cell, static_cast<std::uint64_t>(std::get<std::int64_t>(r[i])));
                }
                std::copy_n(cell.begin(), widthOf(columns[i].type), record.begin() + columns[i].offset);
            }
            out.insert(out.end(), record.begin(), record.end());
        }
        putTextAndExtension(out, "", columns, ext);
        return out;
    }

    // `rows` securities whose code and name are texts of 6 and 8 bytes each
    // ended by a zero byte, each declaring `declared` bytes (0: its own
    // length), then an exchange, a precision and a previous close (a mini
    // chart's head). The record set reads each text to its zero byte,
    // however long the declared length runs on.
    static Bytes zeroEndedTexts(std::uint32_t rows, std::int32_t declared) {
        Bytes ext;
        std::vector<std::vector<RecordCell>> records;
        for (std::uint32_t r = 0; r < rows; ++r) {
            const std::string code = std::to_string(600000 + r), name = "Demo" + std::to_string(1000 + r);
            const auto at = static_cast<std::uint32_t>(ext.size());
            ext.insert(ext.end(), code.begin(), code.end());
            ext.push_back(0);
            ext.insert(ext.end(), name.begin(), name.end());
            ext.push_back(0);
            records.push_back({Reference{at, declared ? declared : 6}, Reference{at + 7, declared ? declared : 8},
                               std::int64_t{1}, std::int64_t{2}, packed(1050, 2)});
        }
        ext.resize(ext.size() + std::size_t(declared), 'x');
        return referring({{"code", Text, 0}, {"name", Text, 8}, {"exchid", Int32, 16}, {"precision", Int32, 20},
                          {"zrsp", Packed, 24}},
                         records, ext);
    }

    // The text the stretches below name: `bytes` letters, a run of seven of
    // each in turn.
    static Bytes lettersText(std::size_t bytes) {
        Bytes text(bytes);
        for (std::size_t i = 0; i < bytes; ++i)
            text[i] = static_cast<std::uint8_t>('A' + (i / 7) % 26);
        return text;
    }
    // `rows` securities (codes from 600000, market 1) whose names are
    // different stretches of one text (lettersText): row r's from r × `step`
    // for `stretch` bytes.
    static Bytes namesOfStretches(std::uint32_t rows, std::int32_t stretch, std::uint32_t step) {
        Bytes ext = lettersText(std::size_t(stretch) + std::size_t(rows) * step);
        std::vector<std::vector<RecordCell>> records;
        for (std::uint32_t r = 0; r < rows; ++r) {
            const std::string code = std::to_string(600000 + r);
            records.push_back({Reference{static_cast<std::uint32_t>(ext.size()), 6}, Reference{r * step, stretch},
                               std::int64_t{1}});
            ext.insert(ext.end(), code.begin(), code.end());
        }
        return referring({{"code", Text, 0}, {"name", Text, 8}, {"exchid", Int32, 16}}, records, ext);
    }
    // `records` records of `columns` text columns named `name` whose every
    // cell names another stretch of one text of `textBytes` bytes
    // (lettersText): from its own place (the cell's number) to the text's
    // end.
    static Bytes cellsOfStretches(std::uint32_t records, std::uint32_t columns, std::uint32_t textBytes,
                                  const std::string& name = "a") {
        std::vector<Placed> placed;
        for (std::uint32_t c = 0; c < columns; ++c)
            placed.push_back({name, Text, 8 * c});
        std::vector<std::vector<RecordCell>> cells(records);
        for (std::uint32_t r = 0; r < records; ++r)
            for (std::uint32_t c = 0; c < columns; ++c) {
                const std::uint32_t from = r * columns + c;
                cells[r].push_back(Reference{from, static_cast<std::int32_t>(textBytes - from)});
            }
        return referring(placed, cells, lettersText(textBytes));
    }

    // A set laid out as given, as a faulty server may send one too: each
    // column's type, width and offset (the record as wide as the last
    // column reaches), `records` records whose every byte is `fill`,
    // unnamed columns and an empty extension area.
    struct Layout {
        std::int32_t type;
        std::uint32_t width, offset;
    };
    static Bytes laidOut(const std::vector<Layout>& columns, std::uint32_t records, std::uint8_t fill) {
        Bytes out;
        put32(out, static_cast<std::uint32_t>(columns.size()));
        for (const auto& c : columns) {
            put32(out, static_cast<std::uint32_t>(c.type));
            put32(out, c.width);
            put32(out, c.offset);
        }
        const std::size_t width = columns.empty() ? 0 : columns.back().offset + columns.back().width;
        put32(out, records);
        out.resize(out.size() + width * records, fill);
        Bytes text = {'0', 0, 0};
        text.resize(text.size() + 2 * columns.size(), 0);
        put32(out, static_cast<std::uint32_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
        put32(out, 0);
        return out;
    }

    // Where the areas of the set that starts at `start` of a body lie: the
    // word that gives the length of its text area, the one of its extension
    // area, and its end. The set must have a column and be whole.
    struct Areas {
        std::size_t textWord, extWord, end;
    };
    static Areas areasOf(const Bytes& body, std::size_t start) {
        auto word = [&](std::size_t at) {
            return std::size_t(body[at]) | std::size_t(body[at + 1]) << 8 | std::size_t(body[at + 2]) << 16 |
                   std::size_t(body[at + 3]) << 24;
        };
        const std::size_t columns = word(start);
        const std::size_t last = start + 4 + 12 * (columns - 1);
        const std::size_t width = word(last + 4) + word(last + 8);
        const std::size_t textWord = start + 4 + 12 * columns + 4 + width * word(start + 4 + 12 * columns);
        const std::size_t extWord = textWord + 4 + word(textWord);
        return {textWord, extWord, extWord + 4 + word(extWord)};
    }

private:
    struct Column {
        std::string name;
        Type type;
    };
    // A type the record sets do not know (a Type made from another number)
    // takes no bytes of a record.
    static std::uint32_t widthOf(Type type) {
        if (type == Int32 || type == Packed) return 4;
        return type == Int64 || type == Text || type == Block || type == WText ? 8 : 0;
    }
    static void put32(Bytes& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    static void put64(Bytes& out, std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The text area ('0', the information text, then each column's name,
    // each ended by two zero bytes) and the extension area, each after its
    // length.
    template <typename Named>
    static void putTextAndExtension(Bytes& out, const std::string& info, const std::vector<Named>& columns,
                                    const Bytes& ext) {
        Bytes text = {'0'};
        text.insert(text.end(), info.begin(), info.end());
        text.push_back(0);
        text.push_back(0);
        for (const auto& c : columns) {
            text.insert(text.end(), c.name.begin(), c.name.end());
            text.push_back(0);
            text.push_back(0);
        }
        put32(out, static_cast<std::uint32_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
        put32(out, static_cast<std::uint32_t>(ext.size()));
        out.insert(out.end(), ext.begin(), ext.end());
    }

    std::string info_;
    std::vector<Column> columns_;
    std::vector<std::vector<Cell>> rows_;
};
