#include "firmsim/RecordSet.h"

#include <gtest/gtest.h>

using namespace firmsim;
using B = std::vector<std::uint8_t>;

namespace {

B cat(std::initializer_list<B> parts) {
    B out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(RecordSetWriter, OneIntColumnMatchesHandBuiltBytes) {
    RecordSet set;
    set.column("a", FieldType::Int32).row({std::int64_t{5}});
    const B expected = {
        0x01, 0x00, 0x00, 0x00,                                                 // one column
        0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // type 4, length 4, offset 0
        0x01, 0x00, 0x00, 0x00,                                                 // one record
        0x05, 0x00, 0x00, 0x00,                                                 // the record
        0x06, 0x00, 0x00, 0x00,                                                 // text area length
        '0',  0x00, 0x00,                                                       // no information text
        'a',  0x00, 0x00,                                                       // column name, no description
        0x00, 0x00, 0x00, 0x00,                                                 // empty extension area
    };
    EXPECT_EQ(set.bytes(), expected);
}

TEST(RecordSetWriter, EmptySetIsSixteenBytes) {
    // n = 0, r = 0, T = 0, X = 0.
    const B expected(16, 0);
    EXPECT_EQ(RecordSet().bytes(), expected);
}

// Every field type: its descriptor, its record bytes and what it puts in the
// extension area.
TEST(RecordSetWriter, EveryFieldType) {
    struct Case {
        FieldType type;
        Cell cell;
        std::uint32_t width;
        B record;
        B ext;
    };
    const Case cases[] = {
        {FieldType::Int8, std::int64_t{-1}, 1, {0xFF}, {}},
        {FieldType::Char, std::int64_t{65}, 1, {0x41}, {}},
        {FieldType::Int16, std::int64_t{-2}, 2, {0xFE, 0xFF}, {}},
        {FieldType::Int32, std::int64_t{0x01020304}, 4, {0x04, 0x03, 0x02, 0x01}, {}},
        {FieldType::Int64, std::int64_t{0x0102030405060708}, 8, {8, 7, 6, 5, 4, 3, 2, 1}, {}},
        {FieldType::Float, 12.5, 4, {0x00, 0x00, 0x48, 0x41}, {}},
        {FieldType::Double, 1.5, 8, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, {}},
        {FieldType::Text, std::string("ab"), 8, {0, 0, 0, 0, 2, 0, 0, 0}, {'a', 'b'}},
        {FieldType::Bytes, B{1, 2, 3}, 8, {0, 0, 0, 0, 3, 0, 0, 0}, {1, 2, 3}},
        {FieldType::Unicode, std::string("中A"), 8, {0, 0, 0, 0, 4, 0, 0, 0}, {0x2D, 0x4E, 0x41, 0x00}},
        // 12.34 with two decimals: 1234 * 4 + 2 = 4938 = 0x134A.
        {FieldType::Packed, packDecimal(12.34, 2), 4, {0x4A, 0x13, 0x00, 0x00}, {}},
        {FieldType::Packed2, packDecimal(-0.005, 3), 4, {0xEF, 0xFF, 0xFF, 0xFF}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        RecordSet set;
        set.column("v", c.type).row({c.cell});
        const auto t = static_cast<std::uint32_t>(c.type);
        const B x = {static_cast<std::uint8_t>(c.ext.size()), 0, 0, 0};
        const B expected = cat({
            {1, 0, 0, 0},
            {static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(t >> 8), 0, 0},
            {static_cast<std::uint8_t>(c.width), 0, 0, 0},
            {0, 0, 0, 0},
            {1, 0, 0, 0},
            c.record,
            {6, 0, 0, 0, '0', 0, 0, 'v', 0, 0},
            x,
            c.ext,
        });
        EXPECT_EQ(set.bytes(), expected);
        EXPECT_EQ(fieldWidth(c.type), c.width);
    }
}

TEST(RecordSetWriter, ColumnsFollowEachOtherAndTextAreaCarriesDescriptions) {
    RecordSet set("hq.zx");
    set.column("n", FieldType::Int16, "数").column("s", FieldType::Text, "ab");
    set.row({std::int64_t{7}, std::string("xy")});
    set.row({std::int64_t{8}, std::string("z")});
    const B expected = {
        2,   0,   0,   0,                                   // two columns
        3,   0,   0,   0,    2,    0,   0,   0, 0, 0, 0, 0, // int16 at 0
        9,   0,   0,   0,    8,    0,   0,   0, 2, 0, 0, 0, // text reference at 2; W = 10
        2,   0,   0,   0,                                   // two records
        7,   0,   0,   0,    0,    0,   2,   0, 0, 0,       // 7, "xy" at 0 length 2
        8,   0,   2,   0,    0,    0,   1,   0, 0, 0,       // 8, "z" at 2 length 1
        22,  0,   0,   0,                                   // text area: 8 + 7 + 7 bytes
        '0', 'h', 'q', '.',  'z',  'x', 0,   0,             // information text
        'n', '|', '1', 0x70, 0x65, 0,   0,                  // name, UTF-16LE description 数 (U+6570)
        's', '|', '0', 'a',  'b',  0,   0,                  // name, 8-bit description
        3,   0,   0,   0,    'x',  'y', 'z',                // extension area
    };
    EXPECT_EQ(set.bytes(), expected);
}

TEST(RecordSetWriter, ErrorSetAndSetsBackToBack) {
    const auto err = RecordSet::error("无");
    const B one = err.bytes();
    const B expected = {
        1,   0,   0,   0,   101,  0,    0,   0,   8,   0,   0, 0,
        0,   0,   0,   0,   1,    0,    0,   0,                   // one UTF-16LE column, one record
        0,   0,   0,   0,   2,    0,    0,   0,                   // reference: offset 0, 2 bytes
        19,  0,   0,   0,   '0',  'e',  'r', 'r', 'o', 'r', 0, 0, // information text "error"
        'E', 'R', '_', 'S', 't',  'r',  'i', 'n', 'g', 0,   0,    // column name
        2,   0,   0,   0,   0xE0, 0x65,                           // 无 = U+65E0
    };
    EXPECT_EQ(one, expected);
    B two = one;
    two.insert(two.end(), one.begin(), one.end());
    EXPECT_EQ(joinSets({err, err}), two);
}

TEST(RecordSetWriter, MissingCellsAreZeroAndPackingRounds) {
    RecordSet set;
    set.column("a", FieldType::Int32).column("b", FieldType::Text);
    set.row({});
    const auto bytes = set.bytes();
    // Record bytes: int 0, then a reference to an empty text at offset 0.
    const B record(bytes.begin() + 32, bytes.begin() + 44);
    EXPECT_EQ(record, B(12, 0));
    EXPECT_EQ(packDecimal(10.05, 2), 1005 * 4 + 2);
    EXPECT_EQ(packDecimal(7, 0), 28);
    EXPECT_EQ(packDecimal(1.2345, 5), 1235 * 4 + 3); // at most three decimals
}

TEST(RecordSetWriter, Utf16FromUtf8) {
    EXPECT_EQ(utf16le("A"), (B{0x41, 0}));
    EXPECT_EQ(utf16le("€"), (B{0xAC, 0x20}));
    EXPECT_EQ(utf16le("😀"), (B{0x3D, 0xD8, 0x00, 0xDE}));        // surrogate pair
    EXPECT_EQ(utf16le("\xE4\xB8"), (B{0xFD, 0xFF, 0xFD, 0xFF})); // cut sequence: replacement characters
}
