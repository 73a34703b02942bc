/*
 * Draws a tab as a tinted icon over a title, both placed by thirds of the tab's height. Presses
 * reach the base only for items whose highlighted flag is set, and that flag also decides whether
 * pressing or selection lights the icon in drawRect. An item that is no kpBarTabItem gets no icon
 * and no pressed state.
 */
#include "shell/kpDefaultTab.h"

#include <cmath>

#include "gfx/Context.h"
#include "shell/MyColor.h"
#include "shell/kpBarTabItem.h"

kpDefaultTab::kpDefaultTab(std::shared_ptr<kpbaseTabItem> item) : kpTextTab(std::move(item)) {
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
    if (titleLabel_) titleLabel_->setFont(gfx::Font::boldSystem(13));
}

bool kpDefaultTab::itemHighlights() const {
    auto* bar = dynamic_cast<kpBarTabItem*>(item().get());
    return bar && bar->highlighted();
}

void kpDefaultTab::setSelected(bool selected) {
    if (selected == isSelected()) return;
    kpTextTab::setSelected(selected);
    if (titleLabel_) titleLabel_->setFont(selected ? gfx::Font::boldSystem(13) : gfx::Font::system(13));
    setNeedsDisplay();
}

void kpDefaultTab::setHighlighted(bool highlighted) {
    kpTextTab::setHighlighted(highlighted && itemHighlights());
}

void kpDefaultTab::layoutSubviews() {
    if (!titleLabel_) return;
    const gfx::Rect b = bounds();
    const double h = b.height();
    // At a height of 48 the title starts at 32 and is 16 high, leaving 0 to 32 for the icon.
    titleLabel_->setFrame({b.x(), std::floor(2 * h / 3), b.width(), h / 3});
}

void kpDefaultTab::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    auto* bar = dynamic_cast<kpBarTabItem*>(item().get());
    if (!bar) return;
    gfx::ImagePtr image = bar->imageForState(kpBarTabItem::kStateNormal);
    if (!image) return;
    const double w = bounds().width(), h = bounds().height();
    const gfx::Size is = image->size();
    const gfx::Rect place{std::round((w - is.width) / 2), std::round((2 * h / 3 - is.height) / 2), is.width,
                          is.height};
    const bool pressed = isHighlighted();
    const bool itemHighlighted = bar->highlighted();
    if ((itemHighlighted && pressed) || isSelected()) {
        // Painted first and one point lower, so the icon drawn next covers all but its edge.
        context.fillMask(*image, place.offsetBy(0, 1), gfx::Color::blue());
    }
    // For an item with the highlighted flag, selection alone adds the blue copy but leaves the
    // icon white.
    const bool lit = itemHighlighted ? pressed : isSelected();
    context.fillMask(*image, place, lit ? MyColor::rgbPicFall() : gfx::Color::whiteColor());
}
