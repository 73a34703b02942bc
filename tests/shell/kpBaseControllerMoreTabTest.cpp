#include "TabBarTestSupport.h"

#include "shell/kpBaseController.h"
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

} // namespace
