// The fund pages' one-try submits, with the connection closed once the
// counter has booked them: plans, conversion, dividend method, cancels, cost
// reset, the listed and ETF forms, the fund password, the risk answers and
// the e-signature agreement. Each reaches the counter once, moves its books
// once and tells the customer that the outcome is unknown.
#include "SubmitOnceOnFirmsim.h"

#include <set>

#include "firmsim/counter/RiskBook.h"
#include "trade/fund/EtfBSMutilMarketStockRGView.h"
#include "trade/fund/EtfBsStockRGView.h"
#include "trade/fund/EtfCancelView.h"
#include "trade/fund/FundBSChangeView.h"
#include "trade/fund/FundBSMethodView.h"
#include "trade/fund/FundBSSGView.h"
#include "trade/fund/FundCCView.h"
#include "trade/fund/FundCancelTableView.h"
#include "trade/fund/FundDTListView.h"
#include "trade/fund/FundDTView.h"
#include "trade/fund/InnerFundBSFHView.h"
#include "trade/fund/InnerFundBSRSGView.h"
#include "trade/fund/InnerFundBSSHView.h"
#include "trade/fund/InnerFundBSZHView.h"
#include "trade/fund/OfferApplyView.h"
#include "trade/fund/OfferDeleteView.h"
#include "trade/fund/econtract/EContractPromiseSignView.h"
#include "trade/fund/econtract/FundRiskTestView.h"
#include "trade/margin/SMPwdView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using firmsim::counter::FundBook;
using firmsim::counter::RiskBook;
using submittest::Counter;
using submittest::Customer;

// The two shareholder accounts whose usable shares the cases measure: 510010 and 600100 are looked
// up under the first, 002111 under the second.
constexpr const char* kShanghai = "A112233445";
constexpr const char* kShenzhen = "0011223344";
const gfx::Rect kFormFrame{0, 76, 320, 340};

// Holds the table of fund submits that all the tests below share. An entry pairs a submit, which
// drives a real page up to its final confirmation, with a measure read from the counter's books
// and the change expected in it. The helpers above the table are the steps that several pages have
// in common; those that assert return void, as GoogleTest's ASSERT macros require.
class SubmitOnceFundTest : public submittest::SubmitOnceOnFirmsim {
protected:
    // Returns whether the tap landed, so that the caller can assert it. The layout pass comes
    // first because the row's cell and its bounds are read right after it.
    bool tapRow(UIOfMarketTableView& list, int row) {
        phone.window->layoutIfNeeded();
        auto* cell = list.table().tableView().cellForRowAtIndexPath({0, row});
        // A row without a cell gives false before its bounds are touched. The tap goes 40 from the
        // left edge, halfway down the row.
        return cell && phone.driver->tapAt(cell, {40, cell->bounds().height() / 2});
    }
    // Types the code into a listed-fund form and waits for its information.
    void lookUp(SMTradeFunStockBSView& form, const std::string& code) {
        // Typing goes to the focused field, so the code field takes the focus first.
        form.m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(code));
        // A filled name label is the sign that the answer came. This needs a new form: on one used
        // before, the label could still show the previous security.
        ASSERT_TRUE(waitFor([&] { return !form.m_stockNameLabel().text().empty(); }));
    }
    // A listed-fund form: code, quantity, and the confirmation's button.
    template <class Form, class... Args>
    void listedOrder(const std::string& code, const std::string& quantity, const std::string& button,
                     Args... args) {
        // The extra arguments go on to the form's constructor and choose its kind: the table
        // passes 0 for 认购, 1 for 申购, 2 for 拆分 and 3 for 合并.
        auto form = show<Form>(kFormFrame, args...);
        lookUp(*form, code);
        form->m_stockVolumnField().setText(quantity);
        form->verifyInput();
        // Pressing by label is a check as well: if verifyInput rejected the input, or the form was
        // of another kind, there is no such button to press.
        ASSERT_TRUE(modals.press(button));
    }
    // An ETF subscription with a component stock.
    template <class Form>
    void etfStockSubscription(const std::string& component) {
        auto form = show<Form>(kFormFrame);
        lookUp(*form, "510010");
        // The component is a second lookup after the fund's own. It fills the maximum quantity
        // rather than the name, so that label is the one to wait for.
        form->inturnofcode().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(component));
        ASSERT_TRUE(waitFor([&] { return !form->m_maxVolumnLabel().text().empty(); }));
        form->m_stockVolumnField().setText("100");
        form->verifyInput();
        ASSERT_TRUE(modals.press("认购"));
    }
    // A list page with one row, that row confirmed.
    template <class List>
    void confirmOnlyRow() {
        auto list = show<List>(kFormFrame);
        list->prepareSomething();
        // Exactly one row is required, so the books must hold just one matching plan or order by
        // now; otherwise row 0 might not be the one meant.
        ASSERT_TRUE(waitFor([&] { return list->rowCount() == 1; }));
        list->rowSelected(0);
        ASSERT_TRUE(modals.press("确认"));
    }
    // Runs a step that ends in a result alert, closes it and the page.
    void completed(const std::function<void()>& step, const std::string& result) {
        step();
        ASSERT_TRUE(waitForAlert(result));
        modals.press(0);
        // The page leaves the window before the fixture drops its pointer; a step that showed no
        // page is allowed.
        if (page) page->removeFromSuperview();
        page.reset();
    }
    void purchase(const std::string& ofcode, const std::string& amount) {
        auto form = show<FundBSSGView>(kFormFrame);
        form->prepareSomething();
        ASSERT_TRUE(waitFor([&] { return !form->marketTableView().showArray().empty(); }));
        form->ofcode().becomeFirstResponder();
        ASSERT_TRUE(phone.driver->type(ofcode));
        // The usable funds appear once the typed fund has been looked up, so the amount is entered
        // after that.
        ASSERT_TRUE(waitFor([&] { return !form->usableFunds().text().empty(); }));
        form->price().setText(amount);
        form->actionOK();
        ASSERT_TRUE(modals.press("确定"));
    }

    std::int64_t plans() {
        return onBooks([](Counter& c, Customer& who) { return std::int64_t(FundBook::of(c).of(who).plans.size()); });
    }
    // The cost is in thousandths. A fund no longer held gives -1, which cannot be taken for the
    // expected change of -50.
    std::int64_t fundCost(const std::string& ofcode) {
        return onBooks([&](Counter& c, Customer& who) {
            auto* holding = FundBook::of(c).of(who).holding(ofcode);
            return holding ? std::int64_t(holding->cost) : std::int64_t(-1);
        });
    }
    // A yes or no as 1 or 0, so that switching to cash shows as a change of 1. A fund that is not
    // held counts as 0.
    std::int64_t cashDividends(const std::string& ofcode) {
        return onBooks([&](Counter& c, Customer& who) {
            auto* holding = FundBook::of(c).of(who).holding(ofcode);
            return std::int64_t(holding && holding->divMethod == "1");
        });
    }
    std::int64_t grades() {
        return onBooks([](Counter& c, Customer& who) { return std::int64_t(RiskBook::of(c).grades[who.custid].size()); });
    }
    std::int64_t signatures() {
        return onBooks(
            [](Counter& c, Customer& who) { return std::int64_t(RiskBook::of(c).signatures[who.custid].size()); });
    }
    // The submits of the pages, as a table test runs them.
    std::vector<Case> bookedSubmits() {
        // An entry gives the name, the two function numbers by which the request is known, the
        // submit, the measure and its expected change; some end with a step that prepares the
        // books. The lambdas capture the fixture by reference, so the table must not outlive the
        // test.
        return {
            {"fund subscription", false, "500", "34",
             [&] {
                 auto form = show<FundBSRGView>(kFormFrame);
                 form->prepareSomething();
                 ASSERT_TRUE(waitFor([&] { return !form->marketTableView().showArray().empty(); }));
                 ASSERT_TRUE(tapRow(form->marketTableView(), 0));
                 ASSERT_TRUE(waitFor([&] { return !form->usableFunds().text().empty(); }));
                 form->price().setText("1000");
                 form->actionOK();
                 // The risk prompt is pressed away only if it came up. The next line then insists
                 // on the real confirmation, so that "确定" is not pressed on some other alert.
                 if (modals.last() && modals.last()->title() == "风险提示") modals.press("确定");
                 ASSERT_TRUE(modals.last() && modals.last()->title() == "基金认购确认");
                 ASSERT_TRUE(modals.press("确定"));
             },
             [&] { return fundOrders(); }, 1},
            {"fund plan", false, "500", "61",
             [&] {
                 auto form = show<FundDTView>(kFormFrame);
                 form->prepareSomething();
                 // The button needs its place on the screen before it can be tapped.
                 phone.window->layoutIfNeeded();
                 ASSERT_TRUE(phone.driver->tap(form->acceptButton()));
                 ASSERT_TRUE(waitFor([&] { return !form->marketTableView().showArray().empty(); }));
                 form->ofcode().becomeFirstResponder();
                 ASSERT_TRUE(phone.driver->type("990101"));
                 // The fee method is filled by the lookup of the typed code, so the form knows the
                 // fund before the amount goes in.
                 ASSERT_TRUE(waitFor([&] { return !form->feeMethod().text().empty(); }));
                 form->price().setText("300");
                 form->actionOK();
                 ASSERT_TRUE(modals.press("确定"));
             },
             [&] { return plans(); }, 1},
            {"fund plan cancel", false, "500", "61", [&] { confirmOnlyRow<FundDTListView>(); },
             [&] { return plans(); }, -1, nullptr,
             [&] {
                 // The plan is written straight into the books, not made through the plan page:
                 // making and cancelling both use function 61, and this way the measured cancel is
                 // the only such request the case makes.
                 books->with([](Counter& c) {
                     auto& book = FundBook::of(c);
                     firmsim::counter::FundPlan plan;
                     plan.sno = book.nextSno();
                     // Built from the serial number, so that number has to be drawn first.
                     plan.sendsn = "DT" + plan.sno;
                     plan.orderdate = "20261201";
                     plan.ofcode = "990101";
                     plan.amount = 500000;
                     plan.actionmode = "0";
                     plan.sendday = "5";
                     plan.begindate = "20261201";
                     plan.enddate = "20271201";
                     // It must go to the first customer, since that is the one whose session the
                     // fixture put into the trade store.
                     book.of(c.customers().front()).plans.push_back(plan);
                 });
             }},
            {"fund conversion", false, "500", "38",
             [&] {
                 auto form = show<FundBSChangeView>(kFormFrame);
                 form->prepareSomething();
                 // The customer holds two funds. Waiting for both makes row 0 certain to be
                 // 990101, the holding that the case measures.
                 ASSERT_TRUE(waitFor([&] { return form->marketTableView().showArray().size() == 2; }));
                 ASSERT_TRUE(tapRow(form->marketTableView(), 0));
                 ASSERT_TRUE(waitFor([&] { return !form->maxbsVol().text().empty(); }));
                 form->inturnofcode().becomeFirstResponder();
                 ASSERT_TRUE(phone.driver->type("990102"));
                 // The target fund's name shows that its lookup is done; the conversion is
                 // submitted with both funds known. The 1500 units entered leave the holding as
                 // -1500000, because units are kept in thousandths.
                 ASSERT_TRUE(waitFor([&] { return !form->inturnofname().text().empty(); }));
                 form->price().setText("1500");
                 form->actionOK();
                 ASSERT_TRUE(modals.press("确定")); // the risk prompt
                 ASSERT_TRUE(modals.press("确定"));
             },
             [&] { return fundHolding("990101"); }, -1500000},
            {"dividend method", false, "500", "39",
             [&] {
                 auto form = show<FundBSMethodView>(kFormFrame);
                 form->prepareSomething();
                 ASSERT_TRUE(waitFor([&] { return form->marketTableView().showArray().size() == 2; }));
                 ASSERT_TRUE(phone.driver->tap(&form->bonusButton()));
                 // The choice is made before the row is tapped, and row 1 is 990201, the fund
                 // whose method the case reads back.
                 ASSERT_TRUE(modals.choose(1)); // cash dividends
                 ASSERT_TRUE(tapRow(form->marketTableView(), 1));
                 ASSERT_TRUE(waitFor([&] { return !form->value().text().empty(); }));
                 form->actionOK();
                 ASSERT_TRUE(modals.press("确定"));
             },
             [&] { return cashDividends("990201"); }, 1},
            {"fund order cancel", false, "500", "37", [&] { confirmOnlyRow<FundCancelTableView>(); },
             [&] { return available(); }, 800000, nullptr,
             [&] { completed([&] { purchase("990202", "800"); }, "委托已提交"); }},
            {"fund cost reset", false, "500", "204",
             [&] {
                 auto list = show<FundCCView>(kFormFrame);
                 list->prepareSomething();
                 ASSERT_TRUE(waitFor([&] { return list->rowCount() == 2; }));
                 phone.window->layoutIfNeeded();
                 list->rowSelected(0);
                 ASSERT_TRUE(modals.press("重置成本"));
                 // The menu entry and the dialog it opens share the text 重置成本, so the title is
                 // awaited before the price field is used.
                 ASSERT_TRUE(waitFor([&] { return modals.top() && modals.top()->title() == "重置成本"; }));
                 // 1.05 is 1050 in thousandths against a cost of 1100 before, hence the expected
                 // change of -50.
                 list->m_newPriceField()->setText("1.05");
                 ASSERT_TRUE(modals.press("确定"));
                 // The first button accepts the new price, the second confirms the reset; the
                 // submit is complete only after both.
                 ASSERT_TRUE(modals.press("确认"));
             },
             [&] { return fundCost("990101"); }, 1050 - 1100},
            {"listed fund subscription", false, "500", "6",
             [&] { listedOrder<InnerFundBSRSGView>("510010", "100", "认购", 0); },
             [&] { return frozenCash(); }, 100000},
            {"listed fund purchase", false, "500", "6",
             [&] { listedOrder<InnerFundBSRSGView>("510010", "100", "申购", 1); },
             [&] { return frozenCash(); }, 100000},
            {"listed fund redemption", false, "500", "6",
             [&] { listedOrder<InnerFundBSSHView>("510010", "100", "赎回"); },
             [&] { return usable(kShanghai, "510010"); }, -100},
            {"listed fund split", false, "500", "6",
             [&] { listedOrder<InnerFundBSFHView>("510010", "100", "拆分", 2); },
             [&] { return usable(kShanghai, "510010"); }, -100},
            {"listed fund merge", false, "500", "6",
             [&] { listedOrder<InnerFundBSFHView>("510010", "100", "合并", 3); },
             [&] { return usable(kShanghai, "510010"); }, -100},
            {"listed fund conversion", false, "500", "6",
             [&] {
                 // Two lookups are needed, the fund given up and then the one received. The
                 // measure follows the first: 300 fewer usable shares of 510010.
                 auto form = show<InnerFundBSZHView>(kFormFrame);
                 lookUp(*form, "510010");
                 form->inturnofcode().becomeFirstResponder();
                 ASSERT_TRUE(phone.driver->type("159901"));
                 ASSERT_TRUE(waitFor([&] { return !form->inturnofname().text().empty(); }));
                 form->m_stockVolumnField().setText("300");
                 form->verifyInput();
                 ASSERT_TRUE(modals.press("转换"));
             },
             [&] { return usable(kShanghai, "510010"); }, -300},
            {"tender offer", false, "500", "6",
             [&] {
                 // The offer takes its 200 shares out of the usable ones at once, which is what
                 // the measure sees.
                 auto form = show<OfferApplyView>(kFormFrame);
                 lookUp(*form, "600100");
                 form->m_stockVolumnField().setText("200");
                 form->verifyInput();
                 ASSERT_TRUE(modals.press("申报"));
             },
             [&] { return usable(kShanghai, "600100"); }, -200},
            {"tender offer withdrawal", false, "500", "6",
             [&] { listedOrder<OfferDeleteView>("600100", "50", "解除"); },
             [&] { return usable(kShanghai, "600100"); }, 50, nullptr,
             [&] {
                 // A withdrawal needs an offer to withdraw from, so 200 shares are offered first.
                 // The expected change of 50 counts from after that offer: of the 200 shares tied
                 // up, 50 become usable again.
                 completed(
                     [&] {
                         auto form = show<OfferApplyView>(kFormFrame);
                         lookUp(*form, "600100");
                         form->m_stockVolumnField().setText("200");
                         form->verifyInput();
                         ASSERT_TRUE(modals.press("申报"));
                     },
                     "要约申报委托已提交");
             }},
            {"ETF stock subscription", false, "500", "220",
             [&] { etfStockSubscription<EtfBsStockRGView>("600100"); },
             [&] { return usable(kShanghai, "600100"); }, -100},
            {"ETF cross-market subscription", false, "500", "220",
             [&] { etfStockSubscription<EtfBSMutilMarketStockRGView>("002111"); },
             [&] { return usable(kShenzhen, "002111"); }, -100},
            {"ETF subscription cancel", false, "500", "230",
             [&] {
                 auto list = show<EtfCancelView>(kFormFrame);
                 list->prepareSomething();
                 // Other subscriptions may be listed too, so one row or more will do here, unlike
                 // in confirmOnlyRow.
                 ASSERT_TRUE(waitFor([&] { return list->rowCount() >= 1; }));
                 // The last row has to be the subscription made in the preparation, as the measure
                 // expects 100 shares of 002111 back.
                 list->rowSelected(list->rowCount() - 1);
                 ASSERT_TRUE(modals.press("确认"));
             },
             [&] { return usable(kShenzhen, "002111"); }, 100, nullptr,
             [&] {
                 // The cross-market form is used because its component 002111 lies in the other
                 // account, the one this case measures.
                 completed([&] { etfStockSubscription<EtfBSMutilMarketStockRGView>("002111"); },
                           "跨市场股票认购委托已提交");
             }},
            {"fund password change", false, "500", "13",
             [&] {
                 auto form = show<SMPwdView>(pageFrame);
                 ASSERT_TRUE(waitFor([&] { return !form->fundidArray().empty(); }));
                 // The rules open as an alert over the form and are closed before the fields are
                 // filled.
                 modals.press(0); // the rules
                 // Type 1 is the fund password, the one the measure below compares.
                 form->pwdTypeChange(1);
                 // This has to be the password the counter holds now, which the measure also takes
                 // as the unchanged value.
                 form->m_oldPwdField().setText("111111");
                 form->m_newPwdField().setText("654321");
                 form->m_confirmPwdField().setText("654321");
                 // Despite its name this call makes the submit: nothing follows it, yet the
                 // password in the books is expected to change.
                 form->canSubmit();
             },
             [&] {
                 // Gives 0 while the password is the old one and 1 once it differs, so one
                 // accepted change is a difference of 1.
                 return onBooks([](Counter&, Customer& who) {
                     return std::int64_t(who.fundAccounts.front().fundPassword != "111111");
                 });
             },
             1},
            {"risk questionnaire", false, "500", "161",
             [&] {
                 auto form = show<FundRiskTestView>(pageFrame);
                 form->prepareSomething();
                 form->startTest();
                 // The questions are there only in state 1; before that dataArray may have nothing
                 // to answer.
                 ASSERT_TRUE(waitFor([&] { return form->m_bState() == 1; }));
                 // Each question is a section, and row 1, its second answer, is chosen in every
                 // one, so that no question is left open when the answers are sent.
                 for (int q = 0; q < int(form->dataArray().size()); ++q)
                     form->chooseRow({q, 1});
                 form->riskTestSubmit();
             },
             [&] { return grades(); }, 1},
            {"e-signature agreement", false, "500", "217",
             [&] {
                 auto form = show<EContractPromiseSignView>(pageFrame);
                 form->prepareSomething();
                 // The accept button exists only after the agreement has been loaded, so it serves
                 // as the sign that signing is possible.
                 ASSERT_TRUE(waitFor([&] { return form->acceptButton() != nullptr; }));
                 form->okClick();
             },
             [&] { return signatures(); }, 1},
        };
    }
};

// The cases whose submit, run again, is the same order.
const std::set<std::string> kFundSameAgain = {"fund subscription",
                                          "fund conversion",
                                          "dividend method",
                                          "listed fund subscription",
                                          "listed fund purchase",
                                          "listed fund redemption",
                                          "listed fund split",
                                          "listed fund merge",
                                          "listed fund conversion",
                                          "tender offer",
                                          "tender offer withdrawal",
                                          "ETF stock subscription",
                                          "ETF cross-market subscription"};

TEST_F(SubmitOnceFundTest, ABookedFundSubmitWhoseConnectionClosesIsSentOnceAndReported) {
    // The loop keeps the returned table alive until its end, so the references to its entries stay
    // valid.
    for (const auto& c : bookedSubmits())
        run(c);
}

// Each submit page's submit, booked by the counter while its answer waits:
// its page goes (another takes its place) before a late answer, before no
// answer at all, or the app is quit and started again. The counter has it
// once; the customer is told the answer or that the outcome is unknown, and
// the same submit again asks first until an answer was told.
TEST_F(SubmitOnceFundTest, ASubmitWhosePageGoesBeforeItsLateAnswerIsToldItOverTheNextScreen) {
    // A late answer is still told to the customer, so no case is listed as one that asks again.
    runLeavingAll(bookedSubmits(), Leaving::LateAnswer, {});
}

TEST_F(SubmitOnceFundTest, ASubmitWhosePageGoesAndThatIsNeverAnsweredIsToldUnknownAndAsksAgain) {
    // The set picks cases by name, so its entries must match the names in the table letter for
    // letter; renaming a case means changing both.
    runLeavingAll(bookedSubmits(), Leaving::NoAnswer, kFundSameAgain);
}

TEST_F(SubmitOnceFundTest, ASubmitWaitingWhenTheAppQuitsAsksAfterTheAppStartsAgain) {
    // After a restart nothing is left of the page, so the question before a repeated submit must
    // come from what outlived the app's exit.
    runLeavingAll(bookedSubmits(), Leaving::Quit, kFundSameAgain);
}

// Here the repeat comes while the first request is still unanswered, not after its outcome was
// reported as unknown.
TEST_F(SubmitOnceFundTest, ASecondSubmitOfTheOrderWhileTheFirstWaitsAsksAndTheFirstIsToldOnce) {
    runLeavingAll(bookedSubmits(), Leaving::SecondSubmit, kFundSameAgain);
}

} // namespace
