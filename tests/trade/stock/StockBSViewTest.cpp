// The stock order form against the demo counter: stock information on the
// sixth digit, the maximum quantities, the checks, the confirmation, the
// one-try submit and its result, a rejection, the sell form's position
// picker, the quick trade and the risk tips.
#include "StockOnFirmsim.h"

#include <algorithm>

#include "trade/framework/KTUIStockbsOrderView.h"
#include "trade/framework/UICustomPicker.h"
#include "trade/stock/StockBSView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using stocktest::StockOnFirmsim;

// Each test opens its own form on the phone window, drives it by typing, by picking or by direct
// calls, and then compares three things: what the form shows, what request the counter logged and
// what the counter's books hold. Replies arrive through the run loop, so anything that depends on
// one is waited for before it is read.
class StockBSViewTest : public StockOnFirmsim {
protected:
    // Type 0 gives the buy form and type 1 the sell form. The layout pass comes before the form is
    // handed back, so its fields have their places when a test starts typing.
    std::shared_ptr<StockBSView> open(int type) {
        auto form = std::make_shared<StockBSView>(pageFrame, type);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        return form;
    }
    // Types the code as a user would and returns once the name label is filled, which shows that
    // the lookup's reply has been taken in. A failed assertion here leaves only this helper, and
    // the calling test carries on.
    void typeCode(StockBSView& form, const std::string& code) {
        form.m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(code));
        ASSERT_TRUE(waitFor([&] { return !form.m_stockNameLabel().text().empty(); }));
    }
};

TEST_F(StockBSViewTest, TheSixthDigitFillsTheBuyForm) {
    auto form = open(0);
    form->m_stockCodeField().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("60010"));
    // Five digits must not cause a lookup; the sixth, typed next, does.
    EXPECT_TRUE(server.log().entriesFor("500", "4").empty());
    ASSERT_TRUE(phone.driver->type("0"));
    ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    EXPECT_EQ(form->m_stockNameLabel().text(), "华辰科技");
    EXPECT_EQ(form->getSelectedAccountName(), "A112233445");
    EXPECT_EQ(form->m_canUseMoneyLabel().text(), "100000.00");
    EXPECT_TRUE(form->m_maxVolumnLabel().text().ends_with(" 股")) << form->m_maxVolumnLabel().text();
    EXPECT_EQ(form->m_nDeciLen(), 2);
    // The lookup's flag is 0B, while a placed limit buy order carries plain B. The price goes out
    // empty because no quick trade supplied one.
    EXPECT_EQ(sent("500", "4", "bsflag"), "0B");
    EXPECT_EQ(sent("500", "4", "price"), "");
    EXPECT_NE(form->stockbsOrderView()->levelPrice(0), "--");
    shot("stock-buy-form");

    // The panel keeps the code and exchange of the reply's quote set and
    // asks its own quote with them when tapped.
    phone.driver->tap(form->stockbsOrderView()->viewWithTag(KTUIStockbsOrderView::kTapButtonTag));
    ASSERT_TRUE(waitFor([&] { return !server.log().entriesFor("31000", "30").empty(); }));
    EXPECT_EQ(sent("31000", "30", "code"), "600100");
    EXPECT_EQ(sent("31000", "30", "exchid"), "2");
}

TEST_F(StockBSViewTest, ALookupThatIsNeverAnsweredEndsInWords) {
    // The counter takes every try of the lookup and answers none: once the
    // answer wait has passed the form says so instead of leaving an empty
    // name under a wait that never ends.
    server.faults().add(firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::NoReply), "500", "4", 10, false});
    auto form = open(0);
    form->m_stockCodeField().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("600100"));
    auto& loop = foundation::RunLoop::main();
    bool told = false;
    // Each round lets the loop run briefly for the alert and then moves the phone's clock by 0.5,
    // so the answer wait can pass without real waiting. The 240 rounds cap that at 120, after
    // which the assertion below fails and reports how many tries were made.
    for (int step = 0; step < 240 && !told; ++step) {
        told = loop.runUntil([&] { return modals.last() && modals.last()->title() == "错误提示"; }, 0.1);
        if (!told) phone.advance(0.5);
    }
    ASSERT_TRUE(told) << server.log().entriesFor("500", "4").size() << " tries reached the counter";
    EXPECT_EQ(form->m_stockNameLabel().text(), "");
}

TEST_F(StockBSViewTest, TheMaximumIsAskedOncePerNewPrice) {
    auto form = open(0);
    typeCode(*form, "600100");
    const std::string price = form->priceText();
    form->SendQueryMaxVolumn(price); // the reply's own price: nothing new
    form->SendQueryMaxVolumn("4.00");
    // The same price a second time must not cause another request, which the count of 1 below
    // proves.
    form->SendQueryMaxVolumn("4.00");
    ASSERT_TRUE(waitForAnswer([&] { return !server.log().entriesFor("500", "181").empty(); }));
    // One answer alone doesn't show that a second request isn't still on its way. Moving the clock
    // on and waiting for idle gives a late duplicate time to reach the log before it is counted.
    foundation::RunLoop::main().advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(server.log().entriesFor("500", "181").size(), 1u);
    EXPECT_EQ(sent("500", "181", "price"), "4.00");
    EXPECT_EQ(sent("500", "181", "secuid"), "A112233445");
    // The usable money of 100000.00 divided by the price of 4.00 gives 25000 shares.
    ASSERT_TRUE(waitFor([&] { return form->m_maxVolumnLabel().text() == "25000 股"; }))
        << form->m_maxVolumnLabel().text();
}

TEST_F(StockBSViewTest, EachCheckStopsTheSubmitWithItsText) {
    struct Case {
        const char* code;
        const char* price;
        const char* quantity;
        const char* message;
    } cases[] = {
        {"", "", "", "请输入股票代码"},
        {"60010", "4.00", "100", "输入的股票代码有误"},
        {"6001000", "4.00", "100", "输入的股票代码有误"},
        {"600100", "0", "100", "请输入买入价格"},
        {"600100", "", "100", "请输入买入价格"},
        {"600100", "4.00", "", "请输入买入数量"},
    };
    auto form = open(0);
    // One form serves each row, so the three fields are set anew every time and the old alerts are
    // cleared, or a row that raised nothing could pass on the previous message. The first row
    // leaves everything empty and expects the code's message, so the code is checked before price
    // and quantity. Five and seven digits get the same text, as do a price of 0 and an empty one.
    for (const auto& c : cases) {
        form->m_stockCodeField().setText(c.code);
        form->m_stockPriceField().setText(c.price);
        form->m_stockVolumnField().setText(c.quantity);
        modals.clear();
        form->verifyInput();
        ASSERT_NE(modals.last(), nullptr) << c.message;
        EXPECT_EQ(modals.last()->title(), "温馨提示");
        EXPECT_EQ(modals.last()->message(), c.message);
        modals.press(0);
    }
    // None of the rows may have reached the counter as an order.
    EXPECT_TRUE(server.log().entriesFor("500", "6").empty());
}

TEST_F(StockBSViewTest, AConfirmedOrderGoesOnceAndEmptiesTheForm) {
    auto form = open(0);
    typeCode(*form, "600100");
    // Entered with one decimal on purpose: the stock has two, so both the confirmation and the
    // request must show 4.20.
    form->m_stockPriceField().setText("4.2");
    form->m_stockVolumnField().setText("200");
    modals.clear();
    form->verifyInput();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "委托确认提示");
    EXPECT_EQ(modals.last()->message(),
              "操作类别:买入委托\n股东账号:A112233445\n证券代码:600100\n证券名称:华辰科技\n委托方式:限价委托\n"
              "买入价格:4.20\n买入数量:200\n\n是否确认以上买入委托?");
    EXPECT_EQ(modals.last()->buttons(), (std::vector<std::string>{"买入", "取消"}));
    EXPECT_EQ(modals.last()->tag(), StockBSView::kConfirmTag);
    ASSERT_TRUE(modals.press("买入"));
    ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    const auto after = customer();
    ASSERT_EQ(after.orders.size(), 1u);
    // The number in the message is compared with the one in the counter's books, so the form must
    // pass on what the counter assigned.
    EXPECT_EQ(modals.last()->message(), "委托已提交,委托序号为" + after.orders[0].ordersno);
    EXPECT_EQ(server.log().entriesFor("500", "6").size(), 1u);
    EXPECT_EQ(sent("500", "6", "price"), "4.20");
    EXPECT_EQ(sent("500", "6", "bsflag"), "B");
    // A limit order leaves this field out altogether instead of sending it empty.
    EXPECT_EQ(sent("500", "6", "marktype"), "<absent>");
    EXPECT_NE(sent("500", "6", "ordertime"), "<absent>");
    // Success empties the form, including the stock's decimal count, which goes from 2 back to 0
    // until the next lookup.
    EXPECT_EQ(form->stockCode(), "");
    EXPECT_EQ(form->m_stockNameLabel().text(), "");
    EXPECT_EQ(form->quantityText(), "");
    EXPECT_EQ(form->m_nDeciLen(), 0);
}

TEST_F(StockBSViewTest, ARejectedOrderKeepsTheInputs) {
    auto form = open(0);
    typeCode(*form, "600100");
    form->m_stockPriceField().setText("4.20");
    // 150 isn't a multiple of 100, yet it passes the form's own checks and reaches the
    // confirmation. The refusal comes only after the order is confirmed.
    form->m_stockVolumnField().setText("150");
    form->verifyInput();
    ASSERT_TRUE(modals.press("买入"));
    ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->title() == "错误提示"; }));
    EXPECT_EQ(modals.last()->message(), "买入数量必须是100的整数倍");
    // The inputs stay after a refusal, so the user can correct the quantity without starting
    // again.
    EXPECT_EQ(form->stockCode(), "600100");
    EXPECT_EQ(form->priceText(), "4.20");
    EXPECT_EQ(form->quantityText(), "150");
    EXPECT_TRUE(customer().orders.empty());
}

TEST_F(StockBSViewTest, AMarketOrderHasNoPriceLine) {
    auto form = open(0);
    typeCode(*form, "600100");
    form->showOrderType();
    // The second entry of the list is a market order. The price field then holds words instead of
    // a number, so code that reads the price must allow for that.
    ASSERT_TRUE(modals.choose(1));
    EXPECT_EQ(form->priceText(), "市价委托");
    form->m_stockVolumnField().setText("100");
    modals.clear();
    form->verifyInput();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->message(),
              "操作类别:买入委托\n股东账号:A112233445\n证券代码:600100\n证券名称:华辰科技\n委托方式:五档即时成交剩余撤销\n"
              "买入数量:100\n\n是否确认以上买入委托?");
    ASSERT_TRUE(modals.press("买入"));
    ASSERT_TRUE(waitForAlert("委托已提交"));
    // The words in the price field must not reach the counter: the price goes out as 0.00, and the
    // flag d takes the place of the limit order's B.
    EXPECT_EQ(sent("500", "6", "price"), "0.00");
    EXPECT_EQ(sent("500", "6", "bsflag"), "d");
}

TEST_F(StockBSViewTest, TheSellFormPicksAPositionAndShowsItsQuantity) {
    auto form = open(1);
    EXPECT_EQ(form->getFieldCount(), 8);
    ASSERT_NE(form->ccButton(), nullptr);
    shot("stock-sell-form");
    form->showCCPicker();
    // The picker appears only after the positions have been answered, so it has to be waited for
    // before a row can be confirmed.
    ASSERT_TRUE(waitFor([&] { return form->ccPicker() != nullptr; }));
    EXPECT_EQ(form->ccInfo().size(), customer().positions.size());
    EXPECT_EQ(sent("500", "3", "count"), "9999");
    shot("stock-sell-picker");
    form->ccPickerOK(); // row 0: 600100, 1000 available
    ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    EXPECT_EQ(form->stockCode(), "600100");
    EXPECT_EQ(form->getSelectedAccountName(), "A112233445");
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "1000 股");
    // Selling looks the stock up with function 5 and flag 0S, where the buy form uses function 4
    // and 0B.
    EXPECT_EQ(sent("500", "5", "bsflag"), "0S");

    form->m_stockVolumnField().setText("300");
    modals.clear();
    form->verifyInput();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->buttons(), (std::vector<std::string>{"卖出", "取消"}));
    EXPECT_TRUE(modals.last()->message().starts_with("操作类别:卖出委托\n"));
    ASSERT_TRUE(modals.press("卖出"));
    ASSERT_TRUE(waitForAlert("委托已提交"));
    const auto after = customer();
    ASSERT_EQ(after.orders.size(), 1u);
    EXPECT_EQ(after.orders[0].bsflag, "S");
    // Of the 1000 shares available, 300 are sold, which leaves 700 in the counter's books.
    EXPECT_EQ(position(after, "600100")->available, 700);
}

// A position partly bought today holds more shares than it may sell: the
// picked position's most to sell is its sellable quantity, not its balance.
TEST_F(StockBSViewTest, APositionBoughtTodayIsPickedWithItsSellableQuantity) {
    // The books are changed before the form opens, so the positions it asks for already carry the
    // lower quantity. The held balance stays at 1000, which lets the test tell the two figures
    // apart.
    books->with([](firmsim::counter::Counter& c) {
        for (auto& p : c.customers().at(0).positions)
            if (p.stkcode == "600100") p.available = 600;
    });
    auto form = open(1);
    form->showCCPicker();
    ASSERT_TRUE(waitFor([&] { return form->ccPicker() != nullptr; }));
    form->ccPickerOK(); // row 0: 600100, 1000 held, 600 sellable
    ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    EXPECT_EQ(form->stockCode(), "600100");
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "600 股");
}

TEST_F(StockBSViewTest, ChoosingAnAccountShowsTheCountersMaximumToSell) {
    auto form = open(1);
    typeCode(*form, "600100");
    // The first maximum must be in place before the books change, or a late answer could be
    // mistaken for the result of choosing an account.
    ASSERT_TRUE(waitFor([&] { return form->m_maxVolumnLabel().text() == "1000 股"; }))
        << form->m_maxVolumnLabel().text();
    // Shares the customer sold elsewhere meanwhile: only the counter knows.
    books->with([](firmsim::counter::Counter& c) {
        for (auto& p : c.customers().at(0).positions)
            if (p.stkcode == "600100") p.available = 400;
    });
    // Chooses the account by its place in the stored list, so the sheet must show the accounts in
    // that same order. The answers are counted beforehand because the form may have asked for this
    // maximum already; only a further one shows that the choice itself caused a request.
    const auto chooseAccount = [&](const std::string& secuid) {
        const auto& accounts = TradeDataBase::sharedInstance().account();
        const auto at = std::find_if(accounts.begin(), accounts.end(),
                                     [&](const AccountInfo& a) { return a.secuid == secuid; });
        ASSERT_NE(at, accounts.end());
        const int asked = answered("500", "182");
        form->showAccountList();
        ASSERT_TRUE(modals.choose(int(at - accounts.begin())));
        ASSERT_TRUE(waitForAnswer([&] { return answered("500", "182") > asked; }));
        EXPECT_EQ(sent("500", "182", "secuid"), secuid);
        EXPECT_EQ(sent("500", "182", "stkcode"), "600100");
    };
    chooseAccount("0011223344"); // the Shenzhen account holds none
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "0 股");
    chooseAccount("A112233445");
    // Choosing the first account again must give the counter's present 400, not the 1000 the form
    // showed earlier.
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "400 股");
}

TEST_F(StockBSViewTest, AQuickTradePlacesItsPrice) {
    auto form = open(0);
    form->setQuickTradeWithCode("600100", std::string("4.10"));
    ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    EXPECT_EQ(sent("500", "4", "price"), "4.10");
    EXPECT_EQ(form->priceText(), "4.10");
    // The flag is down again once the reply is in, so the quick trade's price applies to one
    // lookup only.
    EXPECT_FALSE(form->m_bQuickTrade);

    // Without a price the lookup sends an empty one, so neither the request nor the form may keep
    // 4.10 from the trade before.
    form->setQuickTradeWithCode("002111", std::nullopt);
    // Waits for this stock's own name, since the label still holds the previous one and a test for
    // non-empty text would pass too early.
    ASSERT_TRUE(waitFor([&] { return form->m_stockNameLabel().text() == "北岳能源"; }));
    EXPECT_EQ(sent("500", "4", "price"), "");
    EXPECT_FALSE(form->priceText().empty());
    // The form also switches account with the code: 600100 selects A112233445, and 002111 selects
    // 0011223344.
    EXPECT_EQ(form->getSelectedAccountName(), "0011223344");
}

TEST_F(StockBSViewTest, ThePriceTakesNoMoreDecimalsThanTheStock) {
    auto form = open(0);
    // The lookup has to come first, because it brings the stock's decimal count of 2 that limits
    // the price field.
    typeCode(*form, "600100");
    form->m_stockPriceField().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("4.123"));
    // The third decimal is refused as it is typed, so 4.123 stays at 4.12 and isn't rounded later.
    EXPECT_EQ(form->priceText(), "4.12");
    form->m_stockVolumnField().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("1a0"));
    // The letter is dropped and the digit after it is still taken, so 1a0 becomes 10.
    EXPECT_EQ(form->quantityText(), "10");
}

} // namespace
