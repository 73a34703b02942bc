// The fund e-contract wizard's one-try steps, with the connection closed once
// the counter has booked the step: the questionnaire's answers, the
// agreement, the fund account and the contract signature. Each reaches the
// counter once, moves the books once where the test can read them, and tells
// the customer that the outcome is unknown. The agreement's "我接受", off
// while its signing is under way, comes back when a resubmit is declined.
#include "SubmitOnceOnFirmsim.h"

#include <set>

#include <utility>

#include "firmsim/counter/RiskBook.h"
#include "foundation/UserDefaults.h"
#include "html/WebPolicy.h"
#include "trade/fund/econtract/EContractProcessOpenAccountView.h"
#include "trade/fund/econtract/EContractProcessPromiseView.h"
#include "trade/fund/econtract/EContractProcessRiskView.h"
#include "trade/fund/econtract/EContractProcessSignView.h"
#include "trade/fund/econtract/EContractProcessTipView.h"
#include "trade/fund/econtract/EContractPromiseSignView.h"
#include "trade/fund/econtract/EContractSignController.h"
#include "trade/fund/econtract/EContractSignView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/WebView.h"

namespace {

using firmsim::counter::FundBook;
using firmsim::counter::RiskBook;
using submittest::Counter;
using submittest::Customer;
using tradetest::asksAbout;
using tradetest::unknown;

class SubmitOnceEContractTest : public submittest::SubmitOnceOnFirmsim {
protected:
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<EContractSignController> wizard;

    void SetUp() override {
        SubmitOnceOnFirmsim::SetUp();
        foundation::UserDefaults::standard().setString(html::WebPolicy::kTrustedWebHostsSetting, "127.0.0.1");
    }
    void TearDown() override {
        foundation::UserDefaults::standard().removeObjectForKey(html::WebPolicy::kTrustedWebHostsSetting);
        phone.window->setRootViewController(nullptr);
        wizard.reset();
        nav.reset();
        SubmitOnceOnFirmsim::TearDown();
    }

    // The wizard goes with its step.
    void leavePage() override {
        phone.window->setRootViewController(nullptr);
        wizard.reset();
        nav.reset();
    }
    template <class Step>
    Step* onScreen() {
        return wizard ? dynamic_cast<Step*>(wizard->selectedView()) : nullptr;
    }
    // Opens the wizard for 汀澜增长混合 (no fund account, no grade, no
    // signature yet) and goes through the steps before `last`, whose own
    // submit it makes: 0 answers, 1 agreement, 2 fund account, 3 signature.
    void signUpTo(int last) {
        nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        phone.window->setRootViewController(nav);
        phone.window->layoutIfNeeded();
        auto list = std::make_shared<EContractSignView>(pageFrame);
        list->prepareSomething();
        ASSERT_TRUE(waitFor([&] { return !list->ccDataArray().empty(); }));
        int row = -1;
        for (std::size_t i = 0; i < list->ccDataArray().size(); ++i)
            if (list->ccDataArray()[i].at("ofcode") == "990301") row = int(i);
        ASSERT_GE(row, 0);
        wizard = std::make_shared<EContractSignController>(list->wizardRecord(row));
        nav->pushViewController(wizard, false);
        phone.window->layoutIfNeeded();
        ASSERT_NE(onScreen<EContractProcessTipView>(), nullptr);
        onScreen<EContractProcessTipView>()->okClick();

        auto* risk = onScreen<EContractProcessRiskView>();
        ASSERT_NE(risk, nullptr);
        risk->startTest();
        ASSERT_TRUE(waitFor([&] { return risk->m_bState() == EContractProcessRiskView::kStateQuestions; }));
        for (int q = 0; q < int(risk->questions().count()); ++q) risk->questions().choose({q, 1});
        risk->riskTestSubmit();
        if (last == 0) return;
        ASSERT_TRUE(waitFor([&] { return risk->m_bState() == EContractProcessRiskView::kStateConfirmation; }));
        risk->startTest();

        auto* promise = onScreen<EContractProcessPromiseView>();
        ASSERT_NE(promise, nullptr);
        ASSERT_TRUE(waitFor([&] { return promise->acceptButton() != nullptr; }));
        promise->okClick();
        if (last == 1) return;

        ASSERT_TRUE(waitFor([&] { return onScreen<EContractProcessOpenAccountView>() != nullptr; }));
        auto* account = onScreen<EContractProcessOpenAccountView>();
        ASSERT_TRUE(waitFor([&] { return !account->accountNameLabel().text().empty(); }));
        account->okClick();
        ASSERT_TRUE(modals.top() && modals.top()->tag() == EContractProcessOpenAccountView::kConfirmTag);
        modals.press(0);
        if (last == 2) return;

        ASSERT_TRUE(waitFor([&] { return onScreen<EContractProcessSignView>() != nullptr; }));
        auto* sign = onScreen<EContractProcessSignView>();
        ASSERT_TRUE(waitFor([&] { return sign->okButton() != nullptr; }));
        sign->okClick(); // the second document
        sign->selectClick();
        sign->okClick();
    }
    // The customer has no account at the fund's company yet.
    void noFundAccount() {
        books->with([](Counter& c) {
            auto& accounts = FundBook::of(c).of(c.customers().front()).taAccounts;
            std::erase_if(accounts, [](const auto& a) { return a.tacode == "05"; });
        });
    }
    std::int64_t grades() {
        return onBooks([](Counter& c, Customer& who) { return std::int64_t(RiskBook::of(c).grades[who.custid].size()); });
    }
    std::int64_t signatures() {
        return onBooks(
            [](Counter& c, Customer& who) { return std::int64_t(RiskBook::of(c).signatures[who.custid].size()); });
    }
    std::int64_t fundAccounts() {
        return onBooks(
            [](Counter& c, Customer& who) { return std::int64_t(FundBook::of(c).of(who).taAccounts.size()); });
    }
    static std::int64_t nothing() { return 0; }
    // The submits of the pages, as a table test runs them.
    std::vector<Case> bookedSubmits() {
        return {
            {"wizard questionnaire", false, "500", "161", [&] { signUpTo(0); }, [&] { return grades(); }, 1,
             nullptr, [&] { noFundAccount(); }},
            {"wizard agreement", false, "500", "217", [&] { signUpTo(1); }, [&] { return signatures(); }, 1,
             nullptr, [&] { noFundAccount(); }},
            {"wizard fund account", false, "500", "251", [&] { signUpTo(2); }, [&] { return fundAccounts(); },
             1, nullptr, [&] { noFundAccount(); }},
            {"wizard contract signature", false, "500", "248", [&] { signUpTo(3); }, nothing, 0, nullptr,
             [&] { noFundAccount(); }},
        };
    }
};

// The cases whose submit, run again, is the same order.
const std::set<std::string> kWizardSameAgain = {};

TEST_F(SubmitOnceEContractTest, ABookedWizardStepWhoseConnectionClosesIsSentOnceAndReported) {
    for (const auto& c : bookedSubmits())
        run(c);
}

// The pages whose "我接受" is off while its signing is under way: after an
// unknown outcome a tap asks first; "取消" drops the held signing and gives
// the button back (the customer can tap again and is asked again);
// "再次提交" sends it.
TEST_F(SubmitOnceEContractTest, ADeclinedResubmitGivesTheButtonBack) {
    struct Case {
        const char* name;
        std::function<ui::Button*()> signOnce; // shows the page and taps "我接受" once
    };
    const Case cases[] = {
        {"电子签名约定书签署",
         [&]() -> ui::Button* {
             auto sign = ui::View::create<EContractPromiseSignView>(pageFrame);
             page = sign;
             phone.window->addSubview(sign);
             sign->prepareSomething();
             if (!waitFor([&] { return sign->acceptButton() != nullptr; })) return nullptr;
             phone.window->layoutIfNeeded();
             phone.driver->tap(sign->acceptButton());
             return sign->acceptButton();
         }},
        {"the wizard's agreement step",
         [&]() -> ui::Button* {
             noFundAccount();
             signUpTo(1);
             auto* promise = onScreen<EContractProcessPromiseView>();
             return promise ? promise->acceptButton() : nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart(false);
        server.faults().add(
            firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::Close), "500", "217", 1, false});
        ui::Button* accept = c.signOnce();
        ASSERT_NE(accept, nullptr);
        ASSERT_TRUE(waitAdvancing([&] { return toldOutcomeUnknown(); }));
        ASSERT_TRUE(settled());
        modals.press(0);
        ASSERT_TRUE(accept->isEnabled());
        bool shown = false;
        for (const char* answer : {"取消", "取消", "再次提交"}) {
            modals.clear();
            phone.window->layoutIfNeeded();
            ASSERT_TRUE(phone.driver->tap(accept));
            ASSERT_TRUE(modals.last());
            EXPECT_TRUE(asksAbout(modals.question(), unknown("网络连接中断"),
                                  "\n操作类别:签署电子签名约定书\n", "电子签名约定书查询"))
                << modals.question();
            EXPECT_FALSE(accept->isEnabled()) << "off while the question is open";
            ASSERT_TRUE(modals.press(answer));
            if (std::string(answer) != "取消") continue;
            EXPECT_TRUE(accept->isEnabled()) << "back after 取消";
            if (!std::exchange(shown, true))
                shot(std::string("econtract-declined-resubmit-") + (&c == &cases[0] ? "page" : "wizard"));
        }
        // The counter had the first: it refuses the second, and says so.
        ASSERT_TRUE(waitForAlert("您已签署电子签名约定书"));
        ASSERT_TRUE(settled());
        EXPECT_EQ(receivedOnce("500", "217"), 2u);
        EXPECT_EQ(signatures(), 1);
    }
}

// Each submit page's submit, booked by the counter while its answer waits:
// its page goes (another takes its place) before a late answer, before no
// answer at all, or the app is quit and started again. The counter has it
// once; the customer is told the answer or that the outcome is unknown, and
// the same submit again asks first until an answer was told.
TEST_F(SubmitOnceEContractTest, ASubmitWhosePageGoesBeforeItsLateAnswerIsToldItOverTheNextScreen) {
    runLeavingAll(bookedSubmits(), Leaving::LateAnswer, {});
}

TEST_F(SubmitOnceEContractTest, ASubmitWhosePageGoesAndThatIsNeverAnsweredIsToldUnknownAndAsksAgain) {
    runLeavingAll(bookedSubmits(), Leaving::NoAnswer, kWizardSameAgain);
}

TEST_F(SubmitOnceEContractTest, ASubmitWaitingWhenTheAppQuitsAsksAfterTheAppStartsAgain) {
    runLeavingAll(bookedSubmits(), Leaving::Quit, kWizardSameAgain);
}

} // namespace
