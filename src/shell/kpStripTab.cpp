/*
 * Paints a strip tab whose selection shows in the title colour and in a picture drawn by drawRect,
 * so a change of selection has to ask for a redraw.
 */
#include "shell/kpStripTab.h"

#include <cmath>

#include "gfx/Image.h"

kpStripTab::kpStripTab(std::shared_ptr<kpbaseTabItem> item) : kpTextTab(std::move(item)) {
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
    if (titleLabel_) titleLabel_->setFont(gfx::Font::boldSystem(14));
}

gfx::Color kpStripTab::titleColor(bool selected) const {
    return selected ? darkYellow() : gfx::Color::whiteColor();
}

void kpStripTab::setSelected(bool selected) {
    if (selected == isSelected()) return;
    kpTextTab::setSelected(selected);
    setNeedsDisplay();
}

void kpStripTab::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    if (!isSelected()) return;
    gfx::ImagePtr image = gfx::Image::named("p_button_whiteRound.png");
    if (!image) return;
    const double ih = image->size().height;
    // Rounded down to keep the picture on whole coordinates: a 49-high tab with a 30-high picture
    // gives floor(9.5) = 9.
    const double top = std::floor((bounds().height() - ih) / 2);
    image->stretchable(10, 6)->drawInRect(context, {0, top, bounds().width(), ih});
}
