// The stock form's reading of the stock information's quote set: the panel
// takes the levels and its own quote code and exchange from the second set,
// also when the first set knows nothing of the code.
#include <gtest/gtest.h>

#include "support/PhoneWindow.h"
#include "trade/framework/KTUIStockbsOrderView.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/stock/StockBSView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "ui/Label.h"

namespace {

// The form runs against a fake network here, so the test itself decides what comes back, and the
// expectations can follow a reply directly without waiting.
class StockBSViewQuoteSetTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::FakeTradeNetwork net;
    std::shared_ptr<StockBSView> form;

    void SetUp() override {
        // The trade data is one shared instance, so it is reset before and after each test to keep
        // these accounts from reaching another test.
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString(
            "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111",
            {{"0011223344", "深A", "张明", "001288880001", 0}, {"A112233445", "沪A", "张明", "001288880001", 1}});
        form = std::make_shared<StockBSView>(gfx::Rect{0, 46, 320, 370}, 0);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
    }
    void TearDown() override { TradeDataBase::sharedInstance().resetForTesting(); }

    static std::shared_ptr<ZELTCRS> levels() {
        // The levels give exchange 2, while the known stock's information row gives market 1. A
        // panel that took its exchange from the wrong set would send 1.
        return tradetest::recordSet({"bj1", "bl1", "sj1", "sl1", "code", "exchid:int"},
                                    {{"10.49", "120", "10.51", "300", "600100", "2"}});
    }
};

} // namespace

TEST_F(StockBSViewQuoteSetTest, ThePanelRefreshesWithTheQuoteSetsCodeAndExchange) {
    struct Case {
        const char* what;
        std::shared_ptr<ZELTCRS> info;
        const char* name;
    } cases[] = {
        {"known code", tradetest::recordSet({"market:int", "classid:int", "stkname", "price", "zrsp", "num",
                                             "fundavl", "precision:int"},
                                            {{"1", "0", "华辰科技", "10.50", "10.20", "9500", "100000.00", "2"}}),
         "华辰科技"},
        {"unknown code", tradetest::recordSet({"market:int", "stkname"}, {}), ""},
    };
    // Both cases go through the same form. The unknown code gets a first set with columns but no
    // row, so the name must stay empty while the levels still fill.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->setStockCode("600100");
        ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, {c.info, levels()}));
        EXPECT_EQ(form->m_stockNameLabel().text(), c.name);
        auto* panel = form->stockbsOrderView();
        EXPECT_NE(panel->levelPrice(5), "--"); // bid 1
        EXPECT_EQ(panel->levelVolume(4), "300"); // ask 1
        // Emptied so that the request found below can only come from the tap.
        net.clear();
        panel->viewClicked();
        const auto* quote = net.last(KTUIStockbsOrderView::kRequestKey);
        // This has to be an assertion that stops the test, because the pointer is dereferenced
        // next.
        ASSERT_NE(quote, nullptr);
        EXPECT_EQ(quote->text, "TC_MFUNCNO=31000&TC_SFUNCNO=30&code=600100&exchid=2");
        // Empties the form, so the second case can't pass on the name or levels left by the first.
        form->clearData();
    }
}
