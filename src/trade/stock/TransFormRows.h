#pragma once

#include <memory>
#include <string>

#include "gfx/Geometry.h"

namespace ui {
class Button;
class View;
} // namespace ui
class SMTradeBaseView;

// The rows of the fund-account transfer forms: a bold label right-aligned
// in the left third, its input beside it at the form's field rectangle.
namespace transrows {

// x one third of the width, y 7, width half the width plus 30, height 30.
gfx::Rect fieldRect(double pageWidth);
// A row of the given size: the label and, when given, the input at fieldRect.
std::shared_ptr<ui::View> labelledRow(double width, double height, const std::string& label,
                                      const std::shared_ptr<ui::View>& input);
// A choice button ("checkbox.png", black title), its title shrinking to fit
// the light face of the box.
std::shared_ptr<ui::Button> choiceButton(SMTradeBaseView& page);
// How far the shaded ends of the box reach into a button as wide as the
// field rectangle: a title keeps clear of them.
inline constexpr double kBoxEnd = 24;
// The row of two buttons: the first ends 10 left of the centre, the second
// starts 10 right of it, each a third of the width and 30 high at y 2.
std::shared_ptr<ui::View> buttonRow(double width, double height, const std::shared_ptr<ui::Button>& first,
                                    const std::shared_ptr<ui::Button>& second);
// An action button with its picture and white title.
std::shared_ptr<ui::Button> actionButton(SMTradeBaseView& page, const char* image, const std::string& title);

} // namespace transrows
