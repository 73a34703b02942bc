/*
 * Measures and draws words for the page engine, with a quick path over single glyphs and a slow
 * one through a pango layout. A word is decoded one character at a time and looked up in a
 * per-font glyph cache; one character the font lacks sends the whole word to the slow path. Both
 * measuring and drawing make that choice by the same test, so a word is drawn the way it was
 * measured. Calls into the shared text engine hold its mutex, while the caches here have no lock
 * of their own.
 */
#include "html/HtmlFont.h"

#include <cmath>
#include <map>
#include <mutex>

#include "gfx/TextEngine.h"

namespace html {

// Needs i < text.size(). The lead byte gives the length and the top bits, and each further byte
// adds six: C3 A9 gives 3, then (3 << 6) | 29 hex = E9 hex.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    int length = 1;
    char32_t c = 0xFFFD;
    if (b0 < 0x80) {
        c = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        c = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text costs one byte, so decoding resumes at the very
    // next byte and a caller's loop still moves forward.
    if (i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += length;
    return c;
}

std::shared_ptr<HtmlFont> HtmlFont::shared(const std::string& family, int size, int weight, bool italic,
                                           unsigned decoration) {
    static std::map<std::string, std::shared_ptr<HtmlFont>> fonts;
    constexpr std::size_t kKept = 96;
    const std::string key = family + "|" + std::to_string(size) + "|" + std::to_string(weight) + "|" +
                            (italic ? "i" : "n") + "|" + std::to_string(decoration);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    // At 96 fonts, those with a use count of 1, held by the map alone, are dropped. Fonts still in
    // use stay, so the map can grow past 96.
    if (fonts.size() >= kKept) {
        for (auto it = fonts.begin(); it != fonts.end();)
            it = it->second.use_count() == 1 ? fonts.erase(it) : std::next(it);
    }
    auto font = std::make_shared<HtmlFont>(family, size, weight, italic, decoration);
    fonts.emplace(key, font);
    return font;
}

HtmlFont::HtmlFont(const std::string& family, int size, int weight, bool italic, unsigned decoration)
    : size_(size), decoration_(decoration) {
    description_ = pango_font_description_new();
    pango_font_description_set_family(description_, family.c_str());
    // An absolute size is in device units, not scaled by a screen resolution: 16 is passed as 16 *
    // 1024 = 16384.
    pango_font_description_set_absolute_size(description_, double(size) * PANGO_SCALE);
    // A weight below 100 becomes the normal 400 and one above 900 becomes 900; 650 passes as it
    // is.
    pango_font_description_set_weight(description_, PangoWeight(weight < 100   ? 400
                                                                : weight > 900 ? 900
                                                                               : weight));
    pango_font_description_set_style(description_, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    auto& engine = gfx::TextEngine::shared();
    std::lock_guard lock(engine.mutex());
    font_ = pango_context_load_font(engine.context(), description_);
    if (font_ && PANGO_IS_CAIRO_FONT(font_))
        scaledFont_ = cairo_scaled_font_reference(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font_)));
    PangoFontMetrics* metrics =
        pango_context_get_metrics(engine.context(), description_, pango_language_from_string("zh-cn"));
    const double unit = PANGO_SCALE;
    ascent_ = int(std::ceil(pango_font_metrics_get_ascent(metrics) / unit));
    descent_ = int(std::ceil(pango_font_metrics_get_descent(metrics) / unit));
    // Pango measures the position upwards from the baseline, so an underline below it is negative:
    // -2048 units become 2 points down.
    underlinePosition_ = -pango_font_metrics_get_underline_position(metrics) / unit;
    lineThickness_ = std::max(1.0, pango_font_metrics_get_underline_thickness(metrics) / unit);
    strikethroughPosition_ = pango_font_metrics_get_strikethrough_position(metrics) / unit;
    pango_font_metrics_unref(metrics);
    // Half the size stands in, 8 for size 16, unless the font has an "x" whose inked height can be
    // measured.
    xHeight_ = int(std::lround(size * 0.5));
    if (font_) {
        hb_codepoint_t x = 0;
        if (hb_font_get_nominal_glyph(pango_font_get_hb_font(font_), 'x', &x) && x != 0) {
            PangoRectangle ink;
            pango_font_get_glyph_extents(font_, x, &ink, nullptr);
            if (ink.height > 0) xHeight_ = int(std::lround(ink.height / unit));
        }
    }
}

HtmlFont::~HtmlFont() {
    auto& engine = gfx::TextEngine::shared();
    std::lock_guard lock(engine.mutex());
    if (scaledFont_) cairo_scaled_font_destroy(scaledFont_);
    if (font_) g_object_unref(font_);
    pango_font_description_free(description_);
}

const HtmlFont::Glyph& HtmlFont::glyph(char32_t c) {
    // The entry goes in as not present before the lookup, so a missing character is remembered too
    // and the engine's lock is taken only on first sight. References into an unordered_map survive
    // later insertions.
    auto [it, inserted] = glyphs_.try_emplace(c);
    if (!inserted || !font_ || !scaledFont_) return it->second;
    auto& engine = gfx::TextEngine::shared();
    std::lock_guard lock(engine.mutex());
    hb_codepoint_t index = 0;
    // Glyph 0 is the font's mark for a missing character, so it counts as absent.
    if (hb_font_get_nominal_glyph(pango_font_get_hb_font(font_), c, &index) && index != 0) {
        PangoRectangle logical;
        pango_font_get_glyph_extents(font_, index, nullptr, &logical);
        it->second = {PangoGlyph(index), logical.width / double(PANGO_SCALE), true};
    }
    return it->second;
}

double HtmlFont::glyphWidth(std::string_view word) {
    double width = 0;
    for (std::size_t i = 0; i < word.size();) {
        const char32_t c = nextCodePoint(word, i);
        // Control characters (a tab in preformatted text) need the layout.
        if (c < 0x20) return -1;
        const Glyph& g = glyph(c);
        if (!g.present) return -1;
        width += g.advance;
    }
    return width;
}

double HtmlFont::layoutWidth(std::string_view word) {
    auto& engine = gfx::TextEngine::shared();
    std::lock_guard lock(engine.mutex());
    PangoLayout* layout = pango_layout_new(engine.context());
    pango_layout_set_font_description(layout, description_);
    pango_layout_set_text(layout, word.data(), int(word.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return logical.width / double(PANGO_SCALE);
}

int HtmlFont::width(std::string_view word) {
    if (word.empty()) return 0;
    const std::string key(word);
    // A cached width is already rounded: 12.3 is kept as 13, while 12.0004 less the hair is
    // 11.9994 and is kept as 12.
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    double w = glyphWidth(word);
    if (w < 0) w = layoutWidth(word);
    // Rounded up (less a hair, so that whole widths stay whole): the engine
    // places words at whole points, and a word must not reach into the next.
    const int whole = int(std::ceil(w - 1e-3));
    // The whole cache is emptied at the limit; widths are simply measured again when next asked
    // for.
    if (widths_.size() >= kMaxWidths) widths_.clear();
    widths_.emplace(key, whole);
    return whole;
}

bool HtmlFont::appendGlyphs(std::string_view word, double x, double baseline,
                            std::vector<cairo_glyph_t>& run) {
    const std::size_t start = run.size();
    for (std::size_t i = 0; i < word.size();) {
        const char32_t c = nextCodePoint(word, i);
        const Glyph& g = c < 0x20 ? Glyph{} : glyph(c);
        if (!g.present) {
            // Takes back the glyphs already added for this word, leaving those of earlier words,
            // so the caller can draw it whole with drawWithLayout().
            run.resize(start);
            return false;
        }
        run.push_back({g.index, x, baseline});
        // Moves by the exact advance; only the word's total width is rounded.
        x += g.advance;
    }
    return true;
}

void HtmlFont::drawWithLayout(cairo_t* cr, std::string_view word, double x, double baseline) {
    auto& engine = gfx::TextEngine::shared();
    std::lock_guard lock(engine.mutex());
    PangoLayout* layout = pango_layout_new(engine.context());
    pango_layout_set_font_description(layout, description_);
    pango_layout_set_text(layout, word.data(), int(word.size()));
    // A layout is drawn from its top, so its own baseline is taken off: with the baseline at 100
    // and 12 inside the layout, drawing starts at 88.
    cairo_move_to(cr, x, baseline - pango_layout_get_baseline(layout) / double(PANGO_SCALE));
    pango_cairo_show_layout(cr, layout);
    // Drops the current point set above, so that it does not become part of the next path drawn.
    cairo_new_path(cr);
    g_object_unref(layout);
}

} // namespace html
