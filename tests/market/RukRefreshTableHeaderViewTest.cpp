/*
 * Checks the header that a list shows when pulled: its frames, its text and arrow in each state,
 * and which changes of state are animated. The wording follows the y of the header's frame: below
 * zero it sits above the list and speaks of the previous page, at zero or more it speaks of the
 * next one. The tests move it with setState, without a scroll view, and read the outcome from its
 * subviews and from the shared record of animations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MarketTestSupport.h"
#include "market/RukRefreshTableHeaderView.h"

namespace {

bool upright(const ui::View& v) {
    return v.transform().isIdentity();
}
// A half turn has cos(180°) = -1 for both a and d. The tolerance absorbs rounding, and b and c,
// which are near zero for such a turn, are not looked at.
bool turned(const ui::View& v) {
    return std::abs(v.transform().a + 1) < 1e-9 && std::abs(v.transform().d + 1) < 1e-9;
}

class PullHeaderTest : public ::testing::Test {
protected:
    markettest::PhoneWindow phone;
};

TEST_F(PullHeaderTest, BuildsItsLinesAroundTheBottomEdge) {
    auto view = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, -65, 320, 65});
    // The tops count up from the bottom edge of the 65 high header: 65 - 30 = 35 for the date, 65
    // - 48 = 17 for the status and 65 - 38 = 27 for the spinner.
    EXPECT_EQ(view->lastUpdatedLabel().frame(), gfx::Rect(0, 35, 320, 20));
    EXPECT_EQ(view->statusLabel().frame(), gfx::Rect(0, 17, 320, 20));
    EXPECT_EQ(view->arrowImage().frame(), gfx::Rect(240, 0, 30, 55));
    EXPECT_EQ(view->activityView().frame(), gfx::Rect(240, 27, 20, 20));
    EXPECT_EQ(view->statusLabel().font(), gfx::Font::boldSystem(13));
    EXPECT_EQ(view->lastUpdatedLabel().font(), gfx::Font::system(12));
    EXPECT_EQ(view->state(), RukRefreshTableHeaderView::Normal);
    view->setCurrentDate("查看1-15条");
    EXPECT_EQ(view->lastUpdatedLabel().text(), "查看1-15条");
}

TEST_F(PullHeaderTest, StatesByPlaceAboveOrBelowTheList) {
    struct Case {
        double y;
        const char* arrow;
        const char* normal;
    };
    for (const Case& c : {Case{-65, "whitearrow.png", "下拉可翻到上一页..."},
                          Case{600, "whitearrowr.png", "上拉可翻到下一页..."}}) {
        auto view = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, c.y, 320, 65});
        EXPECT_EQ(view->arrowImageName(), c.arrow);
        EXPECT_EQ(view->statusLabel().text(), c.normal);
        EXPECT_TRUE(upright(view->arrowImage()));

        view->setState(RukRefreshTableHeaderView::Pulling);
        EXPECT_EQ(view->statusLabel().text(), "松开立刻刷新数据...");
        // The transform holds its final value as soon as the state is set, so the clock need not
        // advance by the 0.18 seconds of the turn.
        EXPECT_TRUE(turned(view->arrowImage()));
        ASSERT_NE(ui::Animation::lastAnimation(), nullptr);
        EXPECT_DOUBLE_EQ(ui::Animation::lastAnimation()->duration, 0.18);

        view->setState(RukRefreshTableHeaderView::Loading);
        EXPECT_EQ(view->statusLabel().text(), "正在下载数据...");
        EXPECT_TRUE(view->arrowImage().isHidden());
        EXPECT_TRUE(view->activityView().isAnimating());
        EXPECT_FALSE(view->activityView().isHidden());
        EXPECT_EQ(view->state(), RukRefreshTableHeaderView::Loading);

        view->setState(RukRefreshTableHeaderView::Normal);
        EXPECT_EQ(view->statusLabel().text(), c.normal);
        EXPECT_FALSE(view->arrowImage().isHidden());
        EXPECT_TRUE(upright(view->arrowImage()));
        EXPECT_FALSE(view->activityView().isAnimating());
        EXPECT_TRUE(view->activityView().isHidden());
    }
}

TEST_F(PullHeaderTest, FromLoadingBackToNormalTheArrowReturnsWithoutATurn) {
    auto view = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, 600, 320, 65});
    view->setState(RukRefreshTableHeaderView::Pulling);
    view->setState(RukRefreshTableHeaderView::Loading);
    // Committed animations pile up over the earlier steps, so only a comparison of counts shows
    // that leaving Loading added none.
    const std::size_t animations = ui::Animation::committedAnimations().size();
    view->setState(RukRefreshTableHeaderView::Normal);
    EXPECT_EQ(ui::Animation::committedAnimations().size(), animations);
    EXPECT_TRUE(upright(view->arrowImage()));
    // From pulling the way back is animated.
    view->setState(RukRefreshTableHeaderView::Pulling);
    view->setState(RukRefreshTableHeaderView::Normal);
    EXPECT_EQ(ui::Animation::lastAnimation()->name, "flipArrowBack");
}

TEST_F(PullHeaderTest, MovedAboveItsListLaterItKeepsItsArrowButSpeaksOfThePreviousPage) {
    // A y of exactly 0 counts as below the list, hence the wording for the next page.
    auto view = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, 0, 320, 65});
    EXPECT_EQ(view->statusLabel().text(), "上拉可翻到下一页...");
    view->setFrame({0, -65, 320, 65});
    // The state is Normal already, yet setting it again must fit the text to the new y of -65. The
    // arrow name stays as it was chosen for y = 0.
    view->setState(RukRefreshTableHeaderView::Normal);
    EXPECT_EQ(view->arrowImageName(), "whitearrowr.png");
    EXPECT_EQ(view->statusLabel().text(), "下拉可翻到上一页...");
}

TEST_F(PullHeaderTest, AnUnknownStateChangesNothing) {
    auto view = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, 600, 320, 65});
    // 7 is none of the three states used here, so both the state and the text must stay as they
    // were after creation.
    view->setState(7);
    EXPECT_EQ(view->state(), RukRefreshTableHeaderView::Normal);
    EXPECT_EQ(view->statusLabel().text(), "上拉可翻到下一页...");
}

} // namespace
