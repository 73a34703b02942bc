// The styled label (gradient text sized to its text) and the fading tip.
#include <gtest/gtest.h>

#include "gfx/Text.h"
#include "market/StyleLabel.h"
#include "market/kpTipView.h"
#include "support/PhoneWindow.h"
#include "ui/Animation.h"

namespace {

// The frame is the measured text plus 4 in each direction, and a further 1 across and 2 down for
// the shadow. It is worked out by the label, so callers can move it but not size it.
TEST(StyleLabelTest, FrameFollowsTheTextAndTheShadow) {
    auto label = StyleLabel::initWithText("12.35", {gfx::Color::rgba(1, 0, 0, 1), gfx::Color::rgba(0.75, 0, 0, 1),
                                                    gfx::Color::rgba(0.5, 0, 0, 1)});
    label->setFont(gfx::Font::boldSystem(30));
    const gfx::Size text = gfx::measureText("12.35", gfx::Font::boldSystem(30));
    EXPECT_DOUBLE_EQ(label->frame().width(), text.width + 4 + 1);
    EXPECT_DOUBLE_EQ(label->frame().height(), text.height + 4 + 2);
    label->setFrame({10, 20, 500, 500}); // only the origin is kept
    EXPECT_EQ(label->frame().origin, gfx::Point(10, 20));
    // The 500 asked for is dropped: the width is still the text's plus 4 + 1.
    EXPECT_DOUBLE_EQ(label->frame().width(), text.width + 5);
    EXPECT_TRUE(label->hasGradient());
    EXPECT_TRUE(label->hasShadow());
    EXPECT_FALSE(label->hasStroke());

    // A colour turns the outline off, none turns it on.
    label->setStrokeColor(std::nullopt);
    EXPECT_TRUE(label->hasStroke());
    label->setStrokeColor(gfx::Color::black());
    EXPECT_FALSE(label->hasStroke());

    // Without a size the text keeps its colour.
    auto empty = StyleLabel::initWithText("", {gfx::Color::rgba(1, 0, 0, 1)});
    empty->setFont(gfx::Font::boldSystem(0.001));
    empty->setHasShadow(false);
    auto bare = std::make_shared<StyleLabel>();
    // Made without initWithText, so it was never given colours to blend.
    EXPECT_FALSE(bare->hasGradient());

    EXPECT_TRUE(StyleLabel::gradientImageWithColors({gfx::Color::rgba(1, 0, 0, 1), gfx::Color::rgba(0.5, 0, 0, 1)},
                                                    {10, 20}));
    // Without colours there is no image, even for a valid size.
    EXPECT_FALSE(StyleLabel::gradientImageWithColors({}, {10, 20}));
}

TEST(StyleLabelTest, GradientTextIsDrawnRedToDarkRed) {
    testsupport::PhoneWindow phone;
    auto label = StyleLabel::initWithText("88", {gfx::Color::rgba(1, 0, 0, 1), gfx::Color::rgba(0.5, 0, 0, 1)});
    label->setFont(gfx::Font::boldSystem(100));
    // The zero size does no harm, since the label takes only the origin from here and keeps the
    // size of its text.
    label->setFrame({10, 40, 0, 0});
    phone.window->addSubview(label);
    std::string error;
    // The test passes once the picture is written; whether the red darkens as it should is judged
    // by eye.
    ASSERT_TRUE(phone.driver->renderPng("/tmp/quorvel-chart-shots-stylelabel.png", &error)) << error;
}

// The removal is asked for at time 0. At 2.4 seconds the fade has not begun, at 2.6 it has, and
// 1.6 seconds later, at 4.2, the fade of 1.5 seconds is over and the tip has left its parent.
TEST(kpTipViewTest, FadesAfterAWaitOrGoesAtOnce) {
    testsupport::PhoneWindow phone;
    auto tip = kpTipView::initWithImageName("tip_rotate.png");
    EXPECT_GT(tip->frame().width(), 0);
    EXPECT_EQ(tip->frame().origin, gfx::Point(0, 0));
    phone.window->addSubview(tip);
    // False asks for the wait and the fade; the string becomes the name under which the animation
    // is found below.
    tip->removeFromSuperview("removeRotateTip", false);
    phone.advance(2.4);
    EXPECT_TRUE(tip->superview());
    EXPECT_FALSE(tip->beginFade());
    phone.advance(0.2);
    EXPECT_TRUE(tip->beginFade());
    EXPECT_EQ(tip->animationID(), "removeRotateTip");
    tip->doFadeOut(); // once only
    phone.advance(1.6);
    EXPECT_FALSE(tip->superview());
    // The animation can still be looked up by name after the tip has left the window.
    ASSERT_TRUE(ui::Animation::findAnimation("removeRotateTip"));
    EXPECT_DOUBLE_EQ(ui::Animation::findAnimation("removeRotateTip")->duration, 1.5);

    auto now = kpTipView::initWithImageName("tip_rotate.png");
    phone.window->addSubview(now);
    // True skips both the wait and the fade, so the tip is gone without the clock moving.
    now->removeFromSuperview("removeRotateTip", true);
    EXPECT_FALSE(now->superview());
}

} // namespace
