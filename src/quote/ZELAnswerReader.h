#pragma once

#include "kit/ZELTCRS.h"
#include "quote/ZELBaseRequest.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the readers of ZELReadAnswer may build per byte of an answer. Every
// record a reader builds from takes at least a byte of the answer (a set
// whose records take none gives no object) and each of its columns at
// least its type's width; a reader's figure is the most that one record
// and its columns build over those bytes, so that no answer of the record
// set format's column types, whatever its rows and columns, passes it.
// Rows are made only up to the count a request asks for: a reader whose
// request names one may build that many rows beside its figure.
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
    // A quote row: the row (made shared) and its place in its list (twice:
    // the list grows by doubling).
    static constexpr std::size_t kRow = sizeof(ZELStock) + 2 * sizeof(std::shared_ptr<ZELStock>);
    // A cell of a quote row, at the most: a row keeps a cell's end (4
    // bytes) and its text, whose first kCellText bytes count as the cell's
    // (an 8-bit integer's text takes at most 4: "-128"), the rest as a
    // text's; the field a screen makes of a cell it shows takes this. What
    // a column holds once (its name, its descriptor, its place in the
    // rows' shape) takes less than this figure for each of its 14 bytes
    // on the wire.
    static constexpr std::size_t kField = sizeof(ZELField);
    // Quote rows (lists, search, a mini chart's head) and the mini chart's
    // points (one a record): a cell of the narrowest width builds the most
    // per byte; a point of one builds less.
    static constexpr std::size_t kCellsPerByte = std::max(kField, ZELSimplekmins::kPointBytes) / kNarrowestCell;
    // Rows of a request that names no count: a row of one cell per record.
    static constexpr std::size_t kQuoteRowsPerByte = (kRow + kField) / kNarrowestCell;
    // A deal tick: a row of six fields, each text's first bytes.
    static constexpr std::size_t kTick = kRow + 6 * (kField + kCellText);
    // The deals' ticks of a request that names no count: a tick per record.
    static constexpr std::size_t kTicksPerByte = kTick / kNarrowestCell;
    // Column titles: a title takes its end (4 bytes) beside its text in one
    // block (ZELTextList); its text's first bytes counted as its own.
    static constexpr std::size_t kTitlesPerByte = (sizeof(std::uint32_t) + kCellText) / kNarrowestCell;
    // What an entry of the news, F10, research and diagnosis lists keeps per
    // record: nothing, its list keeps the answer's record set and reads an
    // entry's cells when asked (ZELInfoRows).
    static std::size_t entryObjects();

    // What the objects read from an answer of `answerBytes` hold at most
    // when its request names the rows it asks for (every quote list, search
    // and ticks request the screens send) or it builds no rows (titles,
    // points): 32 times its bytes, and the floor of each part.
    static constexpr std::size_t kMostHeldPerByte = 32;
    static constexpr std::size_t mostHeld(std::size_t answerBytes) {
        return kMostHeldPerByte * answerBytes + 2 * kFloor;
    }
};
static_assert(ZELAnswerCosts::kCellsPerByte <= ZELAnswerCosts::kMostHeldPerByte);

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

// Appends the text of column `column` (of type `type`) of the current
// record to `texts`, as a quote row reads it: an integer's decimal text,
// written at once; ZELColumnText otherwise; at most `maxBytes` bytes (whole
// characters). True when the text is longer (cut).
bool ZELAppendCellText(const ZELTCRS& set, int column, std::int32_t type, std::size_t maxBytes,
                       std::string& texts);
// The same as a field's value: the text, or its start marked cut
// (ZELFieldValue::cutText) when it is longer than `maxBytes`.
ZELFieldValue ZELCellValue(const ZELTCRS& set, int column, std::int32_t type, std::size_t maxBytes);
