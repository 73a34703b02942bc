/*
 * Checks the font and text functions mostly by relations between their own results: measured sizes
 * are compared with line heights, with widths of other strings and with the width given, so few
 * glyph metrics are written down. Most tests take a font, measure or cut a string, and compare.
 * The drawing tests paint into a small surface through a context and then judge the returned size
 * or the alpha of the pixels. The last test compares total ink between three ways of drawing the
 * same title.
 */
#include "gfx/Text.h"

#include <gtest/gtest.h>

#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "gfx/TextEngine.h"

using namespace gfx;

TEST(Font, SystemFontsAndSubstitutes) {
    const Font f = Font::boldSystem(14);
    EXPECT_EQ(f.family(), Font::kSystemFamily);
    EXPECT_TRUE(f.isBold());
    EXPECT_EQ(f.size(), 14);
    // A name that is substituted keeps what was asked for in requestedName(), while family()
    // reports the face really used.
    const Font marker = Font::named("Marker Felt", 20);
    EXPECT_EQ(marker.requestedName(), "Marker Felt");
    EXPECT_EQ(marker.family(), Font::kSystemFamily);
    EXPECT_TRUE(marker.isBold());
    EXPECT_EQ(Font::named("Helvetica-Bold", 12), Font::boldSystem(12));
    EXPECT_EQ(Font::named("DejaVu Sans", 12).family(), "DejaVu Sans"); // present on this machine
    EXPECT_EQ(Font::system(-3).size(), 1);                             // nonsense sizes stay drawable
}

TEST(Font, MetricsGrowWithSizeAndIdeographFitsTheLine) {
    // The bounds scale with the size: at 14 the line height must lie between 14 and 22.4, and the
    // ideograph height above 9.8 and at most 14.7.
    for (double size : {11.0, 14.0, 16.0, 22.0, 30.0, 100.0}) {
        const Font f = Font::boldSystem(size);
        EXPECT_GT(f.lineHeight(), size) << size;
        EXPECT_LT(f.lineHeight(), size * 1.6) << size;
        EXPECT_GT(f.ideographHeight(), size * 0.7) << size;
        EXPECT_LE(f.ideographHeight(), size * 1.05) << size;
        // The descender counts as a positive distance, and the two add up to the line height with
        // no extra leading.
        EXPECT_NEAR(f.ascender() + f.descender(), f.lineHeight(), 1e-9);
    }
}

TEST(Text, MeasurementIsDeterministicAndAdditive) {
    const Font f = Font::system(14);
    const Size a = measureText("浦发银行 600000", f);
    EXPECT_EQ(a, measureText("浦发银行 600000", f));
    EXPECT_EQ(a.height, f.lineHeight());
    // Ideographs in this font are square: one em wide each.
    EXPECT_NEAR(measureText("国国国国", f).width, 4 * measureText("国", f).width, 0.01);
    EXPECT_NEAR(measureText("国", f).width, 14, 0.5);
    EXPECT_GT(measureText("WWW", f).width, measureText("iii", f).width);
    // Without a width, empty text still takes one line's height; with a width, lineCount gives it
    // 0 lines, as the wrapping cases below expect.
    EXPECT_EQ(measureText("", f), Size(0, f.lineHeight()));
    EXPECT_EQ(measureText("a\nb", f).height, f.lineHeight()); // one line
}

TEST(Text, WrappingCountsLines) {
    const Font f = Font::system(14);
    // Widths are given in ems so that the cases follow the font. The half in 3.5 keeps rounding
    // from deciding: three ideographs fit with room to spare, a fourth does not, and six take two
    // lines.
    const double em = measureText("国", f).width;
    struct Case {
        const char* text;
        double width;
        LineBreak mode;
        int lines;
    };
    const Case cases[] = {
        {"国国国国国国", em * 3.5, LineBreak::WordWrap, 2},
        {"国国国国国国", em * 3.5, LineBreak::CharWrap, 2},
        {"国国国国国国", em * 10, LineBreak::WordWrap, 1},
        {"国国国国国国", em * 3.5, LineBreak::TailTruncation, 1},
        {"一\n二\n三", 1000, LineBreak::WordWrap, 3},
        {"", 100, LineBreak::WordWrap, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineCount(c.text, f, c.width, c.mode), c.lines) << c.text << " " << int(c.mode);
        if (c.lines > 0) {
            const Size s = measureText(c.text, f, c.width, c.mode);
            EXPECT_NEAR(s.height, c.lines * f.lineHeight(), 0.01) << c.text;
            EXPECT_LE(s.width, c.width);
        }
    }
    // A long word with no break points falls back to breaking between letters.
    EXPECT_GT(lineCount("abcdefghijklmnopqrstuvwxyz", f, 40, LineBreak::WordWrap), 1);
}

TEST(Text, TailTruncationEndsWithEllipsisAndFits) {
    const Font f = Font::system(14);
    const std::string text = "上证指数 3000.12 深证成指";
    const double width = measureText(text, f).width / 2;
    const std::string cut = truncatedText(text, f, width);
    // The ellipsis is three bytes in UTF-8. On a shorter string size() - 3 would wrap round and
    // substr would throw, so the test stops here first.
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "…");
    EXPECT_LE(measureText(cut, f).width, width);
    EXPECT_EQ(cut.rfind("上证", 0), 0u);
    EXPECT_EQ(truncatedText("短", f, 100), "短"); // fits: unchanged
    const std::string head = truncatedText(text, f, width, LineBreak::HeadTruncation);
    EXPECT_EQ(head.rfind("…", 0), 0u);
    // Measuring with truncation reports the full width given, even where the cut string itself is
    // narrower.
    EXPECT_EQ(measureText(text, f, width, LineBreak::TailTruncation).width, width);
}

TEST(Text, InvalidUtf8IsDrawnNotRejected) {
    const Font f = Font::system(14);
    // The literal is split because a hex escape takes in every hex digit after it, so the "c"
    // would join \xfe. The length of 7 keeps the zero byte and the "d" behind it.
    const std::string bad("ab\xff\xfe"
                          "c\0d",
                          7);
    EXPECT_GT(measureText(bad, f).width, 0);
    Surface s(100, 30, 1);
    Context ctx(s);
    EXPECT_GT(drawText(ctx, bad, {0, 0}, f, Color::black()).width, 0);
}

TEST(Text, DrawsInkWhereAlignedAndOnlyWholeLines) {
    const Font f = Font::system(14);
    const double lh = f.lineHeight();
    auto inkColumns = [](const Surface& s, int y0, int y1) {
        // With no ink the result stays {pixelWidth, -1}, so a negative second value means that the
        // rows are blank.
        int minX = s.pixelWidth(), maxX = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < s.pixelWidth(); ++x)
                if (s.pixel(x, y).a > 0.3) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        return std::pair{minX, maxX};
    };
    for (TextAlignment a : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
        Surface s(200, 40, 1);
        {
            Context ctx(s);
            drawTextInRect(ctx, "国国", {0, 0, 200, 40}, f, Color::black(), a);
        }
        const auto [minX, maxX] = inkColumns(s, 0, 40);
        // This must come before the centre check: a blank surface gives (200 - 1) / 2 = 99.5,
        // which would pass as centred.
        ASSERT_GE(maxX, 0);
        const double mid = (minX + maxX) / 2.0;
        if (a == TextAlignment::Left) {
            EXPECT_LT(minX, 5);
        } else if (a == TextAlignment::Center) {
            EXPECT_NEAR(mid, 100, 3);
        } else {
            EXPECT_GT(maxX, 194);
        }
    }
    // Three wrapped lines into a rect one and a half lines high: one drawn.
    Surface s(60, 100, 1);
    Size drawn;
    {
        // At about 14 points each, three ideographs (42) fit in 45, so nine make three lines.
        Context ctx(s);
        drawn = drawTextInRect(ctx, "国国国国国国国国国", {0, 0, 45, lh * 1.5}, f, Color::black());
    }
    EXPECT_NEAR(drawn.height, lh, 0.01);
    EXPECT_LT(inkColumns(s, int(lh) + 1, 100).second, 0); // nothing below the first line
}

TEST(Text, MaxLinesWithTailTruncation) {
    const Font f = Font::system(14);
    Surface s(60, 200, 1);
    Context ctx(s);
    // Fifteen ideographs at three a line would need five lines. The rect is far higher than two,
    // so it is the line limit that stops the drawing.
    const Size drawn = drawTextInRect(ctx, "国国国国国国国国国国国国国国国", {0, 0, 45, 200}, f,
                                      Color::black(), TextAlignment::Left, LineBreak::TailTruncation, 2);
    EXPECT_NEAR(drawn.height, 2 * f.lineHeight(), 0.01);
}

namespace {

// All the ink of a text drawn at the screen's scale, in pixels' worth.
template <class Draw>
double inkOf(Draw draw) {
    // At scale 2 this is 240 by 60 pixels. A fully covered pixel adds 1 to the sum and a half
    // covered one 0.5, so soft edges count in proportion.
    Surface s(120, 30, 2);
    {
        Context ctx(s);
        draw(ctx);
    }
    double ink = 0;
    for (int y = 0; y < s.pixelHeight(); ++y)
        for (int x = 0; x < s.pixelWidth(); ++x)
            ink += s.pixel(x, y).a;
    return ink;
}

bool systemFamilyInstalled() {
    auto& engine = TextEngine::shared();
    // The engine is shared, so its mutex is held for the whole query.
    std::lock_guard<std::mutex> lock(engine.mutex());
    return engine.hasFamily(std::string(Font::kSystemFamily));
}

} // namespace

// A dense bold 14-point title keeps its strokes apart: the system face's own
// bold weight lays down clearly less ink than a bold synthesised from the
// regular weight (the outline widened by a 24th of an em, as the font
// library emboldens), yet clearly more than the regular weight.
TEST(Font, ABoldTitleDrawsTheFacesOwnBoldStrokes) {
    // The ratios below are about this face's own weights and would say nothing of a substitute.
    if (!systemFamilyInstalled()) GTEST_SKIP() << Font::kSystemFamily << " is not installed";
    const std::string title = "融资融券";
    const Font regular = Font::system(14), bold = Font::boldSystem(14);
    const double boldInk = inkOf([&](Context& ctx) { drawText(ctx, title, {4, 4}, bold, Color::black()); });
    const double regularInk = inkOf([&](Context& ctx) { drawText(ctx, title, {4, 4}, regular, Color::black()); });
    const double synthesisedInk = inkOf([&](Context& ctx) {
        ctx.setFillColor(Color::black());
        ctx.setStrokeColor(Color::black());
        // At 14 points the line is about 0.58 wide and centred on the outline, so each edge moves
        // out by about 0.29.
        ctx.setLineWidth(regular.size() / 24);
        ctx.setLineJoin(LineJoin::Round);
        addTextToPath(ctx, title, {4, 4}, regular);
        ctx.drawPath(PathDrawingMode::FillStroke);
    });
    // If the regular weight laid down 100 and the synthesised bold 140, the face's bold would have
    // to fall between 125 and 131.6.
    EXPECT_GT(boldInk, regularInk * 1.25);
    EXPECT_LT(boldInk, synthesisedInk * 0.94);
}
