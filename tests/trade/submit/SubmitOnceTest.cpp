// Every one-try submit page, with the connection closed once the counter has
// booked the request: the counter received it once (no resend, no rebuild on
// the next connection), its books moved once, and the page told the customer
// that the outcome is unknown.
#include "SubmitOnceOnFirmsim.h"

#include "firmsim/counter/FundBook.h"
#include "firmsim/counter/StockOrders.h"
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

namespace {

using firmsim::counter::Money;
using submittest::Counter;
using submittest::Customer;

class SubmitOnceTest : public submittest::SubmitOnceOnFirmsim {
protected:
    struct Case {
        const char* name;
        bool margin;
        const char *mfunc, *sfunc;
        // Opens the page, fills it and confirms the submit.
        std::function<void()> submit;
        // A measure of the books the submit moves, and by how much.
        std::function<std::int64_t()> books;
        std::int64_t moves;
    };

    // Submits the case's request with the fault applied to it; the page
    // must end showing `told`.
    void run(const Case& c, firmsim::FaultMode mode = firmsim::FaultMode::Close,
             const std::string& told = ZELErrorTextOutcomeUnknown) {
        SCOPED_TRACE(std::string(c.name) + ", " + firmsim::faultModeName(mode));
        restart(c.margin);
        server.faults().add(firmsim::FaultPlan::Entry{firmsim::Fault(mode), c.mfunc, c.sfunc, 1, false});
        const std::int64_t before = c.books();
        const int failed = fatalFailures();
        c.submit();
        if (fatalFailures() > failed) return;
        ASSERT_TRUE(waitAdvancing([&] { return shows(told); })) << lastMessage();
        ASSERT_TRUE(settled());
        EXPECT_EQ(receivedOnce(c.mfunc, c.sfunc), 1u);
        EXPECT_EQ(c.books() - before, c.moves);
        if (mode == firmsim::FaultMode::Close) shot(std::string("submit-once-") + c.mfunc + "-" + c.sfunc);
    }
    bool shows(const std::string& text) const {
        for (const auto& shown : modals.shown())
            if (shown.message().find(text) != std::string::npos) return true;
        return false;
    }
    std::string lastMessage() const { return modals.last() ? modals.last()->message() : "<no alert>"; }
    // Waits while moving the virtual clock on, past the reply time-out.
    static bool waitAdvancing(const std::function<bool()>& done) {
        auto& loop = foundation::RunLoop::main();
        for (int step = 0; step < 60; ++step) {
            if (loop.runUntil(done, 0.1)) return true;
            loop.advance(0.5);
        }
        return done();
    }

    void buy() {
        auto form = show<StockBSView>(pageFrame, 0);
        form->m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type("600100"));
        ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
        form->m_stockPriceField().setText("4.2");
        form->m_stockVolumnField().setText("200");
        form->verifyInput();
        ASSERT_TRUE(modals.press("买入"));
    }
    void bankTransfer() {
        auto form = show<SMTransView>(pageFrame, 0);
        form->prepareSomething();
        ASSERT_TRUE(waitFor([&] { return TradeDataBase::sharedInstance().isHadFundTransfer(); }));
        form->m_dataField().setText("1000.50");
        form->m_passwordField().setText("111111");
        form->submitTrans();
        ASSERT_TRUE(modals.last() && modals.last()->title() == "银证转账交易确认");
        modals.press(0);
    }
    void changePassword() {
        auto form = show<SMPwdView>(pageFrame);
        ASSERT_TRUE(waitFor([&] { return !form->fundidArray().empty(); }));
        modals.press(0); // the rules
        form->m_oldPwdField().setText("111111");
        form->m_newPwdField().setText("abc123");
        form->m_confirmPwdField().setText("abc123");
        form->canSubmit();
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
    std::int64_t orders() {
        return onBooks([](Counter&, Customer& who) { return std::int64_t(who.orders.size()); });
    }
    std::int64_t cancelledOrders() {
        return onBooks([](Counter&, Customer& who) {
            return std::int64_t(std::count_if(who.orders.begin(), who.orders.end(),
                                              [](const auto& o) { return o.cancelled > 0; }));
        });
    }
    std::int64_t fundHolding(const std::string& ofcode) {
        return onBooks([&](Counter& c, Customer& who) {
            auto* holding = firmsim::counter::FundBook::of(c).of(who).holding(ofcode);
            return holding ? std::int64_t(holding->available) : std::int64_t(-1);
        });
    }
    std::int64_t frozenCash() {
        return onBooks([](Counter&, Customer& who) { return std::int64_t(who.mainFund().cash["0"].frozen); });
    }
    std::int64_t available() {
        return onBooks(
            [](Counter&, Customer& who) { return std::int64_t(who.mainFund().cash["0"].available); });
    }
    std::int64_t held(const std::string& secuid, const std::string& code) {
        return onBooks([&](Counter&, Customer& who) {
            for (const auto& p : who.positions)
                if (p.secuid == secuid && p.stkcode == code) return p.quantity;
            return std::int64_t(0);
        });
    }
    std::int64_t fundOrders() {
        return onBooks([](Counter& c, Customer& who) {
            return std::int64_t(firmsim::counter::FundBook::of(c).of(who).orders.size());
        });
    }
};

TEST_F(SubmitOnceTest, ABookedSubmitWhoseConnectionClosesIsSentOnceAndReported) {
    const std::vector<Case> cases = {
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
        {"new-share subscription", false, "500", "6",
         [&] {
             auto form = show<NewSharesPurchaseView>(pageFrame);
             form->prepareSomething();
             ASSERT_TRUE(waitFor([&] { return !form->maxLabel().text().empty(); }));
             modals.press(0); // the notice
             form->setCodeWithIndex(1);
             ASSERT_TRUE(waitFor([&] { return !form->market().empty(); }));
             form->numTextField().setText("500");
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
             form->m_dataField().setText("1200.5");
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
                 if (fundField(list.showArray()[i], "ofcode") == "070002") row = int(i);
             ASSERT_GE(row, 0);
             phone.window->layoutIfNeeded();
             auto* cell = list.table().tableView().cellForRowAtIndexPath({0, row});
             ASSERT_TRUE(cell && phone.driver->tapAt(cell, {40, cell->bounds().height() / 2}));
             ASSERT_TRUE(waitFor([&] { return !form->usableFunds().text().empty(); }));
             form->price().setText("2000.5");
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
             form->price().setText("1000");
             form->actionOK();
             ASSERT_TRUE(modals.press("确定"));
         },
         [&] { return fundHolding("000001"); }, -1000000},
        {"ETF cash subscription", false, "500", "220",
         [&] {
             auto form = show<EtfBSCashRGView>(gfx::Rect{0, 76, 320, 340});
             form->m_stockCodeField().becomeFirstResponder();
             ASSERT_TRUE(phone.driver->type("510010"));
             ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
             form->m_stockVolumnField().setText("1000");
             form->verifyInput();
             ASSERT_TRUE(modals.press("认购"));
         },
         [&] { return frozenCash() > 0; }, 1}, // the subscription holds its cost once
        {"cash-management product buy", false, "500", "111",
         [&] {
             auto form = show<dlqPurchaseView>(gfx::Rect{0, 76, 320, 340});
             form->prepareSomething();
             ASSERT_TRUE(waitFor([&] { return !form->valueLabel("fundavl").text().empty(); }));
             form->quantityField().setText("20");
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
             form->refundField().setText("5000");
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
             form->m_stockVolumnField().setText("100");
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
    for (const auto& c : cases)
        run(c);
}

// An order, a bank transfer and a password change, each booked by the
// counter and then met by one of the faults: written once, and the page says
// what happened (the counter's failure, or that the outcome is unknown).
TEST_F(SubmitOnceTest, EveryFaultAfterBookingLeavesOneRequestAndAMessage) {
    const std::vector<Case> pages = {
        {"stock buy", false, "500", "6", [&] { buy(); }, [&] { return orders(); }, 1},
        {"bank transfer", false, "500", "21", [&] { bankTransfer(); }, [&] { return cash(); }, 1000500},
        {"trade password change", false, "500", "12", [&] { changePassword(); },
         [&] { return passwordChanged(); }, 1},
    };
    using firmsim::FaultMode;
    const std::pair<FaultMode, std::string> faults[] = {
        {FaultMode::Close, ZELErrorTextOutcomeUnknown},
        {FaultMode::PartialClose, ZELErrorTextOutcomeUnknown},
        {FaultMode::Failure, "后台异常(7)"},
        {FaultMode::Truncated, ZELErrorTextOutcomeUnknown},
        {FaultMode::Garbled, ZELErrorTextOutcomeUnknown},
        {FaultMode::NoReply, ZELErrorTextOutcomeUnknown},
        {FaultMode::SessionExpired, ZELErrorTextOutcomeUnknown},
    };
    for (const auto& page : pages)
        for (const auto& [mode, told] : faults)
            run(page, mode, told);
}

} // namespace

// After an unknown outcome the form stays as it was, and a second tap on
// submit asks before anything goes: "取消" sends nothing, "再次提交" sends it.
TEST_F(SubmitOnceTest, ASecondSubmitAfterAnUnknownOutcomeAsksFirst) {
    server.faults().add(
        firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::Close), "500", "21", 1, false});
    bankTransfer();
    ASSERT_TRUE(waitAdvancing([&] { return shows(ZELErrorTextOutcomeUnknown); }));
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
        ASSERT_TRUE(modals.last());
        EXPECT_EQ(modals.last()->message(), SMTradeBaseView::kAskResubmitMessage);
        if (std::string(answer) == "取消") shot("submit-ask-again");
        ASSERT_TRUE(modals.press(answer));
        ASSERT_TRUE(settled());
    }
    EXPECT_EQ(receivedOnce("500", "21"), 2u); // the first, and the one the customer asked for again
    ASSERT_TRUE(waitForAlert("转账委托已提交"));
}
