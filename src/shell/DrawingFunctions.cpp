/*
 * Draws the application's basic lines, shapes, gradients and texts through a gfx::Context. Lines
 * and shapes take their context as an argument, while gradients and texts use the one the
 * innermost GraphicsContextScope made current and draw nothing outside a scope. A text placed by a
 * point is first given a rect, and truncated and wrapped texts then share one routine. Colours and
 * antialiasing are set on the context without being restored, so a caller has to set its own again
 * afterwards.
 */
#include "shell/DrawingFunctions.h"

#include "gfx/Context.h"
#include "gfx/Text.h"
#include "shell/GlobalConfig.h"
#include "shell/TextFilling.h"

#include <algorithm>
#include <cmath>

namespace {

// Null outside a scope. It is one pointer shared by all threads, so scopes and the drawing inside
// them have to stay on one thread.
gfx::Context* current = nullptr;

// Looks only at the two horizontal flags: anchor 6 (right, centred on y) gives 6 & 3 = 2, right
// alignment.
gfx::TextAlignment alignmentOf(std::int32_t anchor) {
    switch (anchor & 3) {
    case 1:
        return gfx::TextAlignment::Center;
    case 2:
        return gfx::TextAlignment::Right;
    default:
        return gfx::TextAlignment::Left;
    }
}

void strokeSegment(gfx::Context& ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   gfx::Color color, bool antialias) {
    ctx.setShouldAntialias(antialias);
    ctx.setStrokeColor(color);
    // Starts a fresh path, so that segments left over from earlier drawing are not stroked again
    // in this colour.
    ctx.beginPath();
    ctx.moveTo(x1, y1);
    ctx.addLineTo(x2, y2);
    ctx.strokePath();
}

void drawText(const std::optional<std::string>& text, gfx::Rect rect, std::int32_t anchor, gfx::Color color,
              std::int32_t fontType, gfx::LineBreak lineBreak) {
    gfx::Context* ctx = CurrentGraphicsContext();
    // Without a current context, a text or a known font type nothing is drawn, so callers need not
    // check these first.
    if (!ctx || !text) return;
    auto font = FontForType(fontType);
    if (!font) return;
    ctx->setShouldAntialias(true);
    ctx->setFillColor(color);
    ctx->setStrokeColor(color);
    // One line cut at the rect's width, or as many wrapped lines as the rect
    // holds: only the start of a long text that fills them is laid out.
    const bool oneLine = lineBreak == gfx::LineBreak::TailTruncation;
    const double lineH = font->lineHeight();
    // The small addend keeps a rect that is an exact multiple of the line height from losing its
    // last line to rounding. A rect lower than one line still counts as one.
    const double lines = oneLine || lineH <= 0 ? 1 : std::max(1.0, std::floor((rect.height() + 1e-6) / lineH));
    // Allows two font sizes of spare width per line, so the cut falls beyond what can be seen. A
    // rect 100 wide that holds 2 lines at 14pt asks for 2 * (100 + 28) = 256 points of text.
    const std::string_view shown = TextFillingWidth(*text, *font, lines * (rect.width() + 2 * font->size()));
    gfx::drawTextInRect(*ctx, shown, rect, *font, color, alignmentOf(anchor), lineBreak, oneLine ? 1 : 0);
}

} // namespace

gfx::Context* CurrentGraphicsContext() {
    return current;
}

// Keeps the context that was current and hands it back on destruction. Scopes must therefore end
// in the reverse order of their start, as local variables do.
GraphicsContextScope::GraphicsContextScope(gfx::Context& context) : previous_(current) {
    current = &context;
}
GraphicsContextScope::~GraphicsContextScope() {
    current = previous_;
}

std::optional<gfx::Font> FontForType(std::int32_t fontType) {
    switch (fontType) {
    case 0:
        return gfx::Font::boldSystem(11);
    case 1:
        return gfx::Font::boldSystem(14);
    case 2:
        return gfx::Font::boldSystem(16);
    case 3:
        return gfx::Font::boldSystem(22);
    case 4:
        return gfx::Font::boldSystem(100);
    case 18:
        return gfx::Font::boldSystem(18);
    default:
        return std::nullopt;
    }
}

gfx::Size SizeOfText(const std::optional<std::string>& text, std::int32_t fontType) {
    auto font = FontForType(fontType);
    if (!text || !font) return {0, 0};
    return gfx::measureText(*text, *font);
}

// Only the colours and the two y values count; x and width are ignored, so they do not narrow the
// gradient. y1 is the end coordinate, not a height.
void DrawVerticalGradient(float, float y0, float, float y1, float r0, float g0, float b0, float a0, float r1,
                          float g1, float b1, float a1) {
    gfx::Context* ctx = CurrentGraphicsContext();
    if (!ctx) return;
    ctx->drawLinearGradient(
        gfx::Gradient::twoStop(gfx::Color::rgba(r0, g0, b0, a0), gfx::Color::rgba(r1, g1, b1, a1)), {0, y0},
        {0, y1});
}

void DrawGlossBar(float x, float y, float width, float height) {
    gfx::Context* ctx = CurrentGraphicsContext();
    if (!ctx) return;
    DrawVerticalGradient(x, y, width, height / 2, 0.406f, 0.406f, 0.406f, 1, 0.142f, 0.142f, 0.142f, 1);
    DrawVerticalGradient(x, y + height / 2, width, height, 0.097f, 0.097f, 0.077f, 1, 0.054f, 0.054f, 0.054f,
                         1);
    ctx->setStrokeColor(gfx::Color::whiteColor());
    ctx->beginPath();
    ctx->moveTo(0, 0);
    ctx->addLineTo(width, 0);
    ctx->strokePath();
    ctx->setStrokeColor(gfx::Color::black());
    ctx->beginPath();
    ctx->moveTo(0, height);
    ctx->addLineTo(width, height);
    ctx->strokePath();
}

void DrawLine(gfx::Context& ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              gfx::Color color) {
    strokeSegment(ctx, x1, y1, x2, y2, color, false);
}

void DrawSmoothLine(gfx::Context& ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    gfx::Color color) {
    strokeSegment(ctx, x1, y1, x2, y2, color, true);
}

void DrawDashLine(gfx::Context& ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  gfx::Color color) {
    ctx.setLineDash(0, {3});
    strokeSegment(ctx, x1, y1, x2, y2, color, false);
    // The empty pattern makes lines solid again; without it the next line on this context would
    // come out dashed too.
    ctx.setLineDash(0, {});
}

void StrokeRect(gfx::Context& ctx, float x, float y, float width, float height, gfx::Color color) {
    ctx.setShouldAntialias(false);
    // The path is filled as well as stroked, so a clear fill is needed to leave the inside as it
    // was.
    ctx.setFillColor(gfx::Color::clear());
    ctx.setStrokeColor(color);
    ctx.beginPath();
    ctx.addRect({x, y, width, height});
    ctx.drawPath(gfx::PathDrawingMode::FillStroke);
}

void FillRect(gfx::Context& ctx, float x, float y, float width, float height, gfx::Color color) {
    ctx.setShouldAntialias(false);
    ctx.setFillColor(color);
    // The edge is stroked in the fill colour too, so the painted area reaches half a line width
    // beyond the rect.
    ctx.setStrokeColor(color);
    ctx.beginPath();
    ctx.addRect({x, y, width, height});
    ctx.drawPath(gfx::PathDrawingMode::FillStroke);
}

void StrokeRectBetween(gfx::Context& ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       gfx::Color color) {
    // Corners (10, 20) and (50, 80) give a rect 40 wide and 60 high; a second corner left of or
    // above the first gives negative sizes.
    StrokeRect(ctx, x1, y1, static_cast<float>(x2 - x1), static_cast<float>(y2 - y1), color);
}

void FillRectBetween(gfx::Context& ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     gfx::Color color) {
    FillRect(ctx, x1, y1, static_cast<float>(x2 - x1), static_cast<float>(y2 - y1), color);
}

void DrawCircle(gfx::Context& ctx, float cx, float cy, float radius, float startAngle, float endAngle,
                std::int32_t clockwise, gfx::Color color) {
    ctx.setShouldAntialias(false);
    ctx.setFillColor(gfx::Color::clear());
    ctx.setStrokeColor(color);
    ctx.beginPath();
    ctx.moveTo(cx, cy);
    ctx.addArc(cx, cy, radius, startAngle, endAngle, clockwise != 0);
    ctx.drawPath(gfx::PathDrawingMode::FillStroke);
}

gfx::Rect TextRectForAnchor(std::int32_t x, std::int32_t y, std::int32_t anchor, std::int32_t fontType) {
    const std::int32_t W = Settings().screenWidth;
    const std::int32_t H = Settings().screenHeight;
    std::int32_t left = x, width = H - x;
    // Takes the widest span that is symmetrical about x and stays on the screen. With a screen
    // width of 320, x = 250 gives half = min(250, 70) = 70, so the rect runs from 180 to 320. This
    // flag wins when the right flag is set as well.
    if (anchor & kAnchorHCenter) {
        const std::int32_t half = std::min(x, W - x);
        left = x - half;
        width = 2 * half;
    } else if (anchor & kAnchorRight) {
        left = 0;
        width = x;
    }
    auto font = FontForType(fontType);
    // An unknown font type gives a rect of height 0. The height is cut to whole points, so 15.8
    // counts as 15 and centring on y = 100 puts the top at 93.
    const std::int32_t h = font ? static_cast<std::int32_t>(font->ideographHeight()) : 0;
    std::int32_t top = y;
    if (anchor & kAnchorVCenter)
        top = y - h / 2;
    else if (anchor & kAnchorBottom)
        top = y - h;
    return {static_cast<double>(left), static_cast<double>(top), static_cast<double>(width),
            static_cast<double>(h)};
}

void DrawTextAt(const std::optional<std::string>& text, std::int32_t x, std::int32_t y, std::int32_t anchor,
                gfx::Color color, std::int32_t fontType) {
    // The anchor serves twice, for the rect and for the alignment inside it: a centred text gets a
    // rect symmetrical about x and is centred in that.
    DrawTextInRect(text, TextRectForAnchor(x, y, anchor, fontType), anchor, color, fontType);
}

void DrawTextInRect(const std::optional<std::string>& text, gfx::Rect rect, std::int32_t anchor,
                    gfx::Color color, std::int32_t fontType) {
    drawText(text, rect, anchor, color, fontType, gfx::LineBreak::TailTruncation);
}

void DrawTextInRectWrapped(const std::optional<std::string>& text, gfx::Rect rect, std::int32_t anchor,
                           gfx::Color color, std::int32_t fontType) {
    drawText(text, rect, anchor, color, fontType, gfx::LineBreak::CharWrap);
}
