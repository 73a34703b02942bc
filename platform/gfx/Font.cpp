/*
 * Turns a family name and a size into a font this machine can draw, and measures it with Pango.
 * The factories settle family, weight and a usable size, then build a description string. That
 * string is the key under which measurements are kept, so it has to follow any change of family,
 * size or weight. Family lookup and measuring both hold the mutex of the shared TextEngine.
 */
#include "gfx/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "TextEngine.h"

namespace gfx {

namespace {

// NaN, infinity, zero and negative sizes become 1, and 5000 is cut to 1000.
double sane(double size) {
    return std::isfinite(size) && size > 0 ? std::min(size, 1000.0) : 1;
}

struct Metrics {
    double lineHeight = 0, ascender = 0, descender = 0, ideograph = 0;
};

Metrics metricsFor(const Font& font) {
    TextEngine& engine = TextEngine::shared();
    std::lock_guard<std::mutex> lock(engine.mutex());
    // Read and written only under the engine's mutex. Entries are not evicted, so one stays for
    // each distinct description.
    static std::unordered_map<std::string, Metrics> cache;
    const std::string& key = font.description();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    PangoFontDescription* desc = engine.fontDescription(font);
    Metrics m;
    PangoLayout* l = engine.layout({"国", key});
    PangoRectangle ink, logical;
    pango_layout_get_extents(l, &ink, &logical);
    m.lineHeight = double(logical.height) / PANGO_SCALE;
    m.ideograph = double(ink.height) / PANGO_SCALE;
    // The baseline is measured from the top of the layout, so ascender and descender add up to
    // lineHeight.
    m.ascender = double(pango_layout_get_baseline(l)) / PANGO_SCALE;
    m.descender = m.lineHeight - m.ascender;
    (void)desc;
    cache.emplace(key, m);
    return m;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

} // namespace

Font Font::system(double size) {
    return Font(std::string(kSystemFamily), std::string(kSystemFamily), sane(size), false);
}

Font Font::boldSystem(double size) {
    return Font(std::string(kSystemFamily), std::string(kSystemFamily), sane(size), true);
}

Font::Substitute Font::substituteFor(std::string_view family) {
    // Families an iOS screen may name, and what stands in for them here.
    if (family == "Marker Felt" || family == "MarkerFelt-Thin" || family == "MarkerFelt-Wide")
        return {std::string(kSystemFamily), true};
    const bool bold = family.find("Bold") != std::string_view::npos ||
                      family.find("Heavy") != std::string_view::npos ||
                      family.find("Black") != std::string_view::npos;
    return {std::string(kSystemFamily), bold};
}

Font Font::named(std::string_view family, double size) {
    std::string name(family);
    // "Helvetica-Bold" style names: family and weight.
    std::string base = name;
    bool bold = false;
    for (std::string_view suffix : {"-Bold", "-BoldMT", " Bold"}) {
        if (endsWith(base, suffix)) {
            base.resize(base.size() - suffix.size());
            bold = true;
            break;
        }
    }
    bool present = false;
    // A name such as "-Bold" leaves nothing to look up and goes to the substitute.
    if (!base.empty()) {
        TextEngine& engine = TextEngine::shared();
        std::lock_guard<std::mutex> lock(engine.mutex());
        present = engine.hasFamily(base);
    }
    if (present) return Font(base, name, sane(size), bold);
    // Pass the full name, not base, so that a missing "Foo-Bold" still comes out bold.
    Substitute s = substituteFor(name);
    return Font(s.family, name, sane(size), s.bold);
}

Font Font::withSize(double size) const {
    Font f = *this;
    f.size_ = sane(size);
    // Without a new description the copy would find the metrics of the old size.
    f.describe();
    return f;
}

Font Font::bold() const {
    Font f = *this;
    f.bold_ = true;
    f.describe();
    return f;
}

double Font::lineHeight() const {
    return metricsFor(*this).lineHeight;
}
double Font::ascender() const {
    return metricsFor(*this).ascender;
}
double Font::descender() const {
    return metricsFor(*this).descender;
}
double Font::ideographHeight() const {
    return metricsFor(*this).ideograph;
}

void Font::describe() {
    char size[32];
    // sane() caps the size at 1000, so the longest text, "1000.000px", fits the buffer.
    std::snprintf(size, sizeof size, "%.3fpx", size_);
    description_ = family_ + (bold_ ? ", Bold " : ", ") + size;
}

} // namespace gfx
