/*
 * Builds the price entry of an alert in two separate calls: one puts a labelled strip into the
 * alert and hands back its text field, the other shows a keypad bound to that field in the page's
 * sheet. Nothing is kept here between them, so the caller carries the field from one to the other.
 */
#include "trade/framework/TradeCostField.h"

#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/UICustomKeyBoard.h"
#include "trade/framework/Utility.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace trade {

std::shared_ptr<ui::TextField> addCostField(ui::AlertView& alert) {
    auto content = ui::View::create(gfx::Rect{12, 50, 260, 30});
    auto label = ui::View::create<ui::Label>(gfx::Rect{12, 0, 90, 30});
    label->setText("参考成本:");
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    content->addSubview(label);
    // Ends at 100 + 160 = 260, the full width of the strip.
    auto field = ui::View::create<ui::TextField>(gfx::Rect{100, 0, 160, 30});
    field->setBackgroundColor(gfx::Color::whiteColor());
    field->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    field->setTextAlignment(ui::TextAlignment::Right);
    Utility::setLayer(*field, gfx::Color::whiteColor(), 3);
    content->addSubview(field);
    alert.addSubview(content);
    return field;
}

std::shared_ptr<UICustomKeyBoard> showPriceKeypad(SMTradeBaseView& page, ui::TextField& field,
                                                  UICustomKeyBoardDelegate* delegate) {
    auto keyboard = ui::View::create<UICustomKeyBoard>(gfx::Rect{1, 1, 320, 225});
    keyboard->setBoardType(1);
    // Field and delegate are set before the sheet appears, so the first key pressed already finds
    // both.
    keyboard->setTextField(field);
    keyboard->setCallBackDelegate(delegate);
    page.showActionSheet(keyboard);
    return keyboard;
}

} // namespace trade
