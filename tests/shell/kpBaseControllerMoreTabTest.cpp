#include "TabBarTestSupport.h"

#include "shell/kpBaseController.h"
#include "ui/BarButtonView.h"
#include "ui/NavigationController.h"

namespace {

using tabbartest::TabBarTest;

// A quote page of the shell's base kind, as the hidden quote tabs show.
class QuotePage : public kpBaseController {
public:
    bool implementsSendPackage() const override { return false; }
};

// The hidden quote tabs are shown through the "more" stack, above the more
// list: their back button returns to the tab they were reached from, while a
// page pushed above them still pops.
TEST_F(TabBarTest, AHiddenQuoteTabsBackButtonReturnsToTheTabItCameFrom) {
    TabRoots().menu = [](std::shared_ptr<ZELMenuInfo>) { return std::make_shared<QuotePage>(); };
    install();
    for (std::size_t hidden : {5u, 6u, 7u}) {
        SCOPED_TRACE(hidden);
        tabs->setSelectedIndex(1);
        tabs->setSelectedIndex(hidden);
        auto& more = tabs->moreNavigationController();
        ASSERT_GE(more.viewControllers().size(), 2u);
        auto* page = dynamic_cast<QuotePage*>(more.topViewController());
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(more.viewControllers()[1].get(), page);

        auto deeper = std::make_shared<QuotePage>();
        more.pushViewController(deeper, false);
        deeper->backButtonTouched();
        EXPECT_EQ(more.topViewController(), page) << "a deeper page pops";
        EXPECT_EQ(tabs->selectedIndex(), hidden);

        // Reached from an ordinary tab, the page goes back to the watch list.
        ASSERT_EQ(tabs->lastIndexBeforeTrade(), 0);
        page->backButtonTouched();
        EXPECT_EQ(tabs->selectedIndex(), 0u);

        // Whatever tab is recorded is the one selected.
        tabs->setSelectedIndex(hidden);
        ASSERT_EQ(more.topViewController(), page);
        tabs->setLastIndexBeforeTrade(2);
        page->backButtonTouched();
        EXPECT_EQ(tabs->selectedIndex(), 2u);
    }
}

// A hidden tab whose root is not a quote page (the branch map) shows the
// "more" navigation bar's own back button; it leads to the recorded tab, as
// the quote pages' own back buttons do (the "more" list lies under the main
// bar), and the page stays its tab's root for the next visit.
TEST_F(TabBarTest, TheMoreBackButtonOfAPlainHiddenTabReturnsToTheTabItCameFrom) {
    install();
    const std::size_t nearby = 8;
    auto& more = tabs->moreNavigationController();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        tabs->setSelectedIndex(1);
        tabs->setSelectedIndex(nearby);
        tabs->setLastIndexBeforeTrade(2);
        window->layoutTree();
        ui::ViewController* page = more.topViewController();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page, tabs->rootOfTab(std::int32_t(nearby)));
        ui::BarButtonView* back = more.navigationBar().backButtonView();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->displayedText(), "更多");
        ASSERT_TRUE(driver->tap(back));
        advance(0.5);
        EXPECT_EQ(tabs->selectedIndex(), 2u);
        EXPECT_NE(tabs->rootOfTab(std::int32_t(nearby)), nullptr);
    }
}

} // namespace
