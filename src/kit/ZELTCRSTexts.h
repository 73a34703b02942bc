#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the record sets of one answer may make whole of their texts. Every
// set split from a body, and every set made from one of them (a run of its
// records, a filter), draws on the one allowance of that body, whatever its
// records name: cells may name the same bytes of the extension area any
// number of times, and a reader that made every record's text whole would
// hold as many copies. The allowance is a multiple of the body and a floor:
// texts that do not overlap decode to at most twice the body (a byte above
// 127 of an 8-bit text is two of UTF-8), so an answer whose cells each name
// their own bytes never reaches it, and every value reads as it came.
class ZELTCRSTextAllowance {
public:
    static constexpr std::size_t kPerByte = 4;
    static constexpr std::size_t kFloor = std::size_t(4) << 20;
    // A text of at most this many bytes is always whole and costs nothing:
    // it holds at most 8 times its 8-byte cell.
    static constexpr std::size_t kShortText = 64;
    // What a text keeps once the allowance is spent, at the most.
    static constexpr std::size_t kLargestShare = std::size_t(16) << 10;

    // For a body of `bodyBytes` whose sets hold `textCells` text cells.
    ZELTCRSTextAllowance(std::size_t bodyBytes, std::size_t textCells);

    // What is left to make whole.
    std::size_t left() const { return left_; }
    // The first bytes a text keeps once the allowance is spent: the
    // allowance spread over the answer's text cells, within kShortText and
    // kLargestShare. Fixed for the answer, so that a text cut reads the same
    // whatever was read before it.
    std::size_t share() const { return share_; }
    // Takes `bytes`; false, and nothing left from then on, when they do not
    // fit (a text that passed it was counted only as far as it fits: the
    // next is not counted at all).
    bool take(std::size_t bytes);

private:
    std::size_t left_;
    std::size_t share_;
};

// How a text cell is read.
enum class ZELTextRead : std::uint8_t {
    // As a reader keeps it: whole while the answer's allowance lasts, its
    // share once it is spent (see ZELTCRSTexts).
    Kept,
    // No further than a given bound: nothing is taken from the allowance.
    Bounded,
    // Whole whatever the allowance, for a value a request sends or an exact
    // comparison needs.
    Whole,
};

// The text cells of one set as it came from its answer (types 9 and 101),
// and what each has read as so far, so that every read of a cell gives the
// same text. A cell of a text of at most kShortText bytes reads whole. A
// longer one is made whole the first time it is read as kept, when the
// answer's allowance still holds it (each cell taken once: views read their
// cells again on every draw); past it, the cell keeps its first share()
// bytes, cut between characters, followed by kCutMark. A bounded read of a
// cell not yet decided reads the text no further than its bound, and takes
// nothing. The state of a cell (not yet read, whole, cut) takes 2 bits,
// made at the first long text decided: a record's text cells take 8 bytes
// each, so the states hold at most a 32nd of the body.
class ZELTCRSTexts {
public:
    // After the first bytes a cut text keeps.
    static constexpr const char* kCutMark = "\xE2\x80\xA6"; // …

    // `textSlots`: for each column of the set its place among its text
    // columns, -1 for the others; `records` the records as they came.
    ZELTCRSTexts(std::shared_ptr<ZELTCRSTextAllowance> allowance, std::vector<int> textSlots,
                 std::uint32_t records);

    // The text of the cell of `record` and `column`, of type `type` (9 or
    // 101), whose `length` bytes at `bytes` lie in the extension area;
    // with ZELTextRead::Bounded no more than `bound` bytes need be read (a
    // longer text is cut by the caller).
    std::string read(const std::uint8_t* bytes, std::size_t length, std::int32_t type, std::uint32_t record,
                     int column, ZELTextRead how, std::size_t bound = std::string::npos);
    // The length of the text read() gives the cell as kept once it is
    // decided (for a cell not yet decided, the text's own), no further
    // than `most`.
    std::size_t lengthAsRead(const std::uint8_t* bytes, std::size_t length, std::int32_t type,
                             std::uint32_t record, int column, std::size_t most) const;

    // The text of `length` bytes at `bytes`, of type 9 or 101, to its first
    // zero byte or unit, no further than `limit` bytes (whole characters).
    static std::string decode(std::int32_t type, const std::uint8_t* bytes, std::size_t length,
                              std::size_t limit = std::string::npos);
    // The length of that text (whole), counted no further than `most`.
    static std::size_t textLength(std::int32_t type, const std::uint8_t* bytes, std::size_t length,
                                  std::size_t most);

private:
    enum class State : std::uint8_t { Undecided = 0, Whole = 1, Cut = 2 };

    State stateOf(std::uint32_t record, int column) const;
    void mark(std::uint32_t record, int column, State state);
    std::string cutText(std::int32_t type, const std::uint8_t* bytes, std::size_t length) const;

    std::shared_ptr<ZELTCRSTextAllowance> allowance_;
    std::vector<int> textSlots_;
    std::size_t textColumns_ = 0;
    std::uint32_t records_;
    std::vector<std::uint8_t> states_;
};
