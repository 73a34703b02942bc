// The 澄盈宝 sub-menu: its pages rename the title button while a form is
// open; the permission entry builds no page.
#include <gtest/gtest.h>

#include "support/PhoneWindow.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/products/ProductTradePages.h"
#include "trade/products/hvrTradeSubView.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Button.h"

namespace {

// Checks how the sub-menu container builds pages by class name and how a page can rename the
// container's title button. The fixture registers the page classes, then has the registry make a
// container whose titles and methods pair up by position. Selecting an entry makes its page the
// current one with the container as delegate, and the page's title calls travel back through that
// delegate. A last test makes every product page straight from the registry, without a container.
class TitledPage : public hvrBaseView {
public:
    using hvrBaseView::hvrBaseView;
};

class hvrTradeSubViewTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::TradeModalRecorder modals;
    std::shared_ptr<SMTradeSubView> container;

    void SetUp() override {
        // Pages are found by their names as text, so the classes have to be registered before the
        // container is asked for one.
        RegisterProductTradePages();
        TradePageRegistry::add<TitledPage>("TitledPage");
        container = TradePageRegistry::makeContainer("hvrTradeSubView", {0, 46, 320, 370}, {"业务规则", "买入向导", "设置业务权限"},
                                                     {SubViewMethod("TitledPage"), SubViewMethod("TitledPage"),
                                                      SubViewMethod("hvrSetPermissionsView")});
        phone.window->addSubview(container);
        phone.window->layoutIfNeeded();
    }
    void TearDown() override {
        container->removeFromSuperview();
        // The registry is shared by the whole process; without this, TitledPage would still be
        // registered in the tests that follow.
        TradePageRegistry::resetForTesting();
    }
};

} // namespace

TEST_F(hvrTradeSubViewTest, PagesRenameTheTitleAndPermissionBuildsNothing) {
    // makeContainer hands out the base type, so the cast proves which class was really built.
    ASSERT_TRUE(dynamic_cast<hvrTradeSubView*>(container.get()));
    container->menuSelected(1);
    auto* page = dynamic_cast<TitledPage*>(container->m_curView.get());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->delegate(), dynamic_cast<hvrViewDelegate*>(container.get()));
    page->setShowTitle("买入");
    EXPECT_EQ(container->m_subMenuTitleLabel->currentTitle(), "买入");
    // An empty title is ignored and the former one stays. Going back to the menu entry's own title
    // takes resetShowTitle.
    page->setShowTitle("");
    EXPECT_EQ(container->m_subMenuTitleLabel->currentTitle(), "买入");
    page->resetShowTitle();
    EXPECT_EQ(container->m_subMenuTitleLabel->currentTitle(), "买入向导");

    // Without a trade login there is no menu to go to: nothing changes.
    container->menuSelected(2);
    EXPECT_EQ(container->m_curView.get(), page);
    EXPECT_EQ(container->m_nSubMenuIndex, 1);
}

TEST_F(hvrTradeSubViewTest, EveryProductMenuEntryBuildsItsPage) {
    // The 澄利通 and cash-product sub-menus' classes, in menu order.
    const char* classes[] = {"dlqPurchaseView",     "dlqReservationView",  "dlqCancelAppoint",
                             "dlqTerminationDo",    "dlqInadvacePurchase", "dlqOrderQuery",
                             "dlqMatchQuery",       "dlqUnexpiredQuery",   "dlqReservationQuery",
                             "dlqQualificationApplyQuery", "dlqProductInfoQuery", "dlqCollateralQuery",
                             "dlqWarmHint",         "dlqCalculatorView",   "CashWithdrawalsView",
                             "CashCancelView",      "CashWithdrawqlsQueryView", "CashProductInfoQueryView"};
    for (const char* name : classes) {
        // Both checks are EXPECT, so one missing class doesn't hide the ones after it.
        EXPECT_TRUE(TradePageRegistry::isRegistered(name)) << name;
        EXPECT_TRUE(TradePageRegistry::make(SubViewMethod(name), {0, 30, 320, 340})) << name;
    }
}
