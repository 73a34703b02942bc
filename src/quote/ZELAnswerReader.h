#pragma once

#include "kit/ZELTCRS.h"
#include "quote/ZELBaseRequest.h"

#include <memory>

// What the readers of ZELReadAnswer may build per byte of an answer. Every
// record a reader builds from takes at least a byte of the answer (a set
// whose records take none gives no object) and each of its columns at
// least its type's width; a reader's figure is the most that one record
// and its columns build over those bytes, so that no answer of the record
// set format's column types, whatever its rows and columns, passes it.
struct ZELAnswerCosts {
    // Added to each part of what an answer may build, whatever its bytes.
    static constexpr std::size_t kFloor = std::size_t(4) << 20;
    // What texts may hold beyond their first kCellText bytes, per byte of
    // the answer.
    static constexpr std::size_t kTextsPerByte = 2;
    // A text's first bytes beside its object, counted as its cell's: the
    // decimal text of a number holds less (at most 24 bytes: a double's 16
    // digits, its sign, point and exponent).
    static constexpr std::size_t kCellText = 32;
    // The narrowest cell of a record: an 8-bit integer (types 1 and 2); the
    // other types take 2, 4 or 8 bytes, and one without a width holds none.
    static constexpr std::size_t kNarrowestCell = 1;
    // A column's name as each row's field keeps it: at most 63 bytes on the
    // wire, up to twice as many once read (a byte above 127 gives two of
    // UTF-8), and the byte after them.
    static constexpr std::size_t kName = 2 * 63 + 1;
    // A quote row: the row (made shared) and its place in its list (twice:
    // the list grows by doubling).
    static constexpr std::size_t kRow = sizeof(ZELStock) + 2 * sizeof(std::shared_ptr<ZELStock>);
    // A column of a quote row: its field, its descriptor (first row), its
    // name and its text's first bytes.
    static constexpr std::size_t kColumn =
        sizeof(ZELField) + sizeof(std::shared_ptr<TCRSField>) + kName + kCellText;
    // Quote rows (lists, search, a mini chart's head): a row of one column of
    // the narrowest cell builds the most per byte. A mini chart's points
    // take less (sizeof(ZELSimplekmin) a record).
    static constexpr std::size_t kQuoteRowsPerByte = (kRow + kColumn) / kNarrowestCell;
    // The deals' ticks: a row of six fields per record.
    static constexpr std::size_t kTicksPerByte = (kRow + 6 * (sizeof(ZELField) + kCellText)) / kNarrowestCell;
    // Column titles: a text per record.
    static constexpr std::size_t kTitlesPerByte = (sizeof(std::string) + kCellText) / kNarrowestCell;
    // What an entry of the news, F10, research and diagnosis lists keeps per
    // record: nothing, its list keeps the answer's record set and reads an
    // entry's cells when asked (ZELInfoRows).
    static std::size_t entryObjects();

    // The most the objects read from a quote list answer of `answerBytes`
    // may hold.
    static constexpr std::size_t quoteListMostHeld(std::size_t answerBytes) {
        return (kQuoteRowsPerByte + kTextsPerByte) * answerBytes + 2 * kFloor;
    }
};
static_assert(ZELAnswerCosts::kQuoteRowsPerByte >= sizeof(ZELSimplekmin));

// Reads the record sets of an answer into the result object of its request,
// chosen by the identifier key's beginning (the registration, log-on and menu
// answers also change the quote service's state, see ZELLogonAnswers; the
// menu answer needs the plain body). Answers null when the key names no
// answer, or for a diagnosis answer of an unknown kind. A first set that is
// an error set gives a failed plain result; so does an answer whose objects
// would pass what ZELAnswerCosts allows for its bytes (no answer of the
// record-set format's column types does; none of one that does is kept).
std::shared_ptr<ZELBaseResponse> ZELReadAnswer(ZELBaseRequest& request, const ZELTCRS::List& sets,
                                               const std::vector<std::uint8_t>& body = {});

// The text of column i of the current record: the decimal text for packed
// decimals (type 102), the column's text otherwise; at most `maxBytes`
// bytes of it (whole characters).
std::string ZELColumnText(const ZELTCRS& set, int column, std::size_t maxBytes = std::string::npos);
