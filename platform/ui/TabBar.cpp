/*
 * Lays out items in equal columns, draws them and turns a tap into a selection. itemRect is the
 * one source of the geometry: drawRect paints into it and itemAt searches it for touches. A tap is
 * a press and a release in the same column; it updates the selection first and then tells the
 * delegate. Items report their own changes through a handler that repaints the bar, and the bar
 * has to withdraw it when it lets an item go.
 */
#include "ui/TabBar.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/Text.h"

#include "ui/Touch.h"

namespace ui {

TabBar::TabBar() : TabBar(gfx::Rect(0, 0, 320, kHeight)) {}

TabBar::TabBar(const gfx::Rect& frame) : View(frame) {
    // Stretches with the superview and lets the gap above grow, which keeps the bar at the bottom
    // edge.
    setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleTopMargin);
}

TabBar::~TabBar() {
    // The handlers capture this, and shared items may outlive the bar; one left in place would
    // call into a destroyed object.
    for (auto& item : items_)
        item->setChangeHandler({});
}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool) {
    // Taken before the list is replaced, because the index means nothing in the new one. The
    // pointer is only compared afterwards, never followed.
    TabBarItem* selected = selectedItem();
    // Old handlers go before new ones are set, so an item present in both lists ends up with a
    // working one.
    for (auto& item : items_)
        item->setChangeHandler({});
    items_ = std::move(items);
    // The other methods dereference each entry without a check, so nulls must not get in.
    std::erase(items_, nullptr);
    for (auto& item : items_)
        item->setChangeHandler([this] { setNeedsDisplay(); });
    selected_.reset();
    // The selection follows the item and not the position: with B selected in A, B, C, a new list
    // C, B selects index 1, and a list without B selects none.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == selected) selected_ = i;
    setNeedsDisplay();
}

TabBarItem* TabBar::selectedItem() const {
    return selected_ ? items_[*selected_].get() : nullptr;
}

// Null or an item not in the bar clears the selection. The delegate is not told; only taps reach
// it.
void TabBar::setSelectedItem(TabBarItem* item) {
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) index = i;
    if (index == selected_) return;
    selected_ = index;
    setNeedsDisplay();
}

void TabBar::setTintColor(std::optional<gfx::Color> tint) {
    tint_ = tint;
    setNeedsDisplay();
}
void TabBar::setSelectedImageTintColor(std::optional<gfx::Color> tint) {
    selectedTint_ = tint;
    setNeedsDisplay();
}
void TabBar::setBackgroundImage(std::shared_ptr<const gfx::Image> image) {
    backgroundImage_ = std::move(image);
    setNeedsDisplay();
}
void TabBar::setSelectionIndicatorImage(std::shared_ptr<const gfx::Image> image) {
    indicatorImage_ = std::move(image);
    setNeedsDisplay();
}

gfx::Rect TabBar::itemRect(std::size_t i) const {
    // Avoids dividing by zero items. With five items in 320 points each column is 64 wide, and
    // item 2 starts at 128.
    if (items_.empty()) return {};
    const gfx::Rect b = bounds();
    const double w = b.width() / double(items_.size());
    return {b.x() + w * double(i), b.y(), w, b.height()};
}

std::optional<std::size_t> TabBar::itemAt(gfx::Point p) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (itemRect(i).contains(p)) return i;
    return std::nullopt;
}

void TabBar::touchesBegan(const TouchSet& touches, const Event&) {
    pressed_ = touches.empty() ? std::nullopt : itemAt(touches.front()->locationInView(this));
}

void TabBar::touchesEnded(const TouchSet& touches, const Event&) {
    if (touches.empty() || !pressed_) return;
    const auto index = itemAt(touches.front()->locationInView(this));
    const auto pressed = pressed_;
    pressed_.reset();
    // pressed holds a value here, so an equal index does too and can be dereferenced.
    if (index != pressed || !items_[*index]->isEnabled()) return;
    // The delegate may release the bar or replace its items; these two references keep both alive
    // until the call returns. lock() gives null instead of throwing when no shared_ptr owns the
    // bar.
    const auto keep = weak_from_this().lock();
    auto item = items_[*index];
    selected_ = index;
    setNeedsDisplay();
    // Also called for a tap on the item already selected.
    if (delegate_) delegate_->didSelectItem(*this, *item);
}

} // namespace ui

namespace ui {

void TabBar::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    if (backgroundImage_) {
        backgroundImage_->drawInRect(ctx, b);
    } else {
        const gfx::Color base = tint_.value_or(gfx::Color::white(0.12));
        // The gradient covers the upper half only, and the plain fill below continues its end
        // colour without a visible step.
        ctx.drawLinearGradient(
            gfx::Gradient::twoStop(gfx::Color::rgba(base.r + 0.12, base.g + 0.12, base.b + 0.12), base),
            {0, 0}, {0, b.height() / 2});
        ctx.setFillColor(base);
        ctx.fillRect({0, b.height() / 2, b.width(), b.height() / 2});
    }
    static const gfx::Font font = gfx::Font::boldSystem(10);
    const gfx::Color lit = selectedTint_.value_or(gfx::Color::hex(0x3d9df0));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const TabBarItem& item = *items_[i];
        const gfx::Rect r = itemRect(i);
        const bool selected = selected_ == i;
        if (selected) {
            if (indicatorImage_) {
                indicatorImage_->drawInRect(ctx, r.insetBy(2, 2));
            } else {
                ctx.setFillColor(gfx::Color::white(1, 0.12));
                ctx.beginPath();
                ctx.addRoundedRect(r.insetBy(3, 2), 4);
                ctx.fillPath();
            }
        }
        const double alpha = item.isEnabled() ? 1 : 0.4;
        const gfx::Rect icon(r.midX() - 15, r.y() + 4, 30, 30);
        const auto& image = selected && item.selectedImage() ? item.selectedImage() : item.image();
        if (image) {
            const gfx::Size s = image->size();
            const gfx::Rect at(r.midX() - s.width / 2, icon.midY() - s.height / 2, s.width, s.height);
            // An unselected item is dimmed only when it has no separate selected picture to tell
            // the states apart. Disabled as well, it is drawn at 0.55 * 0.4 = 0.22.
            if (!item.selectedImage() && !selected) {
                image->drawInRect(ctx, at, 0.55 * alpha);
            } else {
                image->drawInRect(ctx, at, alpha);
            }
        } else {
            // No picture: a simple rounded square as the tab's icon.
            ctx.setFillColor((selected ? lit : gfx::Color::white(0.55)).withAlpha(alpha));
            ctx.beginPath();
            ctx.addRoundedRect(icon.insetBy(6, 5), 4);
            ctx.fillPath();
        }
        const gfx::Rect title(r.x() + 2, r.maxY() - font.lineHeight() - 3, r.width() - 4, font.lineHeight());
        gfx::drawTextInRect(ctx, item.title(), title, font,
                            (selected ? gfx::Color::whiteColor() : gfx::Color::white(0.6)).withAlpha(alpha),
                            gfx::TextAlignment::Center, gfx::LineBreak::TailTruncation);
        if (const auto& badge = item.badgeValue(); badge && !badge->empty()) {
            static const gfx::Font badgeFont = gfx::Font::boldSystem(11);
            const double w = std::max(18.0, gfx::measureText(*badge, badgeFont).width + 10);
            // Starts just right of the centre but moves left when it would cross the column's
            // edge. In a column from 128 to 192, a badge 18 wide starts at 166 and one 40 wide at
            // 152.
            const gfx::Rect pill(std::min(r.midX() + 6, r.maxX() - w), r.y() + 2, w, 18);
            ctx.setFillColor(gfx::Color::rgb255(220, 30, 30));
            ctx.beginPath();
            ctx.addRoundedRect(pill, 9);
            ctx.fillPath();
            gfx::drawTextInRect(
                ctx, *badge,
                {pill.x(), pill.y() + (18 - badgeFont.lineHeight()) / 2, w, badgeFont.lineHeight()},
                badgeFont, gfx::Color::whiteColor(), gfx::TextAlignment::Center, gfx::LineBreak::Clip);
        }
    }
}

} // namespace ui
