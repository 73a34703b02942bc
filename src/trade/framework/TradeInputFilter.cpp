/*
 * Judges an edit of a trade field by the text it would leave. acceptsChange lets deletions and the
 * return key through, builds the new text with textAfterChange, checks its length and hands it to
 * keepsRule. Ranges and lengths count UTF-16 units, while the digit tests run over bytes.
 */
#include "trade/framework/TradeInputFilter.h"

#include <algorithm>

#include "foundation/Text.h"
#include "trade/framework/Utility.h"

namespace trade {

std::string textAfterChange(const std::string& text, ui::TextRange range, const std::string& replacement) {
    const std::size_t length = foundation::text::utf16Length(text);
    // A range past the end is cut to the text: for "1234", location 3 and length 5 replace only
    // the last character.
    const std::size_t from = std::min(range.location, length);
    const std::size_t to = std::min(length, from + range.length);
    return foundation::text::substringUtf16(text, 0, from) + replacement + foundation::text::substringUtf16(text, to);
}

bool keepsRule(std::string_view text, InputRule rule, int maxDecimals) {
    switch (rule) {
    case InputRule::Digits:
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    case InputRule::LettersAndDigits:
        return Utility::checkInput(text);
    case InputRule::Price: {
        const std::size_t point = text.find('.');
        const auto digits = [](std::string_view part) {
            return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (point == std::string_view::npos) return digits(text);
        const std::string_view fraction = text.substr(point + 1);
        // Only the first point splits the text, so "1.2.3" fails on its fraction "2.3", while
        // "12." passes with an empty one.
        return digits(text.substr(0, point)) && digits(fraction) && int(fraction.size()) <= maxDecimals;
    }
    }
    return false;
}

bool acceptsChange(const ui::TextField& field, ui::TextRange range, const std::string& replacement, InputRule rule,
                   std::size_t maxLength, int maxDecimals) {
    // Accepted before any rule is tried, so a field can be shortened even when what remains breaks
    // the rule.
    if (replacement.empty() || replacement.back() == '\n') return true;
    const std::string after = textAfterChange(field.text(), range, replacement);
    if (maxLength && foundation::text::utf16Length(after) > maxLength) return false;
    return keepsRule(after, rule, maxDecimals);
}

} // namespace trade
