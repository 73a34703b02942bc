// The sub-menu container: pages built from their recipes through the
// registry, only the page in view alive, arrows, the small list.
#include <gtest/gtest.h>

#include "support/PhoneWindow.h"
#include "trade/framework/SMTradeSubView.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/framework/TradeUnavailablePage.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Button.h"

namespace {

// A page that records how it was built and what the container did to it.
// Each page built gets the next serial number: a page built anew is told
// from the one it replaced by that number, never by its address, which the
// allocator may hand out again once the old page is gone.
class ProbePage : public SMTradeBaseView {
public:
    // The serial comes from the counter after it is raised, so the first page gets 1 and 0 stays
    // free to mean that no probe page is in view.
    ProbePage(const gfx::Rect& frame, std::vector<std::int32_t> args)
        : SMTradeBaseView(frame), args(std::move(args)), serial(++built) {
        ++alive;
    }
    ~ProbePage() override { --alive; }
    void prepareSomething() override { ++prepared; }
    std::vector<std::int32_t> args;
    // Counted per page, so a value of 1 says the container prepared this very page once; calls
    // made on pages it replaced do not add up here.
    int prepared = 0;
    const int serial;
    static inline int alive = 0;
    // Not reset between tests, unlike alive, so serials keep rising through the whole run. Compare
    // them only with one another, never with a fixed number.
    static inline int built = 0;
};

// Fixture holding a container in a phone window, with probe pages registered under the name
// "Probe". The registry is shared by the whole process, so each test fills it in SetUp and empties
// it in TearDown.
class SMTradeSubViewTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::TradeModalRecorder modals;
    std::shared_ptr<SMTradeSubView> container;

    void SetUp() override {
        ProbePage::alive = 0;
        // A recipe is found by class name and initialiser together. One class therefore has two
        // entries here, and a recipe that names only the class gets this one, which passes no
        // numbers.
        TradePageRegistry::add("Probe", "initWithFrame:", [](const TradePageArgs& a) {
            return std::make_shared<ProbePage>(a.frame, std::vector<std::int32_t>{});
        });
        TradePageRegistry::add("Probe", "initWithFrame:withType:withFlag:", [](const TradePageArgs& a) {
            return std::make_shared<ProbePage>(a.frame, std::vector<std::int32_t>{a.at(0), a.at(1)});
        });
    }
    void TearDown() override { TradePageRegistry::resetForTesting(); }

    // A second call within a test points the fixture at a new container, and page() and
    // pageSerial() read that one from then on.
    void make(std::vector<std::string> titles, std::vector<SubViewMethod> pages) {
        container = std::make_shared<SMTradeSubView>(gfx::Rect{0, 46, 320, 370}, std::move(titles), std::move(pages));
        phone.window->addSubview(container);
        phone.window->layoutIfNeeded();
    }
    // Null in two cases: no page has been built, or the page in view is of another class, such as
    // the placeholder for an unregistered one.
    ProbePage* page() const { return dynamic_cast<ProbePage*>(container->m_curView.get()); }
    // The serial number of the page in view; 0 for none.
    int pageSerial() const { return page() ? page()->serial : 0; }
};

} // namespace

TEST_F(SMTradeSubViewTest, StartsOnTheFullListAndBuildsAPageOnlyWhenChosen) {
    make({"一", "二"}, {SubViewMethod("Probe"), SubViewMethod("Probe", "initWithFrame:withType:withFlag:", {0, 3})});
    EXPECT_TRUE(container->isShowingMenuList());
    EXPECT_EQ(container->m_curView, nullptr);
    EXPECT_EQ(container->m_subMenuTitleLabel->currentTitle(), "一");
    phone.driver->renderPng("/tmp/qv-trade-submenu-list.png");

    // Goes through the table's delegate instead of menuSelected, so the step from a row to a title
    // is covered too: section 0, row 1 is the second title.
    container->m_menuList->tableView().delegate()->didSelectRowAtIndexPath(container->m_menuList->tableView(),
                                                                           ui::IndexPath{0, 1});
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->args, (std::vector<std::int32_t>{0, 3})) << "the numbers after the frame, in order";
    // The page starts 30 points down, below the title strip, and takes the rest of the container:
    // 370 - 30 = 340.
    EXPECT_EQ(page()->frame(), (gfx::Rect{0, 30, 320, 340}));
    EXPECT_EQ(page()->prepared, 1);
    EXPECT_EQ(page()->m_superViewDelegate(), container.get());
    EXPECT_FALSE(container->isShowingMenuList());
    EXPECT_EQ(container->m_subMenuTitleLabel->currentTitle(), "二");

    // Choosing the same title again builds a new page; the old one ends.
    const int first = pageSerial();
    container->menuSelected(1);
    ASSERT_NE(page(), nullptr);
    EXPECT_NE(pageSerial(), first);
    // The count went up for the new page and down for the old one. A result of 2 would mean
    // something still holds the replaced page.
    EXPECT_EQ(ProbePage::alive, 1);

    container->gotoMenuList();
    EXPECT_TRUE(container->isShowingMenuList());
    EXPECT_NE(page(), nullptr) << "the page stays built beneath the list";
}

TEST_F(SMTradeSubViewTest, ArrowsWrapAtBothEnds) {
    make({"一", "二", "三"}, {SubViewMethod("Probe"), SubViewMethod("Probe"), SubViewMethod("Probe")});
    container->menuSelected(0);
    // Left from index 0 wraps to 2, the last of three; right from 2 wraps back to 0.
    container->directBtnClicked(container->leftArrow());
    EXPECT_EQ(container->m_nSubMenuIndex, 2);
    container->directBtnClicked(container->rightArrow());
    EXPECT_EQ(container->m_nSubMenuIndex, 0);
    // A real tap, where the lines above call the handler directly: it also proves that the arrow
    // can be touched and is wired to the handler.
    EXPECT_TRUE(phone.driver->tap(container->rightArrow()));
    EXPECT_EQ(container->m_nSubMenuIndex, 1);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->prepared, 1);

    // One title: both arrows rebuild it.
    make({"唯一"}, {SubViewMethod("Probe")});
    container->menuSelected(0);
    const int only = pageSerial();
    // With one title the step wraps from 0 to 0, so the index cannot show that anything happened;
    // only the changed serial does.
    container->directBtnClicked(container->leftArrow());
    ASSERT_NE(page(), nullptr);
    EXPECT_NE(pageSerial(), only);
    EXPECT_EQ(container->m_nSubMenuIndex, 0);
}

// Three kinds of bad choice end differently: an index outside the list is ignored, a registered
// class asked for by an unknown initialiser is refused, and an unregistered class gets a
// placeholder page.
TEST_F(SMTradeSubViewTest, OutOfRangeUnregisteredAndRefusedRecipes) {
    make({"一", "未开放", "错初始化"},
         {SubViewMethod("Probe"), SubViewMethod("NotWrittenYet"), SubViewMethod("Probe", "initWithFrame:bsView:", {1})});
    container->menuSelected(0);
    const int shown = pageSerial();
    // Three titles make 0 to 2 valid, so 3 and -1 are the nearest indexes outside at either end.
    container->menuSelected(3);
    container->menuSelected(-1);
    EXPECT_EQ(pageSerial(), shown) << "out of range changes nothing";

    container->menuSelected(2);
    EXPECT_EQ(pageSerial(), shown) << "a class without that initialiser: the choice is refused";
    EXPECT_EQ(container->m_nSubMenuIndex, 0);

    container->menuSelected(1);
    // Read from m_curView directly, because page() casts to the probe class and gives null for a
    // placeholder.
    auto* placeholder = dynamic_cast<TradeUnavailablePage*>(container->m_curView.get());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->requestedClass(), "NotWrittenYet");
    phone.window->layoutIfNeeded();
    EXPECT_NE(phone.driver->findByText(TradeUnavailablePage::kNote), nullptr);
    phone.driver->renderPng("/tmp/qv-trade-submenu-page.png");
}

TEST_F(SMTradeSubViewTest, TheSmallListChoosesOrLeavesThePage) {
    make({"一", "二"}, {SubViewMethod("Probe"), SubViewMethod("Probe")});
    container->menuSelected(0);
    const int shown = pageSerial();
    EXPECT_TRUE(phone.driver->tap(container->m_subMenuTitleLabel.get()));
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->tag(), SMTradeSubView::kSubMenuSheetTag);
    ASSERT_NE(modals.topList(), nullptr);
    EXPECT_EQ(modals.topList()->bounds().size, (gfx::Size{280, 277.5}));
    phone.driver->renderPng("/tmp/qv-trade-submenu-sheet.png");
    // Closing the list must not rebuild the page: the same serial means the same page, with
    // whatever the customer had entered in it.
    ASSERT_TRUE(modals.closeList());
    EXPECT_EQ(modals.top(), nullptr);
    EXPECT_EQ(pageSerial(), shown) << "closed without a choice";

    container->showSubMenu();
    ASSERT_TRUE(modals.choose(1));
    EXPECT_EQ(modals.top(), nullptr);
    EXPECT_EQ(container->m_nSubMenuIndex, 1);
}
