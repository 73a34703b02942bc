/*
 * Checks the shell's free helper functions and the window's hide view. The fixture tests read and
 * tap alerts through the shared driver and use the shared window as the screen, while the
 * line-break test is plain string work and runs without a fixture.
 */
#include "StartupTestSupport.h"

#include "shell/ShellFunctions.h"
#include "ui/AlertView.h"

namespace {

using startuptest::StartupTest;

class ShellFunctionsTest : public StartupTest {};

TEST_F(ShellFunctionsTest, MessageAlertHasTheOneCloseButtonAndNoDelegate) {
    auto alert = ShowMessageAlert("温馨提示", "设备没有短信功能");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->delegate(), nullptr);
    auto modals = driver->modals();
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].title, "温馨提示");
    EXPECT_EQ(modals[0].message, "设备没有短信功能");
    EXPECT_EQ(modals[0].buttons, std::vector<std::string>{"关闭"});
    EXPECT_TRUE(driver->tapModalButton(0));
    EXPECT_TRUE(driver->modals().empty());
}

TEST_F(ShellFunctionsTest, SmallHelpers) {
    EXPECT_FLOAT_EQ(PointDistance(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(PointDistance(1, 1, 1, 1), 0.0f);
    stockSelf stock("600000", 1, 1, "浦发银行");
    EXPECT_EQ(CopyStockCode(&stock), "600000");
    EXPECT_EQ(CopyStockCode(nullptr), "");
    EXPECT_TRUE(IsPortrait()) << "portrait before there is a tab bar";
}

TEST_F(ShellFunctionsTest, WindowHideViewCoversTheScreenWhenAsked) {
    window->addHideView();
    ASSERT_NE(window->hideView(), nullptr);
    EXPECT_TRUE(window->hideView()->isHidden());
    // Added after the hide view, this view lies above it, so the check below passes only if
    // showing the hide view also moves it to the front.
    window->addSubview(std::make_shared<ui::View>(gfx::Rect{0, 0, 10, 10}));
    window->setHideViewVisible(true);
    EXPECT_FALSE(window->hideView()->isHidden());
    EXPECT_EQ(window->subviews().back().get(), window->hideView());
    EXPECT_EQ(window->hideView()->frame(), (gfx::Rect{0, 0, 320, 480}));
    window->setHideViewVisible(false);
    EXPECT_TRUE(window->hideView()->isHidden());
}

} // namespace

TEST(ShellFunctions, ExpandLineBreaksTurnsEscapedNewlinesIntoLineBreaks) {
    EXPECT_EQ(ExpandLineBreaks("1. 修复\\n2. 优化"), "1. 修复\n2. 优化");
    // The input holds two backslashes before the n: only the second pairs with it, so one
    // backslash stays in front of the line break.
    EXPECT_EQ(ExpandLineBreaks("a\\\\nb"), "a\\\nb");
    EXPECT_EQ(ExpandLineBreaks("end\\"), "end\\");
    EXPECT_EQ(ExpandLineBreaks(""), "");
}
