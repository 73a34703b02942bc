#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/TextField.h"

// The input rules of trade fields, judged on the whole text a change would
// leave (a pasted text as much as a typed character):
//
//   bool shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange r, const std::string& s) override {
//       return trade::acceptsChange(f, r, s, trade::InputRule::Price);
//   }
//
// A deletion, and a change that ends in a line feed (the return key), are
// always accepted.
namespace trade {

enum class InputRule {
    Digits,           // codes and quantities
    LettersAndDigits, // accounts and passwords: [0-9A-Za-z] only
    Price,            // digits with one point and at most three decimals
};

// The text after the range (in UTF-16 units) became the replacement.
std::string textAfterChange(const std::string& text, ui::TextRange range, const std::string& replacement);
// Whether a whole text keeps the rule (the empty text does); a price with a
// leading point is read as "0." by the order forms and is kept.
bool keepsRule(std::string_view text, InputRule rule, int maxDecimals = 3);
// The change test of a trade field: the text after the change keeps the
// rule and, when maxLength is given, is at most that many characters.
bool acceptsChange(const ui::TextField& field, ui::TextRange range, const std::string& replacement, InputRule rule,
                   std::size_t maxLength = 0, int maxDecimals = 3);

} // namespace trade
