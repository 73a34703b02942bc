#include "shell/TextFilling.h"

#include "gfx/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Short texts are always laid out whole: a line of them costs little.
constexpr std::size_t kShortText = 1024;

// A text's start at or before byte `at` that splits no UTF-8 character.
std::size_t characterStart(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    for (int back = 0; back < 3 && at > 0 && (std::uint8_t(text[at]) & 0xc0) == 0x80; ++back)
        --at;
    return at;
}

} // namespace

std::string_view TextFillingWidth(std::string_view text, const gfx::Font& font, double width) {
    if (text.size() <= kShortText) return text;
    // Past the cut, a few characters may shape with the ones after them: the
    // start reaches two em beyond the width, so the line ends before them.
    const double reach = std::max(0.0, width) + 2 * font.size();
    const std::size_t longest = characterStart(text, kLongestShownText);
    // Starts of twice the length each time: what is measured stays within
    // twice what is kept.
    for (std::size_t take = kShortText / 4;; take *= 2) {
        const std::size_t cut = characterStart(text, std::min(take, kLongestShownText));
        if (cut >= text.size()) return text;
        const std::string_view start = text.substr(0, cut);
        if (cut >= longest || gfx::measureText(start, font).width > reach) return start;
    }
}

double WrappedTextHeight(std::string_view text, const gfx::Font& font, double wrapWidth, double mostHeight) {
    if (text.empty()) return 0;
    const double lineH = font.lineHeight();
    const double lines = lineH > 0 ? std::max(1.0, std::ceil(mostHeight / lineH)) : 1;
    // Each wrapped line holds less than its width and one character more.
    const std::string_view shown = TextFillingWidth(text, font, lines * (wrapWidth + 2 * font.size()));
    const double height = gfx::measureText(shown, font, wrapWidth, gfx::LineBreak::CharWrap).height;
    return shown.size() < text.size() ? std::min(height, lines * lineH) : height;
}
