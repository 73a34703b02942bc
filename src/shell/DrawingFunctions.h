#pragma once

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gfx {
class Context;
}

// Anchor flags: 1 centres a text on x, 2 ends it at x, 4 centres it on y,
// 8 ends it at y; flags & 3 is also the alignment (0 left, 1 centre, 2 right).
enum : std::int32_t {
    kAnchorHCenter = 1,
    kAnchorRight = 2,
    kAnchorVCenter = 4,
    kAnchorBottom = 8,
};

// The graphics context the plain drawing functions draw on; the view layer
// sets it around drawing. Scopes nest.
gfx::Context* CurrentGraphicsContext();
class GraphicsContextScope {
public:
    explicit GraphicsContextScope(gfx::Context& context);
    ~GraphicsContextScope();
    GraphicsContextScope(const GraphicsContextScope&) = delete;
    GraphicsContextScope& operator=(const GraphicsContextScope&) = delete;

private:
    gfx::Context* previous_;
};

// Bold system font of a font type: 0 11pt, 1 14pt, 2 16pt, 3 22pt, 4 100pt,
// 18 18pt; none for any other type.
std::optional<gfx::Font> FontForType(std::int32_t fontType);
// Size of one line of text in the font of the type; (0, 0) without text.
gfx::Size SizeOfText(const std::optional<std::string>& text, std::int32_t fontType);

// Gradients on the current context.
void DrawVerticalGradient(float x, float y0, float width, float y1, float r0, float g0, float b0, float a0,
                          float r1, float g1, float b1, float a1);
void DrawGlossBar(float x, float y, float width, float height);

// Lines and shapes on a given context.
void DrawLine(gfx::Context& ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              gfx::Color color);
void DrawSmoothLine(gfx::Context& ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    gfx::Color color);
void DrawDashLine(gfx::Context& ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  gfx::Color color);
void StrokeRect(gfx::Context& ctx, float x, float y, float width, float height, gfx::Color color);
void FillRect(gfx::Context& ctx, float x, float y, float width, float height, gfx::Color color);
void StrokeRectBetween(gfx::Context& ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       gfx::Color color);
void FillRectBetween(gfx::Context& ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     gfx::Color color);
void DrawCircle(gfx::Context& ctx, float cx, float cy, float radius, float startAngle, float endAngle,
                std::int32_t clockwise, gfx::Color color);

// Texts on the current context.
gfx::Rect TextRectForAnchor(std::int32_t x, std::int32_t y, std::int32_t anchor, std::int32_t fontType);
void DrawTextAt(const std::optional<std::string>& text, std::int32_t x, std::int32_t y, std::int32_t anchor,
                gfx::Color color, std::int32_t fontType);
void DrawTextInRect(const std::optional<std::string>& text, gfx::Rect rect, std::int32_t anchor,
                    gfx::Color color, std::int32_t fontType);
void DrawTextInRectWrapped(const std::optional<std::string>& text, gfx::Rect rect, std::int32_t anchor,
                           gfx::Color color, std::int32_t fontType);
