// Every one-try submit page, with the connection closed once the counter has
// booked the request: the counter received it once (no resend, no rebuild on
// the next connection), its books moved once, and the page told the customer
// that the outcome is unknown. Then the other faults on an order, a transfer
// and a password change; and the question before the same function goes
// again, on the same page and on the page the menu builds anew.
#include "SubmitOnceOnFirmsim.h"

#include "firmsim/counter/FundBook.h"
#include "firmsim/counter/StockOrders.h"
#include "foundation/Text.h"
#include "net/HttpClient.h"
#include "quote/ZELLogonState.h"
#include "support/ReplyOnTheLine.h"
#include "support/UnopenableFile.h"
#include "trade/framework/TradeSubmitKeeper.h"
#include "trade/framework/TradeUnknownOutcomes.h"
#include "trade/framework/TradeViewManagerController.h"
#include "trade/fund/EtfBSCashRGView.h"
#include "trade/fund/FundBSSGView.h"
#include "trade/fund/FundBSSHView.h"
#include "trade/fund/FundRecord.h"
#include "trade/fund/UIOfMarketTableView.h"
#include "trade/margin/SMMoneyRefundView.h"
#include "trade/margin/SMPwdView.h"
#include "trade/margin/SMStockTransView.h"
#include "trade/margin/SMTransView.h"
#include "trade/margin/SMVoteOrderView.h"
#include "trade/products/dlqPurchaseView.h"
#include "trade/stock/NewSharesPurchaseView.h"
#include "trade/stock/StockBSView.h"
#include "trade/stock/StockCDView.h"
#include "trade/stock/TransInsideView.h"
#include "trade/stock/TransToMainView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

namespace {

using firmsim::counter::Money;
using submittest::Counter;
using submittest::Customer;
using tradetest::asksAbout;
using tradetest::unknown;

class SubmitOnceTest : public submittest::SubmitOnceOnFirmsim {
protected:
    void TearDown() override {
        if (menu) menu->view()->removeFromSuperview();
        menu.reset();
        SubmitOnceOnFirmsim::TearDown();
    }
    // A buy, a bank transfer and a password change, with what the counter
    // books of each and the words of its answer.
    std::vector<Case> threeKindsOfSubmit() {
        return {
            {"stock buy", false, "500", "6", [this] { buy(); }, [this] { return orders(); }, 1,
             "委托已提交,委托序号为"},
            {"bank transfer", false, "500", "21", [this] { bankTransfer(); }, [this] { return cash(); }, 1000500,
             "转账委托已提交,委托号为:"},
            {"trade password change", false, "500", "12", [this] { changePassword(); },
             [this] { return passwordChanged(); }, 1, "交易密码修改成功。"},
        };
    }
    void buy(const char* quantity = "200") {
        buyOn(*show<StockBSView>(pageFrame, 0), another ? "300" : quantity);
    }
    // The buy goes, the connection breaks before its answer, and the
    // customer closes the words that say so.
    void buyAndLoseTheAnswer() {
        server.faults().add(
            firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::Close), "500", "6", 1, false});
        buy();
        ASSERT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextConnectionLost); }));
        ASSERT_TRUE(settled());
        modals.closeAll();
    }
    // 600100 at 4.20, 200 shares (or the quantity), confirmed with "买入".
    void buyOn(StockBSView& form, const char* quantity = "200") {
        fillOn(form, quantity);
        confirmOn(form);
    }
    void fillOn(StockBSView& form, const char* quantity = "200") {
        form.m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type("600100"));
        ASSERT_TRUE(waitFor([&] { return !form.m_stockNameLabel().text().empty(); }));
        form.m_stockPriceField().setText("4.2");
        form.m_stockVolumnField().setText(quantity);
    }
    void confirmOn(StockBSView& form) {
        form.verifyInput();
        ASSERT_TRUE(modals.press("买入"));
    }
    // The code typed in: the form shows the stock's name and fills in the
    // price of the quote (the demo clock's).
    void enterOn(StockBSView& form, const char* code) {
        form.m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(code));
        ASSERT_TRUE(waitFor([&] {
            return !form.m_stockNameLabel().text().empty() && !form.m_stockPriceField().text().empty();
        }));
    }
    StockBSView& buyForm() {
        auto* form = dynamic_cast<StockBSView*>(page.get());
        return form ? *form : *show<StockBSView>(pageFrame, 0);
    }
    // The app starts again: the page goes, the trade store forgets what it
    // held in memory (the home keeps the rest), and the customer logs in.
    void restartTheApp() {
        page->removeFromSuperview();
        page.reset();
        TradeDataBase::sharedInstance().restartForTesting();
        logIn();
    }
    // The ordinary trade menu, as the trade tab shows it after a login.
    void openMenu() {
        menu = std::make_shared<TradeViewManagerController>();
        phone.window->addSubview(menu->viewShared());
        phone.window->layoutIfNeeded();
    }
    StockBSView* menuPage() const { return dynamic_cast<StockBSView*>(menu->m_subPageView.get()); }
    // The submits of the table enter another amount or quantity.
    bool another = false;
    std::shared_ptr<TradeViewManagerController> menu;
    void bankTransfer() {
        auto form = show<SMTransView>(pageFrame, 0);
        form->prepareSomething();
        ASSERT_TRUE(waitFor([&] { return TradeDataBase::sharedInstance().isHadFundTransfer(); }));
        form->m_dataField().setText(another ? "2000" : "1000.50");
        form->m_passwordField().setText("111111");
        form->submitTrans();
        ASSERT_TRUE(modals.last() && modals.last()->title() == "银证转账交易确认");
        modals.press(0);
    }
    void changePassword() {
        auto form = show<SMPwdView>(pageFrame);
        ASSERT_TRUE(waitFor([&] { return !form->fundidArray().empty(); }));
        modals.press(0); // the rules
        changePasswordOn(*form);
    }
    void changePasswordOn(SMPwdView& form) {
        form.m_oldPwdField().setText("111111");
        form.m_newPwdField().setText("abc123");
        form.m_confirmPwdField().setText("abc123");
        form.canSubmit();
    }
    std::int64_t passwordChanged() {
        return onBooks([](Counter&, Customer& who) { return std::int64_t(who.tradePassword != "111111"); });
    }
    void placeOpenBuy() {
        books->with([&](Counter& c) {
            auto& customer = c.customers().front();
            const auto* security = firmsim::counter::findSecurity("600100");
            firmsim::counter::OrderTicket ticket;
            ticket.secuid = "A112233445";
            ticket.market = firmsim::counter::tradeMarketOf(*security);
            ticket.stkcode = "600100";
            ticket.bsflag = "B";
            ticket.quantity = 100;
            ticket.price = firmsim::counter::limitDown(*security);
            std::string error;
            ASSERT_FALSE(
                firmsim::counter::placeOrder(c, customer, customer.mainFund(), ticket, &error).empty())
                << error;
        });
    }
    // A transfer between the bank and the account, of the type's direction.
    void bankTransferOf(int type) {
        auto form = show<SMTransView>(pageFrame, type);
        form->prepareSomething();
        ASSERT_TRUE(waitFor([&] { return TradeDataBase::sharedInstance().isHadFundTransfer(); }));
        form->m_dataField().setText("100");
        form->m_passwordField().setText("111111");
        form->m_bankPasswordField().setText("123456");
        form->submitTrans();
        ASSERT_TRUE(modals.last() && modals.last()->title() == "银证转账交易确认");
        modals.press(0);
    }
    // A buy of the code on the order form, at the price its quote fills in,
    // or, as the stock page's "买" hands it over, at the page's price.
    void buyOf(const std::string& code, const char* quantity, bool quick = false) {
        auto form = show<StockBSView>(pageFrame, 0);
        if (quick) {
            form->setQuickTradeWithCode(code, std::string("4.20"));
            ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
        } else {
            enterOn(*form, code.c_str());
        }
        form->m_stockVolumnField().setText(quantity);
        confirmOn(*form);
    }
    // The submits of every one-try page, as a table test runs them.
    std::vector<Case> bookedSubmits() {
        return {
            {"stock buy", false, "500", "6", [&] { buy(); }, [&] { return orders(); }, 1},
            {"order cancel", false, "500", "7",
             [&] {
                 placeOpenBuy();
                 auto list = show<StockCDView>(pageFrame);
                 ASSERT_TRUE(waitFor([&] { return list->rowCount() == 1; }));
                 phone.window->layoutIfNeeded();
                 phone.advance(1);
                 phone.window->layoutIfNeeded();
                 ASSERT_TRUE(phone.driver->tap(list->grid().lockTableView()->cellForRowAtIndexPath({0, 0})));
                 list->cancelBtnClicked();
                 ASSERT_TRUE(modals.press("确认"));
             },
             [&] { return cancelledOrders(); }, 1},
            {"batch order cancel", false, "500", "180",
             [&] {
                 placeOpenBuy();
                 placeOpenBuy();
                 auto list = show<StockCDView>(pageFrame);
                 ASSERT_TRUE(waitFor([&] { return list->rowCount() == 2; }));
                 phone.window->layoutIfNeeded();
                 list->selectAllRecord();
                 list->cancelBtnClicked();
                 ASSERT_TRUE(modals.press("确认"));
             },
             [&] { return cancelledOrders(); }, 2},
            {"new-share subscription", false, "500", "6",
             [&] {
                 auto form = show<NewSharesPurchaseView>(pageFrame);
                 form->prepareSomething();
                 ASSERT_TRUE(waitFor([&] { return !form->maxLabel().text().empty(); }));
                 modals.press(0); // the notice
                 form->setCodeWithIndex(1);
                 ASSERT_TRUE(waitFor([&] { return !form->market().empty(); }));
                 form->numTextField().setText(another ? "1000" : "500");
                 form->actionOK();
                 ASSERT_TRUE(modals.last() && modals.last()->title() == "委托确认提示");
                 modals.press(0);
             },
             [&] { return orders(); }, 1},
            {"bank transfer", false, "500", "21", [&] { bankTransfer(); }, [&] { return cash(); }, 1000500},
            {"transfer between own accounts", false, "500", "114",
             [&] {
                 auto form = show<TransInsideView>(pageFrame);
                 form->prepareSomething();
                 ASSERT_TRUE(waitFor([&] { return !title(form->m_bankInBtn()).empty(); }));
                 form->m_dataField().setText(another ? "300" : "1200.5");
                 form->m_passwordField().setText("111111");
                 form->submitTrans();
                 ASSERT_TRUE(modals.press("确认"));
             },
             [&] { return cash(1); }, 1200500},
            {"collect into the main account", false, "500", "115",
             [&] {
                 auto form = show<TransToMainView>(pageFrame);
                 form->prepareSomething();
                 ASSERT_TRUE(waitFor([&] { return !form->m_fundTogetherLabel().text().empty(); }));
                 form->submitTrans();
                 ASSERT_TRUE(modals.press("确认"));
             },
             [&] { return cash(0); }, 5000000},
            {"fund purchase", false, "500", "35",
             [&] {
                 auto form = show<FundBSSGView>(gfx::Rect{0, 76, 320, 340});
                 form->prepareSomething();
                 auto& list = form->marketTableView();
                 ASSERT_TRUE(waitFor([&] { return !list.showArray().empty(); }));
                 int row = -1;
                 for (std::size_t i = 0; i < list.showArray().size(); ++i)
                     if (fundField(list.showArray()[i], "ofcode") == "990301") row = int(i);
                 ASSERT_GE(row, 0);
                 phone.window->layoutIfNeeded();
                 auto* cell = list.table().tableView().cellForRowAtIndexPath({0, row});
                 ASSERT_TRUE(cell && phone.driver->tapAt(cell, {40, cell->bounds().height() / 2}));
                 ASSERT_TRUE(waitFor([&] { return !form->usableFunds().text().empty(); }));
                 form->price().setText(another ? "3000" : "2000.5");
                 ASSERT_TRUE(phone.driver->tap(&form->btnOK()));
                 ASSERT_TRUE(modals.press("确定")); // the risk prompt
                 ASSERT_TRUE(modals.press("确定"));
             },
             [&] { return fundOrders(); }, 1},
            {"fund redemption", false, "500", "36",
             [&] {
                 auto form = show<FundBSSHView>(gfx::Rect{0, 76, 320, 340});
                 form->prepareSomething();
                 auto& list = form->marketTableView();
                 ASSERT_TRUE(waitFor([&] { return list.showArray().size() == 2; }));
                 phone.window->layoutIfNeeded();
                 auto* cell = list.table().tableView().cellForRowAtIndexPath({0, 0});
                 ASSERT_TRUE(cell && phone.driver->tapAt(cell, {40, cell->bounds().height() / 2}));
                 ASSERT_TRUE(waitFor([&] { return !form->maxbsVol().text().empty(); }));
                 form->price().setText(another ? "500" : "1000");
                 form->actionOK();
                 ASSERT_TRUE(modals.press("确定"));
             },
             [&] { return fundHolding("990101"); }, -1000000},
            {"ETF cash subscription", false, "500", "220",
             [&] {
                 auto form = show<EtfBSCashRGView>(gfx::Rect{0, 76, 320, 340});
                 form->m_stockCodeField().becomeFirstResponder();
                 ASSERT_TRUE(phone.driver->type("510010"));
                 ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
                 form->m_stockVolumnField().setText(another ? "2000" : "1000");
                 form->verifyInput();
                 ASSERT_TRUE(modals.press("认购"));
             },
             [&] { return frozenCash() > 0; }, 1}, // the subscription holds its cost once
            {"cash-management product buy", false, "500", "111",
             [&] {
                 auto form = show<dlqPurchaseView>(gfx::Rect{0, 76, 320, 340});
                 form->prepareSomething();
                 ASSERT_TRUE(waitFor([&] { return !form->valueLabel("fundavl").text().empty(); }));
                 form->quantityField().setText(another ? "30" : "20");
                 form->actionOK();
                 ASSERT_TRUE(modals.last());
                 modals.press(0);
             },
             [&] { return available(); }, -20 * 100'000},
            {"trade password change", false, "500", "12", [&] { changePassword(); },
             [&] { return passwordChanged(); }, 1},
            {"margin cash repayment", true, "500", "76",
             [&] {
                 auto form = show<SMMoneyRefundView>(pageFrame);
                 ASSERT_TRUE(waitFor([&] { return !form->debt().empty(); }));
                 form->refundField().setText(another ? "3000" : "5000");
                 form->submitRefund();
                 ASSERT_TRUE(modals.press("现金还款"));
             },
             [&] { return cash(); }, -5000000},
            {"collateral transfer into the credit account", true, "500", "6",
             [&] {
                 auto form = show<SMStockTransView>(pageFrame, 0);
                 form->m_stockCodeField().becomeFirstResponder();
                 ASSERT_TRUE(phone.driver->type("600100"));
                 ASSERT_TRUE(waitFor([&] { return !form->m_maxVolumnLabel().text().empty(); }));
                 form->m_stockVolumnField().setText(another ? "200" : "100");
                 form->verifyInput();
                 ASSERT_TRUE(modals.press("股份划转"));
             },
             [&] { return held("E055667788", "600100"); }, 100},
            {"vote", true, "500", "213",
             [&] {
                 auto form = show<SMVoteOrderView>(pageFrame, 0);
                 form->m_stockCodeField().setText("738114");
                 form->m_stockPriceField().setText("1");
                 const auto& accounts = TradeDataBase::sharedInstance().account();
                 for (std::size_t i = 0; i < accounts.size(); ++i)
                     if (accounts[i].marketCode == firmsim::counter::kMarketShanghaiA)
                         form->setAccountTypeWithIndex(int(i));
                 form->verifyInput();
                 ASSERT_TRUE(modals.last() && modals.last()->title() == "网上投票交易确认");
                 ASSERT_TRUE(modals.press(0));
             },
             [&] { return std::int64_t(server.log().entriesFor("500", "213").size()); }, 1},
        };
    }
};

// The cases whose submit, run again, is the same order.
const std::set<std::string> kOrdinarySameAgain = {"stock buy",
                                          "new-share subscription",
                                          "bank transfer",
                                          "transfer between own accounts",
                                          "collect into the main account",
                                          "fund purchase",
                                          "fund redemption",
                                          "ETF cash subscription",
                                          "cash-management product buy",
                                          "margin cash repayment",
                                          "collateral transfer into the credit account",
                                          "vote"};

TEST_F(SubmitOnceTest, ABookedSubmitWhoseConnectionClosesIsSentOnceAndReported) {
    for (const auto& c : bookedSubmits())
        run(c);
}

// A reply that carries no row does not say what the counter did: each page
// tells the customer so and keeps what it does after such a reply (the stock
// form empties itself, the transfers clear their amounts, the credit forms
// keep the order), and the next submit of the function asks first.
TEST_F(SubmitOnceTest, ABookedSubmitAnsweredWithoutARowIsToldUnknownAndTheNextAsks) {
    const auto cases = bookedSubmits();
    const auto cancelAgain = [&] {
        auto* list = dynamic_cast<StockCDView*>(page.get());
        ASSERT_NE(list, nullptr);
        list->cancelBtnClicked();
        ASSERT_TRUE(modals.press("确认"));
    };
    const Rowless pages[] = {
        {"stock buy", SMTradeFunStockBSView::kUnknownResult, "委托查询", "\n证券代码:600100\n",
         onPage<StockBSView>([](StockBSView& f) { return f.m_stockCodeField().text().empty(); })},
        // The list keeps the rows it had: the same cancel again.
        {"order cancel", StockCDView::kUnknownResult, "委托查询", "\n操作类型:委托撤单\n", {}, cancelAgain},
        {"batch order cancel",
         StockCDView::kUnknownResult,
         "委托查询",
         "\n操作类别:批量撤单\n撤单笔数:2\n",
         {},
         cancelAgain},
        {"new-share subscription", SMTradeFunStockBSView::kUnknownResult, "委托查询", "\n申购数量:500\n",
         onPage<NewSharesPurchaseView>(
             [](NewSharesPurchaseView& f) { return f.numTextField().text() == "500"; })},
        {"bank transfer", SMTransView::kUnknownResult, "银证转账查询", "\n转账金额:1000.50\n",
         onPage<SMTransView>([](SMTransView& f) { return f.m_dataField().text().empty(); })},
        {"transfer between own accounts", TransInsideView::kUnknownResult, "资金划转查询",
         "\n转账金额:1200.5\n",
         onPage<TransInsideView>([](TransInsideView& f) { return f.m_dataField().text().empty(); })},
        {"collect into the main account", TransToMainView::kUnknownResult, "资金划转查询",
         "\n操作类别:资金归集\n"},
        {"margin cash repayment", SMMoneyRefundView::kUnknownResult, "信用资产", "\n还款金额:5000\n",
         onPage<SMMoneyRefundView>([](SMMoneyRefundView& f) { return f.refundField().text().empty(); })},
        {"collateral transfer into the credit account", SMStockTransView::kUnknownResult, "委托查询",
         "\n委托数量:100\n", onPage<SMStockTransView>([](SMStockTransView& f) {
             return f.m_stockCodeField().text() == "600100";
         })},
    };
    for (const auto& rowless : pages)
        runWithoutRow(cases, rowless);
}

// A password change whose reply came cut (a refusal cut before its message
// could be read reads as no refusal at all) is told as a reply that cannot
// be read: the session keeps the password it had, and the next change asks
// first. One that came whole with zero bytes after it is the counter's
// answer.
TEST_F(SubmitOnceTest, APasswordChangeWhoseReplyCameCutIsToldUnreadable) {
    const Case change = threeKindsOfSubmit()[2];
    for (const auto& shape : replyShapes())
        runReshaped(change, shape, "交易密码修改成功。", [] {
            return TradeDataBase::sharedInstance().erString()->find("trdpwd=abc123") == std::string::npos;
        });
}

// A page's submit is named by what it acts on, not by its amount or
// quantity: after an unknown outcome, the same submit with another amount or
// quantity asks first, and sends nothing when the customer cancels.
TEST_F(SubmitOnceTest, AnotherAmountOrQuantityIsStillTheSameOrder) {
    const std::set<std::string> entered = {"stock buy",
                                           "new-share subscription",
                                           "bank transfer",
                                           "transfer between own accounts",
                                           "fund purchase",
                                           "fund redemption",
                                           "ETF cash subscription",
                                           "cash-management product buy",
                                           "margin cash repayment",
                                           "collateral transfer into the credit account"};
    for (const auto& c : bookedSubmits()) {
        if (!entered.count(c.name)) continue;
        const int failed = fatalFailures();
        run(c);
        if (fatalFailures() > failed) continue;
        SCOPED_TRACE(std::string(c.name) + ", another amount");
        modals.closeAll();
        modals.clear();
        const std::size_t sent = server.log().entriesFor(c.mfunc, c.sfunc).size();
        another = true;
        c.submit();
        another = false;
        EXPECT_TRUE(modals.question().starts_with(unknown("网络连接中断"))) << modals.question();
        // Without the question it went at once: the count tells.
        modals.press("取消");
        ASSERT_TRUE(settled());
        EXPECT_EQ(server.log().entriesFor(c.mfunc, c.sfunc).size(), sent);
    }
}

// An order, a bank transfer and a password change, each booked by the
// counter and then met by one of the faults: written once, and the page says
// what happened and that the outcome is unknown, or, after a failure status,
// the server's own text (the server in front of the counter may have booked
// the request all the same). The next submit of the same request asks
// first, and tells the same.
TEST_F(SubmitOnceTest, EveryFaultAfterBookingLeavesOneRequestAndAMessage) {
    struct Page {
        Case c;
        const char* line;    // of the order, as the question names it
        const char* checkIn; // where the question sends the customer
        // The same submit again (as the case's, unless it needs the page
        // as it was: a changed password leaves the session's stale).
        std::function<void()> again = {};
    };
    const std::vector<Page> pages = {
        {{"stock buy", false, "500", "6", [&] { buy(); }, [&] { return orders(); }, 1},
         "\n证券代码:600100\n",
         "委托查询"},
        {{"bank transfer", false, "500", "21", [&] { bankTransfer(); }, [&] { return cash(); }, 1000500},
         "\n转账金额:1000.50\n",
         "银证转账查询"},
        {{"trade password change", false, "500", "12", [&] { changePassword(); },
          [&] { return passwordChanged(); }, 1},
         "\n操作类别:修改交易密码\n",
         "",
         [&] {
             auto* form = dynamic_cast<SMPwdView*>(page.get());
             ASSERT_NE(form, nullptr);
             changePasswordOn(*form);
         }},
    };
    using firmsim::FaultMode;
    struct Fault {
        FaultMode mode;
        std::string told;  // on the page
        std::string asked; // the question's start
        std::size_t arrivals = 1;
        int times = 1;
        bool booked = true; // the counter handled it
    };
    const Fault faults[] = {
        {FaultMode::Close, ZELErrorTextConnectionLost, unknown("网络连接中断")},
        {FaultMode::PartialClose, ZELErrorTextConnectionLost, unknown("网络连接中断")},
        {FaultMode::Failure, "后台异常(7)", "上一笔提交已收到答复：后台异常(7)\n"}, // in the page's brackets
        {FaultMode::Truncated, ZELErrorTextUnreadableReply, unknown("应答无法读取")},
        {FaultMode::Garbled, ZELErrorTextUnreadableReply, unknown("应答无法读取")},
        {FaultMode::HugeLength, ZELErrorTextUnreadableReply, unknown("应答无法读取")},
        {FaultMode::NoReply, ZELErrorTextNoReply, unknown("15秒内未收到应答")},
        // Renewed once and written again, then expired again: no line broke.
        {FaultMode::SessionExpired, ZELErrorTextSessionExpiredAgain, unknown("会话再次超时"), 2, 2, false},
    };
    for (const auto& p : pages) {
        for (const auto& fault : faults) {
            const int failed = fatalFailures();
            Case c = p.c;
            if (!fault.booked) c.moves = 0;
            run(c, fault.mode, fault.told, fault.arrivals, fault.times);
            if (fatalFailures() > failed) continue;
            SCOPED_TRACE(std::string(c.name) + ", " + firmsim::faultModeName(fault.mode) +
                         ", the next submit");
            modals.closeAll();
            modals.clear();
            const std::size_t sent = server.log().entriesFor(c.mfunc, c.sfunc).size();
            if (p.again)
                p.again();
            else
                c.submit();
            EXPECT_TRUE(asksAbout(modals.question(), fault.asked, p.line, p.checkIn)) << modals.question();
            ASSERT_TRUE(modals.press("取消"));
            ASSERT_TRUE(settled());
            EXPECT_EQ(server.log().entriesFor(c.mfunc, c.sfunc).size(), sent);
        }
    }
}

// "Session expired" means the server handled nothing under the old session:
// after the renewal the submit is rebuilt and written once more, the counter
// books it once, and the page shows the counter's answer.
TEST_F(SubmitOnceTest, ASubmitMetByAnExpiredSessionGoesOnceMoreAndIsBookedOnce) {
    const std::vector<Case> pages = threeKindsOfSubmit();
    for (const auto& page : pages) {
        run(page, firmsim::FaultMode::SessionExpired, {}, 2);
        EXPECT_FALSE(toldOutcomeUnknown());
    }
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->message(), "交易密码修改成功。");
}

// A failure status with the server's reason: the customer reads the reason,
// and the next order still asks first, since the counter behind the server
// may hold the first; the question says the order was answered so.
TEST_F(SubmitOnceTest, AFailureStatusShowsTheServersReasonAndTheNextOrderAsks) {
    firmsim::Fault failure(firmsim::FaultMode::Failure);
    failure.status = 200;
    failure.message = "委托失败：该证券今日停牌";
    server.faults().add(firmsim::FaultPlan::Entry{failure, "500", "6", 1, false});
    buy();
    ASSERT_TRUE(waitForAlert("委托失败：该证券今日停牌"));
    EXPECT_EQ(modals.last()->title(), "错误提示");
    EXPECT_EQ(modals.last()->message(), "委托失败：该证券今日停牌 [101]");
    ASSERT_TRUE(settled());
    modals.press(0);
    auto* form = dynamic_cast<StockBSView*>(page.get());
    ASSERT_NE(form, nullptr);
    form->m_stockVolumnField().setText("200");
    form->verifyInput();
    ASSERT_TRUE(modals.press("买入"));
    EXPECT_TRUE(asksAbout(modals.question(),
                          "上一笔提交已收到答复：委托失败：该证券今日停牌\n操作类别:买入委托\n",
                          "\n证券代码:600100\n证券名称:", "委托查询"))
        << modals.question();
    shot("submit-ask-after-failure");
    ASSERT_TRUE(modals.press("取消"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(receivedOnce("500", "6"), 1u);
}

} // namespace

// The menu builds its pages anew on every switch: an order whose outcome was
// lost on the buy page is remembered by the session, so that after 委托卖出
// and back to 委托买入 the same order asks first, and the counter has it once
// or twice as the customer answers.
TEST_F(SubmitOnceTest, AnUnknownOrderIsAskedAboutOnTheBuyPageTheMenuBuildsAgain) {
    for (const char* answer : {"取消", "再次提交"}) {
        SCOPED_TRACE(answer);
        restart(false);
        openMenu();
        server.faults().add(
            firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::Close), "500", "6", 1, false});
        menu->btnSelected(TradeViewManagerController::kBuyIndex);
        ASSERT_NE(menuPage(), nullptr);
        buyOn(*menuPage());
        ASSERT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextConnectionLost); }));
        ASSERT_TRUE(settled());
        modals.press(0);

        menu->btnSelected(TradeViewManagerController::kSellIndex);
        ASSERT_TRUE(menuPage() && menuPage()->m_bsType() == 1);
        menu->btnSelected(TradeViewManagerController::kBuyIndex);
        ASSERT_TRUE(menuPage() && menuPage()->m_bsType() == 0);
        modals.clear();
        buyOn(*menuPage());
        EXPECT_TRUE(asksAbout(modals.question(), unknown("网络连接中断"), "\n买入数量:200\n", "委托查询"))
            << modals.question();
        EXPECT_EQ(server.log().entriesFor("500", "6").size(), 1u) << "nothing goes before the answer";
        ASSERT_TRUE(modals.press(answer));
        const bool again = std::string(answer) == "再次提交";
        if (again) {
            ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
        }
        ASSERT_TRUE(settled());
        EXPECT_EQ(receivedOnce("500", "6"), again ? 2u : 1u);
        EXPECT_EQ(orders(), again ? 2 : 1);
    }
}

// After an unknown outcome the form stays as it was, and a second tap on
// submit asks before anything goes: "取消" sends nothing, "再次提交" sends it.
TEST_F(SubmitOnceTest, ASecondSubmitAfterAnUnknownOutcomeAsksFirst) {
    server.faults().add(
        firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::Close), "500", "21", 1, false});
    bankTransfer();
    ASSERT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextConnectionLost); }));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(modals.press(0));
    auto* form = dynamic_cast<SMTransView*>(page.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->m_dataField().text(), "1000.50");
    for (const char* answer : {"取消", "再次提交"}) {
        SCOPED_TRACE(answer);
        modals.clear();
        form->m_passwordField().setText("111111");
        form->submitTrans();
        ASSERT_TRUE(modals.last() && modals.last()->title() == "银证转账交易确认");
        modals.press(0);
        EXPECT_TRUE(asksAbout(modals.question(), unknown("网络连接中断") + "业务类别:银行转证券\n",
                              "\n转账金额:1000.50\n", "银证转账查询"))
            << modals.question();
        if (std::string(answer) == "取消") shot("submit-ask-again");
        ASSERT_TRUE(modals.press(answer));
        ASSERT_TRUE(settled());
    }
    EXPECT_EQ(receivedOnce("500", "21"), 2u); // the first, and the one the customer asked for again
    ASSERT_TRUE(waitForAlert("转账委托已提交"));
}

// The mark belongs to the order: another stock goes at once and leaves it in
// place; the same order still asks, naming itself.
TEST_F(SubmitOnceTest, AnotherOrderOfTheFunctionGoesAtOnceAndTheSameOrderStillAsks) {
    ASSERT_NO_FATAL_FAILURE(buyAndLoseTheAnswer());
    modals.clear();

    auto other = show<StockBSView>(pageFrame, 0);
    enterOn(*other, "002111");
    other->m_stockVolumnField().setText("100");
    confirmOn(*other);
    EXPECT_TRUE(modals.question().empty()) << modals.question();
    ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    ASSERT_TRUE(settled());
    modals.closeAll();
    modals.clear();

    buy();
    EXPECT_TRUE(asksAbout(modals.question(), unknown("网络连接中断"), "\n买入数量:200\n", "委托查询"))
        << modals.question();
    ASSERT_TRUE(modals.press("取消"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(receivedOnce("500", "6"), 2u);
    EXPECT_EQ(orders(), 2);
}

// The mark stays with the account: logged out and in again in the same run,
// the customer is asked before the same order goes again.
TEST_F(SubmitOnceTest, AnUnknownOrderIsAskedAboutAfterTheAccountLogsInAgain) {
    ASSERT_NO_FATAL_FAILURE(buyAndLoseTheAnswer());
    page->removeFromSuperview();
    page.reset();
    logIn("mdn:13800000000imei:imsi:mac:b"); // out and in again, on another device
    modals.clear();
    buy();
    EXPECT_TRUE(asksAbout(modals.question(), unknown("网络连接中断"), "\n证券代码:600100\n", "委托查询"))
        << modals.question();
    ASSERT_TRUE(modals.press("再次提交"));
    ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(receivedOnce("500", "6"), 2u);
    EXPECT_EQ(orders(), 2);
}

// Two pages hold the same order. The first ends unknown; the second asks
// first, and once the customer sends it again the counter answers it. The
// answer is the counter's word on the order: the mark ends, and the next
// submit of it goes without a question.
TEST_F(SubmitOnceTest, ALaterAnswerToTheSameOrderEndsItsMark) {
    server.faults().add(
        firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::Garbled), "500", "6", 1, false});
    auto first = show<StockBSView>(pageFrame, 0);
    auto second = std::make_shared<StockBSView>(pageFrame, 0);
    phone.window->addSubview(second);
    fillOn(*first);
    fillOn(*second);
    confirmOn(*first);
    ASSERT_TRUE(waitFor([&] { return shows(ZELErrorTextUnreadableReply); }));
    EXPECT_TRUE(first->requests().isOutcomeUnknown(SMTradeFunStockBSView::kOrderKey));
    modals.closeAll();
    modals.clear();
    confirmOn(*second);
    EXPECT_TRUE(modals.question().starts_with("上一笔提交的结果未知（")) << modals.question();
    ASSERT_TRUE(modals.press("再次提交"));
    ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(first->requests().isOutcomeUnknown(SMTradeFunStockBSView::kOrderKey));
    modals.closeAll();
    second->removeFromSuperview();
    modals.clear();

    buy();
    EXPECT_TRUE(modals.question().empty()) << modals.question();
    ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(receivedOnce("500", "6"), 3u);
    EXPECT_EQ(orders(), 3);
}

// While the first of two pages' same order waits for its answer, the second
// asks first: its outcome is not known yet. Whatever becomes of the first
// while the question is up (its answer, a failure status, the line lost, an
// unreadable reply, the app sent to the background) is what the question
// says from then on, under the words told of the first; "再次提交" sends the
// second under those words, and the counter books both.
TEST_F(SubmitOnceTest, TheSameOrderAsksWhileTheFirstWaitsForItsAnswer) {
    using firmsim::FaultMode;
    struct Case {
        const char* name;
        FaultMode mode;
        std::string told; // of the first
        std::string says; // the question's opening then
        bool background = false;
    };
    const Case cases[] = {
        {"the answer", FaultMode::Delay, "委托已提交,委托序号为",
         "上一笔提交已收到答复：委托已提交,委托序号为"},
        {"a failure status", FaultMode::Failure, "后台异常(7)", "上一笔提交已收到答复：后台异常(7)\n"},
        {"the line lost", FaultMode::Close, ZELErrorTextConnectionLost, unknown("网络连接中断")},
        {"an unreadable reply", FaultMode::Garbled, ZELErrorTextUnreadableReply, unknown("应答无法读取")},
        {"the app in the background", FaultMode::Delay, ZELErrorTextConnectionLost, unknown("网络连接中断"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart(false);
        const int failed = fatalFailures();
        auto gate = std::make_shared<firmsim::Gate>();
        firmsim::Fault held(c.mode);
        held.gate = gate;
        server.faults().add(firmsim::FaultPlan::Entry{held, "500", "6", 1, false});
        auto first = show<StockBSView>(pageFrame, 0);
        auto second = std::make_shared<StockBSView>(pageFrame, 0);
        phone.window->addSubview(second);
        fillOn(*first);
        fillOn(*second);
        confirmOn(*first);
        if (fatalFailures() > failed) continue;
        ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("500", "6").size() == 1; }));
        confirmOn(*second);
        ASSERT_TRUE(modals.question().starts_with(unknown("尚未收到答复"))) << modals.question();
        if (c.background) {
            ZELNetwork::network().enterToBackground();
            ZELNetwork::network().wakeupFromBackground();
        }
        gate->open(); // in the background, on a connection that is gone
        EXPECT_TRUE(waitAdvancing([&] { return shows(c.told); })) << lastMessage();
        ASSERT_TRUE(settled());
        ASSERT_TRUE(modals.press(0)); // the words told of the first
        EXPECT_TRUE(modals.question().starts_with(c.says)) << modals.question();
        const std::size_t told = modals.count();
        ASSERT_TRUE(modals.press("再次提交"));
        EXPECT_TRUE(waitFor([&] {
            return modals.count() > told && modals.last()->message().starts_with("委托已提交,委托序号为");
        })) << lastMessage();
        ASSERT_TRUE(settled());
        second->removeFromSuperview();
        EXPECT_EQ(receivedOnce("500", "6"), 2u);
        EXPECT_EQ(orders(), 2);
    }
}

// Two submits of one buy page overlap. A buy of 002111 went unanswered; a
// buy of 600100 waits for its answer while the customer enters 002111
// again on the same page and is asked about it. Whatever becomes of the
// 600100 buy (its answer, a failure status, a reply without rows, the line
// lost) acts on that buy alone: the question still speaks of the 002111 buy
// as it went; then, after "取消" or "再次提交", 600100 entered again asks
// first exactly when its own outcome is unknown. The counter books each
// buy as often as the customer sent it.
TEST_F(SubmitOnceTest, TwoSubmitsOfOnePageOverlappingEachKeepTheirOwnOutcome) {
    using firmsim::FaultMode;
    struct Case {
        const char* name;
        FaultMode mode;
        std::string told; // of the 600100 buy
        std::string says; // its question afterwards ("": it goes at once)
    };
    const Case cases[] = {
        {"the answer", FaultMode::Delay, "委托已提交,委托序号为", ""},
        {"a failure status", FaultMode::Failure, "后台异常(7)", "上一笔提交已收到答复：后台异常(7)\n"},
        {"a reply without rows", FaultMode::NoRows, "委托结果未知", unknown("应答中没有处理结果")},
        {"the line lost", FaultMode::Close, ZELErrorTextConnectionLost, unknown("网络连接中断")},
    };
    for (const auto& c : cases) {
        for (const char* answer : {"取消", "再次提交"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + answer);
            restart(false);
            const int failed = fatalFailures();
            StockBSView& form = buyForm();
            auto enter = [&](const char* code) {
                enterOn(form, code);
                form.m_stockVolumnField().setText("100");
                confirmOn(form);
            };
            server.faults().add(
                firmsim::FaultPlan::Entry{firmsim::Fault(FaultMode::NoReply), "500", "6", 1, false});
            enter("002111");
            if (fatalFailures() > failed) continue;
            ASSERT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextNoReply); })) << lastMessage();
            ASSERT_TRUE(settled());
            modals.closeAll();

            auto gate = std::make_shared<firmsim::Gate>();
            firmsim::Fault held(c.mode);
            held.gate = gate;
            server.faults().add(firmsim::FaultPlan::Entry{held, "500", "6", 1, false});
            enter("600100");
            if (fatalFailures() > failed) continue;
            ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("500", "6").size() == 2; }));
            modals.clear();
            enter("002111");
            if (fatalFailures() > failed) continue;
            const std::string asked = modals.question();
            ASSERT_TRUE(asksAbout(asked, unknown("15秒内未收到应答"), "\n证券代码:002111\n", "委托查询"))
                << asked;
            const auto question = *modals.top();
            gate->open();
            EXPECT_TRUE(waitAdvancing([&] { return shows(c.told); })) << lastMessage();
            ASSERT_TRUE(settled());
            EXPECT_EQ(question.message(), asked) << "the question speaks of the 002111 buy";
            const bool again = std::string(answer) == "再次提交";
            if (c.mode == FaultMode::NoRows && !again) shot("submit-overlap-question");
            ASSERT_TRUE(question.panel->tapButton(again ? 0 : 1));
            if (again) {
                EXPECT_TRUE(waitFor([&] { return shows("委托已提交,委托序号为"); })) << lastMessage();
            }
            ASSERT_TRUE(settled());
            modals.closeAll();

            SCOPED_TRACE("600100 again");
            modals.clear();
            enter("600100");
            if (fatalFailures() > failed) continue;
            if (c.says.empty()) {
                EXPECT_TRUE(modals.question().empty()) << modals.question();
                EXPECT_TRUE(waitForAlert("委托已提交,委托序号为")) << lastMessage();
            } else {
                EXPECT_TRUE(asksAbout(modals.question(), c.says, "\n证券代码:600100\n", "委托查询"))
                    << modals.question();
                modals.press("取消");
            }
            ASSERT_TRUE(settled());
            EXPECT_EQ(receivedOnce("500", "6"), 2u + (again ? 1 : 0) + (c.says.empty() ? 1 : 0));
            EXPECT_EQ(orders(), std::int64_t(2 + (again ? 1 : 0) + (c.says.empty() ? 1 : 0)));
        }
    }
}

// The question speaks of the submit whose outcome it asks about: a buy of
// 100 whose reply comes without rows while the customer is asked about it
// over a buy of 200 rewords the question with the 100 and the time it went,
// and so it reads after a restart; only the 100 was booked.
TEST_F(SubmitOnceTest, TheQuestionKeepsTheFiguresOfTheBuyThatWent) {
    auto gate = std::make_shared<firmsim::Gate>();
    firmsim::Fault held(firmsim::FaultMode::NoRows);
    held.gate = gate;
    server.faults().add(firmsim::FaultPlan::Entry{held, "500", "6", 1, false});
    StockBSView& form = buyForm();
    fillOn(form, "100");
    confirmOn(form);
    ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("500", "6").size() == 1; }));
    foundation::RunLoop::main().advance(5);
    modals.clear();
    fillOn(form, "200");
    confirmOn(form);
    ASSERT_TRUE(asksAbout(modals.question(), unknown("尚未收到答复"), "\n买入数量:100\n", "委托查询"))
        << modals.question();
    const std::string asked = modals.question();
    const std::size_t at = asked.find("\n提交时间:");
    const std::string sentAt = asked.substr(at, asked.find('\n', at + 1) - at);
    const auto question = *modals.top();
    gate->open();
    EXPECT_TRUE(waitAdvancing([&] { return shows("委托结果未知"); })) << lastMessage();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(asksAbout(question.message(), unknown("应答中没有处理结果"), "\n买入数量:100\n", "委托查询"))
        << question.message();
    EXPECT_NE(question.message().find(sentAt), std::string::npos) << question.message();
    ASSERT_TRUE(question.panel->tapButton(1));
    modals.closeAll();

    restartTheApp();
    modals.clear();
    buy("300");
    EXPECT_TRUE(asksAbout(modals.question(), unknown("应答中没有处理结果"), "\n买入数量:100\n", "委托查询"))
        << modals.question();
    EXPECT_NE(modals.question().find(sentAt), std::string::npos) << modals.question();
    modals.press("取消");
    ASSERT_TRUE(settled());
    EXPECT_EQ(receivedOnce("500", "6"), 1u);
    EXPECT_EQ(orders(), 1);
}

// A submit answered after the login that sent it ended: its page went with
// the logout, and the answer comes once nobody, another account, or the same
// account again is logged in. The counter booked it once, and the session on
// now is left as it is (no other login takes the new password). The same
// account logged in again is told the answer, and its mark ends. Otherwise
// nothing of it shows to whoever is here: the sender, logged in again, is
// asked before the same submit, the question naming the answer.
TEST_F(SubmitOnceTest, ALateAnswerActsOnlyForTheLoginThatSentIt) {
    struct After {
        const char* name;
        std::function<void()> logInNow;
        bool shown;
    };
    const After afters[] = {
        {"a logout", [] {}, false},
        {"another account's login", [&] { logInMargin(); }, false},
        {"the same account logged in again", [&] { logIn(); }, true},
    };
    const std::pair<const char*, std::string> answered[] = {{"stock buy", "委托已提交,委托序号为"},
                                                            {"trade password change", "交易密码修改成功。"}};
    const auto all = bookedSubmits();
    for (const auto& [name, answer] : answered) {
        const auto found =
            std::find_if(all.begin(), all.end(), [&](const Case& c) { return c.name == std::string(name); });
        ASSERT_NE(found, all.end()) << name;
        const Case& c = *found;
        for (const auto& after : afters) {
            SCOPED_TRACE(std::string(name) + ", after " + after.name);
            restart(false);
            const int failed = fatalFailures();
            auto gate = std::make_shared<firmsim::Gate>();
            firmsim::Fault held(firmsim::FaultMode::Delay);
            held.gate = gate;
            server.faults().add(firmsim::FaultPlan::Entry{held, c.mfunc, c.sfunc, 1, false});
            const std::size_t earlier = server.log().entriesFor(c.mfunc, c.sfunc).size();
            const std::int64_t before = c.books();
            c.submit();
            if (fatalFailures() > failed) continue;
            ASSERT_TRUE(waitFor([&] { return server.log().entriesFor(c.mfunc, c.sfunc).size() > earlier; }));
            modals.closeAll();
            modals.clear();
            leavePage(); // the logout takes the trade menu and its page
            TradeDataBase::sharedInstance().clearDataBase();
            after.logInNow();
            const auto session = TradeDataBase::sharedInstance().erString();
            gate->open();
            if (after.shown) {
                EXPECT_TRUE(waitFor([&] { return modals.last() != nullptr; })) << "no word of the answer";
                EXPECT_TRUE(lastMessage().starts_with(answer)) << lastMessage();
            }
            ASSERT_TRUE(settled());
            if (!after.shown) {
                EXPECT_EQ(modals.last(), nullptr) << lastMessage();
            }
            EXPECT_EQ(TradeDataBase::sharedInstance().erString(), session) << "the session on now";
            EXPECT_EQ(receivedOnce(c.mfunc, c.sfunc) - earlier, 1u);
            EXPECT_EQ(c.books() - before, c.moves);
            logIn();
            EXPECT_EQ(TradeDataBase::sharedInstance().unknownOutcomes().empty(), after.shown)
                << "the sender's mark";
            if (after.shown) continue;
            modals.clear();
            c.submit();
            if (fatalFailures() > failed) continue;
            EXPECT_TRUE(modals.question().starts_with("上一笔提交已收到答复：" + answer))
                << modals.question();
            modals.press("取消");
            ASSERT_TRUE(settled());
            EXPECT_EQ(receivedOnce(c.mfunc, c.sfunc) - earlier, 1u) << "nothing more went";
        }
    }
}

// A submit goes only once its mark is kept: with the marks folder not
// writable, or a folder where the account's marks file goes, the page says
// that it was not sent and why, and the counter has nothing; once the store
// takes the mark again, the same submit goes, once.
TEST_F(SubmitOnceTest, ASubmitWhoseMarkCannotBeKeptIsNotSent) {
    struct Store {
        const char* name;
        const char* why;
        bool folder; // the folder locked, else a folder in the file's place
    };
    const Store stores[] = {{"the marks folder not writable", "没有读写权限", true},
                            {"a folder in the marks file's place", "存放位置被占用", false}};
    const std::vector<Case> pages = threeKindsOfSubmit();
    for (const auto& c : pages) {
        for (const auto& store : stores) {
            SCOPED_TRACE(std::string(c.name) + ", " + store.name);
            restart(false);
            const int failed = fatalFailures();
            const std::string file =
                TradeUnknownOutcomes::pathFor(TradeDataBase::sharedInstance().outcomeAccount());
            std::unique_ptr<testsupport::UnopenableFile> locked;
            if (store.folder) {
                std::filesystem::create_directories(TradeUnknownOutcomes::folderPath());
                locked = std::make_unique<testsupport::UnopenableFile>(TradeUnknownOutcomes::folderPath());
                if (!locked->holds()) GTEST_SKIP() << "the folder opens whatever its mode";
            } else {
                std::filesystem::create_directories(file);
            }
            const std::size_t earlier = server.log().entriesFor(c.mfunc, c.sfunc).size();
            const std::int64_t before = c.books();
            c.submit();
            if (fatalFailures() > failed) continue;
            EXPECT_TRUE(waitFor([&] { return shows(TradeSubmitKeeper::notSentUnkept(store.why)); }))
                << lastMessage();
            ASSERT_TRUE(settled());
            EXPECT_EQ(server.log().entriesFor(c.mfunc, c.sfunc).size(), earlier) << "nothing went";
            EXPECT_EQ(c.books(), before);

            SCOPED_TRACE("the store takes marks again");
            locked.reset();
            std::filesystem::remove(file);
            modals.closeAll();
            modals.clear();
            c.submit();
            if (fatalFailures() > failed) continue;
            EXPECT_TRUE(modals.question().empty()) << modals.question();
            EXPECT_TRUE(waitForAlert(c.told)) << lastMessage();
            ASSERT_TRUE(settled());
            EXPECT_EQ(receivedOnce(c.mfunc, c.sfunc) - earlier, 1u);
            EXPECT_EQ(c.books() - before, c.moves);
        }
    }
}

// The same stock on the same side after an unknown outcome asks first,
// whatever changed in between: the quote (the demo clock runs on, and the
// form fills in another price), a price typed a cent higher, another
// quantity, the quantity written "0100", a restart of the app; another stock
// goes at once. The question names the earlier order as it was entered. Each
// case counts what the counter booked.
TEST_F(SubmitOnceTest, TheSameStockAsksWhateverItsPriceOrQuantityAndAcrossARestart) {
    struct Again {
        const char* name;
        std::function<void()> between = {};
        const char* code = "002111";
        const char* quantity = "100";
        double priceStep = 0; // on the price the form fills in
        bool asks = true;
        bool quoteMoves = false;
    };
    const Again cases[] = {
        {"the identical order"},
        {"the quote moved", [] { firmsim::demo::setFixedTime(kCounterTime + 4 * 60); }, "002111", "100", 0,
         true, true},
        {"a price typed a cent higher", {}, "002111", "100", 0.01},
        {"another quantity", {}, "002111", "200"},
        {"the quantity written 0100", {}, "002111", "0100"},
        {"a restart between", [&] { restartTheApp(); }},
        {"another stock", {}, "600100", "100", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart(false);
        const int failed = fatalFailures();
        server.faults().add(
            firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::NoReply), "500", "6", 1, false});
        enterOn(buyForm(), "002111");
        const std::string filled = buyForm().m_stockPriceField().text();
        buyForm().m_stockVolumnField().setText("100");
        confirmOn(buyForm());
        if (fatalFailures() > failed) continue;
        ASSERT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextNoReply); })) << lastMessage();
        ASSERT_TRUE(settled());
        modals.closeAll();
        const std::int64_t booked = orders();
        EXPECT_EQ(booked, 1);

        if (c.between) c.between();
        StockBSView& form = buyForm();
        enterOn(form, c.code);
        if (fatalFailures() > failed) continue;
        if (c.quoteMoves) {
            EXPECT_NE(form.m_stockPriceField().text(), filled) << "the quote stood still";
        }
        if (c.priceStep) {
            char typed[32];
            std::snprintf(typed, sizeof typed, "%.2f", foundation::text::doubleValue(filled) + c.priceStep);
            form.m_stockPriceField().setText(typed);
        }
        form.m_stockVolumnField().setText(c.quantity);
        modals.clear();
        confirmOn(form);
        if (c.asks) {
            EXPECT_TRUE(asksAbout(modals.question(), unknown("15秒内未收到应答"),
                                  "\n证券代码:002111\n证券名称:北岳能源\n委托方式:限价委托\n买入价格:" +
                                      filled + "\n买入数量:100\n",
                                  "委托查询"))
                << modals.question();
            if (c.quoteMoves) shot("submit-ask-moved-quote");
            // Without the question it went at once: the count tells.
            modals.press("取消");
        } else {
            EXPECT_TRUE(modals.question().empty()) << modals.question();
            ASSERT_TRUE(waitForAlert("委托已提交,委托序号为"));
        }
        ASSERT_TRUE(settled());
        EXPECT_EQ(orders() - booked, c.asks ? 0 : 1);
    }
}

// The phone sleeps with the app in front while a buy waits for its answer,
// the line down; the kit's answer wait runs on the loop's clock, which
// stands still through the sleep, and the system may send the buy once the
// line moves again. The buy goes ten minutes before the counter's midnight
// and the sleep lasts 15 minutes: at the first turn of the loop after the
// wake the buy is given up, before anything else: the customer is told that
// no reply came, its line is dropped, and the marks file dates it from the
// counter's latest time at the wake (with what the kit and a line may hold
// it), also when the run heard the counter's time only after the buy went.
// So a quit right after the wake leaves that date, and on the next start,
// on the counter's next day, the same buy asks. A sleep shorter than the
// answer wait changes nothing at the wake: the buy waits on, on the same
// line, until the sweep gives it up.
TEST_F(SubmitOnceTest, ABuyWaitingThroughASleepPastItsWaitIsGivenUpAtTheFirstTurnAfterTheWake) {
    const double midnight = double(kCounterTime) + 9.5 * 3600; // the counter's, GMT+8
    const struct {
        const char* name;
        double slept;
        // The run hears the counter's time before the buy goes, else just
        // after.
        bool heardBefore;
        bool givenUpAtTheWake;
    } cases[] = {
        {"a sleep of 15 minutes", 15 * 60, true, true},
        {"a sleep of 15 minutes, the counter's time heard after the buy went", 15 * 60, false, true},
        // Control.
        {"a sleep of 5 s", 5, true, false},
    };
    auto& loop = foundation::RunLoop::main();
    auto& logon = ZELLogonState::shared();
    // What the run heard of the counter's time goes with the test.
    struct Forget {
        ~Forget() {
            ZELLogonState::shared().serverClock.reset();
            ZELLogonState::shared().latestWhenFirstHeard.reset();
        }
    } forget;
    auto hear = [&](double counterTime) {
        logon.serverClock.reset();
        logon.latestWhenFirstHeard.reset();
        logon.serverTimeTold(foundation::Date(counterTime), loop.nowCountingSleep());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart(false);
        const int failed = fatalFailures();
        logon.serverClock.reset();
        logon.latestWhenFirstHeard.reset();
        if (c.heardBefore) hear(midnight - 600);
        server.faults().add(
            firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::NoReply), "500", "6", 1, false});
        enterOn(buyForm(), "600100");
        buyForm().m_stockVolumnField().setText("100");
        confirmOn(buyForm());
        if (fatalFailures() > failed) continue;
        ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("500", "6").size() == 1; }));
        if (!c.heardBefore) hear(midnight - 600);
        modals.clear();
        ASSERT_TRUE(ZELNetwork::network().isConnected());
        const auto line = ZELNetwork::network().connection()->shared_from_this();
        const auto stream = line->streamNumber();
        auto sameLine = [&] {
            return ZELNetwork::network().connection() == line.get() && line->isConnected() &&
                   line->streamNumber() == stream;
        };

        loop.sleepForTesting(c.slept);
        loop.poll(); // the first turn after the wake
        if (!c.givenUpAtTheWake) {
            EXPECT_FALSE(shows(ZELErrorTextNoReply)) << lastMessage();
            EXPECT_TRUE(sameLine()) << "its line kept";
            EXPECT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextNoReply); })) << lastMessage();
            ASSERT_TRUE(settled());
            continue;
        }
        EXPECT_TRUE(shows(ZELErrorTextNoReply)) << lastMessage();
        EXPECT_FALSE(sameLine()) << "its line dropped in that turn";

        // Quit right after the wake; the next start is on the counter's next
        // day, the phone's clock right.
        foundation::WallClock::useRunLoop(midnight + 1800);
        quitAndStartAgain();
        if (fatalFailures() > failed) continue;
        hear(midnight + 1800);
        modals.clear();
        const std::int64_t booked = orders();
        enterOn(buyForm(), "600100");
        buyForm().m_stockVolumnField().setText("100");
        confirmOn(buyForm());
        EXPECT_TRUE(
            asksAbout(modals.question(), unknown("15秒内未收到应答"), "\n证券代码:600100\n", "委托查询"))
            << modals.question();
        modals.press("取消");
        ASSERT_TRUE(settled());
        EXPECT_EQ(orders(), booked) << "booked once";
    }
}

// The counter books a buy and answers it while the phone sleeps, its
// answer unread in the line at the wake. A minute's sleep: at the first turn
// after the wake the answer is read and shown before anything gives the buy
// up, the line stays, and the same buy then goes at once, asking nothing.
TEST_F(SubmitOnceTest, AnAnswerOnTheLineAtAWakeIsShownAndTheSameBuyGoesUnasked) {
    auto& loop = foundation::RunLoop::main();
    auto gate = std::make_shared<firmsim::Gate>();
    firmsim::Fault held(firmsim::FaultMode::Delay);
    held.gate = gate;
    server.faults().add(firmsim::FaultPlan::Entry{held, "500", "6", 1, false});
    enterOn(buyForm(), "600100");
    buyForm().m_stockVolumnField().setText("100");
    confirmOn(buyForm());
    ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("500", "6").size() == 1; }));
    modals.clear();
    const auto line = ZELNetwork::network().connection()->shared_from_this();
    const auto stream = line->streamNumber();

    // The answer comes 3 s on, as the phone has gone to sleep for a minute.
    loop.advance(3);
    gate->open();
    ASSERT_TRUE(testsupport::waitForWholeReplyOnTheLine(server.port()));
    loop.sleepForTesting(60);
    loop.poll(); // the first turn after the wake
    EXPECT_TRUE(shows("委托已提交,委托序号为")) << lastMessage();
    EXPECT_FALSE(shows(ZELErrorTextNoReply));
    EXPECT_TRUE(ZELNetwork::network().connection() == line.get() && line->isConnected() &&
                line->streamNumber() == stream)
        << "its line kept";
    ASSERT_TRUE(settled());
    EXPECT_EQ(orders(), 1);

    modals.closeAll();
    modals.clear();
    enterOn(buyForm(), "600100");
    buyForm().m_stockVolumnField().setText("100");
    confirmOn(buyForm());
    EXPECT_EQ(modals.question(), "") << "nothing owed on the order";
    ASSERT_TRUE(waitFor([&] { return shows("委托已提交,委托序号为"); }));
    EXPECT_EQ(orders(), 2);
}

// 张明 buys 600100 (A); the counter books it and holds its answer. He goes
// on to buy 002111 (B) on a page of its own, which the server refuses for an
// expired session, and the session's renewal runs beside the loop: its
// request is never answered, or refused; or he logs out meanwhile. A's
// answer comes 8 s after A went, while the renewal still runs: it is shown
// as it came, nothing tells A "15秒内未收到应答", the counter booked A once,
// and after a restart the same buy goes at once, asking nothing. Logged out,
// the line no longer waits for the renewal, nothing of the account shows,
// and after a restart the same buy asks first, naming A's answer. Control:
// A's answer never comes: A is given up at its wait, and after a restart
// the same buy asks first.
TEST_F(SubmitOnceTest, AnAnswerThatCameWhileTheSessionIsRenewedIsShownAndTheSameBuyGoesUnasked) {
    enum class Renewal { NeverAnswered, Refused };
    const struct {
        const char* name;
        Renewal renewal;
        bool loggedOut;
        bool answered;
    } cases[] = {
        {"the renewal never answered", Renewal::NeverAnswered, false, true},
        {"the renewal refused", Renewal::Refused, false, true},
        {"the renewal never answered, logged out meanwhile", Renewal::NeverAnswered, true, true},
        // Control.
        {"the renewal never answered, A never answered", Renewal::NeverAnswered, false, false},
    };
    auto& loop = foundation::RunLoop::main();
    struct StubRemoved {
        ~StubRemoved() { net::HttpClient::setStub(nullptr); }
    } stubRemoved;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart(false);
        const int failed = fatalFailures();
        // A: booked, its answer held until the gate opens; or never answered.
        auto gate = std::make_shared<firmsim::Gate>();
        firmsim::Fault held(c.answered ? firmsim::FaultMode::Delay : firmsim::FaultMode::NoReply);
        if (c.answered) held.gate = gate;
        server.faults().add(firmsim::FaultPlan::Entry{held, "500", "6", 1, false});
        enterOn(buyForm(), "600100");
        buyForm().m_stockVolumnField().setText("100");
        confirmOn(buyForm());
        if (fatalFailures() > failed) continue;
        ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("500", "6").size() == 1; }));
        const double aWent = loop.now();
        modals.clear();

        // B, on a page of its own: refused for an expired session.
        server.faults().add(
            firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::SessionExpired), "500", "6", 1, false});
        if (c.renewal == Renewal::Refused) {
            server.faults().add(
                firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::Failure), "100.1", "1", -1, false});
        } else {
            net::HttpClient::setStub([](const net::HttpRequest&) {
                net::HttpStubReply reply;
                reply.result.errorCode = net::HttpErrorTimedOut;
                reply.result.errorMessage = "no answer";
                reply.delaySeconds = ZELNetwork::settings().renewalTimeout;
                return reply;
            });
        }
        page->removeFromSuperview();
        page.reset();
        auto formB = show<StockBSView>(pageFrame, 0);
        enterOn(*formB, "002111");
        formB->m_stockVolumnField().setText("100");
        confirmOn(*formB);
        if (fatalFailures() > failed) continue;
        ASSERT_TRUE(waitFor([] { return ZELNetwork::network().connection()->isSuspended(); }));
        loop.advance(0.3); // the renewal starts
        if (c.loggedOut) {
            page->removeFromSuperview();
            page.reset();
            TradeDataBase::sharedInstance().clearDataBase();
        }
        loop.advance(std::max(0.0, aWent + 8 - loop.now()));
        ASSERT_EQ(ZELNetwork::network().connection()->isSuspended(), !c.loggedOut)
            << "the renewal still runs";
        if (c.answered) {
            gate->open();
            ASSERT_TRUE(testsupport::waitForWholeReplyOnTheLine(server.port()));
        }
        loop.advance(aWent + ZELNetwork::answerWait() + 0.5 - loop.now()); // past A's wait
        EXPECT_EQ(shows("委托已提交,委托序号为"), c.answered && !c.loggedOut) << lastMessage();
        EXPECT_EQ(shows(ZELErrorTextNoReply), !c.answered) << lastMessage();
        EXPECT_EQ(orders(), 1) << "A booked once, B not at all";

        // The app starts again, with the renewal's trouble over.
        net::HttpClient::setStub(nullptr);
        server.faults().clear();
        quitAndStartAgain();
        if (fatalFailures() > failed) continue;
        enterOn(buyForm(), "600100");
        buyForm().m_stockVolumnField().setText("100");
        confirmOn(buyForm());
        if (c.loggedOut) {
            EXPECT_TRUE(modals.question().starts_with("上一笔提交已收到答复：委托已提交,委托序号为"))
                << modals.question();
            modals.press("取消");
            ASSERT_TRUE(settled());
            EXPECT_EQ(orders(), 1);
        } else if (c.answered) {
            EXPECT_EQ(modals.question(), "") << "nothing owed on the order";
            EXPECT_TRUE(waitFor([&] { return shows("委托已提交,委托序号为"); })) << lastMessage();
            ASSERT_TRUE(settled());
            EXPECT_EQ(orders(), 2);
        } else {
            EXPECT_TRUE(
                asksAbout(modals.question(), unknown("15秒内未收到应答"), "\n证券代码:600100\n", "委托查询"))
                << modals.question();
            modals.press("取消");
            ASSERT_TRUE(settled());
            EXPECT_EQ(orders(), 1);
        }
    }
}

// Each submit page's submit, booked by the counter while its answer waits:
// its page goes (another takes its place) before a late answer, before no
// answer at all, or the app is quit and started again. The counter has it
// once; the customer is told the answer or that the outcome is unknown, and
// the same submit again asks first until an answer was told.
TEST_F(SubmitOnceTest, ASubmitWhosePageGoesBeforeItsLateAnswerIsToldItOverTheNextScreen) {
    runLeavingAll(bookedSubmits(), Leaving::LateAnswer, {});
}

TEST_F(SubmitOnceTest, ASubmitWhosePageGoesAndThatIsNeverAnsweredIsToldUnknownAndAsksAgain) {
    runLeavingAll(bookedSubmits(), Leaving::NoAnswer, kOrdinarySameAgain);
}

TEST_F(SubmitOnceTest, ASubmitWaitingWhenTheAppQuitsAsksAfterTheAppStartsAgain) {
    runLeavingAll(bookedSubmits(), Leaving::Quit, kOrdinarySameAgain);
}

TEST_F(SubmitOnceTest, ASecondSubmitOfTheOrderWhileTheFirstWaitsAsksAndTheFirstIsToldOnce) {
    runLeavingAll(bookedSubmits(), Leaving::SecondSubmit, kOrdinarySameAgain);
}

namespace {

// In a suite of its own, so that it runs beside the rest.
class SubmitOnceDamagedMarksTest : public SubmitOnceTest {};

} // namespace

// A buy and a bank transfer whose outcome is unknown when the app quits,
// the account's marks file then damaged (a bit flipped, cut short, emptied,
// other bytes): after the start and the login the same submit asks first,
// saying that the earlier outcomes on this device cannot be read; the
// counter books it again only once the customer goes on.
TEST_F(SubmitOnceDamagedMarksTest, TheNextSubmitAsksFirstAndTheCounterBooksItOnlyIfTheCustomerGoesOn) {
    const auto kinds = threeKindsOfSubmit();
    const std::pair<Case, const char*> submits[] = {{kinds[0], "委托查询"}, {kinds[1], "银证转账查询"}};
    for (const auto& [c, checkIn] : submits)
        for (const auto& damage : tradetest::fileDamages())
            runWithUnreadableMarks(c, damage, checkIn, c.told);
}

// Which order a submit is comes from what it sends, whichever page sends it:
// a subscription and a buy of the new share's code, a buy on the form and
// the stock page's "买" are one business; the bank's two directions are two.
TEST_F(SubmitOnceTest, PagesThatSendOneBusinessNameOneOrder) {
    const Pair pairs[] = {
        {"a new-share subscription, then a buy of its code", false, "500", "6",
         [&] { bookedSubmits()[3].submit(); }, [&] { buyOf(sent("500", "6", "stkcode"), "1000"); }, true},
        {"a buy on the form, then the stock page's 买", false, "500", "6", [&] { buyOf("600100", "100"); },
         [&] { buyOf("600100", "300", true); }, true},
        {"bank to account, then account to bank", false, "500", "21", [&] { bankTransferOf(0); },
         [&] { bankTransferOf(1); }, false},
    };
    for (const auto& pair : pairs)
        runPair(pair);
}

namespace {

// A suite each, so that they run beside the rest.
class SubmitOnceBuyCopyTest : public SubmitOnceTest {};
class SubmitOnceTransferCopyTest : public SubmitOnceTest {};

} // namespace

// An unknown outcome stands until its own answer or a booked copy: a copy
// refused or failing with a status leaves the order asking about the latest
// submit still owed; a first submit told unknown after its copy was booked
// asks again; a copy left unknown outlives the first's answer; a booked copy
// ends the question. On the page and with the pages gone.
TEST_F(SubmitOnceBuyCopyTest, AnUnknownOutcomeStandsUntilItsOwnAnswerOrABookedCopy) {
    const Case c = threeKindsOfSubmit()[0];
    runCopies(c, c.told);
}

TEST_F(SubmitOnceTransferCopyTest, AnUnknownOutcomeStandsUntilItsOwnAnswerOrABookedCopy) {
    const Case c = threeKindsOfSubmit()[1];
    runCopies(c, c.told);
}
