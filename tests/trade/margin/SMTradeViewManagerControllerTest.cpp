// The margin function menu: its 24 titles, the pages behind them, the
// logout entry and the jumps; then the collateral order forms against the
// demo counter's margin account.
#include "MarginOnFirmsim.h"

#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/SMTradeSubView.h"
#include "trade/framework/TradeUnavailablePage.h"
#include "trade/margin/SMStockBSView.h"
#include "trade/margin/SMSellStockRefundView.h"
#include "trade/margin/SMStockCCView.h"
#include "trade/margin/SMStockRefundView.h"
#include "trade/margin/SMStockTransView.h"
#include "trade/margin/SMStockXQView.h"
#include "ui/Button.h"
#include "trade/margin/SMTradeViewManagerController.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using margintest::MarginOnFirmsim;

using MarginMenuTest = margintest::MarginMenuOnFirmsim;

TEST_F(MarginMenuTest, TwentyFourTitlesOpenTheCreditPages) {
    // The count is asserted before titles[23] is read, as a shorter list would be indexed past its
    // end.
    const auto titles = menu->titles();
    ASSERT_EQ(titles.size(), 24u);
    EXPECT_EQ(titles[0], "普通\n买入");
    EXPECT_EQ(titles[2], "融资\n买入");
    EXPECT_EQ(titles[13], "担保\n划转");
    EXPECT_EQ(titles[23], "退出\n交易");
    // Entry 0, collateral buy, is open from the start.
    ASSERT_NE(pageAs<SMStockBSView>(), nullptr);
    EXPECT_EQ(pageAs<SMStockBSView>()->m_bsType(), 0);
    // These four entries open a container with a sub-menu of its own rather than a single form.
    // The factory's result is a temporary that lives until the end of the statement, long enough
    // for the cast.
    for (int index : {10, 16, 19, 22})
        EXPECT_NE(dynamic_cast<SMTradeSubView*>(menu->pageFactoryByIndex(index).get()), nullptr) << index;
    // Three ways to get no page: below the range, the logout entry, which has a title but no page,
    // and one past the last index.
    for (int index : {-1, 23, 24}) EXPECT_EQ(menu->pageFactoryByIndex(index), nullptr) << index;
    auto other = menu->getOtherQueryView();
    EXPECT_EQ(other->m_subPages.size(), 6u);
    // Sub-pages are described by class name and parameters, so the entry can be checked without
    // building the page.
    EXPECT_EQ(other->m_subPages[1].className(), "SMStockJiaogeView");
    EXPECT_EQ(other->m_subPages[1].parameter(), std::vector<std::int32_t>{3});
    shot("margin-menu");
}

TEST_F(MarginMenuTest, LogoutEntryKeepsThePageAndJumpsFillTheForms) {
    menu->btnSelected(1);
    // Kept as a plain pointer to compare identity later: after the logout is declined the menu
    // must still show this very object, not a new page of the same type.
    auto* sell = pageAs<SMStockBSView>();
    ASSERT_NE(sell, nullptr);
    menu->btnSelected(23);
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->message(), "确认要退出交易吗？");
    // Declines the logout, so both the page and the selected index have to be what they were
    // before entry 23 was tapped.
    modals.press("返回");
    EXPECT_EQ(menu->m_subPageView.get(), sell);
    EXPECT_EQ(menu->_selectedIndex, 1);

    menu->gotoStockSellPageWithRecord("600114");
    // pageAs is called afresh after each jump instead of keeping its result, because a jump puts
    // another page in place and an older pointer may no longer be valid.
    ASSERT_NE(pageAs<SMStockBSView>(), nullptr);
    EXPECT_EQ(pageAs<SMStockBSView>()->m_bsType(), 1);
    EXPECT_EQ(pageAs<SMStockBSView>()->stockCode(), "600114");
    // The code is in the field as soon as the jump returns, while the name comes with the
    // counter's reply and has to be waited for.
    ASSERT_TRUE(waitFor([&] { return !pageAs<SMStockBSView>()->m_stockNameLabel().text().empty(); }));
    EXPECT_EQ(pageAs<SMStockBSView>()->m_stockNameLabel().text(), "江临银行");
    menu->gotoXQHQPageWithCode("600114");
    // A jump also moves the menu's selection: 12 is the "现券还券" entry and 15, further down, the
    // "卖券还款" one, the same indexes the next test taps.
    EXPECT_EQ(menu->_selectedIndex, 12);
    ASSERT_NE(pageAs<SMStockRefundView>(), nullptr);
    EXPECT_EQ(pageAs<SMStockRefundView>()->m_bsType(), 1);
    EXPECT_EQ(pageAs<SMStockRefundView>()->stockCode(), "600114");
    ASSERT_TRUE(waitFor([&] { return !pageAs<SMStockRefundView>()->m_stockNameLabel().text().empty(); }));
    menu->gotoMQHQPageWithCode("002133");
    EXPECT_EQ(menu->_selectedIndex, 15);
    ASSERT_NE(pageAs<SMSellStockRefundView>(), nullptr);
    EXPECT_EQ(pageAs<SMSellStockRefundView>()->stockCode(), "002133");
    ASSERT_TRUE(waitFor([&] { return pageAs<SMSellStockRefundView>()->m_stockNameLabel().text() == "青禾医药"; }));
    // The repayment form asks 500/5 with flag b; the collateral sell form asks the same function
    // with flag 7.
    EXPECT_EQ(sent("500", "5", "creditflag"), "b");
}

TEST_F(MarginMenuTest, RepaymentTransferAndExerciseEntriesOpenTheirForms) {
    struct Case {
        int index;
        const char* button;
    };
    // All five forms are reached through SMStockBSView, so each must derive from it. The title of
    // the submit button tells them apart.
    for (const Case& c : {Case{11, "买券还券"}, Case{12, "现券还券"}, Case{13, "划转下单"}, Case{15, "卖券还款"},
                          Case{18, "行权下单"}}) {
        menu->btnSelected(c.index);
        auto* form = pageAs<SMStockBSView>();
        ASSERT_NE(form, nullptr) << c.index;
        EXPECT_EQ(form->m_funBtn().titleForState(ui::ControlState::Normal).value_or(""), c.button);
    }
    // The page of the loop's last entry, 18, is still open here. Entry 13 has been replaced by now
    // and is opened again for its own type check.
    EXPECT_NE(pageAs<SMStockXQView>(), nullptr);
    menu->btnSelected(13);
    EXPECT_NE(pageAs<SMStockTransView>(), nullptr);
}

class CollateralOrderTest : public MarginOnFirmsim {
protected:
    // Type 0 is the buy form, 1 the sell form. The form goes on the window before layout, and the
    // caller has to take it off again.
    std::shared_ptr<SMStockBSView> open(int type) {
        auto form = std::make_shared<SMStockBSView>(pageFrame, type);
        phone.window->addSubview(form);
        phone.window->layoutIfNeeded();
        return form;
    }
};

// Buy and sell alike: every counter request carries the credit pairs of
// the side, and the order reaches the credit account.
TEST_F(CollateralOrderTest, BuyAndSellCarryTheirCreditFlags) {
    struct Case {
        int type;
        const char* code;
        const char* infoFunction;
        const char* flag;
        const char* side;
    };
    // Buying asks the stock through 500/4 with flag 6, selling through 500/5 with flag 7. The
    // order, 500/6 for both sides, must repeat the flag of its query.
    for (const Case& c : {Case{0, "600114", "4", "6", "买入"}, Case{1, "600114", "5", "7", "卖出"}}) {
        SCOPED_TRACE(c.side);
        auto form = open(c.type);
        // Typing through the keyboard sets off the stock query; the name label filling up is the
        // sign that its reply has been read.
        form->m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(c.code));
        ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
        EXPECT_EQ(sent("500", c.infoFunction, "creditflag"), c.flag);
        EXPECT_EQ(sent("500", c.infoFunction, "creditid"), "0");
        EXPECT_EQ(form->getSelectedAccountName(), "E055667788");
        // What the credit account holds, not the ordinary one.
        if (c.type == 1) {
            // Still 2000, although the round before has just sent a buy order for 100 of the same
            // stock.
            EXPECT_EQ(form->m_maxVolumnLabel().text(), "2000 股");
        }
        form->m_stockVolumnField().setText("100");
        modals.clear();
        form->verifyInput();
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->title(), "委托确认提示");
        // The confirming button bears the name of the side, so a form opened with the wrong type
        // fails here.
        ASSERT_TRUE(modals.press(c.side));
        ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
        EXPECT_EQ(sent("500", "6", "creditflag"), c.flag);
        EXPECT_EQ(sent("500", "6", "secuid"), "E055667788");
        EXPECT_TRUE(form->stockCode().empty());
        // The account stays for the next order.
        EXPECT_EQ(form->getSelectedAccountName(), "E055667788");
        // Closes the notice with the order number before the next round opens its form.
        modals.press(0);
        if (c.type == 0) shot("margin-collateral-buy");
        // Both rounds share one window; left there, the buy form would lie under the sell form.
        form->removeFromSuperview();
    }
}

} // namespace

namespace {

using margintest::MarginOnFirmsim;

class CreditPositionsTest : public MarginOnFirmsim {};

// The credit positions list its own six actions; without a margin login
// the jumps do nothing, while the cost reset still asks for the new cost.
TEST_F(CreditPositionsTest, ActionListOffersTheCreditRoutes) {
    auto page = std::make_shared<SMStockCCView>(pageFrame);
    // Set before a row is tapped; the action list is expected to include "调整成本价".
    page->setM_hasChangePriceFun(true);
    phone.window->addSubview(page);
    phone.window->layoutIfNeeded();
    // The rows come from the counter, and row 0 cannot be tapped until at least one is there.
    ASSERT_TRUE(waitFor([&] { return page->rowCount() > 0; }));
    shot("margin-positions");
    page->rowSelected(0);
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "选择操作类型");
    EXPECT_EQ(modals.last()->buttons(),
              (std::vector<std::string>{"普通买入", "普通卖出", "现券还券", "卖券还款", "调整成本价", "取消"}));
    ASSERT_TRUE(modals.press("现券还券"));
    EXPECT_EQ(page->m_nIndex(), 0);
    // Drops the first action list from the record, so the next press can find its button just in
    // the list that the second tap opens.
    modals.clear();
    page->rowSelected(0);
    ASSERT_TRUE(modals.press("调整成本价"));
    // The press closes one alert and brings up another, so last() is now the one asking for the
    // new cost.
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "重置成本");
}

// On a credit login, "普通买入" on a holding opens the collateral buy form
// with the holding's stock, "普通卖出" the collateral sell form.
TEST_F(CreditPositionsTest, BuyAndSellOnAHoldingOpenTheirFormsWithItsStock) {
    auto login = SMLoginViewController::initWithNibName("LoginViewController");
    phone.window->setRootViewController(login);
    phone.window->layoutIfNeeded();
    // Marked as a credit login before intoTrade, because the menu asked for next has to be the
    // margin one; the cast gives null for a menu of another type.
    login->setSMLogin(true);
    login->intoTrade();
    auto* menu = dynamic_cast<SMTradeViewManagerController*>(login->tradeViewManagerController());
    ASSERT_NE(menu, nullptr);
    phone.window->layoutIfNeeded();
    struct Case {
        const char* action;
        int bsType;
        int row;
    };
    // The two cases tap different rows, so a form that took a fixed row instead of the tapped one
    // would show the wrong stock. Row 1 needs at least two holdings, hence the wait for rowCount()
    // > c.row.
    for (const Case& c : {Case{"普通买入", 0, 1}, Case{"普通卖出", 1, 0}}) {
        SCOPED_TRACE(c.action);
        // The previous round left an order form in place, so the positions page is opened anew for
        // each case.
        menu->btnSelected(6);
        auto* positions = dynamic_cast<SMStockCCView*>(menu->m_subPageView.get());
        ASSERT_NE(positions, nullptr);
        ASSERT_TRUE(waitFor([&] { return positions->rowCount() > c.row; }));
        // Code and name are copied out now, since the press below replaces the positions page and
        // neither the page nor its records may be read afterwards.
        const std::string code = positions->record(c.row).at("stkcode");
        const std::string name = positions->record(c.row).at("stkname");
        modals.clear();
        positions->rowSelected(c.row);
        ASSERT_TRUE(modals.press(c.action)); // the positions page goes
        auto* form = dynamic_cast<SMStockBSView*>(menu->m_subPageView.get());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->m_bsType(), c.bsType);
        EXPECT_EQ(form->stockCode(), code);
        ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
        EXPECT_EQ(form->m_stockNameLabel().text(), name);
    }
    // Takes the login and its menu off the window while the fixture's phone is still there, ahead
    // of TearDown.
    phone.window->setRootViewController(nullptr);
}

} // namespace
