/*
 * Checks a strip of tabs that scrolls sideways between two arrow buttons. The strip is given
 * items, added to a phone-sized window and laid out; the tests then compare frames and follow the
 * scroll offset while arrows, paging calls and selections move it. Tabs stand 80 points apart in a
 * 280-point window, so three fit and six overflow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "shell/kpStripTab.h"
#include "shell/kpTabStrip.h"

namespace {

std::vector<std::shared_ptr<kpbaseTabItem>> titles(int n) {
    std::vector<std::shared_ptr<kpbaseTabItem>> items;
    for (int i = 0; i < n; ++i) {
        auto item = std::make_shared<kpbaseTabItem>();
        item->title = "栏目" + std::to_string(i);
        items.push_back(item);
    }
    return items;
}

class TabStripTest : public ::testing::Test {
protected:
    widgettest::PhoneWindow phone;
    std::shared_ptr<kpTabStrip> strip = ui::View::create<kpTabStrip>(gfx::Rect{0, 64, 320, 30});

    // The layout pass comes last: frames and arrow visibility are read only after it.
    void show(int n) {
        strip->setItems(titles(n));
        phone.window->addSubview(strip);
        phone.window->layoutTree();
    }
    double offset() const { return strip->scrollView()->contentOffset().x; }
};

TEST_F(TabStripTest, TabsSitInTheScrollViewBetweenTheArrows) {
    show(3);
    ASSERT_EQ(strip->tabs().size(), 3u);
    EXPECT_NE(dynamic_cast<kpStripTab*>(strip->tabs()[0].get()), nullptr);
    EXPECT_EQ(strip->tabs()[1]->superview(), strip->scrollView());
    // A tab is 70 points wide with 10 points of space after it, so the second starts at 80.
    EXPECT_EQ(strip->tabs()[1]->frame(), gfx::Rect(80, 0, 70, 30));
    // The arrows take 20 points at each end: 320 - 2 * 20 = 280.
    EXPECT_EQ(strip->scrollView()->frame(), gfx::Rect(20, 0, 280, 30));
    // Three tabs of 80 make 240, less than the 280 visible, so nothing scrolls. The content is one
    // point lower than the 30-point strip.
    EXPECT_EQ(strip->scrollView()->contentSize(), gfx::Size(240, 29));
    EXPECT_EQ(strip->overflowLeft()->frame(), gfx::Rect(0, 5, 20, 20));
    EXPECT_EQ(strip->overflowRight()->frame(), gfx::Rect(300, 5, 20, 20));
    // Everything fits: no arrows.
    EXPECT_TRUE(strip->overflowLeft()->isHidden());
    EXPECT_TRUE(strip->overflowRight()->isHidden());
}

TEST_F(TabStripTest, ArrowsPageThroughAndWrap) {
    show(6); // 480 points of tabs in a 280-point window
    EXPECT_FALSE(strip->overflowRight()->isHidden());
    // A full page would move by 280, but the offset stops at 480 - 280 = 200, where the last tab
    // is in view.
    ASSERT_TRUE(phone.driver->tap(strip->overflowRight()));
    EXPECT_EQ(offset(), 200); // not past the end (480 - 280)
    strip->nextPage();
    EXPECT_EQ(offset(), 0); // at the end: back to the start
    strip->prePage();
    EXPECT_EQ(offset(), 200); // at the start: round to the end
    strip->prePage();
    EXPECT_EQ(offset(), 0);
}

TEST_F(TabStripTest, ChoosingAHiddenTabScrollsItIntoView) {
    show(6);
    strip->setSelectedIndex(5); // x 400..470
    EXPECT_EQ(strip->selectTab(), strip->tabs()[5].get());
    // Scrolls just far enough to show the tab's right edge, to 190 and not to the end at 200.
    EXPECT_EQ(offset(), 470 - 280);
    strip->setSelectedIndex(0);
    EXPECT_EQ(offset(), 0);
    // Clearing the selection leaves no selected tab, and selectTab() gives null.
    strip->setSelectedIndex(kpMenuBar::kNoSelection);
    EXPECT_EQ(strip->selectTab(), nullptr);
}

TEST_F(TabStripTest, SelectedTitleTurnsDarkYellow) {
    show(2);
    auto* tab = dynamic_cast<kpStripTab*>(strip->tabs()[0].get());
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(phone.driver->tap(tab));
    EXPECT_EQ(strip->selectedIndex(), 0u);
    EXPECT_EQ(tab->titleLabel()->textColor(), kpStripTab::darkYellow());
    EXPECT_EQ(dynamic_cast<kpStripTab*>(strip->tabs()[1].get())->titleLabel()->textColor(),
              gfx::Color::whiteColor());
    EXPECT_EQ(tab->titleLabel()->font(), gfx::Font::boldSystem(14));
}

TEST_F(TabStripTest, ReloadRemakesTheTabs) {
    show(3);
    // Held, so that a new tab cannot be made at the old one's address.
    const auto before = strip->tabs()[0];
    strip->reloadData();
    ASSERT_EQ(strip->tabs().size(), 3u);
    EXPECT_NE(strip->tabs()[0], before);
    // Three and not six: the old tabs were taken out of the scroll view.
    EXPECT_EQ(strip->scrollView()->subviews().size(), 3u);
}

} // namespace
