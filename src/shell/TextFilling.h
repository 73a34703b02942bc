#pragma once

#include "gfx/Font.h"

#include <cstddef>
#include <string_view>

// Long texts laid out only as far as they show. A text drawn in one line
// cut at a width (with "…" or clipped), or in lines wrapped by characters
// within a width, draws the same from its start that reaches past that room
// as from the whole text; measuring and drawing that start costs what the
// room holds, not what the text holds.

// The start of a text that one line of `font` draws wider than `width`: the
// whole text when it is short or does not reach that far, else its first
// characters (whole ones), measured to reach past the width. A text whose
// first kLongestShownText bytes still fall short (characters without
// width) is cut there.
std::string_view TextFillingWidth(std::string_view text, const gfx::Font& font, double width);
inline constexpr std::size_t kLongestShownText = std::size_t(16) << 10;

// The height of a text wrapped by characters within `wrapWidth`: as many
// lines as it takes, but no more than fill `mostHeight` (rounded up to whole
// lines); of a longer text only the start that fills those lines is laid
// out.
double WrappedTextHeight(std::string_view text, const gfx::Font& font, double wrapWidth, double mostHeight);
