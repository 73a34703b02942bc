/*
 * Makes the two styled views of the agreement, a title sized to its text and a read-only body. The
 * title needs the measuring: its height depends on the wrapped text and may not pass maxHeight,
 * while the body takes the frame it is given.
 */
#include "trade/fund/econtract/AgreementViews.h"

#include <algorithm>
#include <cmath>

#include "gfx/Text.h"
#include "ui/Label.h"
#include "ui/TextView.h"

std::shared_ptr<ui::Label> makeAgreementTitle(const gfx::Rect& area, double maxHeight, const std::string& title) {
    const gfx::Font font = gfx::Font::boldSystem(22);
    // No more lines are measured than maxHeight holds (and one it cuts).
    const int lines = int(std::clamp(std::ceil(maxHeight / font.lineHeight()), 1.0, double(gfx::kMostLinesShown)));
    // With maxHeight 100 and a line height of 26, up to 4 lines are measured; a full 104 points is
    // then cut to 100.
    const double height = std::min(
        maxHeight, std::ceil(gfx::measureText(title, font, area.width(), gfx::LineBreak::WordWrap, lines).height));
    auto label = ui::View::create<ui::Label>(gfx::Rect{area.x(), area.y(), area.width(), height});
    label->setFont(font);
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    // Zero sets no line limit, so the frame height alone decides how much shows.
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label->setText(title);
    return label;
}

std::shared_ptr<ui::TextView> makeAgreementText(const gfx::Rect& frame, const std::string& content) {
    auto text = ui::View::create<ui::TextView>(frame);
    text->setEditable(false);
    text->setFont(gfx::Font::boldSystem(15));
    text->setTextColor(gfx::Color::whiteColor());
    text->setBackgroundColor(gfx::Color::black());
    text->layer().setCornerRadius(6);
    text->layer().setBorderWidth(2);
    text->setText(content);
    return text;
}
