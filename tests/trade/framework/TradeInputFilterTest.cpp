/*
 * Checks the input filter on a text field's proposed change: the rule is applied to the whole text
 * as it would stand afterwards, not to the typed piece alone. A table runs the rules over typed,
 * pasted and deleted text; the checks after it cover the length limit and the building of the
 * changed text.
 */
#include <gtest/gtest.h>

#include "trade/framework/TradeInputFilter.h"
#include "ui/TextField.h"

using trade::InputRule;

TEST(TradeInputFilterTest, WholeTextRulesWithPastedText) {
    struct Case {
        const char* before;
        // Start and length of what is replaced: {1, 2} with "" on "12.5" takes out "2." and leaves
        // "15", a valid price.
        ui::TextRange range;
        const char* replacement;
        InputRule rule;
        bool accepted;
    };
    const Case cases[] = {
        {"12", {2, 0}, "3", InputRule::Digits, true},
        {"12", {2, 0}, "3a", InputRule::Digits, false},       // pasted: the whole text counts
        {"12", {2, 0}, "a3", InputRule::Digits, false},       // not only the last character
        {"12", {0, 1}, "", InputRule::Digits, true},          // a deletion
        {"12", {2, 0}, "\n", InputRule::Digits, true},        // the return key
        {"ab", {2, 0}, "C9", InputRule::LettersAndDigits, true},
        {"ab", {2, 0}, "1&trdpwd=0", InputRule::LettersAndDigits, false},
        {"ab", {1, 0}, "中", InputRule::LettersAndDigits, false},
        {"10", {2, 0}, ".50", InputRule::Price, true},
        {"10.5", {4, 0}, "01", InputRule::Price, true},
        {"10.50", {5, 0}, "12", InputRule::Price, false},     // a fourth decimal
        {"10.5", {4, 0}, ".", InputRule::Price, false},       // a second point
        {"", {0, 0}, "1.2.3", InputRule::Price, false},
        {"", {0, 0}, ".5", InputRule::Price, true},
        {"12.5", {1, 1}, "9", InputRule::Price, true},        // a change in the middle
        {"12.5", {1, 2}, "", InputRule::Price, true},
    };
    for (const Case& c : cases) {
        ui::TextField field;
        field.setText(c.before);
        EXPECT_EQ(trade::acceptsChange(field, c.range, c.replacement, c.rule), c.accepted)
            << c.before << " + " << c.replacement;
    }
    ui::TextField code;
    code.setText("60000");
    EXPECT_TRUE(trade::acceptsChange(code, {5, 0}, "0", InputRule::Digits, 6));
    EXPECT_FALSE(trade::acceptsChange(code, {5, 0}, "00", InputRule::Digits, 6)) << "longer than six";
    // Positions count characters, not bytes: two of the four are replaced.
    EXPECT_EQ(trade::textAfterChange("中国银行", {1, 2}, "X"), "中X行");
    // A range past the end is cut to the text, so "c" is appended.
    EXPECT_EQ(trade::textAfterChange("ab", {9, 9}, "c"), "abc");
}
