/*
 * Builds pango layouts and keeps them for reuse, so that a repeated key is laid out once while it
 * stays cached. A font has to pass through fontDescription() before its string is used in a key,
 * because layout() and newLayout() only look it up. Cached layouts sit in a list ordered by last
 * use, with a map from key to list position. Nothing here takes the mutex: callers hold it across
 * the call and for as long as they use the layout.
 */
#include "TextEngine.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace gfx {

TextEngine& TextEngine::shared() {
    static TextEngine* engine = new TextEngine(); // lives for the process
    return *engine;
}

TextEngine::TextEngine() {
    fontMap_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(fontMap_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    // At 72 dpi a point is one unit of user space.
    pango_cairo_context_set_resolution(context_, 72);
    pango_context_set_round_glyph_positions(context_, FALSE);
    pango_context_set_language(context_, pango_language_from_string("zh-cn"));
}

std::size_t TextEngine::KeyHash::operator()(const LayoutKey& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>()(k.font));
    mix(std::size_t(k.width));
    mix(std::size_t(k.height));
    // Ellipsize runs from 0 to 3 and align from 0 to 2, so the fields share no bits: wrap 2,
    // ellipsize 3 and align 1 give 32 + 12 + 1 = 45.
    mix(std::size_t(k.wrap * 16 + k.ellipsize * 4 + k.align));
    return h;
}

PangoFontDescription* TextEngine::fontDescription(const Font& font) {
    const std::string key = font.description();
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    PangoFontDescription* d = pango_font_description_new();
    if (font.family() == Font::kSystemFamily) {
        // The preferred face first; where it is missing (or lacks a glyph)
        // the fallback draws.
        const std::string families = std::string(Font::kSystemFamily) + "," + std::string(Font::kFallbackFamily);
        pango_font_description_set_family(d, families.c_str());
        PangoAttrList* spacing = pango_attr_list_new();
        // The height is in 1/1024 of a point: 10 points at a spacing of 1.17 would give 11980.8,
        // rounded to 11981.
        pango_attr_list_insert(spacing, pango_attr_line_height_new_absolute(
                                            int(std::lround(font.size() * Font::kSystemLineSpacing * PANGO_SCALE))));
        lineSpacing_.emplace(key, spacing);
    } else {
        pango_font_description_set_family(d, font.family().c_str());
    }
    pango_font_description_set_weight(d, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(d, font.size() * PANGO_SCALE);
    fonts_.emplace(key, d);
    return d;
}

bool TextEngine::hasFamily(const std::string& family) {
    if (auto it = families_.find(family); it != families_.end()) return it->second;
    PangoFontFamily** list = nullptr;
    int n = 0;
    pango_font_map_list_families(fontMap_, &list, &n);
    bool found = false;
    for (int i = 0; i < n && !found; ++i)
        found = g_ascii_strcasecmp(pango_font_family_get_name(list[i]), family.c_str()) == 0;
    // Only the array is freed; the families in it belong to the font map.
    g_free(list);
    families_.emplace(family, found);
    return found;
}

PangoLayout* TextEngine::layout(const LayoutKey& key) {
    if (auto it = layouts_.find(key); it != layouts_.end()) {
        // Splicing keeps iterators valid, so the map's entry needs no update.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->second;
    }
    PangoLayout* l = newLayout(key);
    // Above 131072 bytes (1 MiB / 8) a text bypasses the cache, and asking for it again lays it
    // out anew.
    if (key.text.size() > kMaxCachedTextBytes / 8) {
        if (scratch_) g_object_unref(scratch_);
        scratch_ = l;
        return l;
    }
    lru_.emplace_front(key, l);
    layouts_.emplace(key, lru_.begin());
    cachedBytes_ += key.text.size();
    // The new entry is at the front and holds at most an eighth of the byte limit, so the loop
    // stops before reaching it.
    while (lru_.size() > kMaxLayouts || cachedBytes_ > kMaxCachedTextBytes) {
        cachedBytes_ -= lru_.back().first.text.size();
        // This has to precede pop_back(), which destroys the key it reads.
        layouts_.erase(lru_.back().first);
        g_object_unref(lru_.back().second);
        lru_.pop_back();
    }
    return l;
}

PangoLayout* TextEngine::newLayout(const LayoutKey& key) {
    stats_.layouts += 1;
    stats_.mostBytes = std::max(stats_.mostBytes, key.text.size());
    PangoLayout* l = pango_layout_new(context_);
    pango_layout_set_text(l, key.text.c_str(), int(key.text.size()));
    auto fit = fonts_.find(key.font);
    // With a font that was never registered, the layout keeps the context's default font.
    if (fit != fonts_.end()) pango_layout_set_font_description(l, fit->second);
    if (auto sit = lineSpacing_.find(key.font); sit != lineSpacing_.end()) pango_layout_set_attributes(l, sit->second);
    pango_layout_set_width(l, key.width);
    pango_layout_set_height(l, key.height);
    pango_layout_set_wrap(l, PangoWrapMode(key.wrap));
    pango_layout_set_ellipsize(l, PangoEllipsizeMode(key.ellipsize));
    pango_layout_set_alignment(l, PangoAlignment(key.align));
    return l;
}

} // namespace gfx

// fontconfig and pango keep their caches for the life of the process and
// free them nowhere; the leak checker of sanitized builds is told so. (Any
// program that draws text links this file.)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0."
           "so\n";
}

extern "C" const char* __lsan_default_options() {
    // Keeps the leak checker from listing the suppressions it matched at exit.
    return "print_suppressions=0";
}
