// An alert whose title is a server's text, of any length: the box stays on
// screen with its buttons, which take a tap; the title's first lines stay in
// place and the whole title opens the scrolled text, above the message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "ui/AlertMessageView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"

using namespace ui;

namespace alertlongtitle {

struct Clicks : AlertViewDelegate {
    std::vector<int> clicked;
    void clickedButtonAtIndex(AlertView&, int i) override { clicked.push_back(i); }
};

// About `bytes` bytes of repeated text, cut at a character.
std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += piece;
    std::size_t cut = bytes;
    while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

// A version text as a server may send one: one word of letters and digits.
std::string version(std::size_t bytes) {
    return "1.4.0-" + repeated("rc20240102build", bytes - 6);
}

std::string report(std::size_t bytes) {
    return repeated("公司业绩稳定增长，维持买入评级。Revenue grew 12% year on year; ", bytes);
}

gfx::Rect onScreen(const View& v) {
    return v.convertRectTo(v.bounds(), nullptr);
}

bool inside(const gfx::Rect& outer, const gfx::Rect& r) {
    return r.minX() >= outer.minX() && r.minY() >= outer.minY() && r.maxX() <= outer.maxX() &&
           r.maxY() <= outer.maxY();
}

// A version text of 1,086 bytes in "发现新版本%@" filled the screen, its
// buttons below the bottom edge and nothing scrolled; a research report's
// title of 2,000 bytes the same, upright and turned. Whatever the title's
// length, the screen's size and the turns, the box and its buttons stay on
// screen and the button pressed answers; the title keeps a few lines in
// place, and the scrolled text holds it whole before the message.
TEST(AlertLongTitleTest, TheButtonsStayOnScreenAndTheWholeTitleOpensTheScrolledText) {
    struct Case {
        const char* what;
        gfx::Size shownIn;
        gfx::Size turnedTo; // the window's size after it shows
        std::string title;
        std::string message;
        std::vector<std::string> others;
        int tapped;
    };
    const Case cases[] = {
        {"a version of 1,086 bytes", {320, 480}, {320, 480}, "发现新版本" + version(1086), "新功能\n修正", {"立即更新"}, 1},
        {"the same, later", {320, 480}, {320, 480}, "发现新版本" + version(1086), "新功能\n修正", {"立即更新"}, 0},
        {"a version of 1,089 bytes, no message", {320, 480}, {320, 480}, "发现新版本" + version(1089), "", {"立即更新"}, 0},
        {"a report's title of 2,000 bytes", {320, 480}, {320, 480}, report(2000), report(3000), {}, 0},
        {"the same, landscape", {480, 320}, {480, 320}, report(2000), report(3000), {}, 0},
        {"the same, turned after it shows", {320, 480}, {480, 320}, report(2000), report(300), {}, 0},
        {"the same, turned upright", {480, 320}, {320, 480}, report(2000), report(300), {}, 0},
        {"three buttons, landscape", {480, 320}, {480, 320}, report(2000), "", {"一", "二"}, 2},
        {"a title of 1 MB", {320, 480}, {320, 480}, report(1 << 20), "摘要", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::TestWindow window;
        window->setFrame({{0, 0}, c.shownIn});
        Clicks clicks;
        const std::string cancel = c.others.empty() ? "关闭" : "稍后再说";
        auto alert = View::create<AlertView>(c.title, c.message, &clicks, cancel, c.others);
        ASSERT_TRUE(alert->show());
        window->setFrame({{0, 0}, c.turnedTo});
        window->layoutIfNeeded();
        const gfx::Rect screen{0, 0, c.turnedTo.width, c.turnedTo.height};
        EXPECT_TRUE(inside(screen, alert->frame())) << "the box on screen";
        const Label& title = alert->titleLabel();
        EXPECT_TRUE(inside(onScreen(*alert), onScreen(title)));
        EXPECT_GE(title.bounds().height(), title.font().lineHeight()) << "the title's first line in place";
        EXPECT_LE(title.bounds().height(), std::ceil(AlertView::kTitleLinesKept * title.font().lineHeight()));
        const AlertMessageView& text = alert->messageScrollView();
        EXPECT_FALSE(text.isHidden());
        EXPECT_TRUE(alert->messageLabel().isHidden());
        EXPECT_TRUE(inside(onScreen(*alert), onScreen(text)));
        EXPECT_EQ(text.text(), c.message.empty() ? c.title : c.title + "\n\n" + c.message)
            << "the whole title, then the message";
        EXPECT_GE(text.bounds().height(), text.font().lineHeight()) << "a line at least shows";
        EXPECT_EQ(alert->title(), c.title);
        for (int i = 0; i < alert->numberOfButtons(); ++i)
            EXPECT_TRUE(inside(onScreen(*alert), onScreen(*alert->buttonAtIndex(i)))) << i;
        uitest::tap(*window.window, onScreen(*alert->buttonAtIndex(c.tapped)).center());
        EXPECT_EQ(clicks.clicked, std::vector<int>{c.tapped});
        EXPECT_EQ(window->topModal(), nullptr);
    }
}

// A title of several lines stands whole where the box fits the screen; the
// same alert turned to a screen too low for it keeps the title's first
// lines, and turned back stands whole again, its message in its label.
TEST(AlertLongTitleTest, ATitleStandsWholeWhereTheBoxFits) {
    uitest::TestWindow window;
    const std::string title = report(400);
    auto alert = View::create<AlertView>(title, "新功能\n修正", nullptr, std::string("稍后再说"),
                                         std::vector<std::string>{"立即更新"});
    ASSERT_TRUE(alert->show());
    window->layoutIfNeeded();
    const Label& label = alert->titleLabel();
    auto whole = [&] {
        return label.text() == title && !alert->messageLabel().isHidden() && alert->messageScrollView().isHidden();
    };
    ASSERT_GT(label.bounds().height(), (AlertView::kTitleLinesKept + 1) * label.font().lineHeight())
        << "a title of more lines than a cut one keeps";
    EXPECT_TRUE(whole());
    window->setFrame({0, 0, 480, 320});
    window->layoutIfNeeded();
    EXPECT_FALSE(whole());
    EXPECT_EQ(alert->messageScrollView().text(), title + "\n\n新功能\n修正");
    EXPECT_TRUE(inside(window->bounds(), alert->frame()));
    window->setFrame({0, 0, 320, 480});
    window->layoutIfNeeded();
    EXPECT_TRUE(whole());
    EXPECT_EQ(alert->messageScrollView().text(), "新功能\n修正");
    alert->tapButton(0);
}

// On a screen too low for kTitleLinesKept lines above a line of the
// scrolled text, the title keeps fewer: its label is as tall as the lines
// it keeps (not as tall as kTitleLinesKept of them, which would leave its
// lines centred in a gap and push the text down), and the scrolled text
// starts right below it.
TEST(AlertLongTitleTest, ACutTitleOnAShortScreenIsAsTallAsTheLinesItKeeps) {
    struct Case {
        double windowHeight;
        int kept;
    };
    for (const Case c : {Case{200, 2}, Case{180, 1}}) {
        SCOPED_TRACE(c.windowHeight);
        uitest::TestWindow window;
        window->setFrame({0, 0, 480, c.windowHeight});
        auto alert = View::create<AlertView>(report(2000), "摘要", nullptr, std::string("关闭"),
                                             std::vector<std::string>{"查看"});
        ASSERT_TRUE(alert->show());
        window->layoutIfNeeded();
        const Label& title = alert->titleLabel();
        ASSERT_EQ(title.numberOfLines(), c.kept) << "fewer lines kept than on a taller screen";
        ASSERT_LT(c.kept, AlertView::kTitleLinesKept);
        EXPECT_DOUBLE_EQ(title.bounds().height(), std::ceil(c.kept * title.font().lineHeight()));
        const gfx::Rect text = onScreen(alert->messageScrollView());
        EXPECT_GE(text.minY(), onScreen(title).maxY());
        EXPECT_LE(text.minY(), onScreen(title).maxY() + 6 + 0.5) << "the text right below the title";
        EXPECT_TRUE(inside(onScreen(*alert), text));
        alert->tapButton(0);
    }
}

} // namespace alertlongtitle
