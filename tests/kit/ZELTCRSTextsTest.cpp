// The rule every text of a record set read from an answer is made by: the
// answer's allowance, each cell taken from it once, a cut cell's share. The
// readers that keep texts are fed the costly shape in
// tests/readers/ReadersHoldAnswersTest.cpp.
#include "kit/ZELTCRS.h"

#include "foundation/Text.h"
#include "readers/AnswerShapes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace answershapes;

constexpr const char* kMark = "\xE2\x80\xA6";

std::shared_ptr<ZELTCRS> firstSet(const Bytes& body) {
    auto sets = ZELTCRS::buildMuTableTCRSWithData(std::make_shared<const Bytes>(body));
    return sets ? sets->front() : nullptr;
}

// The allowance of an answer of `body` bytes, and the share of each of its
// `cells` text cells.
std::size_t allowanceOf(const Bytes& body) {
    return ZELTCRSTextAllowance::kPerByte * body.size() + ZELTCRSTextAllowance::kFloor;
}
std::size_t shareOf(const Bytes& body, std::size_t cells) {
    return std::clamp(allowanceOf(body) / cells, ZELTCRSTextAllowance::kShortText,
                      ZELTCRSTextAllowance::kLargestShare);
}

// The first whole characters of `text` within `bytes`.
std::string startOf(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t cut = bytes;
    while (cut > 0 && (std::uint8_t(text[cut]) & 0xc0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

// `text` cut as a cell past the allowance reads: its first `share` bytes
// and the mark.
std::string cutForm(const std::string& text, std::size_t share) {
    return startOf(text, share) + kMark;
}

// A UTF-16LE text of `characters` characters: 中 and a letter in turn.
Bytes wideText(std::size_t characters, std::string* utf8) {
    std::string text;
    for (std::size_t i = 0; i < characters; ++i)
        text += i % 2 ? "a" : "中";
    *utf8 = text;
    return foundation::text::toUtf16le(text);
}

} // namespace

// Cells that each name their own bytes read as they came, however long,
// whatever reads them and in whatever order: 8-bit texts with bytes above
// 127 (each two bytes of UTF-8) and UTF-16 texts, together twice the
// answer.
TEST(ZELTCRSTexts, AnAnswerWhoseCellsNameTheirOwnBytesReadsByteForByte) {
    constexpr std::uint32_t kRecords = 400;
    constexpr std::size_t kLength = 9'000;
    Bytes ext;
    std::vector<std::string> latin, wide;
    std::vector<std::vector<B::RecordCell>> records;
    for (std::uint32_t r = 0; r < kRecords; ++r) {
        const auto at = std::uint32_t(ext.size());
        std::string utf8;
        for (std::size_t i = 0; i < kLength; ++i) {
            const auto byte = std::uint8_t(0x80 + (r + i) % 0x7f + 1);
            ext.push_back(byte);
            utf8 += char(0xc0 | byte >> 6);
            utf8 += char(0x80 | (byte & 0x3f));
        }
        latin.push_back(utf8);
        const Bytes units = wideText(kLength / 2 + r, &utf8);
        wide.push_back(utf8);
        ext.insert(ext.end(), units.begin(), units.end());
        records.push_back({B::Reference{at, std::int32_t(kLength)},
                           B::Reference{at + std::uint32_t(kLength), std::int32_t(units.size())},
                           std::int64_t(r)});
    }
    const Bytes body =
        B::referring({{"latin", B::Text, 0}, {"wide", B::WText, 8}, {"n", B::Int32, 16}}, records, ext);
    auto set = firstSet(body);
    ASSERT_TRUE(set);
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < int(kRecords); ++k) {
            const int r = pass ? int(kRecords) - 1 - k : k;
            ASSERT_TRUE(set->moveToIndex(r));
            ASSERT_EQ(set->toStringAtIndex(0), latin[std::size_t(r)]) << r;
            ASSERT_EQ(set->toStringWithFieldName("wide"), wide[std::size_t(r)]) << r;
            ASSERT_EQ(std::get<std::string>(*set->recordAtIndex(r)->begin()), latin[std::size_t(r)]);
            ASSERT_EQ(set->toStringAtIndex(1, 99), startOf(wide[std::size_t(r)], 99)) << "whole characters";
            ASSERT_EQ(set->textLengthAtIndex(1, std::string::npos), wide[std::size_t(r)].size());
        }
}

// 300 records whose text cells all name one 256 KiB text: the first cells
// read are made whole while the answer's allowance holds them, each taken
// once however often it is read; every later one keeps its share, marked
// cut. A cell reads the same every time, through every reader of the set
// and of the sets made from it, and a cut one reads the same whatever was
// read before it; a bounded read of a cut cell gives its cut text.
TEST(ZELTCRSTexts, ACellIsTakenOnceAndReadsTheSameEveryTime) {
    constexpr std::uint32_t kRecords = 300;
    constexpr std::size_t kText = 256 << 10;
    const Bytes body = namingOneText({{"a", B::Text}, {"n", B::Int32}, {"b", B::Text}}, kRecords, kText);
    const std::string whole = text(kText);
    const std::size_t wholeCells = allowanceOf(body) / kText;
    const std::string cut = cutForm(whole, shareOf(body, 2 * kRecords));
    ASSERT_GT(cut.size(), ZELTCRSTextAllowance::kShortText);
    ASSERT_LT(wholeCells, 2 * kRecords);
    // Cell k (in the order first read) as kept.
    auto expected = [&](std::size_t k) { return k < wholeCells ? whole : cut; };

    auto forward = firstSet(body);
    ASSERT_TRUE(forward);
    for (int again = 0; again < 5; ++again) {
        ASSERT_TRUE(forward->moveToIndex(0));
        ASSERT_EQ(forward->toStringAtIndex(0), whole) << "read again, taken once";
    }
    for (std::uint32_t r = 0; r < kRecords; ++r) {
        ASSERT_TRUE(forward->moveToIndex(int(r)));
        ASSERT_EQ(forward->toStringAtIndex(0), expected(2 * r)) << r;
        ASSERT_EQ(forward->toStringWithFieldName("b"), expected(2 * r + 1)) << r;
    }
    // Every later read, by every reader, gives the same text.
    auto run = forward->subTCRSWithRange(100, 200);
    for (std::uint32_t r = kRecords; r-- > 0;) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(forward->moveToIndex(int(r)));
        ASSERT_EQ(std::get<std::string>(*forward->fieldValueAtIndex(0)), expected(2 * r));
        ASSERT_EQ(std::get<std::string>((*forward->recordAtIndex(int(r)))[2]), expected(2 * r + 1));
        ASSERT_EQ(forward->textLengthAtIndex(2, std::string::npos), expected(2 * r + 1).size());
        std::string appended;
        forward->appendStringAtIndex(2, appended, 100);
        ASSERT_EQ(appended, whole.substr(0, 100)) << "bounded, whole or cut";
        ASSERT_EQ(forward->toStringAtIndex(2, 2 * kText), expected(2 * r + 1)) << "bounded past its share";
        if (r >= 100) {
            ASSERT_TRUE(run->moveToIndex(int(r) - 100));
            ASSERT_EQ(run->toStringAtIndex(2), expected(2 * r + 1)) << "a run of the records";
        }
    }

    // Read the other way round, the records last read first are the whole
    // ones; a cut cell reads as the same text.
    auto backward = firstSet(body);
    for (std::uint32_t r = kRecords; r-- > 0;) {
        ASSERT_TRUE(backward->moveToIndex(int(r)));
        ASSERT_EQ(backward->toStringAtIndex(2), expected(2 * (kRecords - 1 - r))) << r;
        ASSERT_EQ(backward->toStringAtIndex(0), expected(2 * (kRecords - 1 - r) + 1)) << r;
    }

    // A bounded read of a cell not yet read takes nothing, and reads the
    // cell no further than its bound.
    auto bounded = firstSet(body);
    for (std::uint32_t r = 0; r < kRecords; ++r) {
        ASSERT_TRUE(bounded->moveToIndex(int(r)));
        ASSERT_EQ(bounded->toStringAtIndex(0, 1000), whole.substr(0, 1000));
    }
    ASSERT_TRUE(bounded->moveToIndex(int(kRecords) - 1));
    EXPECT_EQ(bounded->toStringAtIndex(0), whole) << "the allowance untouched";
}

// A whole read gives the whole text of a cell cut or not yet read, and takes
// nothing from the allowance: a request that needs the value reads it so.
// Texts of at most 64 bytes are whole past the allowance too. A UTF-16
// text is cut between characters.
TEST(ZELTCRSTexts, WholeReadsAndShortTextsAreWhole) {
    constexpr std::uint32_t kRecords = 60;
    std::string wide;
    const Bytes units = wideText(300'000, &wide);
    const std::string shortText(ZELTCRSTextAllowance::kShortText, 'S');
    Bytes ext = units;
    ext.insert(ext.end(), shortText.begin(), shortText.end());
    std::vector<std::vector<B::RecordCell>> records(
        kRecords, {B::Reference{0, std::int32_t(units.size())},
                   B::Reference{std::uint32_t(units.size()), std::int32_t(shortText.size())}});
    const Bytes body = B::referring({{"w", B::WText, 0}, {"s", B::Text, 8}}, records, ext);
    const std::size_t wholeCells = allowanceOf(body) / wide.size();
    const std::string cut = cutForm(wide, shareOf(body, 2 * kRecords));

    auto set = firstSet(body);
    ASSERT_LT(wholeCells, kRecords / 2);
    for (std::uint32_t r = 0; r < kRecords; r += 3) {
        ASSERT_TRUE(set->moveToIndex(int(r)));
        ASSERT_EQ(set->wholeStringAtIndex(0), wide) << "takes nothing";
    }
    for (std::uint32_t r = 0; r < kRecords; ++r) {
        ASSERT_TRUE(set->moveToIndex(int(r)));
        ASSERT_EQ(set->toStringAtIndex(0), r < wholeCells ? wide : cut) << r;
        ASSERT_EQ(set->toStringAtIndex(1), shortText) << r;
        if (r % 7 == 6) ASSERT_EQ(set->wholeStringWithFieldName("w"), wide) << r;
    }
}
