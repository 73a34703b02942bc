// A text of any length costs what its view shows: measuring and drawing lay
// out no more than the lines allowed need, break those lines where the whole
// text breaks them, and end a cut text in "…"; a text that fits is laid out
// and drawn as it is.
#include "gfx/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gfx/Context.h"
#include "gfx/OneLineText.h"
#include "gfx/Surface.h"
#include "gfx/TextLines.h"

using namespace gfx;

namespace {

// Pieces, each numbered, to `bytes` bytes (cut at a character).
std::string repeated(const std::string& piece, std::size_t bytes, bool spaced = true) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += std::to_string(i) + (spaced ? " " : "") + piece;
    std::size_t cut = bytes;
    while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

struct Shape {
    const char* name;
    std::string text;
};

std::vector<Shape> longShapes(std::size_t bytes) {
    return {
        {"one line", repeated("公司主营业务为证券经纪、投资银行与资产管理，营业收入12,345.67万元 ", bytes)},
        {"short lines", repeated("条 R4\n", bytes)},
        {"short lines, CR LF", repeated("条 R4\r\n", bytes)},
        {"no spaces", repeated("abcdefghijklmnopqrstuvwxyz0123456789", bytes, false)},
    };
}

// Every pixel's alpha of a drawing.
std::vector<float> alphas(const Surface& s, int rows) {
    std::vector<float> out;
    for (int y = 0; y < std::min(rows, s.pixelHeight()); ++y)
        for (int x = 0; x < s.pixelWidth(); ++x)
            out.push_back(s.pixel(x, y).a);
    return out;
}

Surface drawn(Size size, const std::function<void(Context&)>& draw) {
    Surface s(size, 1);
    Context ctx(s);
    draw(ctx);
    return s;
}

} // namespace

// A text of 200 KB of each shape, measured and drawn the ways views do: the
// layout engine is handed no more than the lines shown can hold (the next
// line's start with them), the size is that of the lines allowed, and what
// is drawn of it ends in "…".
TEST(TextShown, ALongTextIsLaidOutNoFurtherThanItsLinesShow) {
    const Font font = Font::system(15);
    const double lh = font.lineHeight(), width = 300;
    struct Use {
        const char* what;
        int lines;       // the lines the call may show
        double width;    // within which
        bool draws;      // and it draws them (the cut marked)
        std::function<Size(const std::string&)> call;
    };
    Surface surface(Size{320, 1200}, 1);
    Context ctx(surface);
    const Use uses[] = {
        {"measured, as many lines as a view shows", kMostLinesShown, width, false,
         [&](const std::string& t) { return measureText(t, font, width, LineBreak::WordWrap); }},
        {"measured, 10 lines by characters", 10, width, false,
         [&](const std::string& t) { return measureText(t, font, width, LineBreak::CharWrap, 10); }},
        {"lines counted", kMostLinesShown, width, false,
         [&](const std::string& t) {
             return Size{0, lineCount(t, font, width, LineBreak::WordWrap) * lh};
         }},
        {"measured without a width", kMostLinesShown, 0, false,
         [&](const std::string& t) { return measureText(t, font, 1e6, LineBreak::WordWrap); }},
        {"drawn in 10 lines' room", 10, width, true,
         [&](const std::string& t) {
             return drawTextInRect(ctx, t, {10, 0, width, 10 * lh}, font, Color::black());
         }},
        {"drawn in 3 lines cut at the tail", 3, width, true,
         [&](const std::string& t) {
             return drawTextInRect(ctx, t, {10, 0, width, 900}, font, Color::black(), TextAlignment::Center,
                                   LineBreak::TailTruncation, 3);
         }},
        {"drawn in a rect taller than a screen", kMostLinesShown, width, true,
         [&](const std::string& t) {
             return drawTextInRect(ctx, t, {10, 0, width, 1200}, font, Color::black());
         }},
        {"one line cut at the head", 1, 0, true,
         [&](const std::string& t) {
             return drawText(ctx, t, {10, 0}, width, font, Color::black(), LineBreak::HeadTruncation);
         }},
    };
    for (const Shape& shape : longShapes(200 * 1024)) {
        for (const Use& use : uses) {
            SCOPED_TRACE(std::string(shape.name) + ": " + use.what);
            resetTextLayoutStats();
            const Size size = use.call(shape.text);
            const TextLayoutStats stats = textLayoutStats();
            const std::size_t bound = use.width > 0 ? mostShownBytes(font, use.width, use.lines)
                                                    : std::size_t(use.lines) * (kOneLineShownBytes + 1);
            EXPECT_LE(stats.mostBytes, std::max(bound, kOneLineShownBytes + 3)) << "bytes laid out at once";
            EXPECT_LE(size.height, use.lines * lh + 0.01);
            EXPECT_GE(size.height, lh - 0.01);
            if (use.draws) EXPECT_GE(stats.cutsMarked, 1u) << "the cut ends in …";
        }
    }
}

// The lines drawn of a long text are the whole text's first lines, broken
// where the whole breaks them (it is laid out a piece at a time to find
// them); only the last differs, cut with "…". A text that fits draws as it
// always has, nothing marked.
TEST(TextShown, TheLinesDrawnAreTheWholeTextsFirstLines) {
    const Font font = Font::system(15);
    const double lh = font.lineHeight();
    const Rect rect{0, 0, 250, 12 * lh};
    std::vector<Shape> shapes = longShapes(12 * 1024);
    shapes.push_back({"words and a long word", repeated("quarterly revenue grew " + std::string(300, 'w'), 12 * 1024)});
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        resetTextLayoutStats();
        const Surface cut = drawn({250, 12 * lh}, [&](Context& ctx) {
            drawTextInRect(ctx, shape.text, rect, font, Color::black(), TextAlignment::Left, LineBreak::WordWrap, 0);
        });
        EXPECT_EQ(textLayoutStats().cutsMarked, 1u);
        EXPECT_LT(textLayoutStats().mostBytes, shape.text.size() / 4);
        const Surface whole = drawn({250, 12 * lh}, [&](Context& ctx) {
            drawWrapped(ctx, shape.text, rect, font, Color::black(), TextAlignment::Left, LineBreak::WordWrap);
        });
        const int above = int(11 * lh); // the lines above the last
        EXPECT_EQ(alphas(cut, above), alphas(whole, above));
        EXPECT_NE(alphas(cut, int(12 * lh)), alphas(whole, int(12 * lh))) << "the last line ends in …";
        EXPECT_NEAR(measureText(shape.text, font, 250, LineBreak::WordWrap, 12).height, 12 * lh, 0.01);
    }
    // Texts that fit their lines: drawn as the whole is, measured whole.
    for (const std::string text : {std::string("公司主营业务为证券经纪"), repeated("条 R4\n", 80),
                                   repeated("营业收入12,345.67万元 ", 300)}) {
        SCOPED_TRACE(text.substr(0, 30));
        resetTextLayoutStats();
        const Surface drawnRect = drawn({250, 12 * lh}, [&](Context& ctx) {
            drawTextInRect(ctx, text, {0, 0, 250, 12 * lh}, font, Color::black(), TextAlignment::Center,
                           LineBreak::WordWrap, 12);
        });
        EXPECT_EQ(textLayoutStats().cutsMarked, 0u);
        const Surface whole = drawn({250, 12 * lh}, [&](Context& ctx) {
            drawWrapped(ctx, text, {0, 0, 250, 12 * lh}, font, Color::black(), TextAlignment::Center);
        });
        EXPECT_EQ(alphas(drawnRect, int(12 * lh)), alphas(whole, int(12 * lh)));
        EXPECT_DOUBLE_EQ(measureText(text, font, 250, LineBreak::WordWrap).height, wrappedHeight(text, font, 250));
    }
}

// One line shows as much of a text as its width holds: a line wider than
// the first kilobytes of narrow characters fill measures and draws more of
// it, so a text of some kilobytes measures whole and a wide line cut with
// "…" is as wide as its room.
TEST(TextShown, OneLineShowsWhatItsWidthHolds) {
    const Font font = Font::system(10);
    const std::string half = repeated("il1 ", 6 * 1024);
    const std::string text = half + half;
    EXPECT_NEAR(measureText(text, font).width, 2 * measureText(half, font).width, 1.0);

    const std::string longText = repeated("il1 ", 256 * 1024);
    const double width = 1.5 * measureText(longText.substr(0, kOneLineShownBytes), font).width;
    for (LineBreak mode : {LineBreak::TailTruncation, LineBreak::HeadTruncation, LineBreak::MiddleTruncation}) {
        SCOPED_TRACE(int(mode));
        const std::string cut = truncatedText(longText, font, width, mode);
        EXPECT_NE(cut.find("…"), std::string::npos);
        const double cutWidth = measureText(cut, font).width;
        EXPECT_LE(cutWidth, width);
        EXPECT_GE(cutWidth, width - 2 * font.size());
    }
}
