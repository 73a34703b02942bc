/*
 * Builds the rows and buttons of the transfer forms with one shared geometry. The page creates its
 * inputs and keeps them, then hands them to labelledRow or buttonRow, which set their frames and
 * add them to a new row. Buttons take their title style from the page through setButtonTitle.
 */
#include "trade/stock/TransFormRows.h"

#include "gfx/Image.h"
#include "trade/framework/SMTradeBaseView.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace transrows {

// On a page 300 wide the field starts at 100 and is 180 wide, so it ends at 280.
gfx::Rect fieldRect(double pageWidth) {
    return {pageWidth / 3, 7, pageWidth / 2 + 30, 30};
}

std::shared_ptr<ui::View> labelledRow(double width, double height, const std::string& label,
                                      const std::shared_ptr<ui::View>& input) {
    auto row = ui::View::create<ui::View>(gfx::Rect{0, 0, width, height});
    row->setBackgroundColor(gfx::Color::black());
    // The label ends 4 points before the field begins: at width 300 it covers 0 to 96 and the
    // field starts at 100.
    auto name = ui::View::create<ui::Label>(gfx::Rect{0, 0, width / 3 - 4, height});
    name->setText(label);
    name->setFont(gfx::Font::boldSystem(18));
    name->setTextColor(gfx::Color::whiteColor());
    name->setBackgroundColor(gfx::Color::clear());
    name->setTextAlignment(ui::TextAlignment::Right);
    name->setAdjustsFontSizeToFitWidth(true);
    name->setMinimumFontSize(12);
    row->addSubview(name);
    // A null input gives a row with the label alone.
    if (input) {
        input->setFrame(fieldRect(width));
        row->addSubview(input);
    }
    return row;
}

std::shared_ptr<ui::Button> choiceButton(SMTradeBaseView& page) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    // The empty title sets up colour and font; the page fills in the text once a choice is known.
    page.setButtonTitle(*button, std::string(), gfx::Color::black(), gfx::Font::system(14));
    // Bank and account titles are long: they shrink rather than lose their
    // ends, and keep to the light face of the box, clear of its shaded ends.
    button->setContentEdgeInsets({0, kBoxEnd, 0, kBoxEnd});
    // On a 300-point page the box is 180 wide, and 24 off both ends leaves 132 points before the
    // title starts to shrink.
    button->titleLabel().setAdjustsFontSizeToFitWidth(true);
    button->titleLabel().setMinimumFontSize(10);
    return button;
}

std::shared_ptr<ui::Button> actionButton(SMTradeBaseView& page, const char* image, const std::string& title) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
    page.setButtonTitle(*button, title, gfx::Color::whiteColor());
    return button;
}

std::shared_ptr<ui::View> buttonRow(double width, double height, const std::shared_ptr<ui::Button>& first,
                                    const std::shared_ptr<ui::Button>& second) {
    auto row = ui::View::create<ui::View>(gfx::Rect{0, 0, width, height});
    row->setBackgroundColor(gfx::Color::black());
    // At width 300 the first button covers 40 to 140 and the second 160 to 260, which leaves a gap
    // of 20 around the centre.
    first->setFrame({width / 2 - 10 - width / 3, 2, width / 3, 30});
    second->setFrame({width / 2 + 10, 2, width / 3, 30});
    row->addSubview(first);
    row->addSubview(second);
    return row;
}

} // namespace transrows
