/*
 * Draws one manifest entry by finding its style name in a table of drawing functions and running
 * the match. drawStyle wraps the entry in an Args, which gives the styles their arguments, the
 * picture's bounds and a place to leave an error. Drawing goes on after a bad argument with a
 * fallback value; the error comes back at the end, and main then writes no file for that scale.
 * Styles may leave colours and line settings changed, because drawStyle saves and restores the
 * context around them.
 */
#include "Styles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "Glyphs.h"
#include "gfx/Text.h"

using namespace gfx;

namespace {

// Accepts exactly six hex digits in either case. Each digit shifts the value four bits left, so
// "FF8000" becomes 0xFF8000; a wrong length or another character gives nullopt.
std::optional<Color> parseColor(const std::string& hex) {
    if (hex.size() != 6) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : hex) {
        v <<= 4;
        if (c >= '0' && c <= '9')
            v |= std::uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            v |= std::uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v |= std::uint32_t(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return Color::hex(v);
}

// Blends each channel, alpha included: t 0 gives a, t 1 gives b. A channel of 0.2 mixed with 1 at
// t 0.25 becomes 0.4.
Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color lighter(Color c, double t = 0.25) {
    return mix(c, Color::whiteColor(), t);
}
Color darker(Color c, double t = 0.25) {
    return mix(c, Color::black(), t);
}
// Weighted brightness; the weights add up to 1, so channels from 0 to 1 give a result in the same
// range. Pure green comes to 0.587, just under the 0.6 that onColor and the bubble style treat as
// light.
double lum(Color c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// Lives for one drawStyle call and refers to the entry without owning it. The error field stays
// empty unless a style meets a bad argument; a later error replaces an earlier one.
struct Args {
    const ManifestEntry& e;
    Rect bounds;
    std::string error;

    // A missing argument is not an error: the style gets the fallback.
    std::string text(std::size_t i, const std::string& fallback = {}) const {
        return i < e.args.size() ? e.args[i] : fallback;
    }
    // A missing colour quietly gives the fallback, but a malformed one also records an error. That
    // is why this method, unlike text, is not const.
    Color color(std::size_t i, Color fallback = Color::gray()) {
        if (i >= e.args.size()) return fallback;
        if (auto c = parseColor(e.args[i])) return *c;
        error = "bad colour \"" + e.args[i] + "\"";
        return fallback;
    }
};

void verticalGradient(Context& ctx, const Rect& r, Color top, Color bottom) {
    ctx.saveGState();
    // The clip keeps the gradient inside r, and it narrows a clip set by the caller rather than
    // replacing it. The rounded styles rely on this: they clip to their outline first and then
    // call here.
    ctx.clipToRect(r);
    ctx.drawLinearGradient(Gradient::twoStop(top, bottom), {r.x(), r.minY()}, {r.x(), r.maxY()});
    ctx.restoreGState();
}

// A rounded button: soft top-to-bottom shading, a darker rim and a light top edge.
void button(Context& ctx, Rect r, Color c, double radius) {
    // Half a point inside, so that the 1-point rim, centred on this edge, stays within r: for a
    // width of 40 the edge runs from 0.5 to 39.5 and the rim reaches 0 and 40.
    const Rect in = r.insetBy(0.5, 0.5);
    ctx.saveGState();
    ctx.addRoundedRect(in, radius);
    ctx.clip();
    verticalGradient(ctx, r, lighter(c, 0.22), darker(c, 0.08));
    // Drops the rounded clip before the rim is drawn, or the outer half of the rim would be cut
    // away.
    ctx.restoreGState();
    ctx.setStrokeColor(darker(c, 0.35));
    ctx.setLineWidth(1);
    // The first copy of the outline went into the clip, so the rim needs its own.
    ctx.addRoundedRect(in, radius);
    ctx.strokePath();
    ctx.setStrokeColor(Color::whiteColor().withAlpha(0.25));
    // The light edge lies one point below the rim and leaves out the rounded corners at both ends.
    ctx.strokeLine({in.minX() + radius, in.minY() + 1}, {in.maxX() - radius, in.minY() + 1});
}

void roundedFill(Context& ctx, Rect r, double radius, Color c) {
    ctx.setFillColor(c);
    ctx.addRoundedRect(r, radius);
    ctx.fillPath();
}

// Picks ink that shows up on c: dark grey on light colours, white on the rest, including a
// brightness of exactly 0.6.
Color onColor(Color c) {
    return lum(c) > 0.6 ? Color::white(0.25) : Color::whiteColor();
}

using StyleFn = std::function<void(Context&, Args&)>;

// Built once, on first use. Argument 0 is the colour, except in "check" and "radio", where it is
// the state. Arguments were split at white space, so a label is a single word.
const std::map<std::string, StyleFn>& styles() {
    static const std::map<std::string, StyleFn> table = {
        {"button", [](Context& ctx,
                      Args& a) { button(ctx, a.bounds, a.color(0), std::min(6.0, a.bounds.height() / 4)); }},
        {"pill",
         [](Context& ctx, Args& a) {
             const Color c = a.color(0);
             const Rect r = a.bounds.insetBy(0.5, 0.5);
             // A third of the shorter side: bounds of 60 by 31 shrink to 59 by 30, which gives a
             // radius of 10.
             const double radius = std::min(r.height(), r.width()) / 3;
             roundedFill(ctx, r, radius, c);
             ctx.setStrokeColor(darker(c, 0.2));
             ctx.addRoundedRect(r, radius);
             ctx.strokePath();
         }},
        {"flat",
         [](Context& ctx, Args& a) {
             ctx.setFillColor(a.color(0));
             ctx.fillRect(a.bounds);
         }},
        {"foot",
         [](Context& ctx, Args& a) {
             // The foot of a callout: square on top, rounded at the bottom.
             const Rect r = a.bounds;
             const double rad = 6;
             Path p;
             p.moveTo(r.minX(), r.minY());
             p.addLineTo(r.maxX(), r.minY());
             // Stops a radius short of the corner, where the arc begins. With y downwards, the
             // angles 0 to half pi lead from the right edge round to the bottom one.
             p.addLineTo(r.maxX(), r.maxY() - rad);
             p.addArc(r.maxX() - rad, r.maxY() - rad, rad, 0, 0.5 * M_PI, true);
             p.addLineTo(r.minX() + rad, r.maxY());
             p.addArc(r.minX() + rad, r.maxY() - rad, rad, 0.5 * M_PI, M_PI, true);
             p.closePath();
             ctx.setFillColor(a.color(0));
             ctx.addPath(p);
             ctx.fillPath();
         }},
        {"gradient",
         [](Context& ctx, Args& a) {
             // With one colour given, the bottom equals the top and the fill is even.
             const Color top = a.color(0), bottom = a.color(1, top);
             verticalGradient(ctx, a.bounds, top, bottom);
             ctx.setFillColor(darker(bottom, 0.3));
             // Half a point is a single pixel at 2x. Both edge lines come after the gradient,
             // which would otherwise cover them.
             ctx.fillRect({0, a.bounds.height() - 0.5, a.bounds.width(), 0.5});
             ctx.setFillColor(lighter(top, 0.12));
             ctx.fillRect({0, 0, a.bounds.width(), 0.5});
         }},
        {"tab",
         [](Context& ctx, Args& a) {
             // tab COLOR GLYPH [on|off] [LABEL]: the label goes under the glyph.
             const Color c = a.color(0);
             // Only the exact word "on" selects the tab; a missing or different word means off.
             const bool on = a.text(2) == "on";
             const std::string label = a.text(3);
             verticalGradient(ctx, a.bounds, on ? Color::hex(0x4A5260) : Color::hex(0x3A3F47),
                              on ? Color::hex(0x2E343D) : Color::hex(0x1E2227));
             // The glyph shrinks to make room for a label: in a 50 by 44 tab its side is 22 with a
             // label and about 27.3 without.
             const double side = std::min(a.bounds.width(), a.bounds.height()) * (label.empty() ? 0.62 : 0.5);
             const Rect box(a.bounds.midX() - side / 2, label.empty() ? 3 : 4, side, side);
             if (!drawGlyph(ctx, a.text(1), box, c)) a.error = "unknown glyph \"" + a.text(1) + "\"";
             if (!label.empty()) {
                 const Font f = Font::boldSystem(10.5);
                 // The label's box starts two points under the glyph and is one line high; text
                 // that is too wide is clipped.
                 drawTextInRect(ctx, label, {0, box.maxY() + 2, a.bounds.width(), f.lineHeight()}, f, c,
                                TextAlignment::Center, LineBreak::Clip);
             }
             if (on) {
                 ctx.setFillColor(Color::hex(0x5DADE2));
                 // The marker runs from 3 points to 1 point above the bottom edge and stays 8
                 // points clear of each side.
                 ctx.fillRect({8, a.bounds.height() - 3, a.bounds.width() - 16, 2});
             }
         }},
        {"icon",
         [](Context& ctx, Args& a) {
             const double side = std::min(a.bounds.width(), a.bounds.height());
             // The largest centred square, since glyphs expect a square box. Bounds of 60 by 40
             // give a side of 40 starting at x 10; the inset then leaves 33.6 for the glyph.
             const Rect box(a.bounds.midX() - side / 2, a.bounds.midY() - side / 2, side, side);
             if (!drawGlyph(ctx, a.text(1), box.insetBy(side * 0.08, side * 0.08), a.color(0)))
                 a.error = "unknown glyph \"" + a.text(1) + "\"";
         }},
        {"tile",
         [](Context& ctx, Args& a) {
             const Color c = a.color(0);
             const double side = std::min(a.bounds.width(), a.bounds.height());
             const Rect box(a.bounds.midX() - side / 2, a.bounds.midY() - side / 2, side, side);
             ctx.saveGState();
             ctx.addRoundedRect(box, side * 0.22);
             ctx.clip();
             verticalGradient(ctx, box, lighter(c, 0.15), darker(c, 0.1));
             // Ends the rounded clip, so the glyph is drawn without it. The glyph gets the middle
             // 60% of the tile.
             ctx.restoreGState();
             if (!drawGlyph(ctx, a.text(1), box.insetBy(side * 0.2, side * 0.2), Color::whiteColor()))
                 a.error = "unknown glyph \"" + a.text(1) + "\"";
         }},
        {"key",
         [](Context& ctx, Args& a) {
             const Color c = a.color(0);
             // The margin of 2 leaves room for the shade, which reaches one point lower than the
             // key.
             const Rect r = a.bounds.insetBy(2, 2);
             // Drawn first and shifted down by 1, so only a thin strip stays visible below the
             // key's face.
             roundedFill(ctx, r.offsetBy(0, 1), 5, darker(c, 0.4));
             ctx.saveGState();
             ctx.addRoundedRect(r, 5);
             ctx.clip();
             verticalGradient(ctx, r, lighter(c, 0.12), c);
             ctx.restoreGState();
             // A key without a second argument is simply blank, whereas "icon" and "tile" report a
             // missing glyph name as unknown.
             if (a.e.args.size() > 1) {
                 const double side = std::min(r.width(), r.height()) * 0.6;
                 const Rect box(r.midX() - side / 2, r.midY() - side / 2, side, side);
                 if (!drawGlyph(ctx, a.text(1), box, onColor(c)))
                     a.error = "unknown glyph \"" + a.text(1) + "\"";
             }
         }},
        {"arrow",
         [](Context& ctx, Args& a) {
             // A filled arrow: head and shaft, pointing up or down.
             const Rect r = a.bounds;
             // Up when the word is missing; a word other than "up" points down.
             const bool up = a.text(1, "up") == "up";
             // The head takes half the height but is never longer than the arrow is wide, which
             // keeps it from becoming a spike.
             const double w = r.width(), h = r.height(), head = std::min(h * 0.5, w);
             ctx.setFillColor(a.color(0));
             Path p;
             // One outline serves both directions: y0 is the tip's edge and dir leads away from
             // it. In 20 by 40 the head is 20 long; pointing down, y0 is 40, the shoulders lie at
             // y 20 and the shaft ends at h - y0, which is 0.
             const double y0 = up ? 0 : h, dir = up ? 1 : -1;
             p.moveTo(w / 2, y0);
             p.addLineTo(w, y0 + dir * head);
             p.addLineTo(w * 0.68, y0 + dir * head);
             p.addLineTo(w * 0.68, h - y0);
             p.addLineTo(w * 0.32, h - y0);
             p.addLineTo(w * 0.32, y0 + dir * head);
             p.addLineTo(0, y0 + dir * head);
             p.closePath();
             ctx.addPath(p);
             ctx.fillPath();
         }},
        {"chevron",
         [](Context& ctx, Args& a) {
             const Rect r = a.bounds;
             const std::string dir = a.text(1, "right");
             const double lw = std::max(1.5, std::min(r.width(), r.height()) * 0.16);
             // A full line width of margin leaves room for the round caps and the joint, which
             // reach past the points by half a width.
             const Rect in = r.insetBy(lw, lw);
             ctx.setStrokeColor(a.color(0));
             ctx.setLineWidth(lw);
             ctx.setLineCap(LineCap::Round);
             ctx.setLineJoin(LineJoin::Round);
             // Each arm goes s across and s up or down, so the arms meet at a right angle. An
             // inner area of 10 by 30 gives s 10, limited by the width; 20 by 16 gives 8, limited
             // by the height.
             const double s = std::min(in.width(), in.height() / 2);
             const Point c = in.center();
             // A word other than "left" points right.
             if (dir == "left")
                 ctx.addLines({{c.x + s / 2, c.y - s}, {c.x - s / 2, c.y}, {c.x + s / 2, c.y + s}});
             else
                 ctx.addLines({{c.x - s / 2, c.y - s}, {c.x + s / 2, c.y}, {c.x - s / 2, c.y + s}});
             ctx.strokePath();
         }},
        {"check",
         [](Context& ctx, Args& a) {
             const bool on = a.text(0) == "on";
             // The margin of 1.5 keeps the 1-point border, half of which lies outside r, within
             // the picture.
             const Rect r = a.bounds.insetBy(1.5, 1.5);
             roundedFill(ctx, r, 3, on ? Color::hex(0x2E6FC0) : Color::whiteColor());
             ctx.setStrokeColor(on ? Color::hex(0x1F4F8C) : Color::hex(0x9AA3AE));
             ctx.setLineWidth(1);
             ctx.addRoundedRect(r, 3);
             ctx.strokePath();
             // The result can be ignored, since "check" is in the glyph table. This is the glyph,
             // not this style.
             if (on) drawGlyph(ctx, "check", r, Color::whiteColor());
         }},
        {"radio",
         [](Context& ctx, Args& a) {
             const bool on = a.text(0) == "on";
             // The ring's stroke reaches 0.75 beyond r, so 2 points of margin hold it.
             const Rect r = a.bounds.insetBy(2, 2);
             ctx.setFillColor(Color::whiteColor());
             ctx.fillEllipseInRect(r);
             ctx.setStrokeColor(on ? Color::hex(0x2E6FC0) : Color::hex(0x9AA3AE));
             ctx.setLineWidth(1.5);
             ctx.strokeEllipseInRect(r);
             if (on) {
                 ctx.setFillColor(Color::hex(0x2E6FC0));
                 // Insetting by a quarter on each side leaves a dot half as wide as the ring: 16
                 // points give 8.
                 ctx.fillEllipseInRect(r.insetBy(r.width() * 0.25, r.height() * 0.25));
             }
         }},
        {"dot",
         [](Context& ctx, Args& a) {
             ctx.setFillColor(a.color(0));
             ctx.fillEllipseInRect(a.bounds.insetBy(0.5, 0.5));
         }},
        {"pin",
         [](Context& ctx, Args& a) {
             const Color c = a.color(0);
             const Rect r = a.bounds;
             // Leaves one point free on each side: a width of 22 gives a radius of 10 and a head
             // from y 1 to 21.
             const double rad = r.width() / 2 - 1;
             ctx.setFillColor(c);
             ctx.moveTo(r.midX(), r.maxY() - 1);
             // The point's upper edge lies inside the head, so the two fills merge without a step.
             // With radius 10 it is at y 16 and reaches 7 to each side, where the disc reaches
             // about 8.7.
             ctx.addLineTo(r.midX() - rad * 0.7, rad * 1.6);
             ctx.addLineTo(r.midX() + rad * 0.7, rad * 1.6);
             ctx.closePath();
             ctx.fillPath();
             ctx.fillEllipseInRect({r.midX() - rad, 1, 2 * rad, 2 * rad});
             // "plain": no dot, the head stays free for a number.
             if (a.text(1) == "plain") return;
             ctx.setFillColor(Color::whiteColor());
             // The dot shares the head's centre: with radius 10 it runs from y 7 to 15, around 11.
             ctx.fillEllipseInRect({r.midX() - rad * 0.4, 1 + rad * 0.6, rad * 0.8, rad * 0.8});
         }},
        {"bubble",
         [](Context& ctx, Args& a) {
             const Color c = a.color(0);
             const Rect r = a.bounds.insetBy(0.5, 0.5);
             roundedFill(ctx, r, std::min(8.0, r.width() / 4), c.withAlpha(0.94));
             // The rim is grey on a light bubble, where a lighter shade would hardly show, and a
             // lighter tone of the colour on others.
             ctx.setStrokeColor(lum(c) > 0.6 ? Color::white(0.7) : lighter(c, 0.2));
             // Must use the same radius as the fill, or the rim would leave the bubble's edge at
             // the corners.
             ctx.addRoundedRect(r, std::min(8.0, r.width() / 4));
             ctx.strokePath();
         }},
        {"badge",
         [](Context& ctx, Args& a) {
             const Rect r = a.bounds.insetBy(0.5, 0.5);
             // A radius of half the height makes the ends full half circles.
             roundedFill(ctx, r, r.height() / 2, a.color(0));
             const std::string t = a.text(1, "new");
             const Font f = Font::boldSystem(r.height() * 0.7);
             // Centres the line box on the badge's middle by going up half a line height from
             // there.
             drawTextInRect(ctx, t, {r.x(), r.midY() - f.lineHeight() / 2, r.width(), f.lineHeight()}, f,
                            Color::whiteColor(), TextAlignment::Center, LineBreak::Clip);
         }},
        {"bar",
         [](Context& ctx, Args& a) {
             const Color c = a.color(0);
             verticalGradient(ctx, a.bounds, lighter(c, 0.15), darker(c, 0.1));
         }},
        {"splash",
         [](Context& ctx, Args& a) {
             const Rect r = a.bounds;
             // Without a second colour the background fades to black.
             verticalGradient(ctx, r, a.color(0), a.color(1, Color::black()));
             const double side = 96;
             // Logo, name and subtitle stand above the loading screen's version
             // line, which is at y 255 on every screen height.
             const Rect logo(r.midX() - side / 2, std::min(r.height() * 0.3 - 50, 94.0), side, side);
             ctx.setFillColor(Color::whiteColor().withAlpha(0.12));
             ctx.addRoundedRect(logo, 22);
             ctx.fillPath();
             drawGlyph(ctx, "chart", logo.insetBy(20, 20), Color::whiteColor());
             const Font f = Font::boldSystem(22);
             drawTextInRect(ctx, "Quorvel", {0, logo.maxY() + 10, r.width(), 30}, f, Color::whiteColor(),
                            TextAlignment::Center, LineBreak::Clip);
             drawTextInRect(ctx, "移动证券", {0, logo.maxY() + 38, r.width(), 24}, Font::system(15),
                            Color::white(0.8), TextAlignment::Center, LineBreak::Clip);
         }},
        {"card",
         [](Context& ctx, Args& a) {
             const Color c = a.color(0);
             const Rect r = a.bounds.insetBy(1, 1);
             roundedFill(ctx, r, 10, c.withAlpha(0.95));
             const Color ink = onColor(c).withAlpha(0.5);
             ctx.setFillColor(ink);
             // An eighth of the width on small cards, capped at 20 on larger ones.
             const double pad = std::min(20.0, r.width() / 8);
             // Adds a row every 18 points while it fits above the lower margin. A card of 200 by
             // 100 gets rows at y 21, 39 and 57; a very low card gets none.
             for (double y = r.y() + pad; y + 8 < r.maxY() - pad; y += 18)
                 ctx.fillRect({r.x() + pad, y, (r.width() - 2 * pad) * (std::fmod(y, 3) < 1.5 ? 1 : 0.7), 6});
         }},
        {"turn",
         [](Context& ctx, Args& a) {
             // The rotation hint: a phone upright, a turning arrow, the phone
             // on its side, on a card.
             const Color c = a.color(0);
             const Rect r = a.bounds.insetBy(1, 1);
             roundedFill(ctx, r, 10, c.withAlpha(0.95));
             const Color ink = onColor(c).withAlpha(0.9);
             // The hint is laid out in units of u, ten across and six down, so it scales as a
             // whole: a card of 202 by 122 gives u 20.
             const double u = std::min(r.width() / 10, r.height() / 6);
             // Draws an outlined phone with its button as a filled dot. The shape of p decides
             // where the dot goes: near the bottom when upright, near the right end when lying
             // down.
             auto phone = [&](Rect p) {
                 ctx.setStrokeColor(ink);
                 ctx.setLineWidth(std::max(1.5, u / 6));
                 ctx.beginPath();
                 ctx.addRoundedRect(p, u / 3);
                 ctx.strokePath();
                 ctx.setFillColor(ink);
                 const double dot = u / 3;
                 const bool upright = p.height() > p.width();
                 ctx.addEllipseInRect(upright ? Rect(p.midX() - dot / 2, p.maxY() - dot * 1.6, dot, dot)
                                              : Rect(p.maxX() - dot * 1.6, p.midY() - dot / 2, dot, dot));
                 ctx.fillPath();
             };
             const double cy = r.midY();
             phone({r.x() + 1.2 * u, cy - 1.6 * u, 1.8 * u, 3.2 * u});
             // The same phone with its sides swapped, set 1.2 u from the right edge as the first
             // is from the left.
             phone({r.maxX() - 4.4 * u, cy - 0.9 * u, 3.2 * u, 1.8 * u});
             // The arrow: an arc over the middle, its head at the right end.
             const double ax = r.midX() - 0.3 * u, ay = cy + 0.8 * u, radius = 1.5 * u;
             // From 207 to 324 degrees, which passes 270, the top of the circle.
             const double from = 1.15 * M_PI, to = 1.8 * M_PI;
             ctx.setStrokeColor(ink);
             ctx.setLineWidth(std::max(2.0, u / 4));
             ctx.beginPath();
             ctx.addArc(ax, ay, radius, from, to, true);
             ctx.strokePath();
             const Point end{ax + radius * std::cos(to), ay + radius * std::sin(to)};
             // Unit vectors at the arc's end: along points in the direction of travel, out away
             // from the centre. Here along is about (0.59, 0.81), to the right and down.
             const Point along{-std::sin(to), std::cos(to)}, out{std::cos(to), std::sin(to)};
             ctx.setFillColor(ink);
             ctx.beginPath();
             // The head's tip lies 0.7 u ahead of the arc's end, and its base, 1 u wide, crosses
             // the line there at a right angle.
             ctx.moveTo(end.x + along.x * 0.7 * u, end.y + along.y * 0.7 * u);
             ctx.addLineTo(end.x + out.x * 0.5 * u, end.y + out.y * 0.5 * u);
             ctx.addLineTo(end.x - out.x * 0.5 * u, end.y - out.y * 0.5 * u);
             ctx.closePath();
             ctx.fillPath();
         }},
        {"tabcap",
         [](Context& ctx, Args& a) {
             // A tab: rounded on the outer side(s), square where it meets its neighbour.
             const Color c = a.color(0);
             const std::string side = a.text(1, "top");
             const Rect r = a.bounds;
             const double rad = 6;
             Path p;
             // "left" rounds only the left corner and "right" only the right one; another word, or
             // none, rounds both, as for a tab standing alone.
             const bool roundLeft = side != "right", roundRight = side != "left";
             p.moveTo(r.minX(), r.maxY());
             if (roundLeft) {
                 p.addLineTo(r.minX(), r.minY() + rad);
                 // The path runs clockwise from the bottom left, so this arc goes from the left
                 // edge, at pi, to the top edge, at 1.5 pi.
                 p.addArc(r.minX() + rad, r.minY() + rad, rad, M_PI, 1.5 * M_PI, true);
             } else {
                 p.addLineTo(r.minX(), r.minY());
             }
             if (roundRight) {
                 p.addLineTo(r.maxX() - rad, r.minY());
                 p.addArc(r.maxX() - rad, r.minY() + rad, rad, 1.5 * M_PI, 2 * M_PI, true);
             } else {
                 p.addLineTo(r.maxX(), r.minY());
             }
             p.addLineTo(r.maxX(), r.maxY());
             p.closePath();
             ctx.saveGState();
             ctx.addPath(p);
             ctx.clip();
             verticalGradient(ctx, r, lighter(c, 0.18), c);
             ctx.restoreGState();
             ctx.setStrokeColor(darker(c, 0.3));
             // The path object is added a second time because the first use became the clip.
             ctx.addPath(p);
             ctx.strokePath();
         }},
        {"callout",
         [](Context& ctx, Args& a) {
             // One half of a callout that hangs under a mark: the body,
             // rounded at its outer top corner, starts 10 points down; half
             // of the 16-point pointer sits on top where the halves meet.
             const Color c = a.color(0);
             const bool left = a.text(1, "left") == "left";
             const Rect r = a.bounds;
             const double tip = 10, half = 8, rad = 6;
             // The two halves are mirror images, so the outline is described from the inner edge,
             // where they meet, to the outer one, with dir carrying the sign.
             const double inner = left ? r.maxX() : r.minX(), outer = left ? r.minX() : r.maxX();
             const double dir = left ? 1 : -1; // from the outer edge inwards
             Path p;
             p.moveTo(inner, r.maxY());
             p.addLineTo(inner, r.minY());
             // Slopes from the pointer's tip at the top of the inner edge down to the body. For a
             // left half 100 wide, this goes from (100, 0) to (92, 10).
             p.addLineTo(inner - dir * half, r.minY() + tip);
             p.addLineTo(outer + dir * rad, r.minY() + tip);
             // Both arcs start at the top of the corner circle. The left one goes back to pi and
             // the right one on to 2 pi, so the direction flag has to flip with the side.
             p.addArc(outer + dir * rad, r.minY() + tip + rad, rad, 1.5 * M_PI, left ? M_PI : 2 * M_PI,
                      !left);
             p.addLineTo(outer, r.maxY());
             p.closePath();
             ctx.saveGState();
             ctx.addPath(p);
             ctx.clip();
             verticalGradient(ctx, r, lighter(c, 0.18), c);
             ctx.restoreGState();
         }},
        {"face",
         [](Context& ctx, Args& a) {
             const Color c = a.color(0);
             const Rect r = a.bounds.insetBy(2, 2);
             ctx.setFillColor(c);
             ctx.fillEllipseInRect(r);
             ctx.setFillColor(Color::whiteColor());
             // Radius of an eye. The eyes are centred at 33% and 67% of the width and 38% of the
             // height.
             const double e = r.width() * 0.08;
             ctx.fillEllipseInRect(
                 {r.x() + r.width() * 0.33 - e, r.y() + r.height() * 0.38 - e, 2 * e, 2 * e});
             ctx.fillEllipseInRect(
                 {r.x() + r.width() * 0.67 - e, r.y() + r.height() * 0.38 - e, 2 * e, 2 * e});
             ctx.setStrokeColor(Color::whiteColor());
             ctx.setLineWidth(std::max(1.5, r.width() * 0.06));
             ctx.setLineCap(LineCap::Round);
             const std::string mood = a.text(1, "flat");
             const double mx = r.midX(), my = r.y() + r.height() * 0.62, w = r.width() * 0.22;
             // Positive values push the middle of the mouth down, which makes a smile because y
             // grows downwards; an unknown mood gives a straight line.
             const double bend = mood == "happy" ? 0.16 : mood == "smile" ? 0.08 : mood == "sad" ? -0.1 : 0;
             ctx.moveTo(mx - w, my);
             // A quadratic curve goes only halfway to its control point, hence the factor 2. With
             // a height of 50, "happy" puts the control point 16 below the corners and the mouth's
             // middle 8 below.
             ctx.addQuadCurveTo(mx, my + bend * r.height() * 2, mx + w, my);
             ctx.strokePath();
         }},
    };
    return table;
}

} // namespace

// Returns an empty string on success. An unknown style is reported before anything is drawn.
std::string drawStyle(Context& ctx, const ManifestEntry& entry) {
    const auto& table = styles();
    auto it = table.find(entry.style);
    if (it == table.end()) return "unknown style \"" + entry.style + "\"";
    // The bounds start at (0, 0); several styles write plain 0 for the left or top edge and depend
    // on that.
    Args args{entry, Rect(0, 0, entry.width, entry.height), {}};
    ctx.saveGState();
    it->second(ctx, args);
    ctx.restoreGState();
    // Read only after the style has run, since that is when Args holds its complaint.
    return args.error;
}
