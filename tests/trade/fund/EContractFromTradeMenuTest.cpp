// The e-contract list inside a real trade session against the demo counter:
// the customer logs in, taps an unsigned fund, signs in the wizard pushed on
// the trade tab's navigation stack, and buys the fund from the offer that
// follows; the signed-contract list then shows the contract.
#include "support/ClientWait.h"
#include "trade/framework/TradeScreenFixture.h"

#include "firmsim/Server.h"
#include "firmsim/counter/RiskBook.h"
#include "firmsim/counter/TradeCounter.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "quote/ZELManager.h"
#include "support/KitOnFirmsim.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/framework/TradeViewManagerController.h"
#include "trade/framework/UINoticeView.h"
#include "trade/fund/FundTradePages.h"
#include "trade/fund/econtract/EContractProcessSignView.h"
#include "trade/fund/econtract/EContractQueryView.h"
#include "trade/fund/econtract/EContractSignController.h"
#include "ui/Animation.h"
#include "trade/fund/econtract/EContractSignView.h"
#include "html/WebPolicy.h"

using namespace tradetest;

namespace {

firmsim::Options demoOptions() {
    firmsim::Options options;
    options.demo = true;
    return options;
}

// Runs the trade screens against a server inside the test process. Its books let a test prepare
// the customer, and its log shows what the client really asked for, so a check can rest on the
// request and not only on the screen.
class EContractFromTradeMenuTest : public TradeScreenTest {
protected:
    firmsim::Server server{demoOptions()};
    ZELManager& manager = ZELManager::sharedZELManager();
    std::shared_ptr<firmsim::counter::Counter> books;

    void SetUp() override {
        TradeScreenTest::SetUp();
        net.reset(); // the real network client
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
        // The counter is installed before the client connects, so it is in place for the client's
        // first trade request.
        books = firmsim::installTradeCounter(server);
        ASSERT_TRUE(testsupport::connectKitTo(server, manager, waitFor));
        RegisterFundTradePages();
        foundation::UserDefaults::standard().setString(html::WebPolicy::kTrustedWebHostsSetting, "127.0.0.1");
    }
    // The network client, the manager, the session and the user defaults outlive a test, so each
    // is put back here. The screen goes first, while the client it talks through is still there,
    // and the server stops only after the client side has been reset.
    void TearDown() override {
        foundation::UserDefaults::standard().removeObjectForKey(html::WebPolicy::kTrustedWebHostsSetting);
        TradePageRegistry::resetForTesting();
        TradeScreenTest::TearDown();
        ZELNetwork::resetNetworkForTesting();
        manager.resetForTesting();
        ZELResetSessionForTesting();
        server.stop();
        // A server choice stored during the connection must not decide where a later test
        // connects.
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
    }
    static bool waitFor(const std::function<bool()>& done) { return testsupport::waitForClient(done); }
    // The server can log a request before the client has dealt with the reply, so after the
    // condition holds this also waits for the client to come to rest.
    static bool waitForAnswer(const std::function<bool()>& served) {
        return testsupport::waitForClient(served) && testsupport::waitForIdle();
    }
    // Logs in through the form and over the network. The verification code has to arrive first,
    // since the form needs it and the optional is empty until then. A failed ASSERT leaves only
    // this function, not the test that called it.
    void logIn() {
        showTradeTab();
        ASSERT_TRUE(waitFor([&] { return login->m_uVerifyCode.has_value(); }));
        form().m_userNameField->setText("10018888");
        form().m_passwordField->setText("111111");
        form().m_verifyField->setText(*login->m_uVerifyCode);
        login->sendLoginMsg();
        ASSERT_TRUE(waitFor([&] { return login->m_bLogin; }));
        // A notice card may lie over the menu after the login. It is closed, and the clock is run
        // through its fade, so the tests begin with the menu uncovered.
        if (auto& notices = login->tradeViewManagerController()->_noticeView) notices->clickCancel();
        advance(UINoticeView::kFadeSeconds);
        window->layoutIfNeeded();
    }
    // Counts every such request since the server started, so a test that waits for a new one has
    // to compare with a count taken earlier.
    int answered(const char* mfunc, const char* sfunc) { return int(server.log().entriesFor(mfunc, sfunc).size()); }
};

TEST_F(EContractFromTradeMenuTest, AnUnsignedFundIsSignedInTheWizardAndBought) {
    logIn();
    // Graded and agreement signed: only the contract itself is due.
    books->with([](firmsim::counter::Counter& c) {
        auto& risk = firmsim::counter::RiskBook::of(c);
        // The first customer in the books has to be the one logIn uses; otherwise the wizard would
        // also ask for the questionnaire and the agreement.
        const std::string custid = c.customers().front().custid;
        risk.grades[custid].push_back({"20261201", "100000", 10, "稳健型"});
        risk.signatures[custid].push_back({"20261201", "100000", "3001"});
    });
    auto* menu = login->tradeViewManagerController();
    // The page is put on the login view by hand, at the frame the menu gives its own pages.
    // Nothing is listed until prepareSomething has asked the counter and the seven rows have
    // arrived.
    auto page = std::make_shared<EContractSignView>(gfx::Rect{0, 46, 320, 370});
    login->view()->addSubview(page);
    page->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return page->table().rowCount() == 7; }));
    page->rowSelected(0); // 岚峰成长混合 990101

    auto* wizard = dynamic_cast<EContractSignController*>(nav->topViewController());
    ASSERT_NE(wizard, nullptr);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // Only the contract is left to sign, against four views for the customer in the next test,
    // whose grade and agreement are not prepared.
    ASSERT_EQ(wizard->showViewArray().size(), 1u);
    EXPECT_EQ(wizard->title(), "第一步：签署电子合同");
    auto* sign = dynamic_cast<EContractProcessSignView*>(wizard->selectedView());
    // The button does not exist until the contract page is ready, and pressing before that would
    // test nothing.
    ASSERT_TRUE(waitFor([&] { return sign->okButton() != nullptr; }));
    // Pressed once before selectClick and once after it. The first press must leave the wizard
    // open, since sign points into it and is used again on the next two lines.
    sign->okClick();
    sign->selectClick();
    sign->okClick();
    ASSERT_TRUE(waitFor([&] { return modals.top() != nullptr; }));
    // By the time the message is up, the wizard has already left the navigation stack.
    EXPECT_EQ(nav->topViewController(), login.get());
    EXPECT_EQ(modals.top()->tag(), EContractSignView::kCompletedTag);
    modals.press(0); // "确认": the purchase form on the fund
    EXPECT_EQ(menu->_selectedIndex, TradeViewManagerController::kFundIndex);
    // The jump to the fund title alone does not show that the form was filled. A logged request
    // carrying this fund's code does, since the code can only have come along from the contract
    // just signed.
    EXPECT_TRUE(waitFor([&] {
        for (const auto& entry : server.log().entriesFor("100", "24"))
            if (entry.envelope.value("ofcode") == "990101") return true;
        return false;
    }));
    page->removeFromSuperview(); // in the app the menu's page area held it
    advance(1);
    shot("econtract-bought-after-signing");

    auto query = std::make_shared<EContractQueryView>(gfx::Rect{0, 46, 320, 370});
    login->view()->addSubview(query);
    query->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return query->table().rowCount() == 1; }));
    EXPECT_EQ(query->table().getRowData(0)->at(0), "岚峰成长混合");
    shot("econtract-signed-list");
    EXPECT_EQ(answered("500", "248"), 1);
}

TEST_F(EContractFromTradeMenuTest, ClosingTheWizardListsAgain) {
    logIn();
    auto page = std::make_shared<EContractSignView>(gfx::Rect{0, 46, 320, 370});
    login->view()->addSubview(page);
    page->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return page->table().rowCount() == 7; }));
    // Taken before the wizard opens, so that the request sent after closing it can be told from
    // the first listing.
    const int listed = answered("500", "245");
    // The wizard comes down from the top and, closed, drops to the bottom:
    // the whole navigation view slides, half-way at half the time.
    ui::Animation::setDrawsMotion(true);
    auto& loop = foundation::RunLoop::main();
    ui::View& whole = *nav->view();
    const gfx::Point rest = whole.center();
    const double h = whole.bounds().height();
    // Plays one slide to its end and returns how far the drawn centre was from its resting place
    // at half time. Since y grows downwards, a view coming from the top gives -h / 2 and one
    // leaving towards the bottom gives h / 2. It has to be called right after the slide starts,
    // before anything else moves the clock.
    auto halfWay = [&] {
        loop.advance(EContractSignController::kSlideDuration / 2);
        const double y = ui::Animation::presentation(whole).center.y;
        loop.advance(EContractSignController::kSlideDuration / 2 + 0.02);
        EXPECT_EQ(ui::Animation::presentation(whole).center, rest);
        return y - rest.y;
    };
    page->rowSelected(4);
    auto* wizard = dynamic_cast<EContractSignController*>(nav->topViewController());
    ASSERT_NE(wizard, nullptr);
    EXPECT_NEAR(halfWay(), -h / 2, 1);
    EXPECT_EQ(wizard->showViewArray().size(), 4u); // the list, the questionnaire, the agreement, the contract
    shot("econtract-wizard-from-list");
    wizard->clickClose();
    // The stack changes at once; only the picture still has to slide, which the next check
    // follows.
    EXPECT_EQ(nav->topViewController(), login.get());
    EXPECT_NEAR(halfWay(), h / 2, 1);
    // The switch is shared by the whole process, so it is turned back off before the test goes on
    // to wait for the server.
    ui::Animation::setDrawsMotion(false);
    // Closing without signing must still make the page ask for its list again, so the count rises
    // above the one noted at the start. Waiting for the client to come to rest lets the reply
    // reach the page before TearDown takes everything down.
    EXPECT_TRUE(waitForAnswer([&] { return answered("500", "245") > listed; }));
}

} // namespace
