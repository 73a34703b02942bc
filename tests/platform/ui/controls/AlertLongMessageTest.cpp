// An alert whose message is taller than the screen: it stays on screen, its
// message scrolls inside it, and it costs what it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ControlsTestSupport.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"
#include "gfx/TextLines.h"
#include "quote/HeldBytes.h"
#include "ui/AlertMessageView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/MouseWheel.h"
#include "ui/Renderer.h"

using namespace ui;

namespace {

struct Clicks : AlertViewDelegate {
    std::vector<int> clicked;
    void clickedButtonAtIndex(AlertView&, int i) override { clicked.push_back(i); }
};

// At least `bytes` bytes of one paragraph of report text, cut at a
// character.
std::string reportParagraph(std::size_t bytes) {
    static const std::string sentence = "公司业绩稳定增长，维持买入评级。Revenue grew 12% year on year; ";
    std::string text;
    while (text.size() < bytes)
        text += sentence;
    std::size_t cut = bytes;
    while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

// Numbered short lines, `bytes` bytes or a little more.
std::string shortLines(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "第" + std::to_string(i) + "行 摘要\n";
    return text;
}

// The window's corners as a rectangle (window coordinates).
gfx::Rect windowRect(const Window& w) {
    return {0, 0, w.bounds().width(), w.bounds().height()};
}

gfx::Rect onScreen(const View& v) {
    return v.convertRectTo(v.bounds(), nullptr);
}

bool inside(const gfx::Rect& outer, const gfx::Rect& r) {
    return r.minX() >= outer.minX() && r.minY() >= outer.minY() && r.maxX() <= outer.maxX() &&
           r.maxY() <= outer.maxY();
}

std::filesystem::path shotsFolder() {
    auto dir = std::filesystem::temp_directory_path() / "quorvel-alert-shots";
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

// A research report of 2,000 bytes in one paragraph made an alert taller
// than the screen: its only button lay below the bottom edge and nothing
// scrolled. Whatever the screen's size and orientation, and when the window
// turns under a shown alert, the box, its title and its buttons stay on
// screen, the message scrolls in what is left, and the button takes a tap
// through the window.
TEST(AlertLongMessageTest, TheTitleAndButtonsStayOnScreenAndTheButtonsTakeATap) {
    struct Case {
        const char* what;
        gfx::Size shownIn;
        gfx::Size turnedTo; // the window's size after it shows (same: not turned)
        std::string message;
        std::vector<std::string> others;
    };
    const Case cases[] = {
        {"2,000 bytes, portrait", {320, 480}, {320, 480}, reportParagraph(2000), {}},
        {"2,000 bytes, landscape", {480, 320}, {480, 320}, reportParagraph(2000), {}},
        {"2,000 bytes, tall screen", {320, 568}, {320, 568}, reportParagraph(2000), {}},
        {"short lines, two buttons, landscape", {480, 320}, {480, 320}, shortLines(3000), {"返回"}},
        {"three buttons, landscape", {480, 320}, {480, 320}, reportParagraph(2000), {"一", "二"}},
        {"turned after it shows", {320, 480}, {480, 320}, reportParagraph(2000), {}},
        {"turned upright", {480, 320}, {320, 480}, reportParagraph(2000), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::TestWindow window;
        window->setFrame({{0, 0}, c.shownIn});
        Clicks clicks;
        auto alert = View::create<AlertView>("研报", c.message, &clicks, std::string("关闭"), c.others);
        ASSERT_TRUE(alert->show());
        window->setFrame({{0, 0}, c.turnedTo});
        window->layoutIfNeeded();
        const gfx::Rect screen = windowRect(*window.window);
        EXPECT_TRUE(inside(screen, alert->frame())) << "the box on screen";
        EXPECT_TRUE(inside(screen, onScreen(alert->titleLabel())));
        EXPECT_TRUE(alert->messageLabel().isHidden());
        const AlertMessageView& message = alert->messageScrollView();
        EXPECT_FALSE(message.isHidden());
        EXPECT_TRUE(inside(onScreen(*alert), onScreen(message)));
        EXPECT_GT(message.contentSize().height, message.bounds().height()) << "the rest scrolls";
        EXPECT_GE(message.bounds().height(), message.font().lineHeight()) << "a line at least shows";
        for (int i = 0; i < alert->numberOfButtons(); ++i)
            EXPECT_TRUE(inside(onScreen(*alert), onScreen(*alert->buttonAtIndex(i)))) << i;
        uitest::tap(*window.window, onScreen(*alert->buttonAtIndex(0)).center());
        EXPECT_EQ(clicks.clicked, std::vector<int>{0});
        EXPECT_EQ(window->topModal(), nullptr);
    }
}

// A finger dragged up over the message, and the mouse wheel turned over
// it, show later lines; the title and buttons stay where they were. Over
// the dimmed screen neither moves anything, and a tap there leaves the
// alert up.
TEST(AlertLongMessageTest, DragAndWheelShowLaterTextAndKeepTheButtonsInPlace) {
    uitest::TestWindow window;
    auto alert = View::create<AlertView>("研报", reportParagraph(6000), nullptr, std::string("关闭"));
    ASSERT_TRUE(alert->show());
    window->layoutIfNeeded();
    AlertMessageView& message = alert->messageScrollView();
    const gfx::Rect area = onScreen(message);
    ASSERT_GE(area.height(), message.font().lineHeight()) << "the message has room in view";
    const gfx::Rect button = onScreen(*alert->buttonAtIndex(0));
    const gfx::Rect title = onScreen(alert->titleLabel());
    Renderer renderer(*window.window);
    renderer.renderAll();
    auto shown = [&] {
        renderer.render();
        return renderer.surface().image()->cropped(area);
    };
    auto samePixels = [](const gfx::ImagePtr& a, const gfx::ImagePtr& b) {
        for (int y = 0; y < a->pixelHeight(); ++y)
            for (int x = 0; x < a->pixelWidth(); ++x)
                if (!(a->pixel(x, y) == b->pixel(x, y))) return false;
        return true;
    };
    const auto first = shown();
    const double line = message.font().lineHeight();

    uitest::drag(*window.window, {area.midX(), area.maxY() - 10}, {area.midX(), area.minY() + 10});
    foundation::RunLoop::main().advance(ScrollView::kDecelerationDuration + 0.1);
    const double dragged = message.contentOffset().y;
    EXPECT_GT(dragged, 3 * line) << "the drag showed later lines";
    EXPECT_FALSE(samePixels(first, shown()));
    EXPECT_EQ(onScreen(*alert->buttonAtIndex(0)), button);
    EXPECT_EQ(onScreen(alert->titleLabel()), title);

    EXPECT_TRUE(scrollByWheel(*window.window, area.center(), 120));
    EXPECT_DOUBLE_EQ(message.contentOffset().y, dragged + 120);
    EXPECT_TRUE(scrollByWheel(*window.window, area.center(), 1e9)) << "to the end, no further";
    EXPECT_DOUBLE_EQ(message.contentOffset().y, message.maximumContentOffset().y);
    EXPECT_FALSE(scrollByWheel(*window.window, area.center(), 40));
    EXPECT_EQ(onScreen(*alert->buttonAtIndex(0)), button);

    const gfx::Point outside{10, 10};
    const double offset = message.contentOffset().y;
    EXPECT_FALSE(scrollByWheel(*window.window, outside, -120));
    EXPECT_EQ(message.contentOffset().y, offset);
    uitest::tap(*window.window, outside);
    EXPECT_EQ(window->topModal(), alert.get());
    EXPECT_TRUE(scrollByWheel(*window.window, area.center(), -1e9));
    EXPECT_EQ(message.contentOffset().y, 0);
    EXPECT_TRUE(samePixels(first, shown())) << "back at the top, drawn as at first";
}

// A long message is laid out in pieces; every line breaks where the whole
// text breaks it, whatever its paragraphs: long ones of CJK, of words, of
// CR LF, short lines, empty lines, a final line feed. What the view draws
// of its first lines is what the text alone draws there (but for the
// hyphen the whole text puts where it breaks a word too long for a line:
// the view draws each line alone, without it).
TEST(AlertLongMessageTest, APieceByPieceLayoutBreaksLinesAsTheWholeText) {
    const std::pair<std::string, bool> cases[] = {
        {reportParagraph(9000), true},
        {reportParagraph(7000) + "\n" + shortLines(3000) + "\n\n" + reportParagraph(5000) + "\n", true},
        {std::string(6000, 'w'), false}, // one word longer than many lines
        {"第一段\r\n" + reportParagraph(5000) + "\r\n\r\n" + shortLines(2500), true},
    };
    const gfx::Font font = gfx::Font::system(15);
    for (const auto& [text, drawnAsWhole] : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        auto view = View::create<AlertMessageView>();
        view->setStyle(font, gfx::Color::whiteColor(), TextAlignment::Center);
        view->setFrame({0, 0, 260, 300});
        view->setText(text);
        EXPECT_EQ(view->lineStarts(), gfx::wrappedLineStarts(text, font, 260));
        EXPECT_NEAR(view->contentSize().height,
                    gfx::wrappedHeight(text, font, 260, gfx::LineBreak::WordWrap), 0.01);
        if (!drawnAsWhole) continue;
        auto drawn = [&](const std::function<void(gfx::Context&)>& draw) {
            gfx::Surface surface({260, 300}, 2);
            gfx::Context ctx(surface);
            draw(ctx);
            return surface.image();
        };
        const auto view1 = drawn([&](gfx::Context& ctx) { view->drawRect(ctx, view->bounds()); });
        const auto whole = drawn([&](gfx::Context& ctx) {
            gfx::drawWrapped(ctx, text, {0, 0, 260, 300}, font, gfx::Color::whiteColor(), TextAlignment::Center,
                             gfx::LineBreak::WordWrap);
        });
        // Above the scroll bar, the lines that show whole.
        const int lines = int(300 / font.lineHeight());
        double differ = 0;
        for (int y = 0; y < int(2 * lines * font.lineHeight()); ++y)
            for (int x = 0; x < 2 * 256; ++x) {
                const gfx::Color a = view1->pixel(x, y), b = whole->pixel(x, y);
                differ = std::max({differ, std::abs(a.a - b.a)});
            }
        EXPECT_LE(differ, 2.0 / 255) << "drawn as the whole text draws its first lines";
    }
}

// A message of 1 MB (of short lines; of one paragraph) held its text
// laid out whole, some 80 times its bytes, and stopped the main loop for
// seconds. It shows at once with a first step of it laid out, the rest
// comes on the turns after; laid out whole and drawn, at the top and at the
// end, it is held within 64 times its bytes.
TEST(AlertLongMessageTest, AMessageOfAMegabyteIsHeldWithinItsBytes) {
    constexpr std::size_t kMostHeldTimes = 64;
    const std::pair<const char*, std::string> cases[] = {
        {"short lines", shortLines(1 << 20)},
        {"one paragraph", reportParagraph(1 << 20)},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        uitest::TestWindow window;
        Renderer renderer(*window.window);
        renderer.renderAll(); // the window drawn once before
        const std::size_t before = quotetest::heldBytes();
        auto alert = View::create<AlertView>("研报", text, nullptr, std::string("关闭"));
        ASSERT_TRUE(alert->show());
        renderer.render();
        AlertMessageView& message = alert->messageScrollView();
        ASSERT_FALSE(message.isHidden());
        EXPECT_FALSE(message.isLaidOutWhole()) << "a step at a time";
        EXPECT_GT(message.contentSize().height, message.bounds().height());
        for (int turn = 0; turn < 1000 && !message.isLaidOutWhole(); ++turn)
            foundation::RunLoop::main().poll();
        ASSERT_TRUE(message.isLaidOutWhole());
        message.setContentOffset(message.maximumContentOffset());
        renderer.render();
        const std::size_t after = quotetest::heldBytes();
        const std::size_t held = after > before ? after - before : 0;
        EXPECT_LE(held, kMostHeldTimes * text.size()) << double(held) / double(text.size()) << " times";
        EXPECT_EQ(message.contentSize().height,
                  double(message.lineStarts().size()) * message.font().lineHeight());
        EXPECT_TRUE(inside(windowRect(*window.window), alert->frame()));
        alert->tapButton(0);
    }
}

// The alerts that fit the screen (nearly all the app shows) draw as they
// did before long messages scrolled: pixel for pixel as pictures taken then
// (beside this file), upright and turned. A missing or changed picture is
// written to the shots folder to look at.
TEST(AlertLongMessageTest, AShortAlertDrawsAsBefore) {
    struct Case {
        const char* name;
        gfx::Size window;
        std::function<std::shared_ptr<AlertView>()> make;
    };
    const Case cases[] = {
        {"question",
         {320, 480},
         [] {
             return View::create<AlertView>("温馨提示", "确认要退出交易吗？", nullptr, std::string("确认"),
                                            std::vector<std::string>{"取消"});
         }},
        {"report",
         {320, 480},
         [] { return View::create<AlertView>("研报", reportParagraph(100), nullptr, std::string("关闭")); }},
        {"report-landscape",
         {480, 320},
         [] { return View::create<AlertView>("研报", reportParagraph(100), nullptr, std::string("关闭")); }},
        {"listing",
         {320, 480},
         [] {
             auto a = View::create<AlertView>("委托确认提示", "操作类别:买入\n证券代码:600000\n委托数量:100",
                                              nullptr, std::string("确认"), std::vector<std::string>{"取消"});
             a->messageLabel().setTextAlignment(TextAlignment::Left);
             a->setMessageIndent(30);
             return a;
         }},
        {"three-buttons",
         {320, 480},
         [] {
             return View::create<AlertView>("提示", "", nullptr, std::string("取消"),
                                            std::vector<std::string>{"拨打", "复制"});
         }},
        // Nearly as tall as fits upright.
        {"tallest",
         {320, 480},
         [] { return View::create<AlertView>("研报", reportParagraph(640), nullptr, std::string("关闭")); }},
        {"version-offer",
         {320, 480},
         [] {
             return View::create<AlertView>("发现新版本1.4.0", "新功能\n修正", nullptr, std::string("稍后再说"),
                                            std::vector<std::string>{"立即更新"});
         }},
        // A title of many lines, whole where the box fits.
        {"long-title",
         {320, 480},
         [] {
             return View::create<AlertView>(reportParagraph(400), "新功能\n修正", nullptr, std::string("稍后再说"),
                                            std::vector<std::string>{"立即更新"});
         }},
        // A short title over a message that scrolls.
        {"scrolled-landscape",
         {480, 320},
         [] { return View::create<AlertView>("研报", reportParagraph(3000), nullptr, std::string("关闭")); }},
    };
    const auto references = std::filesystem::path(__FILE__).parent_path() / "alert-references";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::TestWindow window;
        window->setFrame({{0, 0}, c.window});
        auto alert = c.make();
        ASSERT_TRUE(alert->show());
        window->layoutIfNeeded();
        Renderer renderer(*window.window);
        renderer.renderAll();
        const gfx::ImagePtr drawn = renderer.surface().image()->cropped(alert->frame());
        const auto reference =
            gfx::Image::fromFile((references / (std::string(c.name) + ".png")).string(), 2);
        bool same = reference && reference->pixelWidth() == drawn->pixelWidth() &&
                    reference->pixelHeight() == drawn->pixelHeight();
        for (int y = 0; same && y < drawn->pixelHeight(); ++y)
            for (int x = 0; same && x < drawn->pixelWidth(); ++x)
                same = reference->pixel(x, y) == drawn->pixel(x, y);
        if (!same) {
            const auto bytes = drawn->pngData();
            const auto path = shotsFolder() / (std::string("drawn-") + c.name + ".png");
            std::FILE* f = std::fopen(path.string().c_str(), "wb");
            if (f) {
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
            ADD_FAILURE() << "drawn otherwise than before: see " << path;
        }
    }
}

// Headless pictures of a short alert, a research report of 2,000 bytes, a
// long one scrolled, and a report titled with 2,000 bytes, upright and
// turned (for a person to look at).
TEST(AlertLongMessageTest, Shots) {
    const std::pair<const char*, gfx::Size> windows[] = {{"portrait", {320, 480}}, {"landscape", {480, 320}}};
    for (const auto& [orientation, size] : windows) {
        const std::tuple<const char*, std::string, std::string> alerts[] = {
            {"short", "研报", "确认要退出交易吗？"},
            {"report-2000", "研报", reportParagraph(2000)},
            {"scrolled", "研报", shortLines(20000)},
            {"title-2000", reportParagraph(2000), "公司业绩稳定增长，维持买入评级。"},
        };
        for (const auto& [what, title, text] : alerts) {
            uitest::TestWindow window;
            window->setFrame({{0, 0}, size});
            auto alert = View::create<AlertView>(title, text, nullptr, std::string("关闭"));
            ASSERT_TRUE(alert->show());
            window->layoutIfNeeded();
            if (std::string(what) == "scrolled")
                alert->messageScrollView().setContentOffset(
                    {0, 40 * alert->messageScrollView().font().lineHeight()});
            Renderer renderer(*window.window);
            std::string error;
            const auto path = shotsFolder() / (std::string("alert-") + what + "-" + orientation + ".png");
            EXPECT_TRUE(renderer.writePng(path.string(), &error)) << error;
        }
    }
}
