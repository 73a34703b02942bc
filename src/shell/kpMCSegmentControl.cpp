/*
 * Paints the plain and bordered styles by hand and passes other styles to the base control.
 * drawRect works from back to front inside a rounded clip: the unselected gradient over the full
 * width, then for each segment the selected gradient with its shadows, the image or title, and the
 * separator. The border comes last, once the clip is gone. The item and background colours are
 * read through getters that fill in defaults, while the two gradient bottom colours are kept here.
 */
#include "shell/kpMCSegmentControl.h"

#include <cmath>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Text.h"

namespace {

// A colour cut to whole 255ths of its components, opaque.
gfx::Color whole255(gfx::Color c) {
    // Truncates instead of rounding: 0.5 becomes 127/255. The source alpha is dropped.
    auto cut = [](double v) { return std::trunc(v * 255) / 255; };
    return gfx::Color::rgba(cut(c.r), cut(c.g), cut(c.b), 1);
}

// The gradient runs along y only, so the clip is what limits its width; the saved state keeps that
// clip from reaching later drawing.
void verticalGradient(gfx::Context& ctx, const gfx::Rect& r, gfx::Color top, gfx::Color bottom) {
    ctx.saveGState();
    ctx.clipToRect(r);
    ctx.drawLinearGradient(gfx::Gradient::twoStop(whole255(top), whole255(bottom)), {0, r.minY()},
                           {0, r.maxY()});
    ctx.restoreGState();
}

} // namespace

kpMCSegmentControl::kpMCSegmentControl() {
    init();
}

kpMCSegmentControl::kpMCSegmentControl(const std::vector<std::string>& titles)
    : ui::SegmentedControl(titles) {
    init();
}

kpMCSegmentControl::kpMCSegmentControl(const gfx::Rect& frame) : ui::SegmentedControl(frame) {
    init();
}

void kpMCSegmentControl::init() {
    setFont(gfx::Font::boldSystem(13));
    // The corners outside the rounded clip stay unpainted, so what lies behind must show through.
    setOpaque(false);
}

gfx::Color kpMCSegmentControl::selectedItemColor() const {
    // The default is applied on reading and not stored, so the base control still sees the colour
    // as unset.
    return ui::SegmentedControl::selectedItemColor().value_or(gfx::Color::whiteColor());
}
void kpMCSegmentControl::setSelectedItemColor(gfx::Color c) {
    ui::SegmentedControl::setSelectedItemColor(c);
}
gfx::Color kpMCSegmentControl::unselectedItemColor() const {
    return ui::SegmentedControl::unselectedItemColor().value_or(gfx::Color::white(0.85));
}
void kpMCSegmentControl::setUnselectedItemColor(gfx::Color c) {
    ui::SegmentedControl::setUnselectedItemColor(c);
}
gfx::Color kpMCSegmentControl::selectedBackgroundColor() const {
    return ui::SegmentedControl::selectedBackgroundColor().value_or(gfx::Color::rgb255(62, 140, 228));
}
void kpMCSegmentControl::setSelectedBackgroundColor(gfx::Color c) {
    ui::SegmentedControl::setSelectedBackgroundColor(c);
}
gfx::Color kpMCSegmentControl::unselectedBackgroundColor() const {
    return ui::SegmentedControl::unselectedBackgroundColor().value_or(gfx::Color::rgb255(128, 134, 142));
}
void kpMCSegmentControl::setUnselectedBackgroundColor(gfx::Color c) {
    ui::SegmentedControl::setUnselectedBackgroundColor(c);
}
// This colour is unknown to the base control, so the repaint has to be requested here.
void kpMCSegmentControl::setSelectedGradientBottomColor(gfx::Color c) {
    selectedGradientBottomColor_ = c;
    setNeedsDisplay();
}
void kpMCSegmentControl::setUnselectedGradientBottomColor(gfx::Color c) {
    unselectedGradientBottomColor_ = c;
    setNeedsDisplay();
}

bool kpMCSegmentControl::mustCustomize() const {
    const auto s = segmentedControlStyle();
    return s == ui::SegmentedControlStyle::Plain || s == ui::SegmentedControlStyle::Bordered;
}

double kpMCSegmentControl::segmentWidth() const {
    const int n = numberOfSegments();
    // Width 100 with 3 segments gives 34, so they start at 0, 34 and 68 and the last runs 2 past
    // the edge. No segments give 0 instead of a division by zero.
    return n > 0 ? std::ceil(bounds().width() / n) : 0;
}

void kpMCSegmentControl::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    if (!mustCustomize()) {
        ui::SegmentedControl::drawRect(ctx, rect);
        return;
    }
    const double w = bounds().width(), h = bounds().height();
    const int n = numberOfSegments();
    // Half a point in, so that a 1 point stroke centred on this path fills exactly the outermost
    // point.
    const gfx::Rect inset{0.5, 0.5, w - 1, h - 1};

    const bool bordered = segmentedControlStyle() == ui::SegmentedControlStyle::Bordered;
    ctx.saveGState();
    // The plain style leaves its bottom point row empty. Clipping it away
    // gives what clearing it would, without punching through what lies
    // beneath the control.
    if (!bordered) ctx.clipToRect({0, 0, w, h - 1});
    ctx.beginPath();
    ctx.addRoundedRect(inset, 1);
    ctx.clip();

    verticalGradient(ctx, {0, 0, w, h}, unselectedBackgroundColor(), unselectedGradientBottomColor_);

    const double s = segmentWidth();
    const int selected = selectedSegmentIndex();
    for (int k = 0; k < n; ++k) {
        const gfx::Rect seg{s * k, 0, s, h};
        if (k == selected) {
            verticalGradient(ctx, seg, selectedBackgroundColor(), selectedGradientBottomColor_);
            // Confines the Darken mode and the segment clip to the shadows; the line, image and
            // title below need the normal mode.
            ctx.saveGState();
            ctx.clipToRect(seg);
            ctx.setBlendMode(gfx::BlendMode::Darken);
            const gfx::Color shade = gfx::Color::black().withAlpha(0.25);
            const gfx::Color none = gfx::Color::black().withAlpha(0);
            // The control's outer ends get no side shadow: with 3 segments and the first selected,
            // only its right edge is shaded.
            const gfx::Color left = k == 0 ? none : shade;
            const gfx::Color right = k == n - 1 ? none : shade;
            // The side shadows fade out within 5% of the segment's width at either edge.
            ctx.drawLinearGradient(gfx::Gradient::fourStop(left, 0.05, none, 0.95, none, right),
                                   {seg.minX(), 0}, {seg.maxX(), 0});
            // The top shadow fades out over a tenth of the height, 3 points at a height of 30.
            ctx.drawLinearGradient({{{0, shade}, {0.1, none}, {1, none}}}, {0, 0}, {0, h});
            ctx.restoreGState();
        }
        ctx.setLineWidth(1);
        ctx.setStrokeColor(gfx::Color::lightGray());
        ctx.strokeLine({seg.minX(), h - 1 + 0.5}, {seg.maxX(), h - 1 + 0.5});

        const bool isSelected = k == selected;
        // An image wins over a title; an empty title draws nothing.
        if (auto image = imageForSegmentAtIndex(k)) {
            const gfx::Size is = image->size();
            // Centred, then rounded to whole points: an image 15 wide in a first segment 34 wide
            // starts at 10, not 9.5.
            const gfx::Rect place{std::round(s * k + (s - is.width) / 2), std::round((h - is.height) / 2),
                                  is.width, is.height};
            if (isSelected) {
                ctx.fillMask(*image, place, selectedItemColor());
            } else {
                // The white copy one point lower goes first, so the coloured mask covers all but
                // its lower edge.
                ctx.fillMask(*image, place.offsetBy(0, 1), gfx::Color::whiteColor());
                ctx.fillMask(*image, place, unselectedItemColor());
            }
        } else if (auto title = titleForSegmentAtIndex(k); title && !title->empty()) {
            const gfx::Size ts = gfx::measureText(*title, font());
            const gfx::Point at{std::round(s * k + (s - ts.width) / 2), std::round((h - ts.height) / 2)};
            if (isSelected) {
                // Drawn before the title, leaving a faint dark edge above the letters.
                gfx::drawText(ctx, *title, {at.x, at.y - 1}, font(), gfx::Color::black().withAlpha(0.2));
            }
            gfx::drawText(ctx, *title, at, font(), gfx::Color::whiteColor());
        }

        // A separator stands on a segment's left edge and is left out on both sides of the
        // selected one: with 4 segments and index 1 selected, only k = 3 draws it.
        if (k > 0 && k != selected && k != selected + 1) {
            ctx.setLineWidth(0.5);
            ctx.setStrokeColor(gfx::Color::white(120.0 / 255));
            ctx.strokeLine({s * k + 0.5, 0}, {s * k + 0.5, h});
        }
    }
    // Drops the clips before the border, since half of a stroke centred on the clip path would be
    // cut off.
    ctx.restoreGState();

    if (bordered) {
        ctx.setLineWidth(1);
        ctx.setStrokeColor(gfx::Color::black());
        ctx.beginPath();
        ctx.addRoundedRect(inset, 1);
        ctx.strokePath();
    } else {
        ctx.saveGState();
        ctx.setBlendMode(gfx::BlendMode::Multiply);
        ctx.setLineWidth(0.5);
        ctx.setStrokeColor(gfx::Color::white(30.0 / 255, 0.9));
        ctx.beginPath();
        // One point shorter, so the bottom edge lies at h - 1.5, above the row this style leaves
        // empty.
        ctx.addRoundedRect({inset.x(), inset.y(), inset.width(), inset.height() - 1}, 1);
        ctx.strokePath();
        ctx.restoreGState();
    }
}
