// Returning borrowed shares and repaying by selling, against the demo margin
// account: buy to return, return in kind (with the open-contract picker) and
// sell to repay; their checks, confirmation texts, requests and what the
// counter's contracts owe afterwards.
#include "MarginOnFirmsim.h"

#include "firmsim/counter/StockOrders.h"

#include "trade/framework/UICustomPicker.h"
#include "trade/margin/SMSellStockRefundView.h"
#include "trade/margin/SMStockRefundView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using margintest::MarginOnFirmsim;

// Covers three ways to settle a debt through two form classes: SMStockRefundView with type 0 buys
// to return and with type 1 returns in kind, while SMSellStockRefundView sells to repay. They
// share the base SMStockBSView, which lets the helpers serve them all. The set-up adds a short
// sale to the counter's books, so the customer starts with two contracts, a financing one and 500
// shares owed, and the tests follow how orders reduce them.
class RefundFormsTest : public MarginOnFirmsim {
protected:
    void SetUp() override {
        MarginOnFirmsim::SetUp();
        // A short sale of 500 江临银行 last week, still owed.
        books->with([](firmsim::counter::Counter& c) {
            // Taken by reference, so that the contract lands in the counter's own customer and not
            // in a copy.
            for (auto& customer : c.customers()) {
                if (!customer.margin) continue;
                firmsim::counter::CreditContract shortSale;
                shortSale.sno = "900002";
                shortSale.opendate = "20261204";
                shortSale.kind = "1";
                shortSale.secuid = "E055667788";
                shortSale.market = 1;
                shortSale.stkcode = "600114";
                shortSale.stkname = "江临银行";
                shortSale.quantity = 500;
                // Money is in thousandths: 18500 is 18.50 a share, so 500 shares make 9250000, or
                // 9250.00.
                shortSale.amount = 500 * 18500;
                // Appended after the contract the customer already has, which is why the picker
                // test finds it at index 1.
                customer.credit.contracts.push_back(shortSale);
            }
        });
    }
    // The meaning of type depends on the form class, so a number is not interchangeable between
    // the two.
    template <class Form>
    std::shared_ptr<Form> open(int type) {
        auto form = std::make_shared<Form>(pageFrame, type);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        return form;
    }
    // Waits for the stock name as the sign that the reply has arrived; the label has to be empty
    // before the call for the wait to mean anything.
    void typeCode(SMStockBSView& form, const std::string& code) {
        form.m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(code));
        ASSERT_TRUE(waitFor([&] { return !form.m_stockNameLabel().text().empty(); }));
    }
    // Fills the three fields and answers the tip the submit shows.
    std::string tipFor(SMStockBSView& form, const char* code, const char* price, const char* quantity) {
        form.m_stockCodeField().setText(code);
        form.m_stockPriceField().setText(price);
        form.m_stockVolumnField().setText(quantity);
        modals.clear();
        form.verifyInput();
        // The dialogs were cleared just before, so null means that the submit showed nothing. The
        // marker text makes such a failure readable in the comparison.
        if (!modals.last()) return "<none>";
        // Title and message are joined so that one comparison covers both, as in "温馨提示/请输入证券代码".
        const std::string text = modals.last()->title() + "/" + modals.last()->message();
        modals.press(0);
        return text;
    }
    // Reads the customer from the counter on each call, so the result reflects orders filled since
    // the last one.
    std::int64_t owed(const std::string& code) { return marginCustomer().credit.sharesOwed(code); }
};

TEST_F(RefundFormsTest, ChecksOfTheThreeForms) {
    struct Case {
        int form; // 0 buy to return, 1 return in kind, 2 sell to repay
        const char* code;
        const char* price;
        const char* quantity;
        const char* message;
    };
    // The rows pin down the order of the checks and what counts as missing. "60011a" has six
    // characters but is still refused, so length alone is not enough. A quantity of "0" is treated
    // like an empty one and is reported before the empty price. "0.00" and "1.2.3" both get the
    // same message as no price at all.
    const Case cases[] = {
        {0, "", "", "", "请输入证券代码"},
        {1, "60011", "", "", "输入的证券代码有误"},
        {2, "60011a", "", "", "输入的证券代码有误"},
        {0, "600114", "", "", "请输入买入数量"}, // before the empty price
        {1, "600114", "", "", "请输入委托数量"},
        {2, "600114", "", "0", "请输入卖出数量"},
        {0, "600114", "", "100", "请输入买券还券价格"},
        {0, "600114", "0.00", "100", "请输入买券还券价格"},
        {2, "600114", "", "100", "请输入卖券还款价格"},
        {2, "600114", "1.2.3", "100", "请输入卖券还款价格"},
    };
    // The order matches the form numbers in the table, which index this array. The forms are open
    // together, but tipFor calls the chosen one directly.
    std::shared_ptr<SMStockBSView> forms[] = {open<SMStockRefundView>(0), open<SMStockRefundView>(1),
                                              open<SMSellStockRefundView>(1)};
    for (const Case& c : cases)
        EXPECT_EQ(tipFor(*forms[c.form], c.code, c.price, c.quantity), std::string("温馨提示/") + c.message)
            << c.form << " " << c.code << " " << c.quantity;
    // Return in kind has no price to check.
    EXPECT_TRUE(tipFor(*forms[1], "600114", "", "100").starts_with("现券还券交易确认/"));
}

TEST_F(RefundFormsTest, BuyToReturnBuysAndReturnsTheFilledShares) {
    auto form = open<SMStockRefundView>(0);
    EXPECT_EQ(form->getFieldCount(), 10);
    EXPECT_EQ(form->m_funBtn().titleForState(ui::ControlState::Normal).value_or(""), "买券还券");
    // Buying to return has no contract picker; the return in kind below has one.
    EXPECT_EQ(form->ccButton(), nullptr);
    typeCode(*form, "600114");
    // The query and the order share creditflag "B" but differ in side: the query sends "0B", the
    // order "B".
    EXPECT_EQ(sent("500", "4", "creditflag"), "B");
    EXPECT_EQ(sent("500", "4", "bsflag"), "0B");
    // The 500 shares of the short sale added in SetUp.
    EXPECT_EQ(form->m_needRefundLabel().text(), "500");
    EXPECT_FALSE(form->m_canUseMoneyLabel().text().empty());
    EXPECT_EQ(form->m_fieldNames()[3], "委托类型:"); // the labels stay as built
    // At the best offer, so that the buy to return fills at once: the form's
    // price is the latest deal, which is the best bid.
    form->m_stockPriceField().setText(firmsim::counter::formatMoney(
        firmsim::counter::bookOf(*firmsim::counter::findSecurity("600114")).asks[0].price));
    const std::string price = form->priceText();
    form->m_stockVolumnField().setText("200");
    shot("margin-buy-to-return-form");
    modals.clear();
    form->verifyInput();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "买券还券交易确认");
    EXPECT_EQ(modals.last()->message(), "操作类别:买券还券\n股东账号:E055667788\n证券代码:600114\n证券名称:江临银行"
                                        "\n委托类型:限价委托\n买入价格:" + price +
                                            "\n买入数量:200\n\n是否确认以上买券还券委托?");
    shot("margin-buy-to-return");
    ASSERT_TRUE(modals.press("买券还券"));
    ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    EXPECT_EQ(sent("500", "6", "creditflag"), "B");
    EXPECT_EQ(sent("500", "6", "bsflag"), "B");
    // 500 owed less the 200 bought. The counter returns the shares as part of the fill, with no
    // second order from the form.
    EXPECT_EQ(owed("600114"), 300);
    // An accepted order clears the form, including the figure of shares owed.
    EXPECT_TRUE(form->stockCode().empty());
    EXPECT_TRUE(form->m_needRefundLabel().text().empty());
}

// Buy to return shows the shares still owed and the most it may buy, each
// in the row of its own caption.
TEST_F(RefundFormsTest, BuyToReturnShowsEachFigureBesideItsCaption) {
    auto form = open<SMStockRefundView>(0);
    typeCode(*form, "600114");
    // The name can be there before the figures are, so both are awaited before they are compared.
    ASSERT_TRUE(waitFor([&] {
        return !form->m_needRefundLabel().text().empty() && !form->m_maxVolumnLabel().text().empty();
    }));
    EXPECT_EQ(form->m_needRefundLabel().text(), "500");
    EXPECT_TRUE(form->m_maxVolumnLabel().text().ends_with(" 股")) << form->m_maxVolumnLabel().text();
    // The label checks above prove the values; these prove that the values stand in the row of the
    // right caption.
    EXPECT_EQ(figureBeside("需还数量:"), "500");
    EXPECT_EQ(figureBeside("最大可买:"), form->m_maxVolumnLabel().text());
    EXPECT_EQ(figureBeside("可用资金:"), form->m_canUseMoneyLabel().text());
}

TEST_F(RefundFormsTest, ReturnInKindPicksAContractAndGivesBackHeldShares) {
    auto form = open<SMStockRefundView>(1);
    EXPECT_EQ(form->getFieldCount(), 7);
    EXPECT_EQ(form->m_funBtn().titleForState(ui::ControlState::Normal).value_or(""), "现券还券");
    ASSERT_NE(form->ccButton(), nullptr);
    form->showCCPicker();
    ASSERT_TRUE(waitFor([&] { return form->ccPicker() != nullptr; }));
    EXPECT_EQ(sent("500", "72", "rzrq"), "1");
    EXPECT_EQ(sent("500", "72", "moneytype"), "0");
    // Both open contracts, code and name only.
    ASSERT_EQ(form->ccInfo().size(), 2u);
    // Row 1 is the short sale that SetUp appended.
    EXPECT_EQ(form->ccInfo()[1].stkcode, "600114");
    EXPECT_TRUE(form->ccInfo()[1].secuid.empty());
    EXPECT_TRUE(form->ccInfo()[1].stkqty.empty());
    shot("margin-return-in-kind-picker");
    form->ccPickerOK();
    // Waits for the owed figure and not just the name, since that figure is what the checks below
    // read.
    ASSERT_TRUE(waitFor([&] { return !form->m_needRefundLabel().text().empty(); }));
    EXPECT_EQ(sent("500", "4", "creditflag"), "3");
    // Here the query and the order send the same side, "0w", unlike the buy to return.
    EXPECT_EQ(sent("500", "4", "bsflag"), "0w");
    EXPECT_EQ(form->m_needRefundLabel().text(), "500");
    // The maximum is the number of shares held, 2000, and not the 500 owed; the form leaves the
    // limit of the debt to the counter.
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "2000 股");
    EXPECT_EQ(form->getSelectedAccountName(), "E055667788");
    // The hidden price field holds the reply's price; the order carries it.
    const std::string hiddenPrice = form->priceText();
    // Without this, the comparison with the order's price below would also pass if both were
    // empty.
    EXPECT_FALSE(hiddenPrice.empty());
    form->m_stockVolumnField().setText("300");
    shot("margin-return-in-kind-form");
    modals.clear();
    form->verifyInput();
    ASSERT_NE(modals.last(), nullptr);
    // The text has no order type and no price line, in keeping with the hidden price field.
    EXPECT_EQ(modals.last()->message(), "操作类别:现券还券委托\n股东账号:E055667788\n证券代码:600114\n证券名称:江临银行"
                                        "\n委托数量:300\n\n是否确认以上现券还券委托?");
    shot("margin-return-in-kind");
    ASSERT_TRUE(modals.press("现券还券"));
    ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    EXPECT_EQ(sent("500", "6", "bsflag"), "0w");
    EXPECT_EQ(sent("500", "6", "creditflag"), "3");
    EXPECT_EQ(sent("500", "6", "price"), hiddenPrice);
    // 500 owed less 300 returned. The same 300 leave the holding, which falls from 2000 to 1700.
    EXPECT_EQ(owed("600114"), 200);
    {
        const auto c = marginCustomer();
        EXPECT_EQ(position(c, "600114")->quantity, 1700);
    }
    EXPECT_TRUE(form->m_needRefundLabel().text().empty());
    EXPECT_TRUE(form->stockCode().empty());
    // Clearing keeps the selected account in this form, whereas the collateral transfer goes back
    // to its first accounts.
    EXPECT_EQ(form->getSelectedAccountName(), "E055667788");

    // More than is owed is refused with the counter's reason.
    typeCode(*form, "600114");
    // 300 is within the 1700 shares still held but above the 200 still owed, so it is the debt
    // that stops the order.
    form->m_stockVolumnField().setText("300");
    form->verifyInput();
    ASSERT_TRUE(modals.press("现券还券"));
    ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->title() == "错误提示"; }));
    EXPECT_EQ(modals.last()->message(), "还券数量超过负债数量");
    EXPECT_EQ(owed("600114"), 200);
}

// The first code handed in (the credit positions' "现券还券") fills the form
// as it is; a later one clears it first.
TEST_F(RefundFormsTest, ReturnInKindTakesTheJumpCodeWithoutClearing) {
    auto form = open<SMStockRefundView>(1);
    // The quantity serves as the marker: it survives the first code and is gone after the second.
    form->m_stockVolumnField().setText("100");
    form->setStockCode("600114");
    EXPECT_EQ(form->quantityText(), "100");
    ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    form->setStockCode("002133");
    EXPECT_TRUE(form->quantityText().empty());
    // Waits for this particular name, because a non-empty label would not tell the second stock
    // from the first.
    ASSERT_TRUE(waitFor([&] { return form->m_stockNameLabel().text() == "青禾医药"; }));
    // A stock without debt shows "0", not an empty label, and the selected account has changed
    // with the stock's market.
    EXPECT_EQ(form->m_needRefundLabel().text(), "0");
    EXPECT_EQ(form->getSelectedAccountName(), "0055667788");
}

TEST_F(RefundFormsTest, SellToRepayPaysTheFinancingDebtWithTheProceeds) {
    auto form = open<SMSellStockRefundView>(1);
    EXPECT_EQ(form->getFieldCount(), 9);
    EXPECT_EQ(form->m_funBtn().titleForState(ui::ControlState::Normal).value_or(""), "卖券还款");
    // "持" lists the credit login's own positions.
    form->showCCPicker();
    ASSERT_TRUE(waitFor([&] { return form->ccPicker() != nullptr; }));
    // A066778899 is the customer's ordinary account, so none of its positions may be listed. The
    // non-empty check after the loop keeps an empty list from passing.
    for (std::size_t i = 0; i < form->ccInfo().size(); ++i)
        EXPECT_NE(form->ccInfo()[i].secuid, "A066778899") << form->ccInfo()[i].stkcode;
    ASSERT_FALSE(form->ccInfo().empty());
    EXPECT_EQ(form->ccInfo()[0].stkcode, "600114");
    form->ccPickerOK();
    ASSERT_TRUE(waitFor([&] { return !form->m_needRefundLabel().text().empty(); }));
    EXPECT_EQ(sent("500", "5", "creditflag"), "b");
    // The debt here is money, hence two decimals, where the other two forms show a number of
    // shares.
    EXPECT_EQ(form->m_needRefundLabel().text(), "15000.00");
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "2000 股");
    EXPECT_EQ(form->m_fieldNames()[4], "委托价格:");
    // Ending the price edit asks nothing; an account change asks the maximum.
    const int before = answered("500", "181");
    form->SendQueryMaxVolumn(form->priceText());
    EXPECT_EQ(answered("500", "181"), before);
    // No price is set, unlike in the buy to return: the latest deal is the best bid, and a sale at
    // the best bid fills at once.
    const std::string price = form->priceText();
    form->m_stockVolumnField().setText("500");
    shot("margin-sell-to-repay-form");
    modals.clear();
    form->verifyInput();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "卖券还款交易确认");
    EXPECT_EQ(modals.last()->message(), "操作类别:卖券还款\n股东账号:E055667788\n证券代码:600114\n证券名称:江临银行"
                                        "\n委托类型:限价委托\n委托价格:" + price +
                                            "\n委托数量:500\n\n是否确认以上卖券还款委托?");
    shot("margin-sell-to-repay");
    // Taken before the button is pressed, because the sale and the repayment are both booked by
    // the time the alert shows.
    const auto debtBefore = marginCustomer().credit.financingDebt();
    ASSERT_TRUE(modals.press("卖券还款"));
    ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    // Lower-case "b" marks the sale to repay; upper-case "B" belongs to the buy to return.
    EXPECT_EQ(sent("500", "6", "creditflag"), "b");
    EXPECT_EQ(sent("500", "6", "bsflag"), "S");
    const auto c = marginCustomer();
    // Checked as a decrease because the proceeds depend on the quoted price. The holding is exact:
    // 2000 less 500 leaves 1500.
    EXPECT_LT(c.credit.financingDebt(), debtBefore);
    EXPECT_EQ(position(c, "600114")->quantity, 1500);
    EXPECT_TRUE(form->m_needRefundLabel().text().empty());
    EXPECT_TRUE(form->stockCode().empty());
    EXPECT_EQ(form->getSelectedAccountName(), "E055667788");
}

} // namespace
