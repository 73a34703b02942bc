// The exchange-side fund forms on the demo counter: the listed funds'
// subscription, purchase, redemption, split and merge, their conversion
// with the target code as the price, and the tender-offer forms whose
// variant row follows the account's market; the quote panel refreshes the
// fund its levels name.
#include "FundOnFirmsim.h"

#include "trade/framework/KTUIStockbsOrderView.h"
#include "trade/fund/InnerFundBSFHView.h"
#include "trade/fund/InnerFundBSRSGView.h"
#include "trade/fund/InnerFundBSSHView.h"
#include "trade/fund/InnerFundBSZHView.h"
#include "trade/fund/OfferApplyView.h"
#include "trade/fund/OfferDeleteView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using fundtest::FundOnFirmsimTest;

// This is the customer's second account, index 1 in the account list. Index 0 is the Shenzhen
// account 0011223344, on which the forms open.
constexpr const char* kShanghai = "A112233445";

// open is public because the case table calls it through a ListedFundFormsTest reference from
// inside a derived test class, where C++ does not allow access to a protected member. The other
// helpers are called on the test itself and can stay protected.
class ListedFundFormsTest : public FundOnFirmsimTest {
public:
    // Extra arguments follow the frame into the form's constructor, such as the type of a form
    // that serves several operations.
    template <class Form, class... Args>
    std::shared_ptr<Form> open(Args... args) {
        auto form = std::make_shared<Form>(gfx::Rect{0, 76, 320, 340}, args...);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        return form;
    }

protected:
    // The message of the check or confirmation that verifyInput shows.
    std::string verify(SMTradeFunStockBSView& form) {
        modals.clear();
        form.verifyInput();
        // The text is copied before the modal may be closed on the next step.
        const std::string message = modals.last() ? modals.last()->message() : "<none>";
        // A refused check is closed; a confirmation stays for the test to answer.
        if (modals.last() && modals.last()->title() == "温馨提示") modals.press(0);
        return message;
    }
    // Typing goes through the keyboard, so the form reacts as it does to a customer and asks for
    // the name by itself. False means that the typing failed or that no name came in time.
    bool lookUp(SMTradeFunStockBSView& form, const std::string& code) {
        form.m_stockCodeField().becomeFirstResponder();
        return phone.driver->type(code) && waitFor([&] { return !form.m_stockNameLabel().text().empty(); });
    }
    // The result is -1 when the customer has no such position, which keeps it apart from a
    // position with 0 available.
    std::int64_t available(const std::string& secuid, const std::string& code) {
        return books->with([&](firmsim::counter::Counter& c) {
            auto* p = c.customers().front().position(secuid, code);
            return p ? p->available : -1;
        });
    }
};

// The cases run in order against one counter, so each starts from the holdings the one before
// left. Subscription and purchase leave the 10000 units as they are, then redemption, split and
// merge take 100 each: 9900, 9800, 9700. Reordering the cases changes the expected numbers.
TEST_F(ListedFundFormsTest, EachListedFundFormOrdersWithItsFlag) {
    struct Case {
        std::function<std::shared_ptr<InnerFundBSView>(ListedFundFormsTest&)> make;
        const char* operation;
        const char* limit;
        const char* quantity;
        const char* infoSfunc;
        const char* bsflag;
        std::int64_t unitsLeft; // of 510010 after ordering 100
    } cases[] = {
        {[](auto& t) { return t.template open<InnerFundBSRSGView>(0); }, "基金认购", "认购上限", "认购份额", "4", "5", 10000},
        {[](auto& t) { return t.template open<InnerFundBSRSGView>(1); }, "基金申购", "申购上限", "申购金额", "4", "3", 10000},
        {[](auto& t) { return t.template open<InnerFundBSSHView>(); }, "基金赎回", "赎回上限", "赎回份额", "5", "4", 9900},
        {[](auto& t) { return t.template open<InnerFundBSFHView>(2); }, "基金拆分", "可分数量", "拆分份额", "4", "85", 9800},
        {[](auto& t) { return t.template open<InnerFundBSFHView>(3); }, "基金合并", "可合数量", "合并份额", "4", "86", 9700},
    };
    for (const auto& c : cases) {
        auto form = c.make(*this);
        const std::string quantity = c.quantity, op = c.operation;
        // Rows 4 and 5 carry the operation's own captions, with the colon added by the form.
        EXPECT_EQ(form->m_fieldNames()[4], std::string(c.limit) + ":");
        EXPECT_EQ(form->m_fieldNames()[5], quantity + ":");
        EXPECT_EQ(form->m_funBtn().currentTitle(), op);
        // The checks stop at the first failure: a missing code, then one of five digits, and, once
        // the fund is known, a missing quantity. The short code is emptied afterwards so that
        // lookUp types its six digits into a blank field.
        EXPECT_EQ(verify(*form), "请输入基金代码");
        form->m_stockCodeField().setText("51001");
        EXPECT_EQ(verify(*form), "输入的基金代码有误");
        form->m_stockCodeField().setText("");

        ASSERT_TRUE(lookUp(*form, "510010")) << op;
        // Redemption asks for its information with function 5, the other four with function 4,
        // each under the flag its order will carry.
        EXPECT_EQ(sent("500", c.infoSfunc, "bsflag"), c.bsflag);
        // hiqtyflag goes out for type 0, the subscription, alone. "<absent>" stands for a field
        // that the request does not have, unlike one sent empty.
        EXPECT_EQ(sent("500", c.infoSfunc, "hiqtyflag"), form->m_nType() == 0 ? "Y" : "<absent>");
        EXPECT_EQ(form->getSelectedAccountName(), kShanghai); // the fund's market chose the account
        EXPECT_EQ(form->m_stockNameLabel().text(), "演示成长基金");
        EXPECT_FALSE(form->m_maxVolumnLabel().text().empty());
        EXPECT_EQ(verify(*form), "请输入" + quantity);
        form->m_stockVolumnField().setText("100");
        // Chinese characters take three bytes each in UTF-8, so substr(6) drops the leading 基金:
        // 基金认购 becomes 认购, which is also the title of the confirming button.
        EXPECT_EQ(verify(*form), "操作类别:" + op + "\n股东账号:" + kShanghai + "\n基金代码:510010\n基金名称:演示成长基金\n" +
                                     quantity + ":100\n\n是否确认以上" + op.substr(6) + "委托?");
        ASSERT_TRUE(modals.press(op.substr(6)));
        ASSERT_TRUE(waitForAlert(op + "委托已提交,委托序号为")) << op;
        EXPECT_EQ(sent("500", "6", "bsflag"), c.bsflag);
        EXPECT_EQ(sent("500", "6", "qty"), "100");
        // The price field is present in the order but empty, since these forms have no price to
        // enter.
        EXPECT_EQ(sent("500", "6", "price"), "");
        EXPECT_EQ(sent("500", "6", "secuid"), kShanghai);
        EXPECT_EQ(available(kShanghai, "510010"), c.unitsLeft) << op;
        // The form starts over on the first account.
        EXPECT_TRUE(form->stockCode().empty());
        // The lookup had moved the form to the Shanghai account at index 1, so a return to 0 shows
        // that the reset covers the account as well as the code.
        EXPECT_EQ(form->m_nAccountIndex, 0);
        modals.press(0);
        if (form->m_nType() == 4) shot("listed-fund-redemption");
        form->removeFromSuperview();
    }
}

TEST_F(ListedFundFormsTest, OnlyTheSellingFormsAskTheAccountsMaximum) {
    auto purchase = open<InnerFundBSRSGView>(1);
    ASSERT_TRUE(lookUp(*purchase, "510010"));
    // After the lookup the Shanghai account is selected, so choosing index 0 is a real change; the
    // absence of a 182 request then shows that a purchase does not ask.
    purchase->showAccountList();
    ASSERT_TRUE(modals.choose(0));
    EXPECT_EQ(sentCount("500", "182"), 0u);
    purchase->removeFromSuperview();

    auto split = open<InnerFundBSFHView>(2);
    ASSERT_TRUE(lookUp(*split, "510010"));
    split->showAccountList();
    ASSERT_TRUE(modals.choose(1)); // the same account: nothing
    // Nothing may be sent for choosing the account already selected, which lets the count of 1
    // below belong to the change to Shenzhen.
    EXPECT_EQ(sentCount("500", "182"), 0u);
    split->showAccountList();
    ASSERT_TRUE(modals.choose(0)); // Shenzhen holds none of it
    ASSERT_TRUE(waitFor([&] { return sentCount("500", "182") == 1; }));
    EXPECT_EQ(sent("500", "182", "bsflag"), "85");
    EXPECT_EQ(sent("500", "182", "secuid"), "0011223344");
    // An account without the fund must show "0", not a blank label; waiting for that text also
    // waits for the reply.
    ASSERT_TRUE(waitFor([&] { return split->m_maxVolumnLabel().text() == "0"; }));
}

TEST_F(ListedFundFormsTest, TheConversionSendsTheTargetCodeAsThePrice) {
    // The code is read as thousandths: its last three digits become the decimals and leading zeros
    // go, down to a single one before the point. So 012345 gives 12.345 and 000001 gives 0.001.
    for (const auto& [code, price] : std::vector<std::pair<std::string, std::string>>{
             {"012345", "12.345"}, {"000001", "0.001"}, {"159901", "159.901"}, {"999999", "999.999"}})
        EXPECT_EQ(InnerFundBSZHView::encodedTargetCode(code), price) << code;

    auto form = open<InnerFundBSZHView>();
    ASSERT_TRUE(lookUp(*form, "510010"));
    EXPECT_EQ(sent("500", "4", "bsflag"), "k");
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "10000");
    // After the source fund the form checks the target code, first for being empty and then for
    // its length, and asks for the quantity last.
    EXPECT_EQ(verify(*form), "请输入转入代码");
    form->inturnofcode().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("15990"));
    EXPECT_EQ(verify(*form), "输入的转入代码有误");
    // Leaving the field and entering it again starts a new edit, which must clear the five digits
    // left there.
    form->inturnofcode().resignFirstResponder();
    form->inturnofcode().becomeFirstResponder();
    EXPECT_TRUE(form->inturnofcode().text().empty()); // editing begins empty
    // The delegate method is asked directly, since a refused key would leave nothing to see in the
    // field; a letter and a point are both turned down.
    for (const char* refused : {"a", "."})
        EXPECT_FALSE(form->shouldChangeCharactersInRange(form->inturnofcode(), {0, 0}, refused)) << refused;
    // The sixth digit completes the target code: the form asks for its name with function 302 and
    // gives up the keyboard without a further tap.
    ASSERT_TRUE(phone.driver->type("159901"));
    ASSERT_TRUE(waitFor([&] { return form->inturnofname().text() == "演示价值基金"; }));
    EXPECT_EQ(sent("500", "302", "bsflag"), "k");
    EXPECT_EQ(sent("500", "302", "stkcode"), "159901");
    EXPECT_FALSE(form->inturnofcode().isFirstResponder());
    EXPECT_EQ(verify(*form), "请输入转换份额");
    form->m_stockVolumnField().setText("300");
    shot("listed-fund-conversion");
    EXPECT_EQ(verify(*form), std::string("操作类别:基金转换\n股东账号:") + kShanghai +
                                 "\n转出代码:510010\n转出名称:演示成长基金\n转入代码:159901\n转入名称:演示价值基金\n"
                                 "转换份额:300\n\n是否确认以上转换委托?");
    ASSERT_TRUE(modals.press("转换"));
    ASSERT_TRUE(waitForAlert("基金转换委托已提交,委托序号为"));
    // The target 159901 travels as 159.901 in the price field, while the units leave the source
    // fund: 10000 less 300 is 9700.
    EXPECT_EQ(sent("500", "6", "price"), "159.901");
    EXPECT_EQ(sent("500", "6", "bsflag"), "k");
    EXPECT_EQ(available(kShanghai, "510010"), 9700);
    EXPECT_TRUE(form->inturnofcode().text().empty());
    modals.press(0);

    // A new source code drops the target.
    ASSERT_TRUE(lookUp(*form, "510010"));
    // Set directly, the target needs no lookup of its own; one digit typed into the source field
    // is then enough to clear it.
    form->inturnofcode().setText("159901");
    form->m_stockCodeField().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("5"));
    EXPECT_TRUE(form->inturnofcode().text().empty());
}

TEST_F(ListedFundFormsTest, TheTenderOfferRowFollowsTheMarket) {
    auto form = open<OfferApplyView>();
    // The first account is Shenzhen's: the acquirer's code.
    EXPECT_EQ(form->m_nCurmarket(), 0);
    // Row 4 serves two purposes, the acquirer's code or the offer price, so its caption and
    // placeholder have to change together with the market.
    EXPECT_EQ(form->m_fieldNames()[4], "收购人代码:");
    EXPECT_EQ(form->m_stockPriceField().placeholder(), "输入代码");
    form->m_stockPriceField().becomeFirstResponder();
    // An acquirer's code takes no point, so the typed 12.5 arrives as 125. The same text then
    // stays when the row turns into a price.
    ASSERT_TRUE(phone.driver->type("12.5"));
    EXPECT_EQ(form->priceText(), "125");
    // Another market's account switches the row at once, keeps the text and sends nothing.
    const auto asked = server.log().entries().size();
    form->showAccountList();
    ASSERT_TRUE(modals.choose(1));
    EXPECT_EQ(form->m_fieldNames()[4], "要约价格:");
    EXPECT_EQ(form->m_stockPriceField().placeholder(), "输入价格");
    EXPECT_EQ(form->priceText(), "125");
    // An unchanged log length shows that switching accounts before a stock is entered sends no
    // request at all.
    EXPECT_EQ(server.log().entries().size(), asked);

    // A Shanghai stock: the offer price comes from the information.
    form->m_stockPriceField().setText("");
    ASSERT_TRUE(lookUp(*form, "600100"));
    EXPECT_EQ(sent("500", "4", "bsflag"), "Y");
    // The field was emptied just before the lookup, so any text in it now was filled in from the
    // reply.
    EXPECT_FALSE(form->priceText().empty());
    EXPECT_EQ(form->m_maxVolumnLabel().text(), "1000");
    EXPECT_EQ(verify(*form), "请输入预受数量");
    form->m_stockPriceField().setText("");
    // Price and quantity are both empty here and the message names the price, so the price is
    // checked first.
    EXPECT_EQ(verify(*form), "请输入要约价格");
    form->m_stockPriceField().setText("4.5");
    form->m_stockVolumnField().setText("200");
    shot("tender-offer-apply");
    EXPECT_EQ(verify(*form), std::string("操作类别:要约申报\n股东账号:") + kShanghai +
                                 "\n证券代码:600100\n证券名称:华辰科技\n要约价格:4.5\n预受数量:200\n\n是否确认以上申报委托?");
    ASSERT_TRUE(modals.press("申报"));
    ASSERT_TRUE(waitForAlert("要约申报委托已提交,委托序号为"));
    // The confirmation repeats the price as typed, 4.5, but the order sends it with two decimals.
    // In this market the text is a price, so no remark field goes out.
    EXPECT_EQ(sent("500", "6", "price"), "4.50");
    EXPECT_EQ(sent("500", "6", "remark"), "<absent>");
    EXPECT_EQ(sent("500", "6", "bsflag"), "Y");
    // Accepting 200 of the 1000 shares makes them unavailable, which leaves 800.
    EXPECT_EQ(available(kShanghai, "600100"), 800);
    // After the order the rows follow the first account again.
    EXPECT_EQ(form->m_fieldNames()[4], "收购人代码:");
    modals.press(0);
    form->removeFromSuperview();

    // The withdrawal shows what was accepted and frees it.
    auto withdraw = open<OfferDeleteView>();
    // On the withdrawal form the acquirer's code stands in row 3, one higher than on the
    // application, and row 4 is the limit.
    EXPECT_EQ(withdraw->m_fieldNames()[3], "收购人代码:");
    EXPECT_EQ(withdraw->m_fieldNames()[4], "解除上限:");
    ASSERT_TRUE(lookUp(*withdraw, "600100"));
    EXPECT_EQ(sent("500", "4", "bsflag"), "E");
    // The limit is the 200 shares accepted above, not the 800 still available; this part of the
    // test depends on the order before it.
    EXPECT_EQ(withdraw->m_maxVolumnLabel().text(), "200");
    withdraw->m_stockVolumnField().setText("50");
    withdraw->verifyInput();
    ASSERT_TRUE(modals.press("解除"));
    ASSERT_TRUE(waitForAlert("要约解除委托已提交,委托序号为"));
    // Releasing 50 of the accepted shares brings the available 800 up to 850.
    EXPECT_EQ(available(kShanghai, "600100"), 850);
}

// Counterpart of the Shanghai case: for this stock the same text field goes out as remark and the
// price field is left out of the order altogether.
TEST_F(ListedFundFormsTest, OutsideTheOfferPriceMarketsTheAcquirersCodeIsTheRemark) {
    auto form = open<OfferApplyView>();
    ASSERT_TRUE(lookUp(*form, "002111"));
    EXPECT_EQ(form->m_fieldNames()[4], "收购人代码:");
    // Here the information reply fills in nothing, so the customer has to enter the acquirer's
    // code, and the check below asks for it although the quantity is already set.
    EXPECT_TRUE(form->priceText().empty());
    form->m_stockVolumnField().setText("100");
    EXPECT_EQ(verify(*form), "请输入收购人代码");
    form->m_stockPriceField().setText("706001");
    form->verifyInput();
    ASSERT_TRUE(modals.press("申报"));
    ASSERT_TRUE(waitForAlert("要约申报委托已提交,委托序号为"));
    EXPECT_EQ(sent("500", "6", "remark"), "706001");
    EXPECT_EQ(sent("500", "6", "price"), "<absent>");
}

// A quote whose levels name a fund of their own (its code and exchange)
// drives the panel's refresh, whatever the information set names.
TEST_F(ListedFundFormsTest, ThePanelRefreshesTheFundTheLevelsName) {
    auto form = open<InnerFundBSRSGView>(1);
    // The scripted network stands in for the counter, so the test can hand the form a reply whose
    // two record sets disagree.
    tradetest::FakeTradeNetwork net;
    form->setStockCode("510010");
    // The information set names 510011 on exchange 1, while the levels below name 510010 on
    // exchange 2. With both code and exchange different, the request shows which set the panel
    // followed.
    const auto info = tradetest::recordSet(
        {"market:int", "stkname", "code", "exchid:int", "price", "zrsp", "num", "fundavl", "precision:int"},
        {{"1", "演示成长基金", "510011", "1", "1.050", "1.020", "9500", "100000.00", "3"}});
    const auto levels = tradetest::recordSet({"bj1", "bl1", "sj1", "sl1", "code", "exchid:int"},
                                             {{"1.049", "120", "1.051", "300", "510010", "2"}});
    // The order of the sets matters: information first, price levels second.
    ASSERT_TRUE(net.reply(SMTradeFunStockBSView::kStockInfoKey, {info, levels}));
    auto* panel = form->stockbsOrderView();
    ASSERT_NE(panel, nullptr);
    // Seeing the ask volume 300 from sl1 at index 4 proves that the levels reached the panel
    // before it is tapped.
    EXPECT_EQ(panel->levelVolume(4), "300"); // ask 1
    // Earlier requests are dropped so that the one found next can come from the tap alone.
    net.clear();
    panel->viewClicked();
    const auto* quote = net.last(KTUIStockbsOrderView::kRequestKey);
    ASSERT_NE(quote, nullptr);
    // Code and exchange must both come from the levels; a mix of the two sets would ask for a
    // different fund.
    EXPECT_EQ(quote->text, "TC_MFUNCNO=31000&TC_SFUNCNO=30&code=510010&exchid=2");
}

} // namespace
