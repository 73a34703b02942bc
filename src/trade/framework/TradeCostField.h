#pragma once

#include <memory>

class SMTradeBaseView;
class UICustomKeyBoard;
class UICustomKeyBoardDelegate;
namespace ui {
class AlertView;
class TextField;
} // namespace ui

// The new reference cost of the position pages' "重置成本" alerts: a strip
// at (12, 50) in the alert with "参考成本:" and a white, right-aligned price
// field (white border of radius 3), typed on the price keypad.
namespace trade {

// Adds the strip to the alert and answers its field.
std::shared_ptr<ui::TextField> addCostField(ui::AlertView& alert);
// The price keypad (digits, one point, three decimals) bound to the field
// (emptied), in the page's action sheet; keys go to the delegate.
std::shared_ptr<UICustomKeyBoard> showPriceKeypad(SMTradeBaseView& page, ui::TextField& field,
                                                  UICustomKeyBoardDelegate* delegate);

} // namespace trade
