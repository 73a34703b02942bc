/*
 * Draws a row of titles or images as segments and lets a finger choose one.
 * rectForSegmentAtIndex() works out places on demand from the bounds and widths, and hit testing
 * and drawing both use it, so they agree. While a finger is down, pressed_ follows it over enabled
 * segments; lifting turns pressed_ into selected_ and sends ValueChanged when the choice is new or
 * the control is momentary. Setting the selection in code sends no event. Insertions and removals
 * shift selected_ so that it stays with its segment.
 */
#include "ui/SegmentedControl.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Text.h"
#include "ui/Touch.h"

namespace ui {

SegmentedControl::SegmentedControl() : font_(gfx::Font::boldSystem(13)) {
    setOpaque(false);
}

SegmentedControl::SegmentedControl(const std::vector<std::string>& titles) : SegmentedControl() {
    for (const auto& t : titles)
        segments_.push_back({t, nullptr, 0, true});
    // Starts with 60 points a segment, so three titles give 180 x 44. An empty list still gets a
    // width of 1 rather than 0.
    setFrame({0, 0, std::max(1.0, 60.0 * numberOfSegments()), 44});
}

SegmentedControl::SegmentedControl(const std::vector<std::shared_ptr<const gfx::Image>>& images)
    : SegmentedControl() {
    for (const auto& image : images)
        segments_.push_back({{}, image, 0, true});
    setFrame({0, 0, std::max(1.0, 60.0 * numberOfSegments()), 44});
}

SegmentedControl::SegmentedControl(const gfx::Rect& frame)
    : Control(frame), font_(gfx::Font::boldSystem(13)) {
    setOpaque(false);
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // An index that names no segment clears the selection instead of keeping the old one.
    selected_ = valid(index) ? index : kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setSegmentedControlStyle(SegmentedControlStyle s) {
    style_ = s;
    setNeedsDisplay();
}

void SegmentedControl::setTintColor(std::optional<gfx::Color> c) {
    tint_ = c;
    setNeedsDisplay();
}

void SegmentedControl::setFont(gfx::Font f) {
    font_ = std::move(f);
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithTitle(std::string title, int index, bool) {
    // Out-of-range positions are clamped rather than refused: a large index appends and a negative
    // one inserts at the front.
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, Segment{std::move(title), nullptr, 0, true});
    // The selected segment moves one place right when the new one lands at or before it: with 1
    // selected, inserting at 1 makes the selection 2.
    if (selected_ >= index) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithImage(std::shared_ptr<const gfx::Image> image, int index, bool) {
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, Segment{{}, std::move(image), 0, true});
    if (selected_ >= index) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeSegmentAtIndex(int index, bool) {
    if (!valid(index)) return;
    segments_.erase(segments_.begin() + index);
    // Removing the selected segment leaves none selected. Removing an earlier one moves the index
    // down with its segment: with 2 selected, removing 0 makes it 1.
    if (selected_ == index)
        selected_ = kNoSegment;
    else if (selected_ > index)
        --selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTitle(std::string title, int segment) {
    if (!valid(segment)) return;
    segments_[static_cast<std::size_t>(segment)].title = std::move(title);
    // An image takes precedence over a title in drawing and in titleForSegmentAtIndex(), so it has
    // to go for the new title to show.
    segments_[static_cast<std::size_t>(segment)].image.reset();
    setNeedsDisplay();
}

std::optional<std::string> SegmentedControl::titleForSegmentAtIndex(int segment) const {
    if (!valid(segment) || segments_[static_cast<std::size_t>(segment)].image) return std::nullopt;
    return segments_[static_cast<std::size_t>(segment)].title;
}

void SegmentedControl::setImage(std::shared_ptr<const gfx::Image> image, int segment) {
    if (!valid(segment)) return;
    segments_[static_cast<std::size_t>(segment)].image = std::move(image);
    setNeedsDisplay();
}

std::shared_ptr<const gfx::Image> SegmentedControl::imageForSegmentAtIndex(int segment) const {
    return valid(segment) ? segments_[static_cast<std::size_t>(segment)].image : nullptr;
}

void SegmentedControl::setWidth(double width, int segment) {
    if (!valid(segment)) return;
    // A width of 0 means flexible: the segment shares the room that fixed widths leave. Negative
    // widths are stored as 0.
    segments_[static_cast<std::size_t>(segment)].width = std::max(0.0, width);
    setNeedsDisplay();
}

double SegmentedControl::widthForSegmentAtIndex(int segment) const {
    return valid(segment) ? segments_[static_cast<std::size_t>(segment)].width : 0;
}

void SegmentedControl::setEnabledForSegmentAtIndex(bool enabled, int segment) {
    if (!valid(segment)) return;
    segments_[static_cast<std::size_t>(segment)].enabled = enabled;
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(int segment) const {
    return valid(segment) && segments_[static_cast<std::size_t>(segment)].enabled;
}

gfx::Rect SegmentedControl::rectForSegmentAtIndex(int segment) const {
    if (!valid(segment)) return {};
    const gfx::Rect b = bounds();
    double fixed = 0;
    int flexible = 0;
    for (const auto& s : segments_) {
        if (s.width > 0)
            fixed += s.width;
        else
            ++flexible;
    }
    // Flexible segments split what is left evenly: in 300 points with one segment fixed at 100,
    // two flexible ones get (300 - 100) / 2 = 100 each. When fixed widths use up the room, the
    // share is 0, not negative.
    const double share = flexible > 0 ? std::max(0.0, b.width() - fixed) / flexible : 0;
    double x = b.x();
    for (int i = 0; i < segment; ++i) {
        const auto& s = segments_[static_cast<std::size_t>(i)];
        x += s.width > 0 ? s.width : share;
    }
    const auto& s = segments_[static_cast<std::size_t>(segment)];
    return {x, b.y(), s.width > 0 ? s.width : share, b.height()};
}

int SegmentedControl::segmentAtPoint(gfx::Point p) const {
    for (int i = 0; i < numberOfSegments(); ++i)
        if (rectForSegmentAtIndex(i).contains(p)) return i;
    return kNoSegment;
}

bool SegmentedControl::beginTrackingWithTouch(Touch& touch, const Event&) {
    const int i = segmentAtPoint(touch.locationInView(this));
    // A touch on a disabled segment or outside them all presses nothing, and returning false then
    // declines the tracking.
    pressed_ = isEnabledForSegmentAtIndex(i) ? i : kNoSegment;
    setNeedsDisplay();
    return pressed_ != kNoSegment;
}

bool SegmentedControl::continueTrackingWithTouch(Touch& touch, const Event&) {
    const int i = segmentAtPoint(touch.locationInView(this));
    const int now = isEnabledForSegmentAtIndex(i) ? i : kNoSegment;
    if (now != pressed_) {
        pressed_ = now;
        setNeedsDisplay();
    }
    // Tracking goes on even with nothing pressed, so a finger that slides off can slide back onto
    // a segment before it lifts.
    return true;
}

void SegmentedControl::endTrackingWithTouch(Touch*, const Event*) {
    // The choice is the segment last pressed during tracking, not one looked up from the lifting
    // touch, so the touch and event arguments are not needed.
    const int i = pressed_;
    pressed_ = kNoSegment;
    setNeedsDisplay();
    if (i == kNoSegment) return;
    // An action may release the last outside reference to this control, and the momentary branch
    // still writes selected_ after sending.
    auto self = sharedFromThis();
    if (momentary_) {
        // A momentary control holds a selection only while its actions run, so that handlers can
        // read which segment was tapped.
        selected_ = i;
        sendActionsForControlEvents(ControlEvents::ValueChanged);
        selected_ = kNoSegment;
        return;
    }
    // Lifting on the segment already selected sends nothing, as the value has not changed.
    if (i == selected_) return;
    selected_ = i;
    sendActionsForControlEvents(ControlEvents::ValueChanged);
}

void SegmentedControl::cancelTrackingWithEvent(const Event*) {
    pressed_ = kNoSegment;
    setNeedsDisplay();
}

gfx::Size SegmentedControl::sizeThatFits(gfx::Size) const {
    double w = 0;
    for (const auto& s : segments_) {
        double sw = s.width;
        // A flexible segment asks for its image's width, or its title's when it has no image, plus
        // 20 points: a title 45 wide asks for 65. The size offered by the caller is ignored.
        if (sw <= 0) sw = (s.image ? s.image->size().width : gfx::measureText(s.title, font_).width) + 20;
        w += sw;
    }
    return {w, style_ == SegmentedControlStyle::Bar ? 30.0 : 44.0};
}

std::string SegmentedControl::displayedText() const {
    std::string out;
    for (const auto& s : segments_) {
        if (s.title.empty()) continue;
        if (!out.empty()) out += "|";
        out += s.title;
    }
    return out;
}

void SegmentedControl::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    // The half point inset centres the 1 point border on a line just inside the bounds, so its
    // outer edge meets them instead of being cut off.
    const gfx::Rect b = bounds().insetBy(0.5, 0.5);
    const gfx::Color tint =
        tint_.value_or(style_ == SegmentedControlStyle::Bar ? gfx::Color::rgb255(110, 130, 160)
                                                            : gfx::Color::rgb255(0, 110, 220));
    const double radius = style_ == SegmentedControlStyle::Bar ? 4 : 7;
    ctx.saveGState();
    ctx.beginPath();
    ctx.addRoundedRect(b, radius);
    // Clipping to the rounded shape lets the segments be filled as plain rectangles while the end
    // ones still get round corners.
    ctx.clip();
    ctx.setFillColor(unselectedBackground_.value_or(
        style_ == SegmentedControlStyle::Bar ? tint : gfx::Color::whiteColor()));
    ctx.fillRect(b);
    for (int i = 0; i < numberOfSegments(); ++i) {
        const gfx::Rect r = rectForSegmentAtIndex(i);
        const auto& s = segments_[static_cast<std::size_t>(i)];
        // A pressed segment looks selected while the finger is on it, so during tracking two
        // segments can be highlighted.
        const bool on = i == selected_ || i == pressed_;
        if (on) {
            ctx.setFillColor(selectedBackground_.value_or(
                style_ == SegmentedControlStyle::Bar ? gfx::Color::black().withAlpha(0.3) : tint));
            ctx.fillRect(r);
        }
        if (i > 0) {
            ctx.setFillColor(style_ == SegmentedControlStyle::Bar ? gfx::Color::black().withAlpha(0.35)
                                                                  : tint);
            // The divider straddles the boundary, half a point on each side. It is painted after
            // both neighbours' fills, which would otherwise cover half of it.
            ctx.fillRect({r.x() - 0.5, r.y(), 1, r.height()});
        }
        if (s.image) {
            const gfx::Size is = s.image->size();
            s.image->drawInRect(ctx, {r.midX() - is.width / 2, r.midY() - is.height / 2, is.width, is.height},
                                s.enabled ? 1 : 0.4);
        } else if (!s.title.empty()) {
            gfx::Color c = on ? selectedItemColor_.value_or(gfx::Color::whiteColor())
                              : unselectedItemColor_.value_or(
                                    style_ == SegmentedControlStyle::Bar ? gfx::Color::whiteColor() : tint);
            if (!s.enabled || !isEnabled()) c = c.withAlpha(0.4);
            const double lh = font_.lineHeight();
            // The title gets one line, centred by its line height, with 3 points kept free at each
            // side: in a segment 60 wide and 44 high with a line height of 16, it is 54 wide and
            // starts 14 down.
            gfx::drawTextInRect(ctx, s.title,
                                {r.x() + 3, r.midY() - lh / 2, std::max(0.0, r.width() - 6), lh}, font_, c,
                                gfx::TextAlignment::Center, gfx::LineBreak::TailTruncation, 1);
        }
    }
    // The clip is lifted before the border is stroked; with it in place the outer half of the line
    // would be lost.
    ctx.restoreGState();
    ctx.beginPath();
    ctx.addRoundedRect(b, radius);
    ctx.setLineWidth(1);
    ctx.setStrokeColor(style_ == SegmentedControlStyle::Bar ? gfx::Color::black().withAlpha(0.4) : tint);
    ctx.strokePath();
}

} // namespace ui
