// The redemption form on the customer's fund holdings, and the fund
// container opening forms on a chosen fund.
#include "FundOnFirmsim.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/fund/FundBSSGView.h"
#include "trade/fund/FundBSSHView.h"
#include "trade/fund/FundCCView.h"
#include "trade/fund/FundTradeSubView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using fundtest::FundOnFirmsimTest;

// Follows one redemption from the holdings list to the counter's book and back. Each step relies
// on the state the one before left: the tapped row supplies the code, the chosen method and the
// amount go into the confirmation, and closing the success alert clears the form and asks for the
// list again.
TEST_F(FundOnFirmsimTest, ARedemptionHoldsTheUnitsAndListsTheHoldingsAgain) {
    auto form = std::make_shared<FundBSSHView>(gfx::Rect{0, 76, 320, 340});
    phone.window->addSubview(form);
    form->prepareSomething();
    auto& list = form->marketTableView();
    ASSERT_TRUE(waitFor([&] { return list.showArray().size() == 2; }));
    EXPECT_EQ(sent("500", "41", "status"), "3");
    EXPECT_EQ(sent("500", "41", "unlist"), "|~shareclass|ofname|ofcode|");
    EXPECT_TRUE(list.companyButton()->isHidden());

    // Tapping needs the two rows waited for above, since the row is what fills the form. Name and
    // net value are there as soon as the tap returns.
    ASSERT_TRUE(tapRow(list, 0));
    EXPECT_EQ(form->ofname().text(), "岚峰成长混合");
    EXPECT_EQ(form->value().text(), "1.234");
    // The maximum comes later than the name, from another 500/41 request that carries the fund's
    // code, so it has to be waited for before it is compared.
    ASSERT_TRUE(waitFor([&] { return !form->maxbsVol().text().empty(); }));
    EXPECT_EQ(sent("500", "41", "ofcode"), "990101");
    EXPECT_EQ(form->maxbsVol().text(), "5000.00");

    // "巨额顺延" is kept; the list's back button changes nothing.
    modals.clear();
    ASSERT_TRUE(phone.driver->tap(&form->redeemButton()));
    ASSERT_TRUE(modals.closeList());
    EXPECT_EQ(form->redeemIndex(), 0);
    ASSERT_TRUE(phone.driver->tap(&form->redeemButton()));
    ASSERT_TRUE(modals.choose(1));
    // The index in the list is also what travels: choice 1 is sent as redeemtype "1" in the order
    // below.
    EXPECT_EQ(form->redeemIndex(), 1);
    EXPECT_EQ(form->redeemButton().titleForState(ui::ControlState::Normal), "巨额顺延");

    form->price().setText("1000");
    shot("fund-redeem-form");
    modals.clear();
    form->actionOK();
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "基金赎回确认");
    EXPECT_EQ(modals.last()->message(),
              "操作类别:基金赎回\n基金代码:990101\n基金名称:岚峰成长混合\n赎回份额:1000\n巨额方式:巨额顺延");
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_TRUE(waitForAlert("委托已提交，委托序号为"));
    EXPECT_EQ(sent("500", "36", "redeemtype"), "1");
    EXPECT_EQ(sent("500", "36", "orderqty"), "1000");
    EXPECT_EQ(sent("500", "36", "tacode"), "98");
    // The book counts units in thousandths: 5000.00 held less the 1000 redeemed leaves 4000.00,
    // kept as 4000000. The units are held back as soon as the order is accepted.
    EXPECT_EQ(funds().holding("990101")->available, 4000000);

    // Counted while the success alert is still open, because closing it is what sends the list
    // request. Taken after the press, the count could already include that request and the wait
    // for one more would fail.
    const auto listed = sentCount("500", "41");
    modals.press(0);
    EXPECT_TRUE(form->ofcode().text().empty());
    // Clearing empties the code but keeps the redemption method, so a customer with several
    // redemptions chooses it once.
    EXPECT_EQ(form->redeemIndex(), 1);
    ASSERT_TRUE(waitFor([&] { return sentCount("500", "41") == listed + 1; }));
    // The request count only shows that the list was asked for. The new figure appears when the
    // reply is in, so row 0 is polled until it reads 4000.00 instead of 5000.00.
    ASSERT_TRUE(waitFor([&] { return fundField(list.showArray().at(0), "ofavl") == "4000.00"; }));
    EXPECT_EQ(list.showArray().size(), 2u);
}

// The form lets an amount above its own maximum through to the confirmation, and the refusal comes
// from the counter as an error alert.
TEST_F(FundOnFirmsimTest, RedeemingMoreThanIsHeldIsRefusedByTheCounter) {
    auto form = std::make_shared<FundBSSHView>(gfx::Rect{0, 76, 320, 340});
    phone.window->addSubview(form);
    // Typing on the keyboard instead of tapping a row: the complete code alone makes the form look
    // up the maximum, with no holdings list asked for first.
    form->ofcode().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("990201"));
    ASSERT_TRUE(waitFor([&] { return form->maxbsVol().text() == "2000.00"; }));
    // One thousandth above the holding, the smallest step the book can tell apart: 2000001 against
    // 2000000.
    form->price().setText("2000.001");
    modals.clear();
    form->actionOK();
    ASSERT_TRUE(modals.press("确定"));
    // Right after the press the latest alert may still be the confirmation, so the wait goes by
    // the error title and not by there being an alert.
    ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->title() == TradeAlerts::kErrorTitle; }));
    EXPECT_EQ(modals.last()->message(), "可用份额不足");
    // A refused order must hold nothing back, so the full 2000.00 units stay available.
    EXPECT_EQ(funds().holding("990201")->available, 2000000);
}

// Adds a container of fund forms to the simulated counter, so that jumps between forms can be
// tested with real replies.
class FundTradeSubViewTest : public FundOnFirmsimTest {
protected:
    // Titles and pages are parallel lists: entry i of one names entry i of the other, so both must
    // grow together. The subscription comes before the purchase here, while the form types count
    // the purchase as 0 and the subscription as 1; a form type is therefore not a page index.
    std::shared_ptr<FundTradeSubView> container(bool withConversion = true) {
        std::vector<std::string> titles = {"基金认购", "基金申购", "基金赎回"};
        std::vector<SubViewMethod> pages = {SubViewMethod("FundBSRGView"), SubViewMethod("FundBSSGView"),
                                            SubViewMethod("FundBSSHView")};
        // Left out, the container has no page for form type 3, the case in which a known type
        // finds no form.
        if (withConversion) {
            titles.push_back("基金转换");
            pages.emplace_back("FundBSChangeView");
        }
        auto sub = std::make_shared<FundTradeSubView>(gfx::Rect{0, 46, 320, 370}, titles, pages);
        phone.window->addSubview(sub);
        return sub;
    }
};

TEST_F(FundTradeSubViewTest, AFormTypeOpensItsFormOnTheFund) {
    auto sub = container();
    // Type 2 with a whole holding record: code and TA code are on the form at once, and the
    // maximum follows from the counter's reply.
    sub->fundConvertType(2, FundRecord{{"ofname", "岚峰成长混合"}, {"ofcode", "990101"}, {"tacode", "98"}, {"nav", "1.234"}});
    auto* redeem = dynamic_cast<FundBSSHView*>(sub->m_curView.get());
    ASSERT_NE(redeem, nullptr);
    EXPECT_EQ(redeem->ofcode().text(), "990101");
    EXPECT_EQ(redeem->tacode(), "98");
    ASSERT_TRUE(waitFor([&] { return redeem->maxbsVol().text() == "5000.00"; }));

    // Types outside the table, and a form the container lacks, change nothing.
    for (int type : {5, -1}) {
        // The same pointer afterwards means that the page was neither replaced nor built again,
        // although another fund was passed.
        sub->fundConvertType(type, FundRecord{{"ofcode", "990201"}});
        EXPECT_EQ(sub->m_curView.get(), redeem);
    }
    // A fresh container has no current page until one is opened, so a null page after the call
    // shows that nothing was opened in its place.
    auto without = container(false);
    without->fundConvertType(3, FundRecord{{"ofcode", "990201"}});
    EXPECT_EQ(without->m_curView, nullptr);

    // The trade menu's jump: a code and TA code, name and net value empty until the reply.
    sub->fundConvertType(0, "990201", "33");
    auto* purchase = dynamic_cast<FundBSSGView*>(sub->m_curView.get());
    ASSERT_NE(purchase, nullptr);
    // Purchase and subscription are both FundBSSGView objects, so the cast alone can't tell types
    // 0 and 1 apart; isSubscription does.
    EXPECT_FALSE(purchase->isSubscription());
    EXPECT_EQ(purchase->ofcode().text(), "990201");
    EXPECT_TRUE(purchase->ofname().text().empty());
    // The jump passed no name, so this text can only have come from the lookup for 990201.
    ASSERT_TRUE(waitFor([&] { return purchase->ofname().text() == "鹭岑消费行业"; }));
    sub->fundConvertType(1, "990109", "98");
    auto* subscription = dynamic_cast<FundBSSGView*>(sub->m_curView.get());
    ASSERT_NE(subscription, nullptr);
    EXPECT_TRUE(subscription->isSubscription());
}

} // namespace

namespace {

// Starts from a holding instead of a direct call: the row's menu picks the form, and the container
// must find that form among its own pages.
TEST_F(FundTradeSubViewTest, AHoldingRowOpensTheChosenFormOnIt) {
    // The pages stand in another order than in container() above, with the holdings at index 2, so
    // a form found by a fixed position would come out wrong here.
    std::vector<std::string> titles = {"基金申购", "基金赎回", "份额查询", "基金转换", "基金分红设置"};
    std::vector<SubViewMethod> pages = {SubViewMethod("FundBSSGView"), SubViewMethod("FundBSSHView"),
                                        SubViewMethod("FundCCView"), SubViewMethod("FundBSChangeView"),
                                        SubViewMethod("FundBSMethodView")};
    auto sub = std::make_shared<FundTradeSubView>(gfx::Rect{0, 46, 320, 370}, titles, pages);
    phone.window->addSubview(sub);
    // The menu's wording and the page it must lead to. "分红设置" opens the page titled "基金分红设置", so
    // the result is checked by class name and not by title.
    struct Case {
        const char* button;
        const char* form;
    };
    for (const Case& c : {Case{"基金赎回", "FundBSSHView"}, Case{"基金申购", "FundBSSGView"},
                          Case{"基金转换", "FundBSChangeView"}, Case{"分红设置", "FundBSMethodView"}}) {
        // The form opened in the round before has replaced the holdings, so each round goes back
        // to them and waits for a newly loaded list.
        sub->menuSelected(2);
        auto* holdings = dynamic_cast<FundCCView*>(sub->m_curView.get());
        ASSERT_NE(holdings, nullptr);
        ASSERT_TRUE(waitFor([&] { return holdings->rowCount() == 2; }));
        phone.window->layoutIfNeeded();
        modals.clear();
        // Row 1 is the fund 990201; the redemption check below depends on that order.
        holdings->rowSelected(1);
        ASSERT_TRUE(modals.last());
        EXPECT_EQ(modals.last()->buttons(),
                  (std::vector<std::string>{"基金申购", "基金赎回", "基金转换", "分红设置", "重置成本", "取消"}));
        ASSERT_TRUE(modals.press(c.button));
        EXPECT_EQ(sub->m_subPages[std::size_t(sub->m_nSubMenuIndex)].className(), c.form) << c.button;
        // The cast gives null for the other three forms, so the code and maximum are checked in
        // the redemption round alone.
        if (auto* redeem = dynamic_cast<FundBSSHView*>(sub->m_curView.get())) {
            EXPECT_EQ(redeem->ofcode().text(), "990201");
            ASSERT_TRUE(waitFor([&] { return redeem->maxbsVol().text() == "2000.00"; }));
            shot("fund-redeem-from-holdings");
        }
    }
}

} // namespace
