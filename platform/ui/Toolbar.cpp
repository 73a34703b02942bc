/*
 * Shows a row of bar items as subviews over a gradient it draws itself. Setting the items hooks
 * each one's change handler and rebuilds the views, which stay parallel to the items by index. A
 * later change to an item only asks for layout and redrawing. Layout measures the items first,
 * then places them from left to right, since flexible spaces need the total of the rest.
 */
#include "ui/Toolbar.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "ui/BarButtonView.h"

namespace ui {

namespace {
constexpr double kEdge = 6;
constexpr double kGap = 10;
} // namespace

Toolbar::Toolbar() : View(gfx::Rect{0, 0, 320, kHeight}) {}

Toolbar::Toolbar(const gfx::Rect& frame) : View(frame) {}

Toolbar::~Toolbar() {
    // The handlers capture a plain this, and a shared item can outlive the bar.
    for (auto& item : items_)
        item->setChangeHandler(nullptr);
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    // Old handlers go before new ones are set, so an item in both lists ends up with a working
    // one.
    for (auto& item : items_)
        item->setChangeHandler(nullptr);
    items_.clear();
    for (auto& item : items)
        if (item) items_.push_back(std::move(item));
    for (auto& item : items_) {
        item->setChangeHandler([this] {
            setNeedsLayout();
            setNeedsDisplay();
        });
    }
    rebuild();
}

void Toolbar::rebuild() {
    for (auto& v : views_)
        if (v) v->removeFromSuperview();
    views_.clear();
    for (auto& item : items_) {
        std::shared_ptr<View> v;
        if (item->customView()) {
            v = item->customView();
        } else if (!item->isSpace()) {
            auto b = View::create<BarButtonView>(item);
            b->setBarTint(tint_);
            v = b;
        }
        if (v) addSubview(v);
        // Pushed even when null, so that an item's index also finds its view.
        views_.push_back(v);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void Toolbar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    setNeedsDisplay();
}

void Toolbar::setTintColor(std::optional<gfx::Color> tint) {
    tint_ = tint;
    // The cast gives null for a space's empty slot too, so spaces are skipped along with other
    // kinds of view.
    for (auto& v : views_)
        if (auto* b = dynamic_cast<BarButtonView*>(v.get())) b->setBarTint(tint);
    setNeedsDisplay();
}

View* Toolbar::viewForItem(const BarButtonItem& item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &item) return views_[i].get();
    return nullptr;
}

gfx::Size Toolbar::sizeThatFits(gfx::Size size) const {
    return {size.width > 0 ? size.width : bounds().width(), kHeight};
}

void Toolbar::layoutSubviews() {
    const gfx::Rect b = bounds();
    std::vector<double> widths(items_.size(), 0);
    double used = 0;
    int flexible = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = *items_[i];
        if (item.systemItem() == BarButtonSystemItem::FlexibleSpace) {
            ++flexible;
            continue;
        }
        if (item.systemItem() == BarButtonSystemItem::FixedSpace) {
            widths[i] = item.width();
        } else if (views_[i]) {
            widths[i] = item.width() > 0    ? item.width()
                        : item.customView() ? views_[i]->frame().width()
                                            : views_[i]->sizeThatFits({}).width;
        }
        used += widths[i];
    }
    // Spaces count as items here, with a gap on either side. The empty case is apart because
    // size() - 1 would wrap around.
    const double gaps = items_.empty() ? 0 : kGap * static_cast<double>(items_.size() - 1);
    // When the items are too wide this is 0: flexible spaces collapse and the last items run past
    // the right edge.
    const double free = std::max(0.0, b.width() - 2 * kEdge - used - gaps);
    double x = kEdge;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Two 50-wide buttons around one flexible space in a 320 bar leave 320 - 12 - 100 - 20 =
        // 188 for it; the second button starts at 264 and ends at 314. The divisor is at least 1
        // here, as this item was counted.
        if (items_[i]->systemItem() == BarButtonSystemItem::FlexibleSpace) widths[i] = free / flexible;
        if (auto& v = views_[i]) {
            const double h = items_[i]->customView() ? std::min(b.height(), v->frame().height()) : 30;
            v->setFrame({x, (b.height() - h) / 2, widths[i], h});
        }
        x += widths[i] + kGap;
    }
}

void Toolbar::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    gfx::Color top, bottom;
    if (barStyle_ != BarStyle::Default) {
        top = gfx::Color::white(0.25);
        bottom = gfx::Color::white(0.02);
    } else {
        const gfx::Color t = tint_.value_or(gfx::Color::rgb255(120, 140, 170));
        // The tint lightened for the top edge, each channel held to 1: 0.9 gives 1, not 1.08.
        top = {std::min(1.0, t.r + 0.18), std::min(1.0, t.g + 0.18), std::min(1.0, t.b + 0.18), 1};
        bottom = t;
    }
    const double alpha = translucent_ || barStyle_ == BarStyle::BlackTranslucent ? 0.8 : 1;
    ctx.saveGState();
    ctx.clipToRect(b);
    ctx.setAlpha(alpha);
    ctx.drawLinearGradient(gfx::Gradient::twoStop(top, bottom), {0, b.minY()}, {0, b.maxY()});
    ctx.setFillColor(gfx::Color::black().withAlpha(0.4));
    ctx.fillRect({b.x(), b.y(), b.width(), 1});
    ctx.restoreGState();
}

} // namespace ui
