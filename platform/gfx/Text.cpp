#include "gfx/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "TextEngine.h"
#include "gfx/Context.h"
#include "gfx/OneLineText.h"
#include "gfx/TextLines.h"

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

// ---- What a view shows of a text

// A text whose start up to its shown lines' line breaks is no longer than
// this is laid out whole (ordinary texts, as they always were); a longer one
// a probe at a time.
constexpr std::size_t kLaidWholeBytes = 2048;
constexpr std::size_t kProbeBytes = 1024;
// Widths from this on wrap no line that could be shown: the text's own
// lines are what shows, each cut as one line is.
constexpr double kUnwrappedWidth = 1e5;

int linesAllowed(int lines) {
    return lines <= 0 ? kMostLinesShown : std::min(lines, kMostLinesShown);
}

bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// `at` moved back to the start of the character it is in.
std::size_t atCharacter(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && continuation(text[at]))
        --at;
    return at;
}

// The most bytes one line of `width` holds (see mostShownBytes).
std::size_t lineBytes(const Font& font, double width) {
    const double chars = width / (std::max(font.size(), 1.0) * kNarrowestAdvance) + 1;
    return std::size_t(std::min(chars, 1e6)) * 4;
}

// Where the n-th line break (LF, CR or CR LF alike) of text is, or npos.
std::size_t nthBreak(std::string_view text, int n) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        if (--n == 0) return i;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return std::string_view::npos;
}

// Where the lines of a piece wrapped within width begin, as the piece's
// layout (kept in the cache: a text measured and then drawn, or drawn
// again, probes again) breaks them. Bytes pango would not take are laid out
// one for one, so that the offsets hold.
std::vector<std::uint32_t> probeLines(std::string_view piece, const Font& font, double width, int wrap) {
    TextEngine::LayoutKey key;
    key.text.assign(piece);
    for (char& c : key.text)
        if (c == '\0') c = ' ';
    const char* end = nullptr;
    while (!g_utf8_validate(key.text.data(), gssize(key.text.size()), &end))
        key.text[std::size_t(end - key.text.data())] = '?';
    key.width = toPango(width);
    key.wrap = wrap;
    return withLayout(std::move(key), font, [](PangoLayout* l) {
        std::vector<std::uint32_t> starts;
        for (GSList* line = pango_layout_get_lines_readonly(l); line; line = line->next)
            starts.push_back(std::uint32_t(static_cast<PangoLayoutLine*>(line->data)->start_index));
        if (starts.empty()) starts.push_back(0);
        return starts;
    });
}

// Where line `lines` (counted from 0: the first not shown) of a text
// wrapped within width begins, or text.size() when it has no such line.
// The text is laid out a probe of kProbeBytes at a time: a probe's lines
// but its last break as the whole text's do (the characters after them are
// in the probe), and the next probe starts where its last line does. A
// line longer than a probe is probed again with twice the bytes, up to the
// most a line holds; longer than that (characters that take no room), it
// ends where the probe does.
std::size_t lineStartAfter(std::string_view text, const Font& font, double width, int lines, int wrap) {
    const std::size_t most = std::max(kProbeBytes, lineBytes(font, width));
    std::size_t at = 0, bytes = kProbeBytes;
    int before = 0; // lines that begin before `at`
    while (at < text.size()) {
        std::size_t end = std::min(text.size(), at + bytes);
        if (end < text.size()) end = std::max(at + 1, atCharacter(text, end));
        const bool last = end == text.size();
        const std::vector<std::uint32_t> starts = probeLines(text.substr(at, end - at), font, width, wrap);
        std::size_t whole = last ? starts.size() : starts.size() - 1;
        if (whole == 0) {
            if (bytes < most) {
                bytes *= 2;
                continue;
            }
            whole = 1;
        }
        const std::size_t next = whole < starts.size() ? starts[whole] : end - at;
        if (before + int(whole) > lines) return at + starts[std::size_t(lines - before)];
        if (last) return text.size();
        if (before + int(whole) == lines) return at + next;
        before += int(whole);
        at += next;
        bytes = kProbeBytes;
    }
    return text.size();
}

// What is laid out of a text shown in `lines` lines within width: its
// start, as far as the line after them begins, and whether it goes on past
// that. Without a width (or one no line of a screen reaches), the text's
// first lines, each cut as one line is.
struct Shown {
    std::string text;
    bool cut = false;
};

Shown shownOf(std::string_view text, const Font& font, double width, int lines, int wrap) {
    lines = linesAllowed(lines);
    Shown shown;
    if (!limited(width) || width >= kUnwrappedWidth) {
        std::size_t at = 0;
        for (int n = 0; n < lines; ++n) {
            std::size_t end = at;
            while (end < text.size() && text[end] != '\n' && text[end] != '\r')
                ++end;
            const std::string_view line = text.substr(at, end - at);
            const std::string_view head = oneLineShown(line);
            shown.cut = shown.cut || head.size() < line.size();
            if (n > 0) shown.text.push_back('\n');
            shown.text.append(head);
            if (end == text.size()) {
                at = end + 1;
                break;
            }
            at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        }
        shown.cut = shown.cut || at <= text.size();
        if (!shown.cut) shown.text.assign(text);
        return shown;
    }
    const std::size_t bound = mostShownBytes(font, width, lines);
    std::size_t end = text.size() > bound ? atCharacter(text, bound) : text.size();
    shown.cut = end < text.size();
    if (const std::size_t at = nthBreak(text.substr(0, end), lines); at != std::string_view::npos) {
        end = at;
        shown.cut = true;
    }
    if (end > kLaidWholeBytes) {
        const std::size_t stop = lineStartAfter(text.substr(0, end), font, width, lines, wrap);
        shown.cut = shown.cut || stop < end;
        end = stop;
    }
    shown.text.assign(text.substr(0, end));
    return shown;
}

// The last `bytes` of a text (or fewer), from a character's start.
std::string_view lastBytes(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t at = text.size() - bytes;
    while (at < text.size() && continuation(text[at]))
        ++at;
    return text.substr(at);
}

// What one line as wide as `width` can show of a text: as many bytes as the
// width holds (kOneLineShownBytes at least), and without a width
// kMostPieceBytes, a line wider than any screen or any grid's column a
// reply's cell could fill.
std::size_t oneLineBytes(const Font& font, double width) {
    if (!limited(width)) return kMostPieceBytes;
    return std::clamp(lineBytes(font, width), kOneLineShownBytes, kMostPieceBytes);
}

std::string_view firstBytes(std::string_view text, std::size_t bytes) {
    return text.size() <= bytes ? text : text.substr(0, atCharacter(text, bytes));
}

// What one line cut by `mode` shows of a text: its first `bytes` (its last
// ones for a cut at the head; the first and last halves for one in the
// middle).
Shown oneLineOf(std::string_view text, LineBreak mode, std::size_t bytes) {
    if (text.size() <= bytes) return {std::string(text), false};
    switch (mode) {
    case LineBreak::HeadTruncation:
        return {std::string(lastBytes(text, bytes)), true};
    case LineBreak::MiddleTruncation: {
        std::string both(firstBytes(text, bytes / 2));
        both.append(lastBytes(text, bytes / 2));
        return {std::move(both), true};
    }
    default:
        return {std::string(firstBytes(text, bytes)), true};
    }
}

// The size of a layout's first `lines` lines.
Size firstLines(PangoLayout* l, int lines) {
    PangoLayoutIter* iter = pango_layout_get_iter(l);
    double width = 0;
    int top = 0, bottom = 0;
    for (int i = 0; i < lines; ++i) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        width = std::max(width, double(logical.width) / PANGO_SCALE);
        int y0 = 0, y1 = 0;
        pango_layout_iter_get_line_yrange(iter, &y0, &y1);
        if (i == 0) top = y0;
        bottom = y1;
        if (!pango_layout_iter_next_line(iter)) break;
    }
    pango_layout_iter_free(iter);
    return {width, double(bottom - top) / PANGO_SCALE};
}

void countMarked() {
    TextEngine::shared().stats().cutsMarked += 1;
}

// Draws a layout's first `lines` lines at `origin` (within width), the last
// of them cut with "…": it shows the rest of its paragraph as one line
// ending in "…" (where it fits, as it is with "…" after it).
// Called under the engine's lock, with the font's line height.
void showCut(Context& ctx, PangoLayout* l, const std::string& text, Point origin, double width, int lines,
             const Font& font, double lineHeight, Color color, const TextEngine::LayoutKey& laid) {
    PangoLayoutIter* iter = pango_layout_get_iter(l);
    for (int i = 1; i < lines && pango_layout_iter_next_line(iter);) ++i;
    int y0 = 0;
    pango_layout_iter_get_line_yrange(iter, &y0, nullptr);
    const std::size_t start = std::size_t(pango_layout_iter_get_line_readonly(iter)->start_index);
    pango_layout_iter_free(iter);
    const double top = double(y0) / PANGO_SCALE;
    if (top > 0) {
        const Rect above(origin.x - 1e4, origin.y, width + 2e4, top + descenderRoom(font));
        show(ctx, l, origin, color, &above);
    }
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    // Made apart from the cache, under the lock the caller holds: the
    // caller's layout stays valid.
    TextEngine::LayoutKey key;
    key.text.assign(firstBytes(std::string_view(text).substr(start, end - start), oneLineBytes(font, width)));
    key.text += "…";
    key.font = font.description();
    key.width = laid.width;
    key.align = laid.align;
    key.ellipsize = PANGO_ELLIPSIZE_END;
    TextEngine& engine = TextEngine::shared();
    PangoLayout* line = engine.newLayout(key);
    const Point at{origin.x, origin.y + top};
    const Rect clip(origin.x - 1e4, at.y, width + 2e4, lineHeight + descenderRoom(font));
    show(ctx, line, at, color, &clip);
    g_object_unref(line);
    engine.stats().cutsMarked += 1;
}

} // namespace

std::size_t mostShownBytes(const Font& font, double width, int lines) {
    if (!limited(width) || width >= kUnwrappedWidth) return std::numeric_limits<std::size_t>::max();
    return std::size_t(linesAllowed(lines) + 1) * lineBytes(font, width);
}

std::string_view shownHead(std::string_view text, const Font& font, double width, int lines) {
    const std::size_t bound = mostShownBytes(font, width, lines);
    return text.size() <= bound ? text : text.substr(0, atCharacter(text, bound));
}

TextLayoutStats textLayoutStats() {
    TextEngine& engine = TextEngine::shared();
    std::lock_guard<std::mutex> lock(engine.mutex());
    return engine.stats();
}

void resetTextLayoutStats() {
    TextEngine& engine = TextEngine::shared();
    std::lock_guard<std::mutex> lock(engine.mutex());
    engine.stats() = {};
}

Size measureText(std::string_view text, const Font& font) {
    const double h = font.lineHeight();
    if (text.empty()) return {0, h};
    return withLayout(keyFor(clean(firstBytes(text, kMostPieceBytes), true)), font, [&](PangoLayout* l) {
        return Size{extentsOf(l).width, h};
    });
}

Size measureText(std::string_view text, const Font& font, double maxWidth, LineBreak lineBreak, int maxLines) {
    if (!isWrapping(lineBreak)) {
        const Size one = measureText(text, font);
        return {limited(maxWidth) ? std::min(one.width, maxWidth) : one.width, one.height};
    }
    if (text.empty()) return {0, font.lineHeight()};
    const int lines = linesAllowed(maxLines);
    const Shown shown = shownOf(text, font, maxWidth, lines, pangoWrap(lineBreak));
    TextEngine::LayoutKey key = keyFor(clean(shown.text, false));
    if (limited(maxWidth)) key.width = toPango(maxWidth);
    key.wrap = pangoWrap(lineBreak);
    return withLayout(std::move(key), font, [&](PangoLayout* l) {
        const Laid e = extentsOf(l);
        Size s = e.lines <= lines ? Size{e.width, e.height} : firstLines(l, lines);
        if (limited(maxWidth)) s.width = std::min(s.width, maxWidth);
        return s;
    });
}

int lineCount(std::string_view text, const Font& font, double maxWidth, LineBreak lineBreak) {
    if (text.empty()) return 0;
    if (!isWrapping(lineBreak)) return 1;
    const Shown shown = shownOf(text, font, maxWidth, kMostLinesShown, pangoWrap(lineBreak));
    TextEngine::LayoutKey key = keyFor(clean(shown.text, false));
    if (limited(maxWidth)) key.width = toPango(maxWidth);
    key.wrap = pangoWrap(lineBreak);
    return withLayout(std::move(key), font,
                      [&](PangoLayout* l) { return std::min(pango_layout_get_line_count(l), kMostLinesShown); });
}

LineStart lineStartAtOrBefore(std::string_view text, const Font& font, double maxWidth, LineBreak lineBreak,
                              std::size_t at) {
    if (text.empty() || !isWrapping(lineBreak)) return {};
    if (text.size() > kMostPieceBytes) text = text.substr(0, atCharacter(text, kMostPieceBytes));
    TextEngine::LayoutKey key = keyFor(clean(text, false));
    if (limited(maxWidth)) key.width = toPango(maxWidth);
    key.wrap = pangoWrap(lineBreak);
    return withLayout(std::move(key), font, [&](PangoLayout* l) {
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
    withLayout(keyFor(clean(firstBytes(text, kMostPieceBytes), true)), font, [&](PangoLayout* l) {
        cairo_t* cr = ctx.native();
        cairo_move_to(cr, point.x, point.y);
        pango_cairo_layout_path(cr, l);
        return 0;
    });
}

Size drawText(Context& ctx, std::string_view text, Point point, const Font& font, Color color) {
    if (text.empty()) return {0, font.lineHeight()};
    const double h = font.lineHeight();
    return withLayout(keyFor(clean(firstBytes(text, kMostPieceBytes), true)), font, [&](PangoLayout* l) {
        show(ctx, l, point, color, nullptr);
        return Size{extentsOf(l).width, h};
    });
}

Size drawText(Context& ctx, std::string_view text, Point point, double width, const Font& font, Color color,
              LineBreak lineBreak) {
    if (!limited(width)) return drawText(ctx, text, point, font, color);
    const double h = font.lineHeight();
    if (text.empty()) return {0, h};
    TextEngine::LayoutKey key = keyFor(clean(oneLineOf(text, lineBreak, oneLineBytes(font, width)).text, true));
    key.ellipsize = pangoEllipsize(lineBreak);
    if (key.ellipsize != PANGO_ELLIPSIZE_NONE) key.width = toPango(width);
    return withLayout(std::move(key), font, [&](PangoLayout* l) {
        const Rect clip(point.x, point.y, width, h + descenderRoom(font));
        show(ctx, l, point, color, &clip);
        if (pango_layout_is_ellipsized(l)) countMarked();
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
    int fit = lineH > 0 ? int(std::floor(std::min((rect.height() + 1e-6) / lineH, 1e6))) : 1;
    fit = std::max(1, fit);
    const int limit = linesAllowed(maxLines > 0 ? std::min(maxLines, fit) : fit);

    // One line cut at its head or in the middle shows the end of its first
    // paragraph; any other what its lines show of the start.
    Shown shown;
    if (limit == 1 && !isWrapping(lineBreak)) {
        const std::string_view first = text.substr(0, std::min(text.find_first_of("\r\n"), text.size()));
        shown = oneLineOf(first, lineBreak, oneLineBytes(font, rect.width()));
        shown.cut = shown.cut || first.size() < text.size();
    } else {
        shown = shownOf(text, font, rect.width(), limit, pangoWrap(lineBreak));
    }
    TextEngine::LayoutKey key = keyFor(clean(shown.text, false));
    key.width = toPango(rect.width());
    key.wrap = pangoWrap(lineBreak);
    key.align = pangoAlign(alignment);
    key.ellipsize = pangoEllipsize(lineBreak);
    if (key.ellipsize != PANGO_ELLIPSIZE_NONE) key.height = -limit;
    const TextEngine::LayoutKey laid = key;
    return withLayout(std::move(key), font, [&](PangoLayout* l) {
        const Laid e = extentsOf(l);
        const int lines = std::min(e.lines, limit);
        const double height = std::min(e.height, lines * lineH);
        const bool more = e.lines > limit || (shown.cut && !(limit == 1 && !isWrapping(lineBreak)));
        if (more && lineBreak != LineBreak::Clip) {
            showCut(ctx, l, laid.text, rect.origin, rect.width(), lines, font, lineH, color, laid);
        } else {
            const Rect clip(rect.x() - 1e4, rect.y(), rect.width() + 2e4,
                            std::max(height, lineH) + descenderRoom(font));
            show(ctx, l, rect.origin, color, &clip);
            if (pango_layout_is_ellipsized(l)) countMarked();
        }
        return Size{std::min(e.width, rect.width()), height};
    });
}

double wrappedHeight(std::string_view piece, const Font& font, double width, LineBreak lineBreak) {
    if (piece.empty()) return font.lineHeight();
    if (piece.size() > kMostPieceBytes) piece = piece.substr(0, atCharacter(piece, kMostPieceBytes));
    TextEngine::LayoutKey key = keyFor(clean(piece, false));
    if (limited(width)) key.width = toPango(width);
    key.wrap = pangoWrap(lineBreak);
    return withLayout(std::move(key), font, [](PangoLayout* l) { return extentsOf(l).height; });
}

void drawWrapped(Context& ctx, std::string_view piece, const Rect& rect, const Font& font, Color color,
                 TextAlignment alignment, LineBreak lineBreak) {
    if (piece.empty() || rect.width() <= 0) return;
    if (piece.size() > kMostPieceBytes) piece = piece.substr(0, atCharacter(piece, kMostPieceBytes));
    const double lineH = font.lineHeight();
    const int fit = std::max(1, lineH > 0 ? int(std::floor(std::min((rect.height() + 1e-6) / lineH, 1e6))) : 1);
    TextEngine::LayoutKey key = keyFor(clean(piece, false));
    key.width = toPango(rect.width());
    key.wrap = pangoWrap(lineBreak);
    key.align = pangoAlign(alignment);
    withLayout(std::move(key), font, [&](PangoLayout* l) {
        const Laid e = extentsOf(l);
        const double height = std::min(e.height, std::min(e.lines, fit) * lineH);
        const Rect clip(rect.x() - 1e4, rect.y(), rect.width() + 2e4, std::max(height, lineH) + descenderRoom(font));
        show(ctx, l, rect.origin, color, &clip);
        return 0;
    });
}

std::string truncatedText(std::string_view text, const Font& font, double width, LineBreak lineBreak) {
    const Shown shown = oneLineOf(text, lineBreak, oneLineBytes(font, width));
    const std::string s = clean(shown.text, true);
    if (!limited(width) || (!shown.cut && measureText(s, font).width <= width)) return s;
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
