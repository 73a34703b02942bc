/*
 * Checks two small widgets in a phone window: a button that paints a row of score squares beside a
 * name, and a read-only text page. The squares have no views of their own to ask, so the fixture
 * paints the whole window and reads single pixels at the places squareRect gives. The name label
 * and the text page are checked through their properties.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MarketTestSupport.h"
#include "gfx/Surface.h"
#include "market/kpCheckboxButton.h"
#include "market/kpMemoController.h"
#include "shell/MyColor.h"
#include "ui/Renderer.h"

namespace {

// Alpha is not compared. The tolerance of 0.03 is about 7 steps of an 8-bit channel.
bool near(gfx::Color a, gfx::Color b) {
    return std::abs(a.r - b.r) < 0.03 && std::abs(a.g - b.g) < 0.03 && std::abs(a.b - b.b) < 0.03;
}

class CheckboxTest : public ::testing::Test {
protected:
    markettest::PhoneWindow phone;
    std::shared_ptr<kpCheckboxButton> button = ui::View::create<kpCheckboxButton>(gfx::Rect{0, 100, 320, 24});
    // Declared after phone, so it is destroyed first, while the window it was built on still
    // exists.
    std::unique_ptr<ui::Renderer> renderer;

    void SetUp() override {
        ui::Application::sharedApplication().setStatusBarHidden(true);
        // With a clear background, a place without a square shows the white of the window, which
        // the tests below rely on.
        button->setBackgroundColor(gfx::Color::clear());
        phone.window->addSubview(button);
        renderer = std::make_unique<ui::Renderer>(*phone.window);
    }
    // The colour at the centre of square i after a full paint.
    gfx::Color square(int i) {
        renderer->renderAll();
        const gfx::Rect r = button->squareRect(i);
        // squareRect answers in the button's own coordinates; the button sits at x 0 and y 100, so
        // only y is shifted.
        return renderer->surface().pixelAt({r.midX(), 100 + r.midY()});
    }
};

TEST_F(CheckboxTest, ScoreSquaresFilledUpToTheScore) {
    button->setTotolCount(5);
    button->setScoreCount(3);
    EXPECT_EQ(button->squareRect(0), gfx::Rect(320 - 95, 8, 8, 8));
    // Squares are 8 wide and 12 apart, so the fifth starts 4 * 12 = 48 after the first, at 225 +
    // 48 = 273.
    EXPECT_EQ(button->squareRect(4).x(), 320 - 95 + 48);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(near(square(i), i < 3 ? kpCheckboxButton::filledColor() : kpCheckboxButton::emptyColor()))
            << i;
    }
    // Past the last square nothing is drawn.
    EXPECT_TRUE(near(square(5), gfx::Color::whiteColor()));
}

TEST_F(CheckboxTest, WithoutATotalOnlyTheNameShows) {
    button->setScoreCount(3);
    // -1 marks a total that was never set; the score of 3 alone must not paint a square.
    EXPECT_EQ(button->totolCount(), -1);
    EXPECT_TRUE(near(square(0), gfx::Color::whiteColor()));
}

TEST_F(CheckboxTest, TheNameLabelIsMadeAtTheFirstDrawingAndFollowsTheName) {
    button->setNameStr("基本面");
    EXPECT_EQ(button->nameLabel(), nullptr);
    renderer->renderAll();
    ASSERT_NE(button->nameLabel(), nullptr);
    EXPECT_EQ(button->nameLabel()->text(), "基本面");
    EXPECT_EQ(button->nameLabel()->frame(), gfx::Rect(0, 0, 120, 20));
    EXPECT_EQ(button->nameLabel()->font(), gfx::Font::system(13));
    button->setNameStr("技术面");
    EXPECT_EQ(button->nameLabel()->text(), "技术面");
    // A second painting must reuse the label; adding another would make the count 4.
    renderer->renderAll();
    EXPECT_EQ(button->subviews().size(), std::size_t(3)); // title, image, one name label
}

TEST(MemoPageTest, ReadOnlyTextFillingThePage) {
    markettest::PhoneWindow phone;
    auto memo = std::make_shared<kpMemoController>();
    phone.window->setRootViewController(memo);
    phone.window->layoutTree();
    ui::TextView* text = memo->textView();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "正在下载信息...");
    EXPECT_FALSE(text->isEditable());
    EXPECT_EQ(text->textColor(), MyColor::rgbText());
    EXPECT_EQ(text->font(), gfx::Font::boldSystem(14));
    EXPECT_EQ(text->frame(), memo->view()->bounds());
    memo->sendPackage(); // nothing to send
    phone.window->setRootViewController(nullptr);
}

} // namespace
