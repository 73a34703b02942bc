#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"

namespace ui {
class Button;
class Label;
class TextField;
class View;
} // namespace ui

class SMTradeBaseView;

// The caption grid of the open-end fund forms: caption and value pairs two
// to a row, 26 points apart; the form's fund list starts below the last row.
namespace fundform {

constexpr double kRowHeight = 26;

// Bold 15 pt white captions, one per text, added to the form.
std::vector<std::shared_ptr<ui::Label>> makeCaptions(SMTradeBaseView& form, const std::vector<std::string>& texts);
// A value label (the base's style at the size), a text field (the base's
// style, Done key), a button on its image with a white title, and a
// choice button on "checkbox.png"; each added to the form.
std::shared_ptr<ui::Label> makeValueLabel(SMTradeBaseView& form, int size, bool shrink);
std::shared_ptr<ui::TextField> makeField(SMTradeBaseView& form, const std::string& placeholder);
std::shared_ptr<ui::Button> makeButton(SMTradeBaseView& form, const char* image, const std::string& title);
std::shared_ptr<ui::Button> makeChoiceButton(SMTradeBaseView& form);
// Places caption i at x 10 (even) or half the width + 10 (odd), 70 x 22 at
// y 26 * (i / 2) + 2, and its value from the caption's right edge to 10
// points before the middle or the right edge; a last value alone in the
// left column is 50 points wider. Answers the y of the row after the last.
double layout(const std::vector<std::shared_ptr<ui::Label>>& captions, const std::vector<ui::View*>& values,
              double width);

// The amount and units fields' rule: digits and one point, at most three
// decimals (judged on the text's length, not the caret). A point typed into
// an empty field makes the text "0." (the caller writes it).
enum class AmountEdit { Accept, Refuse, WriteZeroPoint };
AmountEdit judgeAmount(const std::string& text, const std::string& replacement);
// The code field's rule: the last character typed must be an ASCII letter
// or digit (a deletion or a line feed passes).
bool acceptsCodeCharacter(const std::string& replacement);
// The code with its last character raised when it is a lower-case letter.
std::string raiseLastLetter(std::string code);

} // namespace fundform
