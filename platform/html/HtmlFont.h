#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace html {

// One font of a page (family, size in points, weight, style, decoration),
// measuring and drawing the words the layout engine hands over.
//
// Most words are one ideograph or a short run of Latin letters, all in the
// font itself: they are measured from cached glyph advances and drawn as
// glyph runs, without shaping. A word with a character the font lacks (an
// emoji, a rare ideograph) goes through a full pango layout, which finds a
// fallback font. Fonts are shared by every page (shared()), so that what
// they measured and drew stays warm from one page to the next. Main thread
// only.
class HtmlFont {
public:
    // The font of these properties, made on first use and kept while the
    // process runs (fewer than a hundred are ever needed; past that, those
    // no page holds are let go).
    static std::shared_ptr<HtmlFont> shared(const std::string& family, int size, int weight, bool italic,
                                            unsigned decoration);

    HtmlFont(const std::string& family, int size, int weight, bool italic, unsigned decoration);
    ~HtmlFont();
    HtmlFont(const HtmlFont&) = delete;
    HtmlFont& operator=(const HtmlFont&) = delete;

    int size() const { return size_; }
    unsigned decoration() const { return decoration_; }
    // Whole points, as the layout engine counts.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int height() const { return ascent_ + descent_; }
    int xHeight() const { return xHeight_; }
    // Below the baseline (positive) and thickness of an underline; above the
    // baseline for a line through.
    double underlinePosition() const { return underlinePosition_; }
    double lineThickness() const { return lineThickness_; }
    double strikethroughPosition() const { return strikethroughPosition_; }

    // Width of a word in whole points (rounded up), cached.
    int width(std::string_view word);

    // Glyphs of a word placed from x along the baseline, appended to run;
    // false (run unchanged) when the font lacks one of its characters.
    bool appendGlyphs(std::string_view word, double x, double baseline, std::vector<cairo_glyph_t>& run);
    cairo_scaled_font_t* scaledFont() const { return scaledFont_; }
    // The slow path: draws the word through a pango layout (fallback fonts)
    // with its baseline at (x, baseline), in the current source.
    void drawWithLayout(cairo_t* cr, std::string_view word, double x, double baseline);

private:
    struct Glyph {
        PangoGlyph index = 0;
        double advance = 0;
        bool present = false;
    };

    int size_;
    unsigned decoration_;
    PangoFontDescription* description_ = nullptr;
    PangoFont* font_ = nullptr;
    cairo_scaled_font_t* scaledFont_ = nullptr;
    int ascent_ = 0;
    int descent_ = 0;
    int xHeight_ = 0;
    double underlinePosition_ = 0;
    double lineThickness_ = 1;
    double strikethroughPosition_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<std::string, int> widths_;
    static constexpr std::size_t kMaxWidths = 50000; // words remembered before starting afresh

    const Glyph& glyph(char32_t c);
    // The word's width from glyph advances; negative when a glyph is missing.
    double glyphWidth(std::string_view word);
    double layoutWidth(std::string_view word);
};

// Decodes one UTF-8 character at text[i] and moves i past it; U+FFFD for a
// bad sequence (one byte consumed).
char32_t nextCodePoint(std::string_view text, std::size_t& i);

} // namespace html
