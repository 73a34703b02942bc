#include "gfx/Text.h"

#include <algorithm>
#include <cmath>

#include "TextEngine.h"
#include "gfx/Context.h"

namespace gfx {

namespace {

// Valid UTF-8 without NULs; one-line texts also lose their line breaks.
std::string clean(std::string_view text, bool oneLine) {
    std::string s(text);
    for (char& c : s)
        if (c == '\0') c = ' ';
    if (!g_utf8_validate(s.data(), gssize(s.size()), nullptr)) {
        gchar* valid = g_utf8_make_valid(s.data(), gssize(s.size()));
        s = valid;
        g_free(valid);
    }
    if (oneLine) {
        std::string out;
        out.reserve(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
            out.push_back(s[i] == '\n' || s[i] == '\r' ? ' ' : s[i]);
        }
        s.swap(out);
    }
    return s;
}

bool isWrapping(LineBreak mode) {
    return mode == LineBreak::WordWrap || mode == LineBreak::CharWrap || mode == LineBreak::Clip;
}

int pangoWrap(LineBreak mode) {
    return mode == LineBreak::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR;
}

int pangoEllipsize(LineBreak mode) {
    switch (mode) {
    case LineBreak::HeadTruncation:
        return PANGO_ELLIPSIZE_START;
    case LineBreak::MiddleTruncation:
        return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreak::TailTruncation:
        return PANGO_ELLIPSIZE_END;
    default:
        return PANGO_ELLIPSIZE_NONE;
    }
}

int pangoAlign(TextAlignment a) {
    return a == TextAlignment::Center  ? PANGO_ALIGN_CENTER
           : a == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                       : PANGO_ALIGN_LEFT;
}

TextEngine::LayoutKey keyFor(std::string text) {
    TextEngine::LayoutKey key;
    key.text = std::move(text);
    return key;
}

bool limited(double width) {
    return std::isfinite(width) && width > 0;
}
int toPango(double v) {
    return int(std::lround(std::min(v, 1e6) * PANGO_SCALE));
}

struct Laid {
    double width = 0;  // logical width in points
    double height = 0; // logical height in points
    int lines = 0;
};

Laid extentsOf(PangoLayout* l) {
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE,
            pango_layout_get_line_count(l)};
}

// How far below its last line the ink of descenders may reach: the system
// family's lines are closer than its own spacing, so "g" and "y" dip past
// the line's bottom. Clips leave room for them; the next line's ink starts
// lower than this.
double descenderRoom(const Font& font) {
    return font.size() * 0.12;
}

// Lays out under the engine's lock and hands the layout to fn.
template <class Fn>
auto withLayout(TextEngine::LayoutKey key, const Font& font, Fn fn) {
    TextEngine& engine = TextEngine::shared();
    std::lock_guard<std::mutex> lock(engine.mutex());
    engine.fontDescription(font);
    key.font = font.description();
    return fn(engine.layout(key));
}

// Where the layout's ink lands when drawn at `at`.
Rect inkBounds(PangoLayout* layout, Point at) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const double x0 = std::min(ink.x, logical.x) / double(PANGO_SCALE);
    const double y0 = std::min(ink.y, logical.y) / double(PANGO_SCALE);
    const double x1 = std::max(ink.x + ink.width, logical.x + logical.width) / double(PANGO_SCALE);
    const double y1 = std::max(ink.y + ink.height, logical.y + logical.height) / double(PANGO_SCALE);
    return Rect(at.x + x0, at.y + y0, x1 - x0, y1 - y0).insetBy(-1, -1);
}

void show(Context& ctx, PangoLayout* layout, Point at, Color color, const Rect* clip) {
    const double alpha = ctx.alpha();
    ctx.paint(
        [&](cairo_t* cr) {
            cairo_save(cr);
            cairo_new_path(cr);
            if (clip) {
                cairo_rectangle(cr, clip->x(), clip->y(), clip->width(), clip->height());
                cairo_clip(cr);
            }
            cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a * alpha);
            cairo_move_to(cr, at.x, at.y);
            pango_cairo_show_layout(cr, layout);
            cairo_new_path(cr);
            cairo_restore(cr);
        },
        clip ? *clip : inkBounds(layout, at));
}

} // namespace

Size measureText(std::string_view text, const Font& font) {
    const double h = font.lineHeight();
    if (text.empty()) return {0, h};
    return withLayout(keyFor(clean(text, true)), font, [&](PangoLayout* l) {
        return Size{extentsOf(l).width, h};
    });
}

Size measureText(std::string_view text, const Font& font, double maxWidth, LineBreak lineBreak) {
    if (!limited(maxWidth)) {
        if (!isWrapping(lineBreak)) return measureText(text, font);
        if (text.empty()) return {0, font.lineHeight()};
        return withLayout(keyFor(clean(text, false)), font, [&](PangoLayout* l) {
            const Laid e = extentsOf(l);
            return Size{e.width, e.height};
        });
    }
    if (!isWrapping(lineBreak) || text.empty()) {
        const Size one = measureText(text, font);
        return {std::min(one.width, maxWidth), one.height};
    }
    TextEngine::LayoutKey key = keyFor(clean(text, false));
    key.width = toPango(maxWidth);
    key.wrap = pangoWrap(lineBreak);
    return withLayout(key, font, [&](PangoLayout* l) {
        const Laid e = extentsOf(l);
        return Size{std::min(e.width, maxWidth), e.height};
    });
}

int lineCount(std::string_view text, const Font& font, double maxWidth, LineBreak lineBreak) {
    if (text.empty()) return 0;
    if (!isWrapping(lineBreak)) return 1;
    TextEngine::LayoutKey key = keyFor(clean(text, false));
    if (limited(maxWidth)) key.width = toPango(maxWidth);
    key.wrap = pangoWrap(lineBreak);
    return withLayout(key, font, [&](PangoLayout* l) { return pango_layout_get_line_count(l); });
}

LineStart lineStartAtOrBefore(std::string_view text, const Font& font, double maxWidth, LineBreak lineBreak,
                              std::size_t at) {
    if (text.empty() || !isWrapping(lineBreak)) return {};
    TextEngine::LayoutKey key = keyFor(clean(text, false));
    if (limited(maxWidth)) key.width = toPango(maxWidth);
    key.wrap = pangoWrap(lineBreak);
    return withLayout(key, font, [&](PangoLayout* l) {
        LineStart found;
        PangoLayoutIter* iter = pango_layout_get_iter(l);
        while (pango_layout_iter_next_line(iter)) {
            const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            if (line->start_index <= 0 || std::size_t(line->start_index) > at) break;
            int y0 = 0;
            pango_layout_iter_get_line_yrange(iter, &y0, nullptr);
            found = {std::size_t(line->start_index), double(y0) / PANGO_SCALE};
        }
        pango_layout_iter_free(iter);
        return found;
    });
}

void addTextToPath(Context& ctx, std::string_view text, Point point, const Font& font) {
    if (text.empty()) return;
    withLayout(keyFor(clean(text, true)), font, [&](PangoLayout* l) {
        cairo_t* cr = ctx.native();
        cairo_move_to(cr, point.x, point.y);
        pango_cairo_layout_path(cr, l);
        return 0;
    });
}

Size drawText(Context& ctx, std::string_view text, Point point, const Font& font, Color color) {
    if (text.empty()) return {0, font.lineHeight()};
    const double h = font.lineHeight();
    return withLayout(keyFor(clean(text, true)), font, [&](PangoLayout* l) {
        show(ctx, l, point, color, nullptr);
        return Size{extentsOf(l).width, h};
    });
}

Size drawText(Context& ctx, std::string_view text, Point point, double width, const Font& font, Color color,
              LineBreak lineBreak) {
    if (!limited(width)) return drawText(ctx, text, point, font, color);
    const double h = font.lineHeight();
    if (text.empty()) return {0, h};
    TextEngine::LayoutKey key = keyFor(clean(text, true));
    key.ellipsize = pangoEllipsize(lineBreak);
    if (key.ellipsize != PANGO_ELLIPSIZE_NONE) key.width = toPango(width);
    return withLayout(key, font, [&](PangoLayout* l) {
        const Rect clip(point.x, point.y, width, h + descenderRoom(font));
        show(ctx, l, point, color, &clip);
        return Size{std::min(extentsOf(l).width, width), h};
    });
}

Size drawTextInRect(Context& ctx, std::string_view text, const Rect& rect, const Font& font, Color color,
                    TextAlignment alignment, LineBreak lineBreak) {
    return drawTextInRect(ctx, text, rect, font, color, alignment, lineBreak, 0);
}

Size drawTextInRect(Context& ctx, std::string_view text, const Rect& rect, const Font& font, Color color,
                    TextAlignment alignment, LineBreak lineBreak, int maxLines) {
    if (text.empty() || rect.width() <= 0) return {0, 0};
    const double lineH = font.lineHeight();
    // Whole lines that fit, at least one.
    int fit = lineH > 0 ? int(std::floor((rect.height() + 1e-6) / lineH)) : 1;
    fit = std::max(1, fit);
    const int limit = maxLines > 0 ? std::min(maxLines, fit) : fit;

    TextEngine::LayoutKey key = keyFor(clean(text, false));
    key.width = toPango(rect.width());
    key.wrap = pangoWrap(lineBreak);
    key.align = pangoAlign(alignment);
    key.ellipsize = pangoEllipsize(lineBreak);
    if (key.ellipsize != PANGO_ELLIPSIZE_NONE) key.height = -limit;
    return withLayout(key, font, [&](PangoLayout* l) {
        const Laid e = extentsOf(l);
        const int lines = std::min(e.lines, limit);
        const double height = std::min(e.height, lines * lineH);
        const Rect clip(rect.x() - 1e4, rect.y(), rect.width() + 2e4, std::max(height, lineH) + descenderRoom(font));
        show(ctx, l, rect.origin, color, &clip);
        return Size{std::min(e.width, rect.width()), height};
    });
}

std::string truncatedText(std::string_view text, const Font& font, double width, LineBreak lineBreak) {
    const std::string s = clean(text, true);
    if (!limited(width) || measureText(s, font).width <= width) return s;
    static const std::string ellipsis = "…";
    // Character boundaries.
    std::vector<std::size_t> cuts;
    for (const char* p = s.c_str(); *p; p = g_utf8_next_char(p))
        cuts.push_back(std::size_t(p - s.c_str()));
    cuts.push_back(s.size());
    const std::size_t n = cuts.size() - 1; // characters
    auto build = [&](std::size_t keep) {
        switch (lineBreak) {
        case LineBreak::HeadTruncation:
            return ellipsis + s.substr(cuts[n - keep]);
        case LineBreak::MiddleTruncation: {
            const std::size_t front = (keep + 1) / 2, back = keep / 2;
            return s.substr(0, cuts[front]) + ellipsis + s.substr(cuts[n - back]);
        }
        default:
            return s.substr(0, cuts[keep]) + ellipsis;
        }
    };
    std::size_t lo = 0, hi = n; // largest keep that fits
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (measureText(build(mid), font).width <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return build(lo);
}

} // namespace gfx
