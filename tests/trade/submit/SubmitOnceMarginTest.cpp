// The credit forms' one-try orders on the margin customer (李华), with the
// connection closed once the counter has booked them: collateral buy and
// sell, financing buy, short sell, buy to return, return in kind, sell to
// repay and warrant exercise. Each reaches the counter once, moves its books
// once and tells the customer that the outcome is unknown.
#include "SubmitOnceOnFirmsim.h"

#include <set>

#include "trade/framework/UICustomPicker.h"
#include "trade/margin/SMSellStockRefundView.h"
#include "trade/margin/SMStockBSView.h"
#include "trade/margin/SMStockRZBSView.h"
#include "trade/margin/SMStockRefundView.h"
#include "trade/margin/SMStockXQView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using submittest::Counter;
using submittest::Customer;

constexpr const char* kCredit = "E055667788";

class SubmitOnceMarginTest : public submittest::SubmitOnceOnFirmsim {
protected:
    // Types the code and waits for its information.
    void typeCode(SMStockBSView& form, const std::string& code) {
        form.m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(code));
        ASSERT_TRUE(waitFor([&] { return !form.m_stockNameLabel().text().empty(); }));
    }
    // A credit form: code, quantity, and the confirmation's button.
    template <class Form>
    void order(int type, const std::string& code, const std::string& quantity, const std::string& button) {
        auto form = show<Form>(pageFrame, type);
        typeCode(*form, code);
        form->m_stockVolumnField().setText(quantity);
        form->verifyInput();
        ASSERT_TRUE(modals.press(button));
    }
    // A refund form that starts from the open-contract picker.
    template <class Form>
    void fromPicker(int type, const std::string& quantity, const std::string& button) {
        auto form = show<Form>(pageFrame, type);
        form->showCCPicker();
        ASSERT_TRUE(waitFor([&] { return form->ccPicker() != nullptr; }));
        form->ccPickerOK();
        ASSERT_TRUE(waitFor([&] { return !form->m_needRefundLabel().text().empty(); }));
        form->m_stockVolumnField().setText(quantity);
        form->verifyInput();
        ASSERT_TRUE(modals.press(button));
    }
    // A short sale of 500 江临银行 last week, still owed.
    void owesShares() {
        books->with([](Counter& c) {
            auto& customer = marginCustomerOf(c);
            firmsim::counter::CreditContract shortSale;
            shortSale.sno = "900002";
            shortSale.opendate = "20261204";
            shortSale.kind = "1";
            shortSale.secuid = kCredit;
            shortSale.market = 1;
            shortSale.stkcode = "600114";
            shortSale.stkname = "江临银行";
            shortSale.quantity = 500;
            shortSale.amount = 500 * 18500;
            customer.credit.contracts.push_back(shortSale);
        });
    }
    std::int64_t owed(const std::string& code) {
        return onBooks([&](Counter&, Customer& who) { return who.credit.sharesOwed(code); });
    }
    std::int64_t contracts() {
        return onBooks([](Counter&, Customer& who) { return std::int64_t(who.credit.contracts.size()); });
    }
    // The case of each page, as a table test runs them.
    std::vector<Case> bookedSubmits() {
        return {
            {"collateral buy", true, "500", "6", [&] { order<SMStockBSView>(0, "600114", "100", "买入"); },
             [&] { return orders(); }, 1},
            {"collateral sell", true, "500", "6", [&] { order<SMStockBSView>(1, "600114", "100", "卖出"); },
             [&] { return usable(kCredit, "600114"); }, -100},
            {"financing buy", true, "500", "6",
             [&] { order<SMStockRZBSView>(0, "600114", "200", "融资买入"); }, [&] { return contracts(); }, 1},
            {"short sell", true, "500", "6", [&] { order<SMStockRZBSView>(1, "600100", "100", "融券卖出"); },
             [&] { return owed("600100"); }, 100},
            {"buy to return", true, "500", "6",
             [&] { order<SMStockRefundView>(0, "600114", "200", "买券还券"); }, [&] { return orders(); }, 1,
             nullptr, [&] { owesShares(); }},
            {"return in kind", true, "500", "6", [&] { fromPicker<SMStockRefundView>(1, "300", "现券还券"); },
             [&] { return owed("600114"); }, -300, nullptr, [&] { owesShares(); }},
            {"sell to repay", true, "500", "6",
             [&] { fromPicker<SMSellStockRefundView>(1, "500", "卖券还款"); },
             [&] { return usable(kCredit, "600114"); }, -500},
            {"warrant exercise", true, "500", "6",
             [&] {
                 auto form = show<SMStockXQView>(pageFrame, 0);
                 form->m_stockCodeField().becomeFirstResponder();
                 ASSERT_TRUE(phone.driver->type("582114"));
                 // The warrants held: 5000, less what an earlier exercise took.
                 ASSERT_TRUE(waitFor([&] { return !form->m_maxVolumnLabel().text().empty(); }));
                 ASSERT_TRUE(waitFor([&] { return !form->m_stockNameLabel().text().empty(); }));
                 form->m_stockVolumnField().setText("1000");
                 form->verifyInput();
                 ASSERT_TRUE(modals.press("权证行权"));
             },
             [&] { return held(kCredit, "580114"); }, -1000},
        };
    }
};

// The cases whose submit, run again, is the same order.
const std::set<std::string> kCreditSameAgain = {"collateral buy",  "collateral sell", "financing buy",
                                          "short sell",      "buy to return",   "sell to repay",
                                          "warrant exercise"};

TEST_F(SubmitOnceMarginTest, ABookedCreditOrderWhoseConnectionClosesIsSentOnceAndReported) {
    for (const auto& c : bookedSubmits())
        run(c);
}

// A credit order answered without a row: the form keeps the order, says the
// outcome is unknown, and the next order asks first.
TEST_F(SubmitOnceMarginTest, ABookedCreditOrderAnsweredWithoutARowIsToldUnknownAndTheNextAsks) {
    const auto cases = bookedSubmits();
    const Rowless pages[] = {
        {"collateral buy", SMTradeFunStockBSView::kUnknownResult, "委托查询", "\n证券代码:600114\n",
         onPage<SMStockBSView>([](SMStockBSView& f) { return f.m_stockCodeField().text() == "600114"; })},
        {"warrant exercise", SMTradeFunStockBSView::kUnknownResult, "委托查询", "\n行权代码:582114\n",
         onPage<SMStockXQView>([](SMStockXQView& f) { return f.m_stockCodeField().text() == "582114"; })},
    };
    for (const auto& rowless : pages)
        runWithoutRow(cases, rowless);
}

// Each submit page's submit, booked by the counter while its answer waits:
// its page goes (another takes its place) before a late answer, before no
// answer at all, or the app is quit and started again. The counter has it
// once; the customer is told the answer or that the outcome is unknown, and
// the same submit again asks first until an answer was told.
TEST_F(SubmitOnceMarginTest, ASubmitWhosePageGoesBeforeItsLateAnswerIsToldItOverTheNextScreen) {
    runLeavingAll(bookedSubmits(), Leaving::LateAnswer, {});
}

TEST_F(SubmitOnceMarginTest, ASubmitWhosePageGoesAndThatIsNeverAnsweredIsToldUnknownAndAsksAgain) {
    runLeavingAll(bookedSubmits(), Leaving::NoAnswer, kCreditSameAgain);
}

TEST_F(SubmitOnceMarginTest, ASubmitWaitingWhenTheAppQuitsAsksAfterTheAppStartsAgain) {
    runLeavingAll(bookedSubmits(), Leaving::Quit, kCreditSameAgain);
}

TEST_F(SubmitOnceMarginTest, ASecondSubmitOfTheOrderWhileTheFirstWaitsAsksAndTheFirstIsToldOnce) {
    runLeavingAll(bookedSubmits(), Leaving::SecondSubmit, kCreditSameAgain);
}

// A collateral buy sent again after the question: an unknown outcome stands
// until its own answer or a booked copy (see SubmitOnceBuyCopyTest).
TEST_F(SubmitOnceMarginTest, AnUnknownOutcomeStandsUntilItsOwnAnswerOrABookedCopy) {
    runCopies(bookedSubmits()[0], "委托已提交,委托序号为");
}

// A credit order whose outcome is unknown when the app quits, the account's
// marks file then damaged: the next one asks first, saying that the earlier
// outcomes on this device cannot be read, and is booked again only once the
// customer goes on.
TEST_F(SubmitOnceMarginTest, AfterTheMarksFileIsDamagedTheNextCreditOrderAsksFirst) {
    const Case collateralBuy = bookedSubmits().front();
    for (const auto& damage : tradetest::fileDamages())
        runWithUnreadableMarks(collateralBuy, damage, "委托查询", "委托已提交,委托序号为");
}

// A financing buy and a collateral buy of one stock are two businesses.
TEST_F(SubmitOnceMarginTest, AFinancingBuyAndACollateralBuyOfOneStockAreTwoOrders) {
    runPair({"financing buy, then collateral buy", true, "500", "6",
             [&] { order<SMStockRZBSView>(0, "600114", "200", "融资买入"); },
             [&] { order<SMStockBSView>(0, "600114", "100", "买入"); }, false});
}

} // namespace
