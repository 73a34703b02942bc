/*
 * Sizes, draws and handles taps for one bar button item. The constructor links the control's
 * touch-up event to tapped(), which passes it to the item's trigger(). sizeThatFits and drawRect
 * read the item afresh on each call and share the same font and arrow width, so the measured width
 * leaves room for what is drawn.
 */
#include "ui/BarButtonView.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/Text.h"

namespace ui {

BarButtonView::BarButtonView(std::shared_ptr<BarButtonItem> item, bool backStyle)
    : item_(std::move(item)), back_(backStyle) {
    // The plate has rounded or pointed corners and a plain item has no plate at all, so the bar
    // must show through.
    setOpaque(false);
    addTarget(this, &BarButtonView::tapped, ControlEvents::TouchUpInside);
    if (item_) setEnabled(item_->isEnabled());
}

void BarButtonView::setBarTint(std::optional<gfx::Color> tint) {
    barTint_ = tint;
    setNeedsDisplay();
}

void BarButtonView::tapped() {
    // The item may be released by its own action (a pop): hold it.
    if (auto item = item_) item->trigger();
}

} // namespace ui

namespace ui {

namespace {
const gfx::Font& titleFont() {
    static const gfx::Font font = gfx::Font::boldSystem(12);
    return font;
}
constexpr double kPadding = 10;
constexpr double kArrow = 8; // the back button's point
} // namespace

gfx::Size BarButtonView::sizeThatFits(gfx::Size size) const {
    double width = 0;
    // A space takes exactly its own width, 0 by default, and skips the minimum below.
    if (item_ && item_->isSpace()) return {item_->width(), size.height};
    if (item_ && item_->width() > 0) {
        width = item_->width();
    } else if (item_ && item_->image()) {
        width = item_->image()->size().width + 2 * kPadding;
    } else {
        width = gfx::measureText(displayedText(), titleFont()).width + 2 * kPadding + (back_ ? kArrow : 0);
    }
    // Narrow items are widened to 32: an 8 wide image needs 8 + 20 = 28 and gets 32, while a 20
    // wide one gets 40.
    return {std::max(width, 32.0), 30};
}

void BarButtonView::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    if (!item_ || item_->isSpace()) return;
    const gfx::Rect b = bounds().insetBy(0.5, 0.5);
    // The item's tint comes first, then the bar's, then a default blue that depends on the style.
    const gfx::Color tint = item_->tintColor().value_or(barTint_.value_or(
        item_->style() == BarButtonItemStyle::Done ? gfx::Color::hex(0x2a64c8) : gfx::Color::hex(0x4a6d96)));
    // A back button gets its plate even when the item's style is Plain.
    const bool plain = item_->style() == BarButtonItemStyle::Plain && !back_;
    if (!plain) {
        // A rounded plate in a darker shade of the bar, pointed on the left for
        // the back button.
        const double r = 5;
        ctx.beginPath();
        if (back_) {
            // The outline starts at the tip, halfway down the left edge, and runs clockwise; only
            // the right corners are rounded.
            ctx.moveTo(b.minX(), b.midY());
            ctx.addLineTo(b.minX() + kArrow, b.minY());
            ctx.addLineTo(b.maxX() - r, b.minY());
            ctx.addQuadCurveTo(b.maxX(), b.minY(), b.maxX(), b.minY() + r);
            ctx.addLineTo(b.maxX(), b.maxY() - r);
            ctx.addQuadCurveTo(b.maxX(), b.maxY(), b.maxX() - r, b.maxY());
            ctx.addLineTo(b.minX() + kArrow, b.maxY());
            ctx.closePath();
        } else {
            ctx.addRoundedRect(b, r);
        }
        // Normally the plate runs from slightly lighter to darker: a channel of 0.5 becomes 0.55
        // at the top and 0.4 at the bottom. When held it runs from 0.5 to 0.3.
        const gfx::Color top =
            isHighlighted() ? tint.withAlpha(1)
                            : gfx::Color::rgba(tint.r * 0.9 + 0.1, tint.g * 0.9 + 0.1, tint.b * 0.9 + 0.1);
        const gfx::Color bottom = isHighlighted()
                                      ? gfx::Color::rgba(tint.r * 0.6, tint.g * 0.6, tint.b * 0.6)
                                      : gfx::Color::rgba(tint.r * 0.8, tint.g * 0.8, tint.b * 0.8);
        ctx.saveGState();
        // The gradient is limited to the plate's outline; restoring the state afterwards frees the
        // image and title from that clip.
        ctx.clip();
        ctx.drawLinearGradient(gfx::Gradient::twoStop(top, bottom), {0, b.minY()}, {0, b.maxY()});
        ctx.restoreGState();
    }
    const double alpha = isEnabled() ? 1 : 0.4;
    if (item_->image()) {
        const gfx::Size s = item_->image()->size();
        item_->image()->drawAtPoint(
            ctx, {(bounds().width() - s.width) / 2, (bounds().height() - s.height) / 2}, alpha);
        // An image replaces the title, so nothing more is drawn.
        return;
    }
    const gfx::Font& font = titleFont();
    const double left = back_ ? kArrow : 0;
    // Leaves 4 points at each side, after the arrow: a back button 80 wide puts its text at x 12
    // with width 64, ending at 76.
    const gfx::Rect text(left + 4, (bounds().height() - font.lineHeight()) / 2, bounds().width() - left - 8,
                         font.lineHeight());
    gfx::drawTextInRect(ctx, displayedText(), text, font, gfx::Color::whiteColor().withAlpha(alpha),
                        gfx::TextAlignment::Center, gfx::LineBreak::TailTruncation);
}

} // namespace ui
