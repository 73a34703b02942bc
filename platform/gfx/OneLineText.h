#pragma once

#include <cstddef>
#include <string_view>

namespace gfx {

// What a row drawn on one line can show of a text: no more than its first
// kOneLineShownBytes, cut at a character. Any text that long runs past the
// edge of every screen, so a row that draws the head draws what the whole
// would, laying out only as much as that.
inline constexpr std::size_t kOneLineShownBytes = 4096;

inline std::string_view oneLineShown(std::string_view text) {
    if (text.size() <= kOneLineShownBytes) return text;
    std::size_t end = kOneLineShownBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace gfx
