#pragma once

// Answers whose records' text cells all name one long text of the extension
// area, for the readers that keep what they read (the readers' table test and
// their benchmarks): a cell is a reference {offset, length} into that area,
// and nothing keeps two cells from naming the same bytes.
#include "quote/RecordSetBuilder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace answershapes {

using B = RecordSetBuilder;
using Bytes = B::Bytes;

struct Column {
    std::string name;
    B::Type type;
};

// The number of an integer column of a record (its record and column).
using Numbers = std::function<std::int64_t(std::uint32_t record, std::size_t column)>;

// A set of `records` records of `columns`, every text cell naming the one
// text of `textBytes` bytes (letters, see RecordSetBuilder::lettersText);
// the integer cells as `numbers` says (0 without it).
inline Bytes namingOneText(const std::vector<Column>& columns, std::uint32_t records, std::size_t textBytes,
                           const Numbers& numbers = {}) {
    std::vector<B::Placed> placed;
    std::uint32_t offset = 0;
    for (const Column& c : columns) {
        placed.push_back({c.name, c.type, offset});
        offset += c.type == B::Int32 || c.type == B::Packed ? 4 : 8;
    }
    std::vector<std::vector<B::RecordCell>> cells(records);
    for (std::uint32_t r = 0; r < records; ++r)
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const B::Type type = columns[c].type;
            if (type == B::Text || type == B::WText || type == B::Block)
                cells[r].push_back(B::Reference{0, std::int32_t(textBytes)});
            else
                cells[r].push_back(numbers ? numbers(r, c) : std::int64_t{0});
        }
    return B::referring(placed, cells, B::lettersText(textBytes));
}

// A set of one record of short texts, one a column.
inline Bytes oneRecord(const std::vector<std::pair<std::string, std::string>> cells) {
    B set;
    std::vector<B::Cell> row;
    for (const auto& [name, text] : cells) {
        set.column(name, B::Text);
        row.push_back(text);
    }
    set.row(row);
    return set.bytes();
}

// Sets back to back, as one body.
inline Bytes body(std::initializer_list<Bytes> sets) {
    Bytes out;
    for (const Bytes& set : sets)
        out.insert(out.end(), set.begin(), set.end());
    return out;
}

// The answers of the readers that keep a text a record, each of `records`
// records whose text cells name one text of `textBytes` bytes.

// The start-up menus (100/2): the first a top-level menu, the others
// hidden under it.
inline Bytes menus(std::uint32_t records, std::size_t textBytes) {
    return namingOneText({{"cm_menu_name", B::Text},
                          {"cm_menu_link", B::Text},
                          {"cm_menu_image", B::Text},
                          {"cm_menu_id", B::Int32},
                          {"cm_menu_ishide", B::Int32},
                          {"cm_menu_pid", B::Int32}},
                         records, textBytes, [](std::uint32_t r, std::size_t c) -> std::int64_t {
                             if (c == 3) return r + 1;
                             if (c == 4) return r > 0;
                             return r == 0 ? -1 : 1;
                         });
}
// The registration (100/20): the terminal's identity, then the SMS numbers.
inline Bytes registration(std::uint32_t records, std::size_t textBytes) {
    return body({oneRecord({{"utid", "u1"}, {"activeCode", "c"}, {"prompt", "p"}}),
                 namingOneText({{"spname", B::Text}, {"smsnum", B::Text}}, records, textBytes)});
}
// The branch list (501/44), a branch an area.
inline Bytes branches(std::uint32_t records, std::size_t textBytes) {
    return namingOneText({{"eb_area_id", B::Int32},
                          {"area_name", B::Text},
                          {"org_code", B::Int32},
                          {"prefix_code", B::Int32},
                          {"org_name", B::Text}},
                         records, textBytes, [](std::uint32_t r, std::size_t) { return r; });
}
// The trade log-on (500/500): its session, then the accounts, then the
// notices (an empty set of accounts before them).
inline Bytes logonHead() {
    return oneRecord({{"ER_String", "session"}, {"prompt", ""}, {"singleflag", "0"}});
}
inline Bytes logonAccounts(std::uint32_t records, std::size_t textBytes) {
    return body({logonHead(), namingOneText({{"secuid", B::Text},
                                             {"name", B::Text},
                                             {"~market", B::Text},
                                             {"custid", B::Text},
                                             {"market", B::Int32},
                                             {"secuidtype", B::Int32}},
                                            records, textBytes)});
}
inline Bytes logonNotices(std::uint32_t records, std::size_t textBytes) {
    return body({logonHead(), namingOneText({{"secuid", B::Text}}, 0, 0),
                 namingOneText({{"TITLE", B::Text}, {"CONTENT", B::Text}, {"BASE_DATE", B::Text}}, records,
                               textBytes)});
}
// The risk survey (500/160): an option a record.
inline Bytes survey(std::uint32_t records, std::size_t textBytes) {
    return namingOneText({{"SURVEY_SN", B::Text},
                          {"SURVEY_COL", B::Text},
                          {"SURVEY_COL_TEXT", B::Text},
                          {"SURVEY_CELL", B::Text},
                          {"SURVEY_CELL_TEXT", B::Text}},
                         records, textBytes);
}
// 澄利通's 温馨提示 (500/169): a line a record.
inline Bytes warmHints(std::uint32_t records, std::size_t textBytes) {
    return namingOneText({{"info", B::Text}}, records, textBytes);
}
// The branch locator's city list (400/1): its version, then a province a
// record.
inline Bytes cities(std::uint32_t records, std::size_t textBytes) {
    return body({oneRecord({{"version", "2.0"}}),
                 namingOneText({{"province", B::Text}, {"city", B::Text}}, records, textBytes)});
}

// The text every cell names.
inline std::string text(std::size_t bytes) {
    const Bytes letters = B::lettersText(bytes);
    return std::string(letters.begin(), letters.end());
}

// Whether `shown` is the text whole, or its start marked cut.
inline bool showsTheText(const std::string& shown, const std::string& text) {
    if (shown == text) return true;
    static const std::string mark = "\xE2\x80\xA6";
    return shown.size() > mark.size() && shown.compare(shown.size() - mark.size(), mark.size(), mark) == 0 &&
           text.compare(0, shown.size() - mark.size(), shown, 0, shown.size() - mark.size()) == 0;
}

} // namespace answershapes
