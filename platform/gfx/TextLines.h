#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Text.h"

namespace gfx {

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

} // namespace gfx
