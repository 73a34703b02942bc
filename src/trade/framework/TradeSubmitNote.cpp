/*
 * Reduces a confirmation text to the lines that describe the order, and builds the tellers that
 * turn a reply's record sets into a title, a message and a known flag. The text is split, trimmed
 * and filtered line by line. Each teller owns copies of its words, so it can run after its creator
 * is gone.
 */
#include "trade/framework/TradeSubmitNote.h"

#include "foundation/Text.h"

#include <vector>

namespace {

constexpr std::string_view kFullWidthSpace = "\u3000";

std::string_view trimmed(std::string_view line) {
    // Tabs, ASCII spaces and full-width spaces may alternate in an indent, so both tests repeat
    // until neither matches.
    for (;;) {
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r')) {
            line.remove_prefix(1);
        } else if (line.substr(0, kFullWidthSpace.size()) == kFullWidthSpace) {
            line.remove_prefix(kFullWidthSpace.size());
        } else {
            break;
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// A question the confirmation closes with ("是否确认以上买入委托?", "终止该笔
// 澄利通业务的续做,是否确认?"): it ends with a question mark and, unlike the
// lines it asks about, has no "label:value" form.
bool isClosingQuestion(std::string_view line) {
    const bool asks = foundation::text::hasSuffix(line, "?") || foundation::text::hasSuffix(line, "\uFF1F");
    // "证券代码:600100?" has a colon, so it stays as a detail.
    return asks && line.find(':') == std::string_view::npos;
}

} // namespace

std::string TradeSubmitNote::linesOf(std::string_view confirmation) {
    const std::vector<std::string> all = foundation::text::split(confirmation, "\n");
    std::vector<std::string_view> lines;
    // Bound by reference because the kept views point into the strings of `all`; a copy would
    // leave them dangling.
    for (const std::string& each : all)
        if (const std::string_view line = trimmed(each); !line.empty()) lines.push_back(line);
    std::string out;
    for (std::string_view line : lines) {
        if (isClosingQuestion(line)) continue;
        if (!out.empty()) out += '\n';
        out += line;
    }
    // A confirmation that is its question alone says what it asks.
    if (out.empty() && !lines.empty()) out = std::string(lines.front());
    return out;
}

namespace trade {

namespace {

constexpr const char* kTip = "温馨提示";

ZELTCRS* firstRecordOf(const ZELTCRS::List& sets) {
    ZELTCRS* set = sets.empty() ? nullptr : sets.front().get();
    // The pointer is borrowed from the list, and the row count is read only after the fetch
    // succeeds.
    return set && set->fetchFirst() && set->rowsAffected() > 0 ? set : nullptr;
}

} // namespace

TradeSubmitTeller numberedAnswer(std::string prefix, std::string field, std::string unknown,
                                 bool numberRequired) {
    return [prefix = std::move(prefix), field = std::move(field), unknown = std::move(unknown),
            numberRequired](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        ZELTCRS* set = firstRecordOf(sets);
        const std::string number = set ? set->toStringWithFieldName(field) : std::string();
        // With an optional number, an empty field still counts as known and the message is the
        // prefix alone.
        if (!set || (numberRequired && number.empty())) return {kTip, unknown, false};
        return {kTip, prefix + number, true};
    };
}

TradeSubmitTeller fixedAnswer(std::string words) {
    return [words = std::move(words)](const ZELTCRS::List&) -> TradeSubmitAnswer {
        return {kTip, words, true};
    };
}

TradeSubmitTeller recordAnswer(std::string words, std::string unknown) {
    return [words = std::move(words),
            unknown = std::move(unknown)](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        // Only the record's presence matters here; no field is read.
        if (!firstRecordOf(sets)) return {kTip, unknown, false};
        return {kTip, words, true};
    };
}

} // namespace trade
