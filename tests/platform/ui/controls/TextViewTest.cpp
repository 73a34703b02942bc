// A text view's long texts: laid out in pieces, drawn as the whole text
// draws, whatever the line ends.
#include "ui/TextView.h"

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h's users, which name PixelFormat
#include "gfx/Text.h"
#include "gfx/TextLines.h"
#include "support/Wait.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace ui;

namespace {

constexpr double kWidth = 320, kHeight = 120;

// Every pixel of a surface of the view's size after draw.
std::vector<std::uint32_t> pixelsOf(const std::function<void(gfx::Context&)>& draw) {
    gfx::Surface surface(gfx::Size{kWidth, kHeight}, 2);
    {
        gfx::Context ctx(surface);
        draw(ctx);
    }
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < int(2 * kHeight); ++y)
        for (int x = 0; x < int(2 * kWidth); ++x) {
            const gfx::Color c = surface.pixel(x, y);
            pixels.push_back(std::uint32_t(c.a * 255) << 24 | std::uint32_t(c.r * c.a * 255) << 16 |
                             std::uint32_t(c.g * c.a * 255) << 8 | std::uint32_t(c.b * c.a * 255));
        }
    return pixels;
}

bool anyInk(const std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t p : pixels)
        if (p >> 24) return true;
    return false;
}

struct TextViewTest : ::testing::Test {
    uitest::TestWindow window;
    std::shared_ptr<TextView> view = View::create<TextView>(gfx::Rect{0, 0, kWidth, kHeight});

    void SetUp() override {
        view->setEditable(false);
        window->addSubview(view);
    }

    // The text shown, laid out whole over the loop's turns.
    void show(const std::string& text) {
        view->setText(text);
        ASSERT_TRUE(testsupport::waitUntil([&] { return view->isLaidOut(); }));
        foundation::RunLoop::main().poll();
    }
    // What the view draws scrolled down to y.
    std::vector<std::uint32_t> drawnAt(double y) {
        view->setContentOffset({0, y});
        EXPECT_DOUBLE_EQ(view->contentOffset().y, y);
        return pixelsOf([&](gfx::Context& ctx) {
            ctx.translate(0, -y);
            view->drawRect(ctx, view->bounds());
        });
    }
    // What the whole text laid out at once draws, seen from y.
    std::vector<std::uint32_t> wholeAt(const std::string& text, double y) {
        const double w = kWidth - 2 * TextView::kInset;
        const double h = gfx::wrappedHeight(text, view->font(), w, gfx::LineBreak::WordWrap);
        return pixelsOf([&](gfx::Context& ctx) {
            ctx.translate(0, -y);
            gfx::drawWrapped(ctx, text, {TextView::kInset, TextView::kInset, w, h}, view->font(), view->textColor(),
                             view->textAlignment(), gfx::LineBreak::WordWrap);
        });
    }
    double wholeHeight(const std::string& text) {
        return gfx::wrappedHeight(text, view->font(), kWidth - 2 * TextView::kInset, gfx::LineBreak::WordWrap);
    }
};

// Paragraphs of `size` bytes or more of Chinese, words and figures, each
// a little different and ending in lineEnd, until the text has `total`
// bytes (counting a byte a line end).
std::string paragraphs(std::size_t size, std::size_t total, const std::string& lineEnd = "\n") {
    static const char* kWords[] = {"公司", "成立于", "1998年", "主营业务", "quarterly", "revenue",
                                   "12,345.67", "（单位：万元）", "growth", "证券", "-", "股东大会"};
    std::string text;
    for (std::size_t p = 0, counted = 0; counted < total; ++p) {
        std::string paragraph = "第" + std::to_string(p) + "段 ";
        for (std::size_t i = p; paragraph.size() < size; ++i)
            paragraph += std::string(kWords[(i * 7 + p) % std::size(kWords)]) + (i % 3 ? " " : "");
        counted += paragraph.size() + 1;
        text += paragraph + lineEnd;
    }
    return text;
}

} // namespace

// The whole text laid out by one layout breaks a paragraph at LF, CR and
// CR LF alike; a long text laid out a paragraph at a time breaks it there
// too, and a CR LF is one break, not two.
TEST_F(TextViewTest, ATextDrawsTheSameWhateverItsLineEnds) {
    for (const std::size_t total : {std::size_t(4000), TextView::kParagraphTextBytes + 4000}) {
        const std::string lf = paragraphs(60, total);
        show(lf);
        const double height = view->textHeight();
        EXPECT_DOUBLE_EQ(height, wholeHeight(lf)) << total;
        const double middle = std::floor(height / 2);
        const auto top = drawnAt(0), inMiddle = drawnAt(middle);
        EXPECT_TRUE(anyInk(top));
        EXPECT_EQ(top, wholeAt(lf, 0)) << total;
        EXPECT_EQ(inMiddle, wholeAt(lf, middle)) << total;
        for (const char* lineEnd : {"\r\n", "\r", "\xE2\x80\xA9"}) {
            SCOPED_TRACE(testing::Message() << total << " bytes, line end " << testing::PrintToString(lineEnd));
            show(paragraphs(60, total, lineEnd));
            EXPECT_DOUBLE_EQ(view->textHeight(), height);
            EXPECT_DOUBLE_EQ(view->contentSize().height, height + 2 * TextView::kInset);
            EXPECT_EQ(drawnAt(0), top);
            EXPECT_EQ(drawnAt(middle), inMiddle);
        }
    }
}

// A long text scrolled to the middle of a paragraph that begins above the
// view: its lines in view are drawn, where the whole text puts them. Short
// paragraphs are laid out whole; long ones a run of lines at a time.
TEST_F(TextViewTest, AParagraphReachingIntoTheViewFromAboveIsDrawn) {
    for (const std::size_t size : {std::size_t(900), std::size_t(6000)}) {
        SCOPED_TRACE(size);
        const std::string text = paragraphs(size, TextView::kParagraphTextBytes + 8000);
        const std::string first = text.substr(0, text.find('\n'));
        // The view's top in the second paragraph, a paragraph's height being
        // several views'.
        const double firstHeight = wholeHeight(first);
        ASSERT_GT(firstHeight, 2.5 * kHeight);
        const double y = std::floor(TextView::kInset + firstHeight + kHeight);
        show(text);
        const auto drawn = drawnAt(y);
        EXPECT_TRUE(anyInk(drawn));
        EXPECT_EQ(drawn, wholeAt(text, y));
    }
}

// A paragraph longer than a run is cut into runs where a line begins, each
// laid out with text to spare after it: its lines break where the whole
// paragraph's do, whatever the words, and it is as tall. A run's own end
// never breaks a line: a word longer than a line, text without spaces, a
// paragraph a few bytes longer than a run.
TEST_F(TextViewTest, ALongParagraphBreaksItsLinesWhereTheWholeParagraphDoes) {
    const std::string longWord(5000, 'x');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"words", paragraphs(40000, 40000, "")},
        {"Chinese without spaces", [] {
             std::string t;
             while (t.size() < 30000)
                 t += "上市公司年度报告显示营业收入同比增长，净利润稳步提高。";
             return t;
         }()},
        {"a word longer than a run", "开头 " + longWord + " 之后 " + paragraphs(20000, 20000, "")},
        {"a paragraph a little longer than a run",
         paragraphs(TextView::kRunBytes + 5, TextView::kRunBytes + 5, "\n") +
             paragraphs(20000, 20000, "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.text.size(), TextView::kParagraphTextBytes);
        show(c.text);
        const double height = view->textHeight();
        ASSERT_DOUBLE_EQ(height, wholeHeight(c.text));
        for (const double y : {0.0, std::floor(height / 3), std::floor(height * 2 / 3), height + 2 * TextView::kInset - kHeight})
            EXPECT_EQ(drawnAt(y), wholeAt(c.text, y)) << y;
    }
}

// A long text of short lines (a byte each, empty ones, lines alike and
// lines that differ, in runs of every length) is laid out several lines a
// piece: it is as tall as the whole text, draws as it does wherever the
// view's top falls (in a line, on a line's top, at a piece's first or last
// line, at the end).
TEST_F(TextViewTest, ShortLinesDrawAsTheWholeText) {
    const auto lines = [](std::size_t total) {
        std::string text;
        for (int i = 0; text.size() < total; ++i) {
            const int run = i % 97;
            for (int k = 0; k < run; ++k)
                text += "7\n";
            text += i % 5 == 0   ? "\n"
                    : i % 5 == 1 ? "公司 " + std::to_string(i) + "\r\n"
                                 : std::string(std::size_t(i % 40), 'w') + "\r";
        }
        return text;
    };
    const std::string text = lines(TextView::kParagraphTextBytes + 12000);
    const double line = view->font().lineHeight();
    show(text);
    const double height = view->textHeight();
    ASSERT_DOUBLE_EQ(height, wholeHeight(text));
    for (const double y : {0.0, 7.5, line * 64, line * 64 + TextView::kInset, std::floor(height / 3) + 0.25,
                           std::floor(height / 2), line * 3000 - 1, height + 2 * TextView::kInset - kHeight})
        EXPECT_EQ(drawnAt(y), wholeAt(text, y)) << y;
}

// What is in view is laid out at once and drawn; the rest on the loop's
// turns after, the content growing until it is the whole text's, the
// delegate told as it grows.
TEST_F(TextViewTest, ALongTextIsLaidOutOverTheLoopsTurnsWhatIsInViewFirst) {
    struct Told : TextViewDelegate {
        int times = 0;
        void textViewDidLayOutMore(TextView&) override { ++times; }
    } told;
    view->setTextViewDelegate(&told);
    std::string text;
    for (int i = 0; text.size() < 600000; ++i)
        text += "上市公司年度报告显示营业收入" + std::to_string(i) + "万元，同比增长，净利润稳步提高。";
    view->setText(text);
    ASSERT_FALSE(view->isLaidOut());
    EXPECT_GE(view->contentSize().height, kHeight);
    const auto first = drawnAt(0);
    EXPECT_TRUE(anyInk(first));
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->isLaidOut(); }));
    foundation::RunLoop::main().poll();
    EXPECT_GE(told.times, 1);
    EXPECT_DOUBLE_EQ(view->contentSize().height, view->textHeight() + 2 * TextView::kInset);
    EXPECT_EQ(drawnAt(0), first);
    view->setTextViewDelegate(nullptr);
}
