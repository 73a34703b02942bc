// The example buy form and the day's orders against the demo counter: the
// stock information, the maximum quantities, the panel's own quote, an
// order that fills and one that stays open, both listed by the query page.
#include <gtest/gtest.h>

#include "ExamplePages.h"
#include "trade/framework/KTRichRowCell.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/support/TradeOnFirmsim.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// Runs the real pages against the simulated counter, so one test can compare what a page shows,
// what the server logged and what the counter booked.
class TradeOrderOnFirmsimTest : public tradetest::TradeOnFirmsim {
protected:
    // Takes one order from typed figures to the accepted notice. Older modals are cleared first,
    // so the button pressed belongs to this order's confirmation. Price and quantity are set
    // directly; the stock must already be loaded in the form.
    void order(ExampleBuyForm& form, const std::string& price, const std::string& quantity) {
        form.m_stockPriceField().setText(price);
        form.m_stockVolumnField().setText(quantity);
        modals.clear();
        form.verifyInput();
        ASSERT_TRUE(modals.press("买入"));
        ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->message().starts_with("委托已提交"); }));
        modals.press(0);
    }
};

} // namespace

TEST_F(TradeOrderOnFirmsimTest, AnOrderFillsAnotherStaysOpenAndBothAreListed) {
    auto form = std::make_shared<ExampleBuyForm>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(form);
    phone.window->layoutIfNeeded();
    form->m_stockCodeField().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("600100"));
    // The name is filled in by the counter's answer, so a non-empty label means the stock
    // information has arrived.
    ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    EXPECT_EQ(form->m_stockNameLabel().text(), "华辰科技");
    EXPECT_EQ(form->getSelectedAccountName(), "A112233445");
    EXPECT_EQ(form->m_canUseMoneyLabel().text(), "100000.00");
    auto* panel = form->stockbsOrderView();
    const std::string ask1 = panel->levelPrice(4);
    // Two dashes stand for a level without a price; the first order needs a real ask to fill
    // against.
    ASSERT_NE(ask1, "--");
    EXPECT_EQ(panel->headerValue(0), form->priceText());

    // The panel's own quote: in clear, without the session.
    ASSERT_TRUE(phone.driver->tap(panel->viewWithTag(KTUIStockbsOrderView::kTapButtonTag)));
    ASSERT_TRUE(waitForAnswer([&] { return !server.log().entriesFor("31000", "30").empty(); }));
    const auto quote = server.log().entriesFor("31000", "30").back().envelope;
    EXPECT_FALSE(quote.encrypted);
    EXPECT_FALSE(quote.value("fundid").has_value());

    EXPECT_EQ(quote.value("code"), "600100");
    shot("order-form-demo");

    // At the ask the order fills; at the lower limit it stays open.
    const auto before = customer();
    order(*form, ask1, "100");
    // The stock is loaded again for the second order: the code is set without typing, so the query
    // is sent by hand.
    form->m_stockCodeField().setText("600100");
    form->sendQueryTradeInfo();
    ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    const std::string lowerLimit = panel->headerValue(2);
    order(*form, lowerLimit, "200");
    const auto after = customer();
    ASSERT_EQ(after.orders.size(), 2u);
    EXPECT_EQ(after.orders[0].matched, 100);
    EXPECT_TRUE(after.orders[1].isOpen());
    const auto heldBefore = std::find_if(before.positions.begin(), before.positions.end(),
                                         [](const auto& p) { return p.stkcode == "600100"; });
    const auto heldAfter = std::find_if(after.positions.begin(), after.positions.end(),
                                        [](const auto& p) { return p.stkcode == "600100"; });
    // Only the filled 100 shares are added; the 200 of the open order are not. Both lookups rely
    // on the customer holding 600100 already.
    EXPECT_EQ(heldAfter->quantity, heldBefore->quantity + 100);
    const auto& cashBefore = before.fundAccounts.front().cash.at("0");
    const auto& cashAfter = after.fundAccounts.front().cash.at("0");
    // Only the open order still freezes cash, its price times 200; the filled one has been paid
    // out of the balance.
    EXPECT_EQ(cashAfter.frozen, *firmsim::counter::parseMoney(lowerLimit) * 200);
    EXPECT_LT(cashAfter.balance, cashBefore.balance);
    EXPECT_EQ(cashAfter.available, cashAfter.balance - cashAfter.frozen);
    const auto submits = server.log().entriesFor("500", "6");
    ASSERT_EQ(submits.size(), 2u);
    // The submit travels encrypted, unlike the panel's quote above.
    EXPECT_TRUE(submits[0].envelope.encrypted);
    form->removeFromSuperview();

    auto list = std::make_shared<ExampleOrdersQuery>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(list);
    ASSERT_TRUE(waitFor([&] { return list->rowCount() == 2; }));
    phone.window->layoutIfNeeded();
    // The first listed record is the counter's first order, so row 1 below is the one that stayed
    // open.
    EXPECT_EQ(list->record(0).at("ordersno"), after.orders[0].ordersno);
    auto& grid = list->grid();
    // The stock name has its own locked title bar, so the scrolling titles begin with 操作.
    EXPECT_EQ(grid.lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
    const auto& titles = grid.titleBar().titles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "操作");
    auto* cell = dynamic_cast<KTRichRowCell*>(grid.tableView().cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->fieldText(0), "买入");
    EXPECT_EQ(cell->fieldColor(0), TradeGridRecipe::buySellColor("买入"));
    // The second order has been reported to the market but not filled, and its status says so.
    EXPECT_EQ(cell->fieldText(4), "已报");
    shot("orders-query-demo");
}
