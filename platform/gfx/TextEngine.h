#pragma once

#include <pango/pangocairo.h>

#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "gfx/Font.h"
#include "gfx/Text.h"

namespace gfx {

// The one pango setup behind all text: a private font map and context with
// fixed font options (no hinting, unrounded positions), so that measuring
// gives the same figures everywhere and matches what is drawn. Layouts are
// cached by text, font and wrapping: the most recent kMaxLayouts, of texts
// of kMaxCachedTextBytes in all at the most (a layout holds many times its
// text). Use under lock().
class TextEngine {
public:
    static TextEngine& shared();

    std::mutex& mutex() { return mutex_; }

    struct LayoutKey {
        std::string text;
        std::string font;
        int width = -1;  // pango units, -1: none
        int height = -1; // pango height (negative: lines)
        int wrap = 0;
        int ellipsize = 0;
        int align = 0;
        bool operator==(const LayoutKey&) const = default;
    };

    // A layout for the text laid out as asked; owned by the engine, valid
    // until the next call. A text longer than kMaxCachedTextBytes / 8 is
    // laid out and kept until the next call only.
    PangoLayout* layout(const LayoutKey& key);
    // A layout made as layout() makes it, but kept by no cache: the caller
    // owns it (g_object_unref). For texts laid out once and let go.
    PangoLayout* newLayout(const LayoutKey& key);
    PangoFontDescription* fontDescription(const Font& font);
    bool hasFamily(const std::string& family);
    PangoContext* context() const { return context_; }

    static constexpr std::size_t kMaxLayouts = 512;
    static constexpr std::size_t kMaxCachedTextBytes = std::size_t(1) << 20;

    // What the layouts made since resetStats() were handed (see
    // gfx::TextLayoutStats).
    TextLayoutStats& stats() { return stats_; }

private:
    TextEngine();
    struct KeyHash {
        std::size_t operator()(const LayoutKey& k) const;
    };
    std::mutex mutex_;
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    std::unordered_map<std::string, PangoFontDescription*> fonts_;
    // Line spacing of the fonts that set their own (the system family).
    std::unordered_map<std::string, PangoAttrList*> lineSpacing_;
    std::unordered_map<std::string, bool> families_;
    std::list<std::pair<LayoutKey, PangoLayout*>> lru_;
    std::unordered_map<LayoutKey, std::list<std::pair<LayoutKey, PangoLayout*>>::iterator, KeyHash> layouts_;
    std::size_t cachedBytes_ = 0;
    // The last layout of a text too long to cache.
    PangoLayout* scratch_ = nullptr;
    TextLayoutStats stats_;
};

} // namespace gfx
