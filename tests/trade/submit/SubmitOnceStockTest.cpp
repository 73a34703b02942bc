// The remaining stock-side one-try submits, with the connection closed once
// the counter has booked them: a share-transfer order, a bond repo, the
// positions' cost reset, a trading permission's grant and its risk answers,
// and the reserved information. Each reaches the counter once, moves its
// books once where the test can read them, and tells the customer that the
// outcome is unknown.
#include "SubmitOnceOnFirmsim.h"

#include <set>

#include "html/WebPolicy.h"
#include "trade/framework/SaveSettingReserveInfoView.h"
#include "trade/stock/DelistingPermissionBaseView.h"
#include "trade/stock/DelistingPermissionHtmlView.h"
#include "trade/stock/DelistingPermissionRiskView.h"
#include "trade/stock/DelistingPermissionView.h"
#include "trade/stock/StockBondBSView.h"
#include "trade/stock/StockCCView.h"
#include "trade/stock/StockTransferBSView.h"
#include "trade/stock/StockTransferHomeView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using submittest::Counter;
using submittest::Customer;

class SubmitOnceStockTest : public submittest::SubmitOnceOnFirmsim {
protected:
    void SetUp() override {
        SubmitOnceOnFirmsim::SetUp();
        html::WebPolicy::setHostSource([] { return std::vector<std::string>{"127.0.0.1"}; });
    }
    void TearDown() override {
        html::WebPolicy::setHostSource(nullptr);
        SubmitOnceOnFirmsim::TearDown();
    }

    std::shared_ptr<DelistingPermissionView> permissions() {
        auto list = show<DelistingPermissionView>(pageFrame);
        EXPECT_TRUE(waitFor([&] { return list->permissionArray().size() == 4; }));
        phone.window->layoutIfNeeded();
        return list;
    }
    std::int64_t costReset(const std::string& code) {
        return onBooks([&](Counter&, Customer& who) {
            const auto* p = who.position("A112233445", code);
            return std::int64_t(p && p->costPrice == 5250);
        });
    }
    static std::int64_t nothing() { return 0; }
    // A bond business of the form's type on the code, its price as the
    // form fills it in.
    void bond(int type, const char* code, const char* quantity) {
        auto form = show<StockBondBSView>(pageFrame, type);
        form->setStockCode(code);
        ASSERT_TRUE(waitFor([&] { return !form->m_maxVolumnLabel().text().empty(); }));
        if (form->m_stockPriceField().text().empty()) form->m_stockPriceField().setText("100");
        form->m_stockVolumnField().setText(quantity);
        form->verifyInput();
        ASSERT_TRUE(modals.last() && modals.last()->title() == "委托确认提示") << lastMessage();
        ASSERT_TRUE(modals.press(0));
    }
    // The case of each page, as a table test runs them.
    std::vector<Case> bookedSubmits() {
        return {
            {"share transfer order", false, "500", "111",
             [&] {
                 auto home = show<StockTransferHomeView>(pageFrame, 0);
                 home->menuSelected(2); // a fixed-price buy
                 phone.window->layoutIfNeeded();
                 StockTransferBSView* form = nullptr;
                 for (auto it = home->subviews().rbegin(); it != home->subviews().rend() && !form; ++it)
                     form = dynamic_cast<StockTransferBSView*>(it->get());
                 ASSERT_NE(form, nullptr);
                 form->scodeTextField().becomeFirstResponder();
                 ASSERT_TRUE(phone.driver->type("430518"));
                 ASSERT_TRUE(waitFor([&] { return !form->snameResult().text().empty(); }));
                 form->priceField().setText("8");
                 form->volumeField().setText("200");
                 form->actionOK();
                 ASSERT_TRUE(modals.press("确定"));
             },
             [&] { return frozenCash(); }, 1600000},
            {"bond repo lending", false, "500", "6",
             [&] {
                 auto form = show<StockBondBSView>(pageFrame, 1);
                 form->setStockCode("204001");
                 ASSERT_TRUE(waitFor([&] { return !form->m_maxVolumnLabel().text().empty(); }));
                 form->m_stockVolumnField().setText("100");
                 form->verifyInput();
                 ASSERT_TRUE(modals.last() && modals.last()->title() == "委托确认提示");
                 ASSERT_TRUE(modals.press(0));
             },
             [&] { return available(); }, -10000000},
            {"position cost reset", false, "500", "124",
             [&] {
                 auto list = show<StockCCView>(pageFrame);
                 list->setM_hasChangePriceFun(true);
                 const int rows = int(onBooks([](Counter&, Customer& who) { return who.positions.size(); }));
                 ASSERT_TRUE(waitFor([&] { return list->rowCount() == rows; }));
                 phone.window->layoutIfNeeded();
                 phone.advance(1);
                 phone.window->layoutIfNeeded();
                 ASSERT_TRUE(phone.driver->tap(list->grid().lockTableView()->cellForRowAtIndexPath({0, 0})));
                 ASSERT_TRUE(modals.press("调整成本价"));
                 ASSERT_TRUE(waitFor([&] { return modals.top() && modals.top()->title() == "重置成本"; }));
                 list->m_newPriceField()->setText("5.25");
                 ASSERT_TRUE(modals.press("确定"));
                 ASSERT_TRUE(modals.press("确认"));
             },
             [&] { return costReset("600100"); }, 1},
            {"trading permission grant", false, "500", "211", [&] { permissions()->PermissionClick(2); },
             nothing, 0},
            {"trading permission risk answers", false, "500", "161",
             [&] {
                 auto list = permissions();
                 list->PermissionClick(0);
                 ASSERT_TRUE(waitFor([&] { return list->delistingView() != nullptr; }));
                 list->delistingView()->okClick(); // the text
                 ASSERT_TRUE(waitFor([&] {
                     return dynamic_cast<DelistingPermissionHtmlView*>(list->delistingView()) != nullptr;
                 }));
                 list->delistingView()->complete(true); // the web page, read
                 ASSERT_TRUE(waitFor([&] {
                     return dynamic_cast<DelistingPermissionRiskView*>(list->delistingView()) != nullptr;
                 }));
                 auto& survey = *dynamic_cast<DelistingPermissionRiskView*>(list->delistingView());
                 survey.choose(0, 2);
                 survey.choose(1, 2);
                 survey.choose(2, 1);
                 survey.okClick();
             },
             nothing, 0},
            {"reserved information", false, "500", "704",
             [&] {
                 auto form = show<SaveSettingReserveInfoView>(gfx::Rect{0, 76, 320, 340});
                 form->reserveField().setText("秋月");
                 form->actionOK();
                 ASSERT_TRUE(modals.press("确认"));
             },
             [&] {
                 return onBooks([](Counter&, Customer& who) { return std::int64_t(who.prompt == "秋月"); });
             },
             1},
        };
    }
};

// The cases whose submit, run again, is the same order.
const std::set<std::string> kStockSameAgain = {"share transfer order", "bond repo lending"};

TEST_F(SubmitOnceStockTest, ABookedStockServiceSubmitWhoseConnectionClosesIsSentOnceAndReported) {
    for (const auto& c : bookedSubmits())
        run(c);
}

// Replies that carry no row: the share-transfer and bond orders keep the
// order on the form or empty it as after any reply, the grant's list is
// asked again, the survey stays; each says the outcome is unknown and the
// next submit of the function asks first.
TEST_F(SubmitOnceStockTest, ABookedSubmitAnsweredWithoutARowIsToldUnknownAndTheNextAsks) {
    const auto cases = bookedSubmits();
    const Rowless pages[] = {
        {"share transfer order", SMTradeFunStockBSView::kUnknownResult, "委托查询", "\n股票代码:430518\n",
         onPage<StockTransferHomeView>([](StockTransferHomeView& home) {
             for (const auto& view : home.subviews())
                 if (auto* form = dynamic_cast<StockTransferBSView*>(view.get()))
                     return form->volumeField().text() == "200";
             return false;
         })},
        {"bond repo lending", SMTradeFunStockBSView::kUnknownResult, "委托查询", ":204001\n",
         onPage<StockBondBSView>([](StockBondBSView& f) { return f.m_stockCodeField().text().empty(); })},
        {"trading permission grant", DelistingPermissionView::kUnknownResult, "权限设置",
         "\n操作类别:权限开通\n", [&] { return answered("500", "209") == 2; }},
        {"trading permission risk answers", DelistingPermissionRiskView::kUnknownResult, "",
         "\n操作类别:提交风险测评答卷\n"},
    };
    for (const auto& rowless : pages)
        runWithoutRow(cases, rowless);
}

// Each submit page's submit, booked by the counter while its answer waits:
// its page goes (another takes its place) before a late answer, before no
// answer at all, or the app is quit and started again. The counter has it
// once; the customer is told the answer or that the outcome is unknown, and
// the same submit again asks first until an answer was told.
TEST_F(SubmitOnceStockTest, ASubmitWhosePageGoesBeforeItsLateAnswerIsToldItOverTheNextScreen) {
    runLeavingAll(bookedSubmits(), Leaving::LateAnswer, {});
}

TEST_F(SubmitOnceStockTest, ASubmitWhosePageGoesAndThatIsNeverAnsweredIsToldUnknownAndAsksAgain) {
    runLeavingAll(bookedSubmits(), Leaving::NoAnswer, kStockSameAgain);
}

TEST_F(SubmitOnceStockTest, ASubmitWaitingWhenTheAppQuitsAsksAfterTheAppStartsAgain) {
    runLeavingAll(bookedSubmits(), Leaving::Quit, kStockSameAgain);
}

TEST_F(SubmitOnceStockTest, ASecondSubmitOfTheOrderWhileTheFirstWaitsAsksAndTheFirstIsToldOnce) {
    runLeavingAll(bookedSubmits(), Leaving::SecondSubmit, kStockSameAgain);
}

// The bond form's businesses of one code are orders of their own: after an
// unknown pledge, conversion or repo, the other business of the code goes at
// once, and the first still asks.
TEST_F(SubmitOnceStockTest, BondBusinessesOfOneCodeAreOrdersOfTheirOwn) {
    const Pair pairs[] = {
        {"pledge in, then out", false, "500", "6", [&] { bond(2, "019666", "10"); },
         [&] { bond(3, "019666", "10"); }, false},
        {"financing repo, then lending", false, "500", "6", [&] { bond(0, "204001", "100"); },
         [&] { bond(1, "204001", "100"); }, false},
        {"conversion, then put-back", false, "500", "6", [&] { bond(4, "113050", "10"); },
         [&] { bond(5, "113050", "10"); }, false},
    };
    for (const auto& pair : pairs)
        runPair(pair);
}

} // namespace
