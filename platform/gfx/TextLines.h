#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "gfx/Text.h"

namespace gfx {

class Context;

// ---- A long text in pieces
//
// A view that shows the whole of a text taller than a screen (an article,
// an alert's message) lays it out a piece at a time, where a piece ends
// between lines, and draws the pieces in view: the functions here lay out
// a piece whole, however many lines it takes, and hold no view to
// kMostLinesShown. A piece is meant to be a kilobyte or a few: one longer
// than kMostPieceBytes is taken no further than that.
inline constexpr std::size_t kMostPieceBytes = 64 * 1024;

// Where the lines of text wrapped within width begin: byte offsets into
// text, the first 0, broken as drawTextInRect and measureText break them (a
// wrapping lineBreak; any other wraps by words). A line feed (or CR LF, or
// CR) ends a line; a text that ends in one has an empty last line, which
// starts at text.size().
//
// NULs and bytes that are not UTF-8 are laid out one for one (a space, a
// "?"), so that the offsets hold for any text; hand it valid UTF-8 to break
// it as it is drawn. Meant for a long text taken a piece at a time: the
// layout is made for the call and let go, so nothing of the piece stays in
// the text cache.
std::vector<std::uint32_t> wrappedLineStarts(std::string_view text, const Font& font, double width,
                                             LineBreak lineBreak = LineBreak::WordWrap);

// The height of a piece wrapped within width (a wrapping lineBreak), every
// line of it: what measureText() gives a text of kMostLinesShown lines or
// fewer.
double wrappedHeight(std::string_view piece, const Font& font, double width,
                     LineBreak lineBreak = LineBreak::WordWrap);
// Draws a piece wrapped within rect's width from rect's top, every line that
// fits rect's height whole (at least the first), as drawTextInRect() draws
// a text of kMostLinesShown lines or fewer; lines left out are not marked.
void drawWrapped(Context& ctx, std::string_view piece, const Rect& rect, const Font& font, Color color,
                 TextAlignment alignment = TextAlignment::Left, LineBreak lineBreak = LineBreak::WordWrap);

} // namespace gfx
