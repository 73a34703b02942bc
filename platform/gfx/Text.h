#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"

namespace gfx {

class Context;

enum class TextAlignment { Left, Center, Right };

// How text that does not fit is broken or cut. The truncation modes keep
// one line and mark the cut with "…".
enum class LineBreak { WordWrap, CharWrap, Clip, HeadTruncation, TailTruncation, MiddleTruncation };

// One line, no width limit: the width of the text and the font's line
// height. Newlines are drawn as spaces.
Size measureText(std::string_view text, const Font& font);
// Within maxWidth: wrapping modes give the wrapped block (width at most
// maxWidth, height = lines * line height); Clip and the truncation modes give
// one line no wider than maxWidth.
Size measureText(std::string_view text, const Font& font, double maxWidth, LineBreak lineBreak);
// Number of lines the text takes within maxWidth (1 for the one-line modes;
// 0 for an empty text).
int lineCount(std::string_view text, const Font& font, double maxWidth, LineBreak lineBreak);

// Where a text wrapped within maxWidth (as measureText() and drawTextInRect()
// wrap it) may be cut between its lines: the last line that begins after the
// first and at or before byte `at`, as the byte where it begins and its top
// below the text's top. {0, 0} when no such line.
struct LineStart {
    std::size_t index = 0;
    double top = 0;
};
LineStart lineStartAtOrBefore(std::string_view text, const Font& font, double maxWidth, LineBreak lineBreak,
                              std::size_t at);

// Draws one line with its top-left corner at point; returns its size.
Size drawText(Context& ctx, std::string_view text, Point point, const Font& font, Color color);
// Draws one line at point cut to width by lineBreak (Clip or a truncation).
Size drawText(Context& ctx, std::string_view text, Point point, double width, const Font& font, Color color,
              LineBreak lineBreak);
// Draws text inside rect from its top: aligned horizontally, wrapped or
// truncated by lineBreak, and clipped to the rect's height in whole lines
// (a line that does not fit whole is left out, except the first). Returns
// the size of what was drawn.
Size drawTextInRect(Context& ctx, std::string_view text, const Rect& rect, const Font& font, Color color,
                    TextAlignment alignment = TextAlignment::Left, LineBreak lineBreak = LineBreak::WordWrap);
// As drawTextInRect(), but at most maxLines lines (0: no limit); with a
// truncation mode the last kept line ends in "…".
Size drawTextInRect(Context& ctx, std::string_view text, const Rect& rect, const Font& font, Color color,
                    TextAlignment alignment, LineBreak lineBreak, int maxLines);

// Adds the glyph outlines of one line of text, its top-left corner at point,
// to the context's current path: to fill text with a gradient (clip to the
// path) or to outline it (stroke the path).
void addTextToPath(Context& ctx, std::string_view text, Point point, const Font& font);

// The text as one line cut to width with "…" at the tail (what tail
// truncation draws).
std::string truncatedText(std::string_view text, const Font& font, double width,
                          LineBreak lineBreak = LineBreak::TailTruncation);

} // namespace gfx
