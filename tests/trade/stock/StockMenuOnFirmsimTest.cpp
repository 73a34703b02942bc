// The stock pages reached as a customer reaches them: the trade login
// against the demo counter, the function menu, a position's sell action
// landing on the sell form, and the new-share sub-menu with its notice.
#include "support/ClientWait.h"
#include "../framework/TradeScreenFixture.h"

#include <algorithm>

#include "firmsim/Server.h"
#include "firmsim/counter/TradeCounter.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "quote/ZELManager.h"
#include "support/KitOnFirmsim.h"
#include "trade/framework/SMTradeSubView.h"
#include "trade/framework/UINoticeView.h"
#include "trade/stock/NewSharesPurchaseView.h"
#include "trade/stock/NewSharesTableView.h"
#include "trade/stock/StockBSView.h"
#include "trade/stock/StockCCView.h"
#include "trade/stock/StockTradePages.h"
#include "ui/Button.h"
#include "ui/Label.h"

using namespace tradetest;

namespace {

// Starts a demo counter, connects the real network client to it and logs in through the form on
// screen, so that the tests begin where a customer stands after the login. From there they move by
// the function menu and by actions on the pages, and check which page the menu then holds. The
// menu pointer is filled by the login and is valid only from then on. Pages are reached through
// plain pointers to whatever the menu shows, so each must be fetched again after a jump.
firmsim::Options demoOptions() {
    firmsim::Options options;
    options.demo = true;
    return options;
}

// The server is a member and so exists before SetUp runs, but it is started only there. The menu
// is not owned here: it belongs to the login's controller.
class StockMenuOnFirmsimTest : public TradeScreenTest {
protected:
    firmsim::Server server{demoOptions()};
    ZELManager& manager = ZELManager::sharedZELManager();
    TradeViewManagerController* menu = nullptr;

    // The order matters: the pages are registered before the login builds its menu, the fake
    // network is gone before the client connects, and the server runs before anything is connected
    // to it. The login comes last because it needs all of these.
    void SetUp() override {
        TradeScreenTest::SetUp();
        RegisterStockTradePages();
        net.reset(); // the real network client
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
        ASSERT_TRUE(testsupport::connectKitTo(server, manager, waitFor));
        logIn();
    }
    // Takes down the screen first, then the client, its manager and the session, and stops the
    // server once nothing uses it. The two stored settings are removed so that the next test does
    // not start with this one's server choice.
    void TearDown() override {
        TradeScreenTest::TearDown();
        ZELNetwork::resetNetworkForTesting();
        manager.resetForTesting();
        ZELResetSessionForTesting();
        server.stop();
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
    }
    // Static, so that it can be handed to connectKitTo as a plain function as well as called by
    // the tests.
    static bool waitFor(const std::function<bool()>& done) { return testsupport::waitForClient(done); }
    // 张明 logs in and closes the login's notices.
    void logIn() {
        showTradeTab();
        // The verify code has to be there before the form is filled, since the code typed below is
        // the one the login received.
        ASSERT_TRUE(waitFor([&] { return login->m_uVerifyCode.has_value(); }));
        auto& f = form();
        typeInto(*f.m_userNameField, "10018888");
        typeInto(*f.m_passwordField, "111111");
        typeInto(*f.m_verifyField, *login->m_uVerifyCode);
        // The keyboard's return key, a short wait and a new layout come before the tap, so the
        // button is tapped where it finally stands.
        driver->pressReturn();
        advance(0.3);
        window->layoutIfNeeded();
        ASSERT_TRUE(driver->tap(f.m_loginButton.get()));
        ASSERT_TRUE(waitFor([&] { return login->m_bLogin; }));
        menu = login->tradeViewManagerController();
        ASSERT_NE(menu, nullptr);
        // The notice does not have to be there. When it is, its fade has to run out before the
        // menu can be used undisturbed.
        if (menu->_noticeView) {
            menu->_noticeView->clickCancel();
            advance(UINoticeView::kFadeSeconds);
        }
        window->layoutIfNeeded();
    }
    template <class T>
    T* pageAs() const {
        // Null when the menu shows a page of another type or none, so each caller asserts the
        // result before using it.
        return dynamic_cast<T*>(menu->m_subPageView.get());
    }
};

} // namespace

TEST_F(StockMenuOnFirmsimTest, APositionsSellActionLandsOnTheSellFormWithTheStock) {
    menu->btnSelected(5);
    auto* positions = pageAs<StockCCView>();
    ASSERT_NE(positions, nullptr);
    ASSERT_TRUE(waitFor([&] { return positions->rowCount() > 0; }));
    // Looks the stock up by its code, so the test does not rely on the order of the positions.
    int row = 0;
    while (row < positions->rowCount() && positions->record(row).at("stkcode") != "002111") ++row;
    ASSERT_LT(row, positions->rowCount());
    window->layoutIfNeeded();
    ASSERT_TRUE(driver->tap(positions->grid().lockTableView()->cellForRowAtIndexPath({0, row})));
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->title(), "选择操作类型");
    // Here the page sits under a trade menu, so the action really jumps. The menu then holds
    // another page, and the positions pointer is not used again.
    ASSERT_TRUE(modals.press("卖出"));

    auto* sell = pageAs<StockBSView>();
    ASSERT_NE(sell, nullptr);
    // Type 1 is the sell form, to which the stock's code has been carried over.
    EXPECT_EQ(sell->m_bsType(), 1);
    EXPECT_EQ(sell->stockCode(), "002111");
    // The name comes with the stock's information; the account and the maximum are compared only
    // after it.
    ASSERT_TRUE(waitFor([&] { return !sell->m_stockNameLabel().text().empty(); }));
    EXPECT_EQ(sell->m_stockNameLabel().text(), "北岳能源");
    EXPECT_EQ(sell->getSelectedAccountName(), "0011223344");
    EXPECT_EQ(sell->m_maxVolumnLabel().text(), "500 股");
    window->layoutIfNeeded();
    shot("stock-menu-sell-from-position");
}

TEST_F(StockMenuOnFirmsimTest, TheNewShareSubMenuOpensBothPagesAndTheNoticeShowsOnce) {
    menu->btnSelected(3);
    auto* sub = pageAs<SMTradeSubView>();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->m_subPages.size(), 2u);
    sub->menuSelected(0);
    auto* form = dynamic_cast<NewSharesPurchaseView*>(sub->m_curView.get());
    ASSERT_NE(form, nullptr);
    // The filled maximum shows that the form has its answer, and by then the notice must be on
    // top.
    ASSERT_TRUE(waitFor([&] { return !form->maxLabel().text().empty(); }));
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_TRUE(modals.top()->message().starts_with("新股申购无需预先缴款"));
    modals.press(0);
    window->layoutIfNeeded();
    shot("stock-menu-new-shares");

    // Cleared so that the count at the end covers the second page alone.
    modals.clear();
    sub->menuSelected(1);
    auto* list = dynamic_cast<NewSharesTableView*>(sub->m_curView.get());
    ASSERT_NE(list, nullptr);
    // The three rows prove that the second page has finished loading, which gives the count of 0
    // below its meaning.
    ASSERT_TRUE(waitFor([&] { return list->rowCount() == 3; }));
    EXPECT_EQ(modals.count(), 0u) << "the notice was shown in this login";
}
