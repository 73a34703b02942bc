// Financing buy and short sell against the demo margin account: the credit
// line in the form, the checks and confirmation texts, the short-sellable
// list, and the contracts an order opens on the counter.
#include "MarginOnFirmsim.h"

#include "firmsim/counter/StockOrders.h"

#include "trade/framework/UICustomPicker.h"
#include "trade/margin/SMStockRZBSView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using margintest::MarginOnFirmsim;

// Drives the form end to end: a test opens it, types a code, waits for the stock reply, calls
// verifyInput and presses the button of the confirmation that appears. Results are then read in
// two places, the fields of the requests sent and the customer's contracts at the counter. Opened
// with type 0 the form is the financing buy, with type 1 the short sell.
class SMStockRZBSViewTest : public MarginOnFirmsim {
protected:
    std::shared_ptr<SMStockRZBSView> open(int type) {
        auto form = std::make_shared<SMStockRZBSView>(pageFrame, type);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        return form;
    }
    // The field takes focus before the driver types. A name in the label shows that the stock
    // reply has arrived, so the label must be empty beforehand or the wait ends at once. A failed
    // ASSERT here leaves this helper, not the calling test.
    void typeCode(SMStockRZBSView& form, const std::string& code) {
        form.m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(code));
        ASSERT_TRUE(waitFor([&] { return !form.m_stockNameLabel().text().empty(); }));
    }
};

TEST_F(SMStockRZBSViewTest, FinancingBuyShowsTheCreditLineAndOpensAContract) {
    auto form = open(0);
    EXPECT_EQ(form->getFieldCount(), 9);
    typeCode(*form, "600114");
    // Case matters in this flag: the financing buy sends "a", the short sell "A".
    EXPECT_EQ(sent("500", "4", "creditflag"), "a");
    EXPECT_EQ(form->m_canUseMoneyLabel().text(), "485000.00"); // the line less last month's debt
    EXPECT_EQ(form->m_fieldNames()[3], "委托类型:");
    // At the best offer, so that the financing buy fills at once: the form's
    // price is the latest deal, which is the best bid.
    form->m_stockPriceField().setText(firmsim::counter::formatMoney(
        firmsim::counter::bookOf(*firmsim::counter::findSecurity("600114")).asks[0].price));
    // Read back from the field, so the expected text below holds the price exactly as the form
    // writes it.
    const std::string price = form->priceText();
    form->m_stockVolumnField().setText("200");
    // With earlier dialogs cleared, a non-null last() can only come from the verifyInput call that
    // follows.
    modals.clear();
    form->verifyInput();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "融资买入交易确认");
    EXPECT_EQ(modals.last()->message(), "操作类别:融资买入\n股东账号:E055667788\n证券代码:600114\n证券名称:江临银行"
                                        "\n委托类型:限价委托\n买入价格:" + price +
                                            "\n买入数量:200\n\n是否确认以上融资买入委托?");
    ASSERT_TRUE(modals.press("融资买入"));
    // The order is answered asynchronously; the counter's contracts are read after this alert so
    // that the fill is already booked.
    ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    EXPECT_EQ(sent("500", "6", "creditflag"), "a");
    const auto c = marginCustomer();
    // The demo customer starts with one contract, so the new one is at index 1. Its kind is "0"
    // for financing; a short sale has "1".
    ASSERT_EQ(c.credit.contracts.size(), 2u);
    EXPECT_EQ(c.credit.contracts[1].kind, "0");
    EXPECT_EQ(c.credit.contracts[1].quantity, 200);
    // The counter keeps money in thousandths: 485000 * 1000 stands for the 485000.00 shown in the
    // form. The test asks for less rather than an exact rest, because the amount borrowed depends
    // on the best offer.
    EXPECT_LT(c.credit.financingAvailable(), 485000 * 1000);
    shot("margin-financing-buy");
}

// The financing buy shows the credit line left and the most it may borrow
// for, each in the row of its own caption.
TEST_F(SMStockRZBSViewTest, FinancingBuyShowsEachFigureBesideItsCaption) {
    auto form = open(0);
    typeCode(*form, "600114");
    // typeCode waits for the name alone, so the two figures get a wait of their own.
    ASSERT_TRUE(waitFor([&] {
        return !form->m_canUseMoneyLabel().text().empty() && !form->m_maxVolumnLabel().text().empty();
    }));
    EXPECT_EQ(figureBeside("可用额度:"), "485000.00");
    EXPECT_EQ(figureBeside("最大可融:"), form->m_maxVolumnLabel().text());
    EXPECT_TRUE(form->m_maxVolumnLabel().text().ends_with(" 股")) << form->m_maxVolumnLabel().text();
}

TEST_F(SMStockRZBSViewTest, ShortSellChecksThenSellsBorrowedShares) {
    auto form = open(1);
    EXPECT_EQ(form->getFieldCount(), 7);
    struct Case {
        const char* code;
        const char* price;
        const char* quantity;
        const char* message;
    };
    // The rows follow the order of the checks: code present, code well formed, quantity, price.
    // The third row leaves quantity and price both empty and gets the quantity message; in the
    // fourth a price of "0" counts as missing.
    for (const Case& c : {Case{"", "", "", "请输入证券代码"}, Case{"60011", "", "", "输入的证券代码有误"},
                          Case{"600114", "", "", "请输入卖出数量"}, Case{"600114", "0", "100", "请输入融券卖出价格"}}) {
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
    // The last row left 600114 in the field, and typing has to start from an empty one.
    form->m_stockCodeField().setText("");
    typeCode(*form, "600100");
    EXPECT_EQ(sent("500", "5", "creditflag"), "A");
    // No price is set: the last row left "0", which the form refuses, so the confirmation below
    // also shows that the stock reply filled the price.
    form->m_stockVolumnField().setText("100");
    modals.clear();
    form->verifyInput();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "融券卖出交易确认");
    ASSERT_TRUE(modals.press("融券卖出"));
    ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    // The side is a plain sell, "S"; it is creditflag "A" that marks the order as a short sale.
    EXPECT_EQ(sent("500", "6", "bsflag"), "S");
    EXPECT_EQ(sent("500", "6", "creditflag"), "A");
    const auto c = marginCustomer();
    ASSERT_EQ(c.credit.contracts.size(), 2u);
    EXPECT_EQ(c.credit.contracts[1].kind, "1");
    EXPECT_EQ(c.credit.sharesOwed("600100"), 100);
}

TEST_F(SMStockRZBSViewTest, ShortSellableListFillsOnlyTheCode) {
    auto form = open(1);
    form->showCCPicker();
    ASSERT_TRUE(waitFor([&] { return form->ccPicker() != nullptr; }));
    EXPECT_EQ(sent("500", "131", "rzrq"), "1");
    ASSERT_EQ(form->ccInfo().size(), 2u);
    EXPECT_EQ(form->ccInfo()[0].stkcode, "600100");
    // Rows of this list are lendable stocks rather than held positions, so they carry no account.
    EXPECT_TRUE(form->ccInfo()[0].secuid.empty());
    shot("margin-short-sellable");
    // Confirms without moving the picker, which takes the first row, 600100. The name then appears
    // with nothing typed, so filling in the code starts the stock query by itself.
    form->ccPickerOK();
    ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
    EXPECT_EQ(form->stockCode(), "600100");
    EXPECT_EQ(form->m_stockNameLabel().text(), "华辰科技");
    shot("margin-short-sell");
}

// A code the firm does not lend is refused by the counter with its reason.
TEST_F(SMStockRZBSViewTest, ShortSellOfACodeNotLentIsRefused) {
    auto form = open(1);
    typeCode(*form, "002133");
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "0 股");
    // The quantity is above the maximum of 0 shown, yet the form still offers the confirmation;
    // the refusal comes from the counter.
    form->m_stockVolumnField().setText("100");
    form->verifyInput();
    ASSERT_TRUE(modals.press("融券卖出"));
    // The title tells the sources apart: the form's own checks use "温馨提示", a counter refusal
    // "错误提示". last() is tested first because it can be null while the reply is pending.
    ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->title() == "错误提示"; }));
    EXPECT_EQ(modals.last()->message(), "该证券不是融券标的证券");
    EXPECT_EQ(marginCustomer().credit.contracts.size(), 1u);
}

} // namespace
