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

// ---- What a view shows of a text
//
// Measuring or drawing a text lays out no more of it than a view can show,
// however long it is: one line as many bytes as its width holds (at least
// kOneLineShownBytes, see OneLineText.h; without a width, kMostPieceBytes of
// TextLines.h, wider than any screen or any grid's column), several lines
// at most the lines allowed and never more than kMostLinesShown. The layout engine is handed only the start of the
// text those lines need, found by its line breaks and by laying it out a
// piece of a kilobyte at a time until the line after the last one shown
// begins; a text of megabytes costs what a screenful of it costs. A text
// cut so ends in "…" where it is drawn (but with LineBreak::Clip). A view
// that shows the whole of a text taller than that (an article, an alert's
// message) lays it out in pieces as it scrolls (see TextLines.h).

// The most lines of a text measured or drawn at once: 64 lines of the
// smallest font the screens set several lines in (10 points, lines 11.7
// points apart) are 750 points tall, more than the tallest screen (568).
inline constexpr int kMostLinesShown = 64;
// The narrowest advance of a character that takes room, in ems: the hair
// space's (0.06 em in the system family) is the narrowest of the fonts.
inline constexpr double kNarrowestAdvance = 0.05;

// The most bytes of a text that `lines` lines (0: kMostLinesShown) within
// width can show, with the next line's first character: each line holds at
// most width / the narrowest advance characters and one more, of 4 bytes at
// the most. Characters that take no room (joiners, combining marks) are not
// counted: a run of them is shown cut. SIZE_MAX for a width without limit.
std::size_t mostShownBytes(const Font& font, double width, int lines = 0);
// The text's first mostShownBytes(font, width, lines), cut at a character:
// all a view of that many lines at that width can show of it.
std::string_view shownHead(std::string_view text, const Font& font, double width, int lines = 0);

// One line, no width limit: the width of the text (of as much as a line
// without a width shows) and the font's line height. Newlines are drawn as
// spaces.
Size measureText(std::string_view text, const Font& font);
// Within maxWidth: wrapping modes give the wrapped block (width at most
// maxWidth, height = lines * line height) of at most maxLines lines (0:
// kMostLinesShown); Clip and the truncation modes give one line no wider
// than maxWidth.
Size measureText(std::string_view text, const Font& font, double maxWidth, LineBreak lineBreak, int maxLines = 0);
// Number of lines the text takes within maxWidth, kMostLinesShown at the
// most (1 for the one-line modes; 0 for an empty text).
int lineCount(std::string_view text, const Font& font, double maxWidth, LineBreak lineBreak);

// What the layouts made since resetTextLayoutStats() were handed: how many,
// the longest text (bytes), and how many cut texts were drawn ending in
// "…". For tests that hold a view to what it shows.
struct TextLayoutStats {
    std::size_t layouts = 0;
    std::size_t mostBytes = 0;
    std::size_t cutsMarked = 0;
};
TextLayoutStats textLayoutStats();
void resetTextLayoutStats();

// Where a piece of a text wrapped within maxWidth (as measureText() and
// drawTextInRect() wrap it) may be cut between its lines: the last line that
// begins after the first and at or before byte `at`, as the byte where it
// begins and its top below the text's top. {0, 0} when no such line. Of a
// piece longer than kMostPieceBytes (TextLines.h), the lines of its first
// kMostPieceBytes.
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
// As drawTextInRect(), but at most maxLines lines (0: as many as fit; never
// more than kMostLinesShown); with a truncation mode the last kept line ends
// in "…", and so does it with a wrapping one where lines are left out.
Size drawTextInRect(Context& ctx, std::string_view text, const Rect& rect, const Font& font, Color color,
                    TextAlignment alignment, LineBreak lineBreak, int maxLines);

// Adds the glyph outlines of one line of text, its top-left corner at point,
// to the context's current path: to fill text with a gradient (clip to the
// path) or to outline it (stroke the path).
void addTextToPath(Context& ctx, std::string_view text, Point point, const Font& font);

// The text as one line cut to width with "…" at the tail (what tail
// truncation draws), or at the head or in the middle. Of a text longer than
// kOneLineShownBytes, the start (the end, or both) that a line can show,
// and the "…" where the rest was.
std::string truncatedText(std::string_view text, const Font& font, double width,
                          LineBreak lineBreak = LineBreak::TailTruncation);

} // namespace gfx
