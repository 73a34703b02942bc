/*
 * Turns the answers of a data source and a delegate into wheels of rows, loaded on demand:
 * changing either clears loaded_, and the next layout, drawing or query loads again. A wheel keeps
 * a selected row and a drag offset, and the places of its rows follow from both, measured from the
 * middle of the bounds. Touches move the offset and settle into a selection at the end. Rows
 * appear as the delegate's views, or as titles painted by drawRect where a wheel has no views.
 */
#include "ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/OneLineText.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Text.h"
#include "ui/Touch.h"

namespace ui {

namespace {
constexpr double kEdge = 9;
constexpr double kGap = 5;
} // namespace

PickerView::PickerView() : View(gfx::Rect{0, 0, 320, kDefaultHeight}) {
    setClipsToBounds(true);
}

PickerView::PickerView(const gfx::Rect& frame) : View(frame) {
    setClipsToBounds(true);
    // The base class took the frame's height as given; this brings it to kDefaultHeight.
    setFrame(frame);
}

PickerView::~PickerView() = default;

void PickerView::setFrame(const gfx::Rect& frame) {
    // A picker is as tall as its wheels; only its width follows the frame.
    View::setFrame({frame.x(), frame.y(), frame.width(), kDefaultHeight});
}

void PickerView::setDataSource(PickerViewDataSource* dataSource) {
    dataSource_ = dataSource;
    loaded_ = false;
    setNeedsLayout();
}

void PickerView::setDelegate(PickerViewDelegate* delegate) {
    delegate_ = delegate;
    loaded_ = false;
    setNeedsLayout();
}

void PickerView::load() {
    if (loaded_) return;
    // Set before the data source is asked, so that a data source that queries the picker while
    // answering does not start the load again.
    loaded_ = true;
    const int n = dataSource_ ? std::max(0, dataSource_->numberOfComponentsInPickerView(*this)) : 0;
    // The resize below may drop wheels, and their row views would stay behind as subviews if not
    // removed first.
    for (auto& w : wheels_)
        for (auto& v : w.views)
            if (v) v->removeFromSuperview();
    // Wheels that survive the resize keep their selection for loadWheel to clamp.
    wheels_.resize(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c)
        loadWheel(c);
    setNeedsDisplay();
}

void PickerView::loadWheel(int c) {
    Wheel& w = wheels_[static_cast<std::size_t>(c)];
    w.rows = dataSource_ ? std::max(0, dataSource_->numberOfRowsInComponent(*this, c)) : 0;
    // A reload keeps the selection where it can: row 7 becomes 4 when only 5 rows remain, the -1
    // of a new wheel becomes 0, and a wheel without rows goes to -1.
    w.selected = w.rows == 0 ? -1 : std::clamp(w.selected, 0, w.rows - 1);
    w.offset = 0;
    for (auto& v : w.views)
        if (v) v->removeFromSuperview();
    w.views.clear();
    setNeedsLayout();
    setNeedsDisplay();
}

int PickerView::numberOfComponents() const {
    // Loading on demand has to work from const queries too, hence the cast.
    const_cast<PickerView*>(this)->load();
    return static_cast<int>(wheels_.size());
}

int PickerView::numberOfRowsInComponent(int component) const {
    // numberOfComponents() also loads the wheels, so it has to come before wheels_ is indexed.
    if (component < 0 || component >= numberOfComponents()) return 0;
    return wheels_[static_cast<std::size_t>(component)].rows;
}

void PickerView::reloadAllComponents() {
    loaded_ = false;
    load();
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= numberOfComponents()) return;
    loadWheel(component);
}

int PickerView::selectedRowInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    return wheels_[static_cast<std::size_t>(component)].selected;
}

void PickerView::selectRow(int row, int component, bool) {
    if (component < 0 || component >= numberOfComponents()) return;
    Wheel& w = wheels_[static_cast<std::size_t>(component)];
    // Without rows the clamp below would get an upper bound of -1, under its lower one.
    if (w.rows == 0) return;
    w.selected = std::clamp(row, 0, w.rows - 1);
    w.offset = 0;
    setNeedsLayout();
    setNeedsDisplay();
}

std::string PickerView::titleForRow(int row, int component) const {
    // A bad index, no delegate and no title give the same empty string, which drawRect and
    // displayedText skip.
    if (!delegate_ || row < 0 || row >= numberOfRowsInComponent(component)) return {};
    return delegate_->titleForRow(const_cast<PickerView&>(*this), row, component).value_or("");
}

// Gives a zero size for a component that does not exist or has no width; layoutSubviews and
// touchesEnded take the zero height as nothing to do.
gfx::Size PickerView::rowSizeForComponent(int component) const {
    return rectForComponent(component).size.width > 0
               ? gfx::Size{rectForComponent(component).width(),
                           delegate_
                               ? delegate_->rowHeightForComponent(const_cast<PickerView&>(*this), component)
                                     .value_or(kDefaultRowHeight)
                               : kDefaultRowHeight}
               : gfx::Size{};
}

// Wheels with a width from the delegate keep it, the others share the rest, and the row is
// centred. In bounds 320 wide with three wheels, one of them fixed at 100, avail is 320 - 18 - 10
// = 292 and the other two get 96. The total is 302, so the first wheel starts at x = 9.
gfx::Rect PickerView::rectForComponent(int component) const {
    const int n = numberOfComponents();
    if (component < 0 || component >= n) return {};
    const gfx::Rect b = bounds();
    std::vector<double> widths(static_cast<std::size_t>(n), 0);
    double fixed = 0;
    int flexible = 0;
    for (int c = 0; c < n; ++c) {
        auto w = delegate_ ? delegate_->widthForComponent(const_cast<PickerView&>(*this), c) : std::nullopt;
        // A width of zero or less counts as not given.
        if (w && *w > 0) {
            widths[static_cast<std::size_t>(c)] = *w;
            fixed += *w;
        } else {
            ++flexible;
        }
    }
    const double avail = b.width() - 2 * kEdge - kGap * (n - 1);
    // When the fixed widths already fill the space, the flexible wheels get 0 instead of a
    // negative width.
    const double share = flexible > 0 ? std::max(0.0, avail - fixed) / flexible : 0;
    double total = fixed + share * flexible + kGap * (n - 1);
    double x = b.midX() - total / 2;
    for (int c = 0; c < component; ++c) {
        const double w =
            widths[static_cast<std::size_t>(c)] > 0 ? widths[static_cast<std::size_t>(c)] : share;
        x += w + kGap;
    }
    const double w =
        widths[static_cast<std::size_t>(component)] > 0 ? widths[static_cast<std::size_t>(component)] : share;
    return {x, b.y(), w, b.height()};
}

// Points at the edges or in the gaps belong to no wheel, and a touch that begins there turns
// nothing.
int PickerView::componentAt(gfx::Point p) const {
    for (int c = 0; c < numberOfComponents(); ++c)
        if (rectForComponent(c).contains(p)) return c;
    return -1;
}

// Both a drag and a tap end here. The offset is cleared first, so the chosen row is laid out
// exactly in the band.
void PickerView::userSelect(int component, int row) {
    Wheel& w = wheels_[static_cast<std::size_t>(component)];
    w.offset = 0;
    if (w.rows == 0) return;
    row = std::clamp(row, 0, w.rows - 1);
    // Compared after clamping, so pulling past the last row while it is selected tells the
    // delegate nothing.
    const bool changed = row != w.selected;
    w.selected = row;
    setNeedsLayout();
    setNeedsDisplay();
    if (changed && delegate_) {
        // Keeps the picker alive during the call. The delegate may also reload the picker and
        // resize wheels_, so w must not be used after it.
        auto self = sharedFromThis();
        delegate_->didSelectRow(*this, row, component);
    }
}

void PickerView::touchesBegan(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    touchStart_ = touches.front()->locationInView(this);
    dragWheel_ = componentAt(touchStart_);
    dragging_ = false;
}

void PickerView::touchesMoved(const TouchSet& touches, const Event&) {
    if (touches.empty() || dragWheel_ < 0) return;
    const double dy = touches.front()->locationInView(this).y - touchStart_.y;
    // Less than 6 points of movement still counts as a tap. Once past that, the touch stays a drag
    // even if the finger comes back.
    if (!dragging_ && std::abs(dy) < 6) return;
    dragging_ = true;
    // dy is measured from where the touch began, so it replaces the offset and is not added to it.
    wheels_[static_cast<std::size_t>(dragWheel_)].offset = dy;
    setNeedsLayout();
    setNeedsDisplay();
}

void PickerView::touchesEnded(const TouchSet& touches, const Event&) {
    if (touches.empty() || dragWheel_ < 0) return;
    const int c = dragWheel_;
    dragWheel_ = -1;
    Wheel& w = wheels_[static_cast<std::size_t>(c)];
    const double rowH = rowSizeForComponent(c).height;
    if (rowH <= 0) return;
    // A drag of 100 points over rows 44 high is 2.27 rows, rounded to 2, so row 5 gives way to row
    // 3; userSelect clamps results past either end.
    if (dragging_) {
        // Moving the finger down brings earlier rows into the band.
        userSelect(c, w.selected - static_cast<int>(std::lround(w.offset / rowH)));
    } else {
        // A tap counts from the middle of the band: 60 points below it is 1.36 rows of 44, which
        // picks the next row. Within half a row it picks the selected row again.
        const double dy = touches.front()->locationInView(this).y - bounds().midY();
        userSelect(c, w.selected + static_cast<int>(std::lround(dy / rowH)));
    }
}

// The wheel springs back to its old selection, and didSelectRow is not called.
void PickerView::touchesCancelled(const TouchSet&, const Event&) {
    if (dragWheel_ >= 0) {
        wheels_[static_cast<std::size_t>(dragWheel_)].offset = 0;
        setNeedsLayout();
        setNeedsDisplay();
    }
    dragWheel_ = -1;
}

void PickerView::layoutSubviews() {
    load();
    if (!delegate_) return;
    const double midY = bounds().midY();
    for (int c = 0; c < static_cast<int>(wheels_.size()); ++c) {
        Wheel& w = wheels_[static_cast<std::size_t>(c)];
        const gfx::Rect r = rectForComponent(c);
        const double rowH = rowSizeForComponent(c).height;
        if (w.rows == 0 || rowH <= 0) continue;
        // With rows 44 high, half of 216 holds 2.45 rows, rounded up to 3; one more is ready to
        // slide in during a drag.
        const int reach = static_cast<int>(std::ceil(bounds().height() / 2 / rowH)) + 1;
        const int first = std::max(0, w.selected - reach), last = std::min(w.rows - 1, w.selected + reach);
        std::vector<std::shared_ptr<View>> shown;
        std::size_t reuse = 0;
        for (int row = first; row <= last; ++row) {
            // Old views are offered in order, one per row, whatever row they showed before, so the
            // delegate has to fill them anew.
            std::shared_ptr<View> old = reuse < w.views.size() ? w.views[reuse++] : nullptr;
            auto v = delegate_->viewForRow(*this, row, c, old);
            // A row without a view takes no place in shown.
            if (!v) continue;
            if (v->superview() != this) addSubview(v);
            // With the middle at 108, rows 44 high and no offset, the selected row runs from 86 to
            // 130 and the next one starts at 130.
            const double y = midY + (row - w.selected) * rowH + w.offset - rowH / 2;
            v->setFrame({r.x(), y, r.width(), rowH});
            shown.push_back(v);
        }
        // Removal waits until the delegate has been asked for the whole range, so views it handed
        // back stay in place as subviews.
        for (auto& v : w.views)
            if (v && std::find(shown.begin(), shown.end(), v) == shown.end()) v->removeFromSuperview();
        w.views = std::move(shown);
    }
}

void PickerView::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    load();
    const gfx::Rect b = bounds();
    ctx.saveGState();
    ctx.clipToRect(b);
    ctx.drawLinearGradient(
        gfx::Gradient::twoStop(gfx::Color::rgb255(60, 62, 72), gfx::Color::rgb255(24, 25, 30)), {0, b.minY()},
        {0, b.maxY()});
    ctx.restoreGState();
    const gfx::Font f = gfx::Font::boldSystem(20);
    for (int c = 0; c < static_cast<int>(wheels_.size()); ++c) {
        const Wheel& w = wheels_[static_cast<std::size_t>(c)];
        const gfx::Rect r = rectForComponent(c);
        ctx.saveGState();
        ctx.clipToRect(r.insetBy(0, 8));
        ctx.drawLinearGradient(gfx::Gradient::fourStop(gfx::Color::white(0.62), 0.3, gfx::Color::white(1),
                                                       0.7, gfx::Color::white(1), gfx::Color::white(0.62)),
                               {0, r.minY()}, {0, r.maxY()});
        const double rowH = rowSizeForComponent(c).height;
        // w.views comes from layoutSubviews; a single row view is enough to turn off the painted
        // titles for that wheel.
        if (rowH > 0 && w.rows > 0 && delegate_ && w.views.empty()) {
            // The same range of rows as in layoutSubviews; the two should change together.
            const int reach = static_cast<int>(std::ceil(b.height() / 2 / rowH)) + 1;
            for (int row = std::max(0, w.selected - reach); row <= std::min(w.rows - 1, w.selected + reach);
                 ++row) {
                const std::string title = titleForRow(row, c);
                if (title.empty()) continue;
                // Centres the line of text on the row's middle, so half a line height is taken
                // off, not half a row.
                const double y = b.midY() + (row - w.selected) * rowH + w.offset - f.lineHeight() / 2;
                gfx::drawTextInRect(ctx, gfx::oneLineShown(title),
                                    {r.x() + 10, y, std::max(0.0, r.width() - 20), f.lineHeight()}, f,
                                    gfx::Color::black(), gfx::TextAlignment::Left,
                                    gfx::LineBreak::TailTruncation, 1);
            }
        }
        ctx.restoreGState();
    }
    if (showsSelectionIndicator_ && !wheels_.empty()) {
        // One band crosses the whole picker and takes its height from the first wheel, even where
        // other wheels have rows of another height.
        const double rowH = rowSizeForComponent(0).height;
        const gfx::Rect band{b.x() + 2, b.midY() - rowH / 2, b.width() - 4, rowH};
        ctx.setFillColor(gfx::Color::rgb255(120, 130, 200, 0.3));
        ctx.fillRect(band);
        // The inset of half a point keeps the line, 1 point wide, inside the band.
        ctx.setStrokeColor(gfx::Color::rgb255(90, 100, 150));
        ctx.strokeRect(band.insetBy(0.5, 0.5), 1);
    }
}

// Joins the selected titles from left to right: "10" and "am" give "10 am". A wheel with no
// selection or an empty title adds no space.
std::string PickerView::displayedText() const {
    std::string out;
    for (int c = 0; c < numberOfComponents(); ++c) {
        const std::string t = titleForRow(selectedRowInComponent(c), c);
        if (t.empty()) continue;
        if (!out.empty()) out += " ";
        out += t;
    }
    return out;
}

} // namespace ui
