/*
 * Wraps a long message into lines step by step and draws only the lines in view. A new text, font
 * or size goes through updateContentSize, which lays out the first step and, while text remains,
 * has continueLater run layOutMore on later turns of the main loop. The layout is a cache of line
 * starts valid for one width and one font. Even the const measuring methods rebuild it when either
 * differs, so asking for another width discards the lines held for the view's own.
 */
#include "ui/AlertMessageView.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Text.h"
#include "gfx/TextLines.h"

namespace ui {

AlertMessageView::AlertMessageView() : font_(gfx::Font::system(15)) {
    setOpaque(false);
    setBackgroundColor(std::nullopt);
    setAlwaysBounceVertical(false);
}

void AlertMessageView::setText(std::string text) {
    text_ = foundation::text::sanitizeUtf8(text);
    // No real width matches -1, because laidOutFor raises widths to at least 1. The next
    // measurement therefore starts over even at the same width.
    laidOutWidth_ = -1;
    laidOutTo_ = 0;
    lineStarts_.clear();
    updateContentSize();
    setNeedsDisplay();
}

void AlertMessageView::setStyle(const gfx::Font& font, gfx::Color color, TextAlignment alignment) {
    // Only a new font can move the line breaks; colour and alignment need just a redraw, so the
    // lines are kept for them.
    if (font.description() != font_.description()) {
        font_ = font;
        updateContentSize();
    }
    color_ = color;
    alignment_ = alignment;
    setNeedsDisplay();
}

bool AlertMessageView::laidOutFor(double width) const {
    return laidOutWidth_ == std::max(1.0, width) && laidOutFont_ == font_.description();
}

double AlertMessageView::heightForWidth(double width) const {
    if (text_.empty()) return 0;
    if (!laidOutFor(width)) layOut(width, kStepBytes);
    return double(lineStarts_.size()) * font_.lineHeight();
}

const std::vector<std::uint32_t>& AlertMessageView::lineStarts() const {
    if (!laidOutFor(bounds().width())) layOut(bounds().width(), kStepBytes);
    return lineStarts_;
}

bool AlertMessageView::layOutMore() {
    const double width = bounds().width();
    if (width <= 0 || text_.empty()) return false;
    // isLaidOutWhole compares byte counts only, so lines finished for another width or font need
    // this separate test.
    const bool fresh = !laidOutFor(width);
    if (fresh || !isLaidOutWhole()) {
        layOut(width, kStepBytes);
        setContentSize({width, double(lineStarts_.size()) * font_.lineHeight()});
        setNeedsDisplay();
    }
    return !isLaidOutWhole();
}

void AlertMessageView::continueLater() {
    if (continuing_) return;
    continuing_ = true;
    foundation::RunLoop::main().post([weak = weak_from_this()] {
        const auto held = weak.lock();
        if (!held) return;
        auto& self = static_cast<AlertMessageView&>(*held);
        // Cleared before the next step, or the continueLater call below would return at once and
        // the layout would stop here.
        self.continuing_ = false;
        if (self.layOutMore()) self.continueLater();
    });
}

// Piece by piece: each piece's lines are kept but where a piece cut a
// paragraph, whose last line may go on; the next piece starts at that line.
void AlertMessageView::layOut(double width, std::size_t bytes) const {
    width = std::max(1.0, width);
    if (!laidOutFor(width)) {
        lineStarts_.clear();
        laidOutTo_ = 0;
        laidOutWidth_ = width;
        laidOutFont_ = font_.description();
    }
    const std::size_t n = text_.size();
    const std::string_view text(text_);
    std::size_t at = laidOutTo_;
    // Taking the minimum with n - at keeps stop within the text. It is tested only between pieces,
    // so a step can run past it by part of a piece.
    const std::size_t stop = at + std::min(bytes, n - at);
    while (at < stop) {
        std::size_t end = std::min(n, at + kPieceBytes);
        const bool last = end == n;
        if (!last) {
            // (Looked for in the piece only: a long paragraph has none.)
            const std::size_t feed = text.substr(at, end - at).rfind('\n');
            if (feed != std::string_view::npos) {
                // The line feed stays with its paragraph: one at offset 700 of a piece starting at
                // 0 gives end = 701, where the next piece begins.
                end = at + feed + 1;
            } else {
                // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to
                // the character's first byte. Stopping at at + 1 keeps the piece from becoming
                // empty, which would stall the outer loop.
                while (end > at + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                    --end;
            }
        }
        const std::vector<std::uint32_t> starts =
            gfx::wrappedLineStarts(text.substr(at, end - at), font_, width, gfx::LineBreak::WordWrap);
        if (last) {
            // A text that ends in a line feed ends in an empty line.
            for (std::uint32_t s : starts)
                lineStarts_.push_back(std::uint32_t(at + s));
            at = n;
            break;
        }
        if (text[end - 1] == '\n') {
            // Whole paragraphs: all their lines (the empty one after the
            // piece's last line feed is the next piece's first).
            for (std::uint32_t s : starts)
                if (at + s < end) lineStarts_.push_back(std::uint32_t(at + s));
            at = end;
        } else if (starts.size() > 1) {
            for (std::size_t i = 0; i + 1 < starts.size(); ++i)
                lineStarts_.push_back(std::uint32_t(at + starts[i]));
            at += starts.back();
        } else {
            // One line longer than a piece (marks that take no room): it
            // breaks where the piece ends.
            lineStarts_.push_back(std::uint32_t(at));
            at = end;
        }
    }
    laidOutTo_ = at;
    if (at >= n) lineStarts_.shrink_to_fit();
}

void AlertMessageView::updateContentSize() {
    // Not laid out before it has a width (every character a line).
    const double width = bounds().width();
    setContentSize({width, width > 0 ? heightForWidth(width) : 0});
    // A shorter text or a new wrap can leave the old scroll offset past the end of the content.
    const gfx::Point clamped = clampedOffset(contentOffset());
    if (!(clamped == contentOffset())) setContentOffset(clamped);
    if (width > 0 && !isLaidOutWhole()) continueLater();
}

void AlertMessageView::setFrame(const gfx::Rect& frame) {
    const gfx::Size old = bounds().size;
    ScrollView::setFrame(frame);
    if (!(old == bounds().size)) updateContentSize();
}

void AlertMessageView::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    if (text_.empty()) return;
    const gfx::Rect b = bounds();
    const double lineHeight = font_.lineHeight();
    const auto& starts = lineStarts();
    if (lineHeight <= 0 || starts.empty()) return;
    const double top = std::max(rect.y(), b.y()), bottom = std::min(rect.maxY(), b.maxY());
    const auto count = std::ptrdiff_t(starts.size());
    // The bounds' origin is the scroll offset, so line indices come straight from y. With 20-point
    // lines and a visible span of 50 to 130, first is 2 and end is 8, one line more than strictly
    // needed.
    const std::ptrdiff_t first =
        std::clamp(std::ptrdiff_t(std::floor(top / lineHeight)), std::ptrdiff_t(0), count);
    const std::ptrdiff_t end = std::clamp(std::ptrdiff_t(std::ceil(bottom / lineHeight)) + 1, first, count);
    for (std::ptrdiff_t i = first; i < end; ++i) {
        const std::size_t from = starts[std::size_t(i)];
        std::size_t to = i + 1 < count ? starts[std::size_t(i) + 1] : text_.size();
        while (to > from && (text_[to - 1] == '\n' || text_[to - 1] == '\r'))
            --to;
        if (to == from) continue;
        gfx::drawWrapped(ctx, std::string_view(text_).substr(from, to - from),
                         {0, double(i) * lineHeight, b.width(), lineHeight}, font_, color_, alignment_,
                         gfx::LineBreak::WordWrap);
    }
    drawIndicator(ctx);
}

// Where the view is in the text: a thin bar at the right edge.
void AlertMessageView::drawIndicator(gfx::Context& ctx) const {
    const gfx::Rect b = bounds();
    const double content = contentSize().height;
    if (content <= b.height() || b.height() <= 0) return;
    // For a view 100 tall over content of 400, the bar is 25 tall. At offset 150 travel is 0.5, so
    // it starts 37.5 below the visible top.
    const double height = std::max(24.0, b.height() * b.height() / content);
    const double travel = std::clamp(b.y() / (content - b.height()), 0.0, 1.0);
    ctx.saveGState();
    ctx.beginPath();
    ctx.addRoundedRect({b.maxX() - 3, b.y() + (b.height() - height) * travel, 2.5, height}, 1.25);
    ctx.setFillColor(gfx::Color::white(1, 0.45));
    ctx.fillPath();
    ctx.restoreGState();
}

} // namespace ui
