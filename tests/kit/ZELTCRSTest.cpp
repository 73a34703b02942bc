#include "kit/ZELTCRS.h"

#include "foundation/Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds one set's wire bytes from the layout: columns, records, text area
// and extension area, each given directly so tests can also lie.
struct SetBytes {
    struct Column {
        std::int32_t type;
        std::uint32_t length;
        std::uint32_t offset;
    };
    std::vector<Column> columns;
    std::uint32_t rows = 0;
    Bytes records;
    Bytes text;
    Bytes ext;

    // Adds a column after the previous one, as wide as its type.
    SetBytes& column(std::int32_t type, std::uint32_t width = 0) {
        std::uint32_t offset = columns.empty() ? 0 : columns.back().offset + columns.back().length;
        columns.push_back({type, width ? width : ZELTCRS::getDataTypeLength(type), offset});
        return *this;
    }
    std::uint32_t width() const {
        return columns.empty() ? 0 : columns.back().offset + columns.back().length;
    }

    Bytes bytes() const {
        Bytes out;
        foundation::appendLe32(out, std::uint32_t(columns.size()));
        for (const auto& c : columns) {
            foundation::appendLe32(out, std::uint32_t(c.type));
            foundation::appendLe32(out, c.length);
            foundation::appendLe32(out, c.offset);
        }
        foundation::appendLe32(out, rows);
        out.insert(out.end(), records.begin(), records.end());
        foundation::appendLe32(out, std::uint32_t(text.size()));
        out.insert(out.end(), text.begin(), text.end());
        foundation::appendLe32(out, std::uint32_t(ext.size()));
        out.insert(out.end(), ext.begin(), ext.end());
        return out;
    }
};

void append(Bytes& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
}
void append(Bytes& out, const Bytes& b) {
    out.insert(out.end(), b.begin(), b.end());
}
Bytes zz() {
    return {0, 0};
}
Bytes utf16(const std::string& ascii) {
    Bytes out;
    for (char c : ascii) {
        out.push_back(std::uint8_t(c));
        out.push_back(0);
    }
    return out;
}

// Text area of an information text and plain column names.
Bytes textArea(const std::string& info, const std::vector<std::string>& names) {
    Bytes t;
    t.push_back('0');
    append(t, info);
    append(t, zz());
    for (const auto& n : names) {
        append(t, n);
        append(t, zz());
    }
    return t;
}

std::shared_ptr<ZELTCRS> only(const Bytes& body) {
    auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
    if (!sets || sets->size() != 1) return nullptr;
    return sets->front();
}

// One record holding every type: the fixture of the getter tests.
Bytes everyTypeSet() {
    SetBytes s;
    s.column(1)
        .column(3)
        .column(4)
        .column(5)
        .column(6)
        .column(7)
        .column(9)
        .column(14)
        .column(101)
        .column(102)
        .column(50, 4);
    s.rows = 1;
    Bytes ext;
    append(ext, std::string("hello\0pad", 9)); // text at 0, length 9 runs past its zero byte
    append(ext, Bytes{1, 2, 3});               // bytes at 9
    append(ext, utf16("wide"));                // UTF-16LE at 12, 8 bytes
    s.ext = ext;
    Bytes r;
    r.push_back(std::uint8_t(-5));
    foundation::appendLe16(r, std::uint16_t(-300));
    foundation::appendLe32(r, std::uint32_t(-70000));
    foundation::appendLe64(r, 5000000000ull);
    float f = 12.5f;
    double d = -0.25;
    std::uint32_t fb;
    std::uint64_t db;
    std::memcpy(&fb, &f, 4);
    std::memcpy(&db, &d, 8);
    foundation::appendLe32(r, fb);
    foundation::appendLe64(r, db);
    foundation::appendLe32(r, 0); // type 9: offset 0
    foundation::appendLe32(r, 9); // length 9
    foundation::appendLe32(r, 9);
    foundation::appendLe32(r, 3);
    foundation::appendLe32(r, 12);
    foundation::appendLe32(r, 8);
    foundation::appendLe32(r, 49); // packed 12.1... = 12 * 4 + 1
    foundation::appendLe32(r, 7);
    s.records = r;
    s.text = textArea("quote", {"i8", "i16", "i32", "i64", "f", "d", "txt", "blob", "wide", "price", "odd"});
    return s.bytes();
}

TEST(ZELTCRSReader, EveryTypeReadsAsItsCell) {
    auto set = only(everyTypeSet());
    ASSERT_TRUE(set);
    EXPECT_EQ(set->fieldCount(), 11);
    EXPECT_EQ(set->rowsAffected(), 1);
    EXPECT_EQ(set->RecordsetInfo(), "quote");
    struct Case {
        const char* name;
        std::string text;
        std::int32_t integer;
    } cases[] = {
        {"i8", "-5", -5},
        {"i16", "-300", -300},
        {"i32", "-70000", -70000},
        {"i64", "5000000000", std::int32_t(705032704)},
        {"f", "12.5", 12},
        {"d", "-0.25", 0},
        {"txt", "hello", 0},
        {"blob", "", 0},
        {"wide", "wide", 0},
        {"price", "49", 49},
        {"odd", "", 0},
        {"nosuch", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(set->toStringWithFieldName(c.name), c.text) << c.name;
        EXPECT_EQ(set->toIntWithFieldName(c.name), c.integer) << c.name;
        std::string appended = "<";
        set->appendStringAtIndex(set->fieldsIndexWithName(c.name), appended);
        EXPECT_EQ(appended, "<" + c.text) << c.name;
    }
    EXPECT_EQ(std::get<std::int8_t>(*set->fieldValueWithName("i8")), -5);
    EXPECT_EQ(std::get<float>(*set->fieldValueWithName("f")), 12.5f);
    EXPECT_EQ(std::get<Bytes>(*set->fieldValueWithName("blob")), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::get<std::int32_t>(*set->fieldValueWithName("price")), 49);
    EXPECT_FALSE(set->fieldValueWithName("nosuch"));
    EXPECT_FALSE(set->fieldValueAtIndex(11));
    EXPECT_EQ(set->fieldsIndexWithName("wide"), 8);
    EXPECT_EQ(set->fieldsIndexWithName("WIDE"), -1);
}

TEST(ZELTCRSReader, SplitsBodiesAndStopsAtTrailingBytes) {
    SetBytes empty;
    const Bytes one = empty.bytes();
    EXPECT_EQ(one.size(), 16u);
    std::uint32_t remaining = std::uint32_t(one.size());
    auto set = ZELTCRS::importData(one.data(), remaining);
    ASSERT_TRUE(set);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(set->fieldCount(), 0);
    EXPECT_FALSE(set->RecordsetInfo());

    Bytes two = everyTypeSet();
    append(two, one);
    EXPECT_EQ(ZELTCRS::buildMuTableTCRSWithData(two)->size(), 2u);
    for (std::size_t extra = 1; extra <= 3; ++extra) {
        Bytes body = two;
        body.resize(body.size() + extra, 0xAB);
        EXPECT_EQ(ZELTCRS::buildMuTableTCRSWithData(body)->size(), 2u) << extra;
    }
    EXPECT_FALSE(ZELTCRS::buildMuTableTCRSWithData(Bytes{}));
    EXPECT_FALSE(ZELTCRS::buildMuTableTCRSWithData(Bytes{1, 0, 0, 0, 4, 0}));
}

// Records are taken only while at least one more byte follows them (the
// text-area length must): a body that ends with its last record has none.
TEST(ZELTCRSReader, RecordsNeedOneMoreByteAfterThem) {
    SetBytes wide;
    wide.column(4);
    wide.rows = 2;
    wide.records = Bytes(8, 1);
    SetBytes bare; // records without columns take no room
    bare.rows = 3;
    const std::size_t wideEnd = 4 + 12 + 4 + 8, bareEnd = 4 + 4;
    const std::tuple<const SetBytes*, std::size_t, int> cases[] = {
        {&wide, wideEnd, 0}, {&wide, wideEnd + 1, 2}, {&bare, bareEnd, 0}, {&bare, bareEnd + 3, 3}};
    for (const auto& [set, length, rows] : cases) {
        Bytes body = set->bytes();
        body.resize(length, 0);
        std::uint32_t remaining = std::uint32_t(body.size());
        auto read = ZELTCRS::importData(body.data(), remaining);
        ASSERT_TRUE(read) << length;
        EXPECT_EQ(read->rowsAffected(), rows) << length;
    }
}

TEST(ZELTCRSReader, TextAreaNamesDescriptionsAndLimits) {
    SetBytes s;
    s.column(4).column(4).column(4).column(4);
    Bytes t;
    t.push_back('0');
    append(t, "error");
    append(t, zz());
    append(t, std::string(70, 'n')); // long name, no description
    append(t, zz());
    append(t, "b|1"); // UTF-16LE description of 200 bytes
    append(t, utf16(std::string(100, 'w')));
    append(t, zz());
    append(t, "c|0"); // 8-bit description of 200 bytes
    append(t, std::string(200, 'd'));
    append(t, zz());
    append(t, zz()); // column 3 unnamed
    s.text = t;
    auto set = only(s.bytes());
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->isError());
    EXPECT_EQ(set->getFieldNameAtIndex(0), std::string(63, 'n'));
    EXPECT_EQ(set->getFieldDescAtIndex(0), "");
    EXPECT_EQ(set->getFieldNameAtIndex(1), "b");
    EXPECT_EQ(set->getFieldDescAtIndex(1), std::string(63, 'w'));
    EXPECT_EQ(set->getFieldNameAtIndex(2), "c");
    EXPECT_EQ(set->getFieldDescAtIndex(2), std::string(127, 'd'));
    EXPECT_EQ(set->getFieldNameAtIndex(3), "");
    EXPECT_EQ(set->getFieldNameAtIndex(4), "");
    EXPECT_FALSE(set->fieldDescWithName(""));
}

TEST(ZELTCRSReader, ErrorSetGivesItsMessage) {
    SetBytes s;
    s.column(9);
    s.rows = 1;
    s.ext = Bytes{'b', 'a', 'd'};
    foundation::appendLe32(s.records, 0);
    foundation::appendLe32(s.records, 3);
    s.text = textArea("error", {"ER_String"});
    auto set = only(s.bytes());
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->isError());
    EXPECT_EQ(set->getError(), "bad");
}

TEST(ZELTCRSReader, ReferencesOutsideTheExtensionAreaGiveEmptyValues) {
    SetBytes s;
    s.column(9).column(101).column(14).column(101).column(9);
    s.rows = 1;
    s.ext = Bytes{'a', 'b', 'c', 'd'};
    auto ref = [&](std::uint32_t offset, std::int32_t length) {
        foundation::appendLe32(s.records, offset);
        foundation::appendLe32(s.records, std::uint32_t(length));
    };
    ref(2, 5);          // text beyond the area
    ref(0, 6);          // UTF-16LE beyond the area
    ref(0xffffffff, 2); // bytes at a wild offset
    ref(0, 3);          // UTF-16LE of odd length
    ref(1, -4);         // negative length
    s.text = textArea("x", {"t", "u", "b", "o", "n"});
    auto set = only(s.bytes());
    ASSERT_TRUE(set);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set->toStringAtIndex(i), "") << i;
    EXPECT_TRUE(std::get<Bytes>(*set->fieldValueAtIndex(2)).empty());
}

// LevelDB-style corruption: every truncation and every single-byte change of
// a valid body is read without crashing or reading out of bounds (the
// sanitizers watch), and every cell of whatever is read can be fetched.
TEST(ZELTCRSReader, TruncatedAndFlippedBodiesNeverBreakTheReader) {
    Bytes body = everyTypeSet();
    append(body, everyTypeSet());
    auto readAll = [](const Bytes& b) {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(b);
        if (!sets) return;
        for (auto& set : *sets) {
            if (!set->fetchFirst()) continue;
            do {
                for (int i = -1; i <= set->fieldCount(); ++i) {
                    (void)set->toStringAtIndex(i);
                    (void)set->toIntAtIndex(i);
                    (void)set->toZELFloatAtIndex(i);
                }
            } while (set->fetchNext());
        }
    };
    for (std::size_t n = 0; n <= body.size(); ++n)
        readAll(Bytes(body.begin(), body.begin() + long(n)));
    for (std::size_t at = 0; at < body.size(); ++at)
        for (std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(body[at] ^ 0x80)}) {
            Bytes b = body;
            b[at] = value;
            readAll(b);
        }
}

TEST(ZELTCRSReader, LyingLayoutsAreRefusedOrSkipped) {
    // A column reaching beyond its record: refused.
    SetBytes beyond;
    beyond.columns = {{4, 4, 0}, {5, 2, 4}}; // record width 6, a 64-bit value at 4
    beyond.rows = 1;
    beyond.records = Bytes(6, 1);
    EXPECT_FALSE(ZELTCRS::buildMuTableTCRSWithData(beyond.bytes()));

    // More records than the body holds: the set comes without records.
    SetBytes many;
    many.column(4);
    many.rows = 1000000;
    many.records = Bytes(8, 1);
    auto sets = ZELTCRS::buildMuTableTCRSWithData(many.bytes());
    ASSERT_TRUE(sets);
    EXPECT_EQ(sets->front()->rowsAffected(), 0);

    // A text area longer than the rest is skipped, the set delivered.
    SetBytes text;
    text.column(4);
    Bytes b = text.bytes();
    foundation::writeLe32(b.data() + 4 + 12 + 4, 1000);
    auto skipped = ZELTCRS::buildMuTableTCRSWithData(b);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->front()->getFieldNameAtIndex(0), "");

    // A column count far beyond the body: no set.
    Bytes huge = {0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0};
    EXPECT_FALSE(ZELTCRS::buildMuTableTCRSWithData(huge));

    // Regression: records without columns take no room, and a set claiming
    // two billion of them in nine bytes kept a reader busy for minutes: no
    // more are kept than bytes follow the count.
    Bytes empty = {0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 0};
    auto none = ZELTCRS::buildMuTableTCRSWithData(empty);
    ASSERT_TRUE(none);
    EXPECT_LE(none->front()->rowsAffected(), 1);
}

// A set the body ends inside of (its records, its text area or its
// extension area, the length word or the bytes it declares) is delivered
// without that area and says it did not come whole; a set followed by bytes
// that form no set, or cut out of a whole one, did, and so did one whose
// body ends before an extension area no cell points into, and one cut
// before its record count (it counts none).
TEST(ZELTCRSReader, ASetTellsWhetherItCameWhole) {
    const Bytes whole = everyTypeSet();
    const std::size_t descriptors = 4 + 12 * 11;
    for (std::size_t length = descriptors; length <= whole.size() + 3; ++length) {
        Bytes body = whole;
        body.resize(length, 0);
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        ASSERT_TRUE(sets) << length;
        EXPECT_EQ(sets->front()->isWhole(), length < descriptors + 4 || length >= whole.size()) << length;
    }
    auto set = only(whole);
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->subTCRSWithRange(0, 1)->isWhole());
    Bytes cut = whole;
    cut.pop_back();
    auto cutSet = ZELTCRS::buildMuTableTCRSWithData(cut)->front();
    EXPECT_EQ(cutSet->toStringWithFieldName("wide"), "") << "its texts came without their area";
    EXPECT_FALSE(cutSet->subTCRSWithRange(0, 1)->isWhole());
    EXPECT_FALSE(cutSet->fliterWithTarget(nullptr)->isWhole());

    // The sets read after one the body ends inside of are read from its
    // bytes (here its records, zeros that read as empty sets): none came
    // whole.
    SetBytes zeros;
    zeros.column(4);
    zeros.rows = 10;
    zeros.records = Bytes(40, 0);
    Bytes body = whole;
    append(body, zeros.bytes());
    body.resize(whole.size() + 4 + 12 + 4 + 36);
    auto after = ZELTCRS::buildMuTableTCRSWithData(body);
    ASSERT_TRUE(after);
    ASSERT_GE(after->size(), 3u);
    EXPECT_TRUE(after->front()->isWhole());
    for (std::size_t i = 1; i < after->size(); ++i)
        EXPECT_FALSE((*after)[i]->isWhole()) << i;

    SetBytes empty;
    EXPECT_TRUE(only(empty.bytes())->isWhole());
    // A body that ends before the extension length word of a set whose
    // cells are all numbers loses nothing of it.
    SetBytes numbers;
    numbers.column(4);
    numbers.rows = 1;
    numbers.records = Bytes{7, 0, 0, 0};
    numbers.text = textArea("", {"n"});
    Bytes withoutExtension = numbers.bytes();
    withoutExtension.resize(withoutExtension.size() - 4);
    auto read = only(withoutExtension);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isWhole());
    EXPECT_EQ(read->toIntWithFieldName("n"), 7);
    SetBytes many; // counts more records than the body holds
    many.column(4);
    many.rows = 1000000;
    many.records = Bytes(8, 1);
    EXPECT_FALSE(ZELTCRS::buildMuTableTCRSWithData(many.bytes())->front()->isWhole());
}

// Whether a reply came whole is one answer for the whole body: a set cut
// inside one of the areas its columns need, and a body whose first set ends
// inside its column count or descriptors, make it cut. A cut exactly where a
// set ends, bytes after the last set that form no set (however many: they
// end the split), and sets without columns (a reply followed by zero bytes;
// records that take no bytes however many are counted) do not. Every body
// still gives the sets the split reads.
TEST(ZELTCRSReader, ABodyTellsWhetherItCameWholeByOneRule) {
    const Bytes first = everyTypeSet();
    SetBytes secondSet;
    secondSet.column(4).column(9);
    secondSet.rows = 1;
    secondSet.records = Bytes{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    secondSet.ext = Bytes{'o', 'k'};
    secondSet.text = textArea("", {"n", "t"});
    const Bytes second = secondSet.bytes();
    Bytes reply = first;
    append(reply, second);
    const std::size_t firstColumns = 4 + 12 * 11, secondStart = first.size();
    const std::size_t secondColumns = secondStart + 4 + 24;
    for (std::size_t length = 0; length <= reply.size(); ++length) {
        const Bytes body(reply.begin(), reply.begin() + long(length));
        const bool noSetAtAll = length >= 4 && length < firstColumns;
        // A set the body ends before its record count counts no records:
        // it lacks nothing.
        const bool inTheFirstsAreas = length >= firstColumns + 4 && length < secondStart;
        const bool inTheSecondsAreas = length >= secondColumns + 4 && length < reply.size();
        const auto split = ZELTCRS::splitBody(body);
        EXPECT_EQ(split.cameWhole(), !(noSetAtAll || inTheFirstsAreas || inTheSecondsAreas)) << length;
        // Nothing is refused: the sets are those the split delivers.
        const std::size_t sets = length < firstColumns ? 0 : length < secondColumns ? 1 : 2;
        EXPECT_EQ(split ? split->size() : 0u, sets) << length;
    }

    const Bytes emptySet = SetBytes().bytes();
    ASSERT_EQ(emptySet.size(), 16u);
    SetBytes lying; // no columns, more records and a longer text area than follow
    lying.rows = 5;
    Bytes lyingBytes = lying.bytes();
    lyingBytes.resize(12);
    lyingBytes[8] = 100;
    // A set of one column, cut after its descriptor (16 bytes), after a
    // count of 0 (20) and 2 bytes into its text-area word (22).
    SetBytes noRecords;
    noRecords.column(4);
    const Bytes noRecordsBytes = noRecords.bytes();
    // One text column and a record per cell length, the body ending before
    // its extension length word: a cell points at no bytes (0, 0), or at 2.
    auto textRecords = [](std::vector<std::uint8_t> cellLengths, bool names) {
        SetBytes set;
        set.column(9);
        set.rows = std::uint32_t(cellLengths.size());
        set.records = Bytes(8 * cellLengths.size(), 0);
        for (std::size_t k = 0; k < cellLengths.size(); ++k)
            set.records[8 * k + 4] = cellLengths[k];
        set.text = textArea("", {"t"});
        Bytes bytes = set.bytes();
        // Without names: 2 bytes into the text-area word, so that the
        // records themselves are taken (records are taken only when more
        // bytes follow them).
        bytes.resize(names ? bytes.size() - 4 : 4 + 12 + 4 + set.records.size() + 2);
        return bytes;
    };
    const struct {
        const char* name;
        Bytes after;
        bool whole;
        std::size_t sets;
    } tails[] = {
        // A set that counts no records lacks nothing, whatever words the
        // body ends before: its count, its text-area length, its extension
        // length.
        {"one column and nothing after it", Bytes(noRecordsBytes.begin(), noRecordsBytes.begin() + 16), true, 3},
        {"one column and a count of 0", Bytes(noRecordsBytes.begin(), noRecordsBytes.begin() + 20), true, 3},
        {"one column, a count of 0 and 2 bytes", Bytes(noRecordsBytes.begin(), noRecordsBytes.begin() + 22),
         true, 3},
        // Without its extension length word a set reads an empty area, and
        // a cell of length 0 reads the empty text either way.
        {"a record whose text cell is (0, 0), no extension word", textRecords({0}, true), true, 3},
        // Controls: a record needs the names its cells are read by, and a
        // cell that points at bytes needs the area that holds them.
        {"a record and no text-area word", textRecords({0}, false), false, 3},
        {"a record whose cell points at 2 bytes, no extension word", textRecords({2}, true), false, 3},
        // Any record's cell, not only the first one's.
        {"three records, the last one's cell points at 2 bytes, no extension word", textRecords({0, 0, 2}, true),
         false, 3},
        {"1 trailing byte", Bytes(1, 0xff), true, 2},
        {"3 trailing bytes", Bytes(3, 0xff), true, 2},
        {"4 zero bytes", Bytes(4, 0), true, 3},
        {"8 zero bytes", Bytes(8, 0), true, 3},
        {"11 zero bytes", Bytes(11, 0), true, 3},
        {"the 16-byte empty set", emptySet, true, 3},
        {"a set without columns whose areas are missing", lyingBytes, true, 3},
        // Bytes that form no set end the split, the body whole.
        {"ff ff ff ff", Bytes(4, 0xff), true, 2},
        {"01 00 00 00: one column and no descriptor", Bytes{1, 0, 0, 0}, true, 2},
        {"CR LF CR LF", Bytes{'\r', '\n', '\r', '\n'}, true, 2},
        {"a set cut in its descriptors", Bytes(second.begin(), second.begin() + 20), true, 2},
    };
    for (const auto& t : tails) {
        Bytes body = reply;
        append(body, t.after);
        const auto split = ZELTCRS::splitBody(body);
        EXPECT_EQ(split.cameWhole(), t.whole) << t.name;
        ASSERT_TRUE(split) << t.name;
        EXPECT_EQ(split->size(), t.sets) << t.name;
        EXPECT_EQ(ZELTCRS::buildMuTableTCRSWithData(body)->size(), t.sets) << t.name;
    }
    for (std::size_t count = 4; count <= 12; ++count)
        for (const std::uint8_t value : {0x01, 0x0d, 0x80, 0xff}) {
            Bytes body = reply;
            body.resize(reply.size() + count, value);
            const auto split = ZELTCRS::splitBody(body);
            EXPECT_TRUE(split.cameWhole()) << count << " bytes of " << int(value);
            EXPECT_EQ(split ? split->size() : 0u, 2u) << count << " bytes of " << int(value);
        }
    EXPECT_TRUE(ZELTCRS::splitBody(emptySet).cameWhole());
    EXPECT_TRUE(ZELTCRS::splitBody(Bytes{}).cameWhole()) << "an empty body";
    const auto noSet = ZELTCRS::splitBody(Bytes(first.begin(), first.begin() + 12));
    EXPECT_FALSE(noSet) << "no set";
    EXPECT_FALSE(noSet.cameWhole()) << "the first set cut inside its descriptors";
    // A list that holds a set that did not come whole never says it did.
    auto cutList = ZELTCRS::buildMuTableTCRSWithData(Bytes(first.begin(), first.end() - 1));
    EXPECT_FALSE(ZELRecordSets(cutList).cameWhole());
}

// Records without columns take no bytes, however many are counted: the set
// after them is read right behind the set's own words, whole. A text or
// extension area that claims more than the body holds is another matter:
// what follows is read from that area's bytes, not from a set of the body.
TEST(ZELTCRSReader, WhatFollowsASetWithoutColumnsIsReadFromTheBody) {
    SetBytes secondSet;
    secondSet.column(4).column(9);
    secondSet.rows = 2;
    secondSet.records = Bytes{7, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    secondSet.ext = Bytes{'o', 'k'};
    secondSet.text = textArea("", {"n", "t"});
    const Bytes second = secondSet.bytes();
    for (const std::uint32_t counted : {100u, 1000u}) {
        SCOPED_TRACE(counted);
        SetBytes bare;
        bare.rows = counted;
        Bytes body = bare.bytes();
        ASSERT_EQ(body.size(), 16u);
        append(body, second);
        const auto split = ZELTCRS::splitBody(body);
        EXPECT_TRUE(split.cameWhole());
        ASSERT_TRUE(split);
        ASSERT_EQ(split->size(), 2u);
        EXPECT_LE(std::size_t(split->front()->rowsAffected()), body.size())
            << "kept no more than bytes follow";
        const auto& read = (*split)[1];
        EXPECT_TRUE(read->isWhole());
        ASSERT_EQ(read->rowsAffected(), 2);
        EXPECT_EQ(read->toIntWithFieldName("n"), 7);
        EXPECT_EQ(read->toStringWithFieldName("t"), "ok");
        EXPECT_TRUE(read->fetchNext());
        EXPECT_EQ(read->toIntWithFieldName("n"), 8);
        EXPECT_EQ(read->toStringWithFieldName("t"), "");
    }
    // A set without columns whose text or extension area reaches past the
    // body loses nothing of its own, but the set read behind it is read from
    // that area's bytes: it did not come whole, whatever it reads as.
    const struct {
        const char* name;
        std::uint32_t text, ext;
    } spills[] = {{"its text area", 1000, 0}, {"its extension area", 0, 1000}};
    for (const auto& spill : spills) {
        Bytes body;
        foundation::appendLe32(body, 0);
        foundation::appendLe32(body, 0);
        foundation::appendLe32(body, spill.text);
        foundation::appendLe32(body, spill.ext);
        append(body, second);
        const auto split = ZELTCRS::splitBody(body);
        ASSERT_TRUE(split) << spill.name;
        ASSERT_EQ(split->size(), 2u) << spill.name;
        EXPECT_TRUE(split->front()->isWhole()) << spill.name;
        EXPECT_FALSE((*split)[1]->isWhole()) << spill.name;
        EXPECT_FALSE(split.cameWhole()) << spill.name;
    }
}

std::shared_ptr<ZELTCRS> numbers(int rows) {
    SetBytes s;
    s.column(4).column(9);
    s.rows = std::uint32_t(rows);
    for (int i = 0; i < rows; ++i) {
        foundation::appendLe32(s.records, std::uint32_t(i * 10));
        foundation::appendLe32(s.records, 0);
        foundation::appendLe32(s.records, 0);
    }
    s.text = textArea("list", {"n", "t"});
    return only(s.bytes());
}

TEST(ZELTCRSCursor, WalksAndStopsAtTheEnds) {
    auto set = numbers(3);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->currentRecord(), 0);
    std::vector<int> seen;
    ASSERT_TRUE(set->fetchFirst());
    do
        seen.push_back(set->toIntWithFieldName("n"));
    while (set->fetchNext());
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 20}));
    EXPECT_TRUE(set->isEOF());
    EXPECT_EQ(set->currentRecord(), 3);
    EXPECT_FALSE(set->fetchNext());
    // No current record: every getter gives its empty value.
    EXPECT_EQ(set->toStringWithFieldName("n"), "");
    EXPECT_EQ(set->toIntWithFieldName("n"), 0);
    EXPECT_FALSE(set->fieldValueAtIndex(0));
    EXPECT_FALSE(set->toZELFloatWithFieldName("n"));

    EXPECT_TRUE(set->fetchPrev());
    EXPECT_EQ(set->toIntAtIndex(0), 20);
    EXPECT_TRUE(set->fetchLast());
    EXPECT_FALSE(set->moveToIndex(3));
    EXPECT_TRUE(set->moveToIndex(1));
    EXPECT_TRUE(set->skipOff(1));
    EXPECT_FALSE(set->skipOff(5));
    EXPECT_EQ(set->currentRecord(), 3);
    EXPECT_FALSE(set->skipOff(-10));
    EXPECT_EQ(set->currentRecord(), -1);
    EXPECT_TRUE(set->isBOF());
    EXPECT_FALSE(set->fetchPrev());
    EXPECT_FALSE(set->skipOff(0));
    EXPECT_TRUE(set->skipOff(2));
    EXPECT_TRUE(set->skipOff(0));

    auto none = numbers(0);
    EXPECT_FALSE(none->fetchFirst());
    EXPECT_FALSE(none->fetchLast());
    EXPECT_TRUE(none->isEOF());
    EXPECT_TRUE(none->isBOF());
    EXPECT_FALSE(none->skipOff(1));
    EXPECT_EQ(none->currentRecord(), -1);
    EXPECT_EQ(none->toStringAtIndex(0), "");
}

TEST(ZELTCRSGetters, TextIntegersAndDecimals) {
    SetBytes s;
    s.column(9).column(101).column(6).column(4).column(5).column(102).column(7);
    s.rows = 1;
    s.ext = Bytes{'1', '2', '3', 'a', 'b', 'c'};
    append(s.ext, utf16("77"));
    auto put = [&](std::uint32_t a, std::uint32_t b) {
        foundation::appendLe32(s.records, a);
        foundation::appendLe32(s.records, b);
    };
    put(0, 6);
    put(6, 4);
    float f = 12.5f;
    std::uint32_t fb;
    std::memcpy(&fb, &f, 4);
    foundation::appendLe32(s.records, fb);
    foundation::appendLe32(s.records, 123456);
    foundation::appendLe64(s.records, 123456);
    foundation::appendLe32(s.records, 999999999);
    double d = 123456789.9;
    std::uint64_t db;
    std::memcpy(&db, &d, 8);
    foundation::appendLe64(s.records, db);
    s.text = textArea("", {"t", "u", "f", "i", "l", "p", "d"});
    auto set = only(s.bytes());
    ASSERT_TRUE(set);
    EXPECT_EQ(set->toIntWithFieldName("t"), 123);
    EXPECT_EQ(set->toIntWithFieldName("u"), 0);
    EXPECT_EQ(set->toStringWithFieldName("u"), "77");
    EXPECT_EQ(*set->toZELFloatWithFieldName("f"), ZELFloat(1250, 2));
    EXPECT_EQ(set->toZELFloatWithFieldName("f")->toString(), "12.50");
    EXPECT_EQ(*set->toZELFloatWithFieldName("i"), ZELFloat(123456, 0));
    EXPECT_EQ(*set->toZELFloatWithFieldName("l"), ZELFloat(123, 1));
    EXPECT_EQ(*set->toZELFloatWithFieldName("d"), ZELFloat(123, 2));
    EXPECT_FALSE(set->toZELFloatWithFieldName("p"));
    EXPECT_FALSE(set->toZELFloatWithFieldName("t"));
    EXPECT_FALSE(set->toZELFloatWithFieldName("nosuch"));
}

// A reader that builds an object per record builds none for records that
// hold no cell: a set without columns, or whose columns hold nothing (an
// unknown type of no width), counts records that take no bytes.
TEST(ZELTCRSGetters, RecordsWithCells) {
    SetBytes bare;
    bare.rows = 5;
    bare.text = Bytes(8, 'x');
    SetBytes empty;
    empty.column(50, 0);
    empty.rows = 5;
    empty.text = Bytes(8, 'x');
    const struct {
        const char* set;
        std::shared_ptr<ZELTCRS> read;
        int counted, withCells;
    } cases[] = {
        {"no columns", only(bare.bytes()), 5, 0},
        {"a column of an unknown type and no width", only(empty.bytes()), 5, 0},
        {"numbers and texts", numbers(3), 3, 3},
        {"no records", numbers(0), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(c.read);
        EXPECT_EQ(c.read->rowsAffected(), c.counted);
        EXPECT_EQ(c.read->recordsWithCells(), c.withCells);
        EXPECT_EQ(c.read->fetchFirstWithCells(), c.withCells > 0);
    }
    // Records put in by hand hold cells.
    auto edited = numbers(0);
    edited->newEmptyRecord();
    EXPECT_EQ(edited->recordsWithCells(), 1);
}

// A text read for a cell of a few hundred bytes stops at that many bytes,
// on a whole character, however long the text in the extension area.
TEST(ZELTCRSGetters, ATextCutShortEndsOnAWholeCharacter) {
    SetBytes s;
    s.column(9).column(101).column(101).column(4);
    s.rows = 1;
    Bytes latin = {'a', 0xe9, 'b'};                                    // é is two bytes of UTF-8
    Bytes wide = {'a', 0, 0x2d, 0x4e, 0x3d, 0xd8, 0x00, 0xde, 'z', 0}; // a, 中, 😀, z
    append(s.ext, latin);
    append(s.ext, wide);
    append(s.ext, Bytes{'a', 0, 'b'}); // an odd UTF-16 length reads as nothing
    auto put = [&](std::uint32_t a, std::uint32_t b) {
        foundation::appendLe32(s.records, a);
        foundation::appendLe32(s.records, b);
    };
    put(0, 3);
    put(3, 10);
    put(13, 3);
    foundation::appendLe32(s.records, 123456);
    s.text = textArea("", {"latin", "wide", "odd", "n"});
    auto set = only(s.bytes());
    ASSERT_TRUE(set);
    const struct {
        int column;
        std::size_t maxBytes;
        const char* text;
    } cases[] = {
        {0, 1, "a"},   {0, 2, "a"},   {0, 3, "aé"},   {0, 100, "aéb"},   {1, 1, "a"}, {1, 3, "a"},
        {1, 4, "a中"}, {1, 7, "a中"}, {1, 8, "a中😀"}, {1, 100, "a中😀z"}, {2, 2, ""},  {3, 2, "12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(set->toStringAtIndex(c.column, c.maxBytes), c.text) << c.column << " " << c.maxBytes;
        EXPECT_EQ(set->toStringAtIndex(c.column).substr(0, std::strlen(c.text)), c.text);
    }
    // Decoded records are cut alike.
    set->replaceFiledValue(std::string("a中z"), 0, 0);
    EXPECT_EQ(set->toStringAtIndex(0, 3), "a");
}

// A text's length is counted from the reply's bytes as the text reads: to
// its first zero byte or unit whatever its length declares, a byte above
// 127 as two, a UTF-16 pair as four and a lone half as the three of its
// replacement; a reference past the area, or an odd UTF-16 length, as none.
// Each is what toStringAtIndex gives, also counted no further than a bound.
TEST(ZELTCRSGetters, ATextsLengthIsCountedAsItReads) {
    SetBytes s;
    s.column(9).column(101).column(4);
    Bytes ext;
    append(ext, std::string("short\0xxxxxxxxxxxx", 18)); // 0: ended at 5, 18 declared
    append(ext, Bytes{'a', 0xe9, 'b', 0xff});            // 18: Latin-1
    append(ext, Bytes{'a', 0, 0x2d, 0x4e, 0x3d, 0xd8, 0x00, 0xde, 0x3d, 0xd8, 'z', 0, 0, 0, 'q', 0});
    // 22: a, 中, 😀, a lone high half, z, a zero unit, q
    append(ext, Bytes{0x00, 0xde, 'b', 0}); // 38: a lone low half, b
    s.ext = ext;
    const std::vector<std::pair<std::uint32_t, std::int32_t>> texts = {
        {0, 18}, {0, 3}, {18, 4}, {18, 2}, {6, 12}, {30, 10}, {0, -1}, {0, 0}, {40, 1}};
    const std::vector<std::pair<std::uint32_t, std::int32_t>> wides = {
        {22, 16}, {22, 6}, {22, 8}, {22, 12}, {38, 4}, {23, 4}, {22, 5}, {40, 8}, {22, 0}};
    s.rows = std::uint32_t(texts.size());
    for (std::size_t r = 0; r < texts.size(); ++r) {
        foundation::appendLe32(s.records, texts[r].first);
        foundation::appendLe32(s.records, std::uint32_t(texts[r].second));
        foundation::appendLe32(s.records, wides[r].first);
        foundation::appendLe32(s.records, std::uint32_t(wides[r].second));
        foundation::appendLe32(s.records, 7);
    }
    s.text = textArea("", {"t", "w", "n"});
    auto set = only(s.bytes());
    ASSERT_TRUE(set);
    for (int r = 0; r < set->rowsAffected(); ++r) {
        ASSERT_TRUE(set->moveToIndex(r));
        for (int column : {0, 1}) {
            const std::string text = set->toStringAtIndex(column);
            for (std::size_t most : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(1000)})
                EXPECT_EQ(set->textLengthAtIndex(column, most), std::min(text.size(), most))
                    << "record " << r << ", column " << column << ", counted to " << most;
        }
        EXPECT_FALSE(set->textLengthAtIndex(2, 1000)) << "an integer column";
    }
    ASSERT_TRUE(set->moveToIndex(0));
    EXPECT_EQ(set->toStringAtIndex(0), "short");
    EXPECT_EQ(set->toStringAtIndex(1), "a\xe4\xb8\xad\xf0\x9f\x98\x80\xef\xbf\xbdz") << "read to the zero unit";
}

TEST(ZELTCRSEdit, RecordsAndFields) {
    auto set = ZELTCRS::initWithFields({TCRSField::TCRSFieldWithName("a", "", 4),
                                        TCRSField::TCRSFieldWithName("b", "", 9),
                                        TCRSField::TCRSFieldWithName("c", "", 102)},
                                       {}, std::string("local"));
    set->newEmptyRecord();
    ASSERT_EQ(set->rowsAffected(), 1);
    EXPECT_EQ(*set->recordAtIndex(0), (ZELTCRSRecord{std::int32_t(0), std::string(), std::int32_t(0)}));

    set->replaceFiledValueWithFiledName(std::string("x"), "b", 0);
    set->replaceFiledValue(std::int32_t(5), 0, 0);
    set->replaceFiledValue(std::int32_t(5), 7, 0); // no such column: nothing
    set->replaceFiledValue(std::int32_t(5), 0, 3); // no such record: nothing
    EXPECT_EQ(set->toStringWithFieldName("b"), "x");
    EXPECT_EQ(set->toIntAtIndex(0), 5);

    EXPECT_EQ(set->insertRecord(std::make_shared<ZELTCRSRecord>(
                                    ZELTCRSRecord{std::int32_t(1), std::string("first"), std::int32_t(0)}),
                                0),
              0);
    EXPECT_EQ(set->insertRecord(std::make_shared<ZELTCRSRecord>(
                                    ZELTCRSRecord{std::int32_t(9), std::string("last"), std::int32_t(0)}),
                                -1),
              0);
    EXPECT_EQ(set->rowsAffected(), 3);
    EXPECT_EQ(set->recordIndexWithFieldName("b", std::string("last")), 2);
    EXPECT_EQ(set->recordIndexWithFieldIndex(0, std::string("last")), 0);

    EXPECT_EQ(set->insertField(TCRSField::TCRSFieldWithName("z", "", 4), std::int32_t(42), 1), 0);
    EXPECT_EQ(set->fieldsIndexWithName("b"), 2);
    set->moveToIndex(2);
    EXPECT_EQ(set->toIntWithFieldName("z"), 42);
    EXPECT_EQ(set->insertField(nullptr, std::int32_t(1), 0), 3);
    EXPECT_EQ(set->insertField(TCRSField::TCRSFieldWithName("y", "", 4), std::nullopt, 0), 3);
    EXPECT_EQ(set->deleteFieldWithName("z"), 0);
    EXPECT_EQ(set->deleteFieldWithName("z"), 3);
    EXPECT_EQ(set->deleteFieldAtIndex(3), 3);
    EXPECT_EQ(set->fieldsIndexWithName("b"), 1);

    EXPECT_EQ(set->deleteRecordAtIndex(2), 0);
    EXPECT_EQ(set->currentRecord(), 0);
    EXPECT_EQ(set->deleteRecordAtIndex(2), 2);
    EXPECT_TRUE(set->reverseRS());
    EXPECT_EQ(set->toStringWithFieldName("b"), "x");
    set->removeAll();
    EXPECT_EQ(set->fieldCount(), 0);
    EXPECT_EQ(set->rowsAffected(), 0);
}

TEST(ZELTCRSEdit, WireRecordsTurnIntoCellsWhenEdited) {
    auto set = numbers(4);
    set->replaceFiledValue(std::int32_t(-1), 0, 1);
    set->moveToIndex(1);
    EXPECT_EQ(set->toIntAtIndex(0), -1);
    std::string appended;
    set->appendStringAtIndex(0, appended);
    set->moveToIndex(2);
    EXPECT_EQ(set->toIntAtIndex(0), 20);
    set->appendStringAtIndex(0, appended);
    EXPECT_EQ(appended, "-120");

    auto sub = set->subTCRSWithRange(1, 2);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->rowsAffected(), 2);
    EXPECT_EQ(sub->fieldDescAtIndex(0), set->fieldDescAtIndex(0));
    EXPECT_EQ(sub->toIntAtIndex(0), -1);
    EXPECT_FALSE(set->subTCRSWithRange(3, 2));

    auto other = numbers(2);
    EXPECT_EQ(set->insertTCRS(*other), 0);
    EXPECT_EQ(set->rowsAffected(), 6);
    EXPECT_TRUE(other->isEOF());
    auto stranger = ZELTCRS::initWithFields({}, {}, std::string("list"));
    EXPECT_EQ(set->insertTCRS(*stranger), 1);

    struct DropZeros : ZELTCRSFilterTarget {
        std::optional<bool> tcrs(ZELTCRS& s, int row) override {
            s.moveToIndex(row);
            return s.toIntAtIndex(0) == 0;
        }
    } dropZeros;
    auto filtered = set->fliterWithTarget(&dropZeros);
    // The record 0 appears twice (once from the other set): both go.
    EXPECT_EQ(filtered->rowsAffected(), 4);
    ZELTCRSFilterTarget silent;
    EXPECT_EQ(set->fliterWithTarget(&silent)->rowsAffected(), 6);
    EXPECT_EQ(set->fliterWithTarget(nullptr)->rowsAffected(), 6);
}

// A column read straight from the body reads every record as the cursor's
// getter does, for each integer width and the packed types, and is not
// offered for the other types or once the records are edited.
TEST(ZELTCRSGetters, WireIntegersReadAsTheCursorReadsThem) {
    SetBytes s;
    const std::vector<std::int32_t> types = {1, 2, 3, 4, 102, 103, 5, 6, 9};
    for (std::int32_t type : types)
        s.column(type);
    s.rows = 40;
    std::uint32_t seed = 137;
    for (std::uint32_t r = 0; r < s.rows; ++r)
        for (std::uint32_t b = 0; b < s.width(); ++b) {
            seed = seed * 1103515245u + 12345u;
            s.records.push_back(std::uint8_t(seed >> 16));
        }
    // The text cells point at nothing (length 0).
    const std::uint32_t text = s.columns.back().offset;
    for (std::uint32_t r = 0; r < s.rows; ++r)
        std::fill_n(s.records.begin() + r * s.width() + text, 8, 0);
    s.text = textArea("", {"i8", "c", "i16", "i32", "p", "pb", "i64", "f", "t"});
    auto set = only(s.bytes());
    ASSERT_TRUE(set);
    for (int c = 0; c < int(types.size()); ++c) {
        SCOPED_TRACE(types[std::size_t(c)]);
        const auto column = set->wireInts(c);
        ASSERT_EQ(bool(column), c < 6);
        if (!column) continue;
        for (int r = 0; r < set->rowsAffected(); ++r) {
            set->moveToIndex(r);
            EXPECT_EQ(column->at(r), set->toIntAtIndex(c)) << r;
        }
        EXPECT_EQ(column->at(-1), 0);
        EXPECT_EQ(column->at(set->rowsAffected()), 0);
    }
    EXPECT_FALSE(set->wireInts(-1));
    EXPECT_FALSE(set->wireInts(int(types.size())));
    set->replaceFiledValue(std::int32_t(-1), 3, 1);
    EXPECT_FALSE(set->wireInts(3));
}

// A run of records alike in a column counts the records from the first on
// that hold the very bytes it holds there, which read as it reads; a text
// of the same letters elsewhere in the extension area starts a run of its
// own. Edited records, and what is not a record or a column, give none.
TEST(ZELTCRSGetters, RecordsAlikeInAColumnAreCountedFromTheirBytes) {
    SetBytes s;
    s.column(1).column(9);
    s.rows = 5;
    const std::uint8_t numbers[] = {5, 5, 5, 7, 5};
    const std::uint32_t texts[] = {0, 0, 1, 2, 2}; // "A", "A", "B", "A", "A"
    for (std::uint32_t r = 0; r < s.rows; ++r) {
        s.records.push_back(numbers[r]);
        foundation::appendLe32(s.records, texts[r]);
        foundation::appendLe32(s.records, 1);
    }
    s.text = textArea("", {"n", "t"});
    append(s.ext, std::string("ABA"));
    auto set = only(s.bytes());
    ASSERT_TRUE(set);
    const int runs[2][5] = {{3, 2, 1, 1, 1}, {2, 1, 1, 2, 1}};
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 5; ++r) {
            const int run = set->sameWireCellsFrom(c, r);
            EXPECT_EQ(run, runs[c][r]) << "column " << c << ", record " << r;
            set->moveToIndex(r);
            const std::string first = set->toStringAtIndex(c);
            for (int i = r; i < r + run; ++i) {
                set->moveToIndex(i);
                EXPECT_EQ(set->toStringAtIndex(c), first) << "column " << c << ", record " << i;
            }
        }
    EXPECT_EQ(set->sameWireCellsFrom(0, -1), 0);
    EXPECT_EQ(set->sameWireCellsFrom(0, 5), 0);
    EXPECT_EQ(set->sameWireCellsFrom(-1, 0), 0);
    EXPECT_EQ(set->sameWireCellsFrom(2, 0), 0);
    set->replaceFiledValue(std::int8_t(5), 0, 3);
    EXPECT_EQ(set->sameWireCellsFrom(0, 0), 0);
}

TEST(ZELTCRSEdit, RenamedDescriptorIsFoundByItsNewName) {
    auto set = numbers(1);
    EXPECT_EQ(set->fieldsIndexWithName("t"), 1);
    set->fieldDescAtIndex(1)->setFieldName("text");
    EXPECT_EQ(set->fieldsIndexWithName("t"), -1);
    EXPECT_EQ(set->fieldsIndexWithName("text"), 1);
}

// A descriptor read from a body is the column's own: renaming it renames no
// other, and one kept by a reader stays whole after its column is deleted
// and its set is gone.
TEST(ZELTCRSEdit, EachDescriptorIsItsOwnAndOutlivesItsSet) {
    std::shared_ptr<TCRSField> kept;
    {
        auto set = numbers(1);
        ASSERT_TRUE(set);
        set->fieldDescAtIndex(0)->setFieldName("renamed");
        EXPECT_EQ(set->getFieldNameAtIndex(1), "t");
        EXPECT_EQ(set->fieldsIndexWithName("renamed"), 0);
        kept = set->fieldDescAtIndex(1);
        ASSERT_EQ(set->deleteFieldAtIndex(1), 0);
        EXPECT_EQ(set->fieldCount(), 1);
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->fieldName(), "t");
    EXPECT_EQ(kept->fieldType(), ZELTCRSTypeText);
    EXPECT_EQ(kept->_dataOff(), 4u);
}

} // namespace
