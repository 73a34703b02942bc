/*
 * Finds where wrapped lines begin by laying the text out once with the shared engine and reading
 * each line's start index. The text is cut and made valid before the lock is taken; the engine's
 * tables are touched only under it.
 */
#include "gfx/TextLines.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "TextEngine.h"

namespace gfx {

std::vector<std::uint32_t> wrappedLineStarts(std::string_view text, const Font& font, double width,
                                             LineBreak lineBreak) {
    if (text.empty()) return {0};
    if (text.size() > kMostPieceBytes) {
        // Steps back over continuation bytes so that no character is split: a 3-byte one starting
        // at 65535 moves the cut there.
        std::size_t end = kMostPieceBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text = text.substr(0, end);
    }
    // What pango is handed keeps every byte where it was, so that its line
    // starts are offsets into text.
    TextEngine::LayoutKey key;
    key.text.assign(text);
    for (char& c : key.text)
        if (c == '\0') c = ' ';
    const char* end = nullptr;
    while (!g_utf8_validate(key.text.data(), gssize(key.text.size()), &end))
        key.text[std::size_t(end - key.text.data())] = '?';
    // The cap keeps the product within int (1e6 * 1024 = 1.024e9); a zero, negative or non-finite
    // width means no limit.
    key.width = std::isfinite(width) && width > 0 ? int(std::lround(std::min(width, 1e6) * PANGO_SCALE)) : -1;
    key.wrap = lineBreak == LineBreak::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR;

    std::vector<std::uint32_t> starts;
    TextEngine& engine = TextEngine::shared();
    std::lock_guard<std::mutex> lock(engine.mutex());
    // Called to register the font, which newLayout() looks up by key.font.
    engine.fontDescription(font);
    key.font = font.description();
    PangoLayout* layout = engine.newLayout(key);
    starts.reserve(std::size_t(pango_layout_get_line_count(layout)));
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next)
        starts.push_back(std::uint32_t(static_cast<PangoLayoutLine*>(l->data)->start_index));
    g_object_unref(layout);
    if (starts.empty()) starts.push_back(0);
    return starts;
}

} // namespace gfx
