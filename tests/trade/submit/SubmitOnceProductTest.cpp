// The product pages' one-try submits, with the connection closed once the
// counter has booked them: the 澄盈宝 buy guide and contract forms, the cash
// product's withdrawal and its cancel, and the 澄利通 bookings and contract
// actions. Each reaches the counter once and tells the customer that the
// outcome is unknown; where the cash moves, it moved once (the product
// books themselves are the counter's own and only its cash is read here).
// A reply with a row is the counter's answer even without its number; one
// without a row leaves the outcome unknown and the next submit asks.
#include "SubmitOnceOnFirmsim.h"

#include <set>

#include "foundation/Date.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/products/CashCancelView.h"
#include "trade/products/CashWithdrawalsView.h"
#include "trade/products/JNPopupMenu.h"
#include "trade/products/dlqCancelAppoint.h"
#include "trade/products/dlqInadvacePurchase.h"
#include "trade/products/dlqPurchaseView.h"
#include "trade/products/dlqReservationRepurchaseView.h"
#include "trade/products/dlqReservationTableView.h"
#include "trade/products/dlqReservationView.h"
#include "trade/products/dlqTerminationDo.h"
#include "trade/products/hvrBusinessRuleView.h"
#include "trade/products/hvrBuyGuidePurchaseView.h"
#include "trade/products/hvrBuyGuideReservationView.h"
#include "trade/products/hvrBuyGuideTableView.h"
#include "trade/products/hvrBuyGuideView.h"
#include "trade/products/hvrUnexpiredEntrustLargeAppointView.h"
#include "trade/products/hvrUnexpiredEntrustRepurchaseView.h"
#include "trade/products/hvrUnexpiredEntrustTerminationView.h"
#include "trade/products/hvrUnexpiredEntrustView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace {

using tradetest::asksAbout;
using tradetest::unknown;

class SubmitOnceProductTest : public submittest::SubmitOnceOnFirmsim {
protected:
    template <class Page>
    std::shared_ptr<Page> open() {
        auto made = ui::View::create<Page>(pageFrame);
        page = made;
        phone.window->addSubview(made);
        made->prepareSomething();
        return made;
    }
    // The buy guide's offer, its form filled and confirmed.
    void buyGuide(int offer, const std::function<hvrBuyGuideBaseView&(hvrBuyGuideView&)>& form,
                  const std::string& quantity) {
        auto guide = open<hvrBuyGuideView>();
        ASSERT_TRUE(waitFor([&] { return guide->tableView().records().size() == 4; }));
        guide->tableView().selectIndex(offer);
        auto& shown = form(*guide);
        ASSERT_TRUE(waitFor([&] { return !shown.valueLabel("fundavl").text().empty(); }));
        shown.quantityField().setText(quantity);
        shown.actionOK();
        ASSERT_TRUE(modals.last());
        ASSERT_TRUE(modals.press(0));
    }
    // The unexpired contract's menu item (0, 1, 2) on its first row.
    hvrUnexpiredEntrustView* contractMenu(int item) {
        auto list = open<hvrUnexpiredEntrustView>();
        if (!waitFor([&] { return list->tableView().records().size() == 2; })) return nullptr;
        phone.window->layoutIfNeeded();
        auto* cell =
            list->tableView().grid().lockTableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0));
        if (!cell || !phone.driver->tap(cell)) return nullptr;
        phone.driver->advance(0.5);
        JNPopupMenu& menu = list->tableView().popupMenu();
        if (!menu.isShowing()) return nullptr;
        const gfx::Rect f = menu.convertRectTo(menu.bounds(), phone.window.get());
        const double xs[] = {45, 135, 240};
        const double y = menu.arrowDirect() == JNPopupMenu::kArrowUp ? f.y() + 12 + 25 : f.y() + 25;
        phone.driver->tapAt({f.x() + xs[item], y});
        phone.driver->advance(0.5);
        return list.get();
    }
    void contractForm(int item, const std::function<hvrUnexpiredEntrustBaseView&(hvrUnexpiredEntrustView&)>& form,
                      const std::string& quantity) {
        auto* list = contractMenu(item);
        ASSERT_NE(list, nullptr);
        auto& shown = form(*list);
        shown.quantityField().setText(quantity);
        shown.actionOK();
        ASSERT_TRUE(modals.last());
        ASSERT_TRUE(modals.press(0));
    }
    void withdrawal() {
        auto form = open<CashWithdrawalsView>();
        ASSERT_TRUE(waitFor([&] { return !form->shareLabel().text().empty(); }));
        form->priceTextField().setText("1500.5");
        form->dateButton().setTitle(
            CashWithdrawalsView::getShowDate(foundation::Date::now().addingTimeInterval(3 * 86400.0)),
            ui::ControlState::Normal);
        form->actionOK();
        ASSERT_TRUE(modals.press(0));
    }
    void earlyRepurchaseBooking() {
        auto shown = open<dlqReservationView>();
        ASSERT_TRUE(waitFor([&] { return shown->tableView().rowCount() == 2; }));
        shown->tableView().selectIndex(0);
        shown->repurchaseView().actionOK();
        ASSERT_TRUE(modals.press(0));
    }
    // A contract list's first row, confirmed.
    template <class List>
    void contractAction() {
        auto list = open<List>();
        ASSERT_TRUE(waitFor([&] { return list->rowCount() >= 1; }));
        list->rowSelected(0);
        ASSERT_TRUE(modals.press(0));
    }
    // Runs a step that ends in a result alert and closes it and the page.
    void completed(const std::function<void()>& step, const std::string& result) {
        step();
        ASSERT_TRUE(waitForAlert(result));
        modals.press(0);
        if (page) page->removeFromSuperview();
        page.reset();
    }
    static std::int64_t nothing() { return 0; }
    // The submits of the pages, as a table test runs them.
    std::vector<Case> bookedSubmits() {
        return {
            {"澄盈宝 buy", false, "500", "111",
             [&] {
                 buyGuide(
                     0, [](auto& g) -> hvrBuyGuideBaseView& { return g.purchaseView(); }, "10");
             },
             [&] { return available(); }, -10 * 100'000},
            {"澄盈宝 booked buy", false, "500", "1520",
             [&] {
                 buyGuide(
                     3, [](auto& g) -> hvrBuyGuideBaseView& { return g.reservationView(); }, "3");
             },
             nothing, 0},
            {"澄盈宝 early repurchase", false, "500", "152",
             [&] {
                 contractForm(
                     0, [](auto& l) -> hvrUnexpiredEntrustBaseView& { return l.repurchaseView(); }, "5");
             },
             [&] { return available(); }, 5 * 100'000},
            {"澄盈宝 roll-over stop", false, "500", "260",
             [&] {
                 contractForm(
                     1, [](auto& l) -> hvrUnexpiredEntrustBaseView& { return l.terminationView(); }, "0");
             },
             nothing, 0},
            {"澄盈宝 large repurchase booking", false, "500", "1520",
             [&] {
                 contractForm(
                     2, [](auto& l) -> hvrUnexpiredEntrustBaseView& { return l.appointView(); }, "6");
             },
             nothing, 0},
            {"cash product withdrawal", false, "500", "212", [&] { withdrawal(); }, nothing, 0},
            {"cash product withdrawal cancel", false, "500", "212",
             [&] {
                 auto list = open<CashCancelView>();
                 ASSERT_TRUE(waitFor([&] { return list->rowCount() == 1; }));
                 list->rowSelected(0);
                 ASSERT_TRUE(modals.press(0));
             },
             nothing, 0, nullptr, [&] { completed([&] { withdrawal(); }, "预约取款请求已提交"); }},
            {"澄利通 early repurchase booking", false, "500", "1520", [&] { earlyRepurchaseBooking(); },
             nothing, 0},
            {"澄利通 booking cancel", false, "500", "1520", [&] { contractAction<dlqCancelAppoint>(); },
             nothing, 0, nullptr, [&] { completed([&] { earlyRepurchaseBooking(); }, "委托已提交"); }},
            {"澄利通 roll-over stop", false, "500", "152", [&] { contractAction<dlqTerminationDo>(); },
             nothing, 0},
            {"澄利通 early repurchase", false, "500", "152", [&] { contractAction<dlqInadvacePurchase>(); },
             [&] { return available(); }, 30 * 100'000},
        };
    }
};

// The cases whose submit, run again, is the same order.
const std::set<std::string> kProductSameAgain = {"澄盈宝 buy", "cash product withdrawal"};

TEST_F(SubmitOnceProductTest, ABookedProductSubmitWhoseConnectionClosesIsSentOnceAndReported) {
    for (const auto& c : bookedSubmits())
        run(c);
}

// A reply that carries a row is the counter's answer, whether or not the
// row names the booking: the page says "委托已提交，委托序号为" with the
// number's text (empty here) and, when that is closed, does what follows a
// booking: the buy form clears its quantity and asks the funds again, the
// booking form empties itself, the cancel list asks for its contracts again.
TEST_F(SubmitOnceProductTest, AReplyWithARowWithoutItsNumberIsTheCountersAnswer) {
    struct Case {
        const char* name;
        const char* sfunc;
        std::function<void()> prepare; // with the counter's own handler
        std::function<void()> submit;
        const char* followUp; // the query closing the message sends again, if any
        std::function<bool()> followed;
    };
    std::shared_ptr<dlqPurchaseView> buy;
    std::shared_ptr<dlqReservationView> booking;
    const std::vector<Case> cases = {
        {"澄利通 buy", "111", nullptr,
         [&] {
             buy = open<dlqPurchaseView>();
             ASSERT_TRUE(waitFor([&] { return !buy->valueLabel("fundavl").text().empty(); }));
             buy->quantityField().setText("20");
             buy->actionOK();
             ASSERT_TRUE(modals.press(0));
         },
         "159", [&] { return buy->quantityField().text().empty(); }},
        {"澄利通 early repurchase booking", "1520", nullptr,
         [&] {
             earlyRepurchaseBooking();
             booking = std::dynamic_pointer_cast<dlqReservationView>(page);
         },
         nullptr,
         [&] {
             return !booking->repurchaseView().commissionUrl() &&
                    booking->repurchaseView().selectedDate().empty() &&
                    booking->repurchaseView().valueLabel("pdctcode").text().empty();
         }},
        {"澄利通 booking cancel", "1520", [&] { completed([&] { earlyRepurchaseBooking(); }, "委托已提交"); },
         [&] { contractAction<dlqCancelAppoint>(); }, "151", [] { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart(false);
        const int failed = fatalFailures();
        if (c.prepare) c.prepare();
        if (fatalFailures() > failed) continue;
        server.handlers().set("500", c.sfunc, [](const firmsim::Call&) {
            firmsim::RecordSet taken;
            taken.column("msgok", firmsim::FieldType::Text).row({std::string("ok")});
            return firmsim::Reply::ok({taken});
        });
        c.submit();
        if (fatalFailures() > failed) continue;
        ASSERT_TRUE(waitForAlert("委托已提交"));
        EXPECT_EQ(modals.last()->message(), "委托已提交，委托序号为");
        EXPECT_FALSE(toldOutcomeUnknown());
        ASSERT_TRUE(settled());
        const std::size_t before = c.followUp ? server.log().entriesFor("500", c.followUp).size() : 0;
        modals.press(0);
        if (c.followUp) {
            EXPECT_TRUE(waitForAnswer(
                [&] { return server.log().entriesFor("500", c.followUp).size() == before + 1; }));
        }
        EXPECT_TRUE(c.followed());
    }
}

// A reply without any row does not say what the counter did: the customer
// is told the outcome is unknown, and the next 买入 asks before it goes.
TEST_F(SubmitOnceProductTest, AReplyWithoutARowLeavesTheOutcomeUnknownAndTheNextBuyAsks) {
    server.handlers().set("500", "111", [](const firmsim::Call&) {
        firmsim::RecordSet silent;
        silent.column("ordersno", firmsim::FieldType::Text);
        return firmsim::Reply::ok({silent});
    });
    auto buy = open<dlqPurchaseView>();
    ASSERT_TRUE(waitFor([&] { return !buy->valueLabel("fundavl").text().empty(); }));
    buy->quantityField().setText("20");
    buy->actionOK();
    ASSERT_TRUE(modals.press(0));
    ASSERT_TRUE(waitForAlert("委托结果未知，请查询委托后再操作"));
    ASSERT_TRUE(settled());
    modals.press(0);
    EXPECT_EQ(buy->quantityField().text(), "20") << "the form keeps the order to check";
    modals.clear();
    buy->actionOK();
    ASSERT_TRUE(modals.press(0));
    EXPECT_TRUE(
        asksAbout(modals.question(), unknown("应答中没有处理结果"), "\n委托数量:20\n是否续作:", "委托查询"))
        << modals.question();
    ASSERT_TRUE(modals.press("取消"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(server.log().entriesFor("500", "111").size(), 1u);
}

// A product form that takes any reply without a refusal as done: a reply
// that came cut is told as one that cannot be read, and the same
// repurchase asks first; one that came whole with zero bytes after it is
// done.
TEST_F(SubmitOnceProductTest, ARepurchaseWhoseReplyCameCutIsToldUnreadable) {
    const auto cases = bookedSubmits();
    const auto repurchase = std::find_if(cases.begin(), cases.end(), [](const Case& c) {
        return std::string(c.name) == "澄利通 early repurchase";
    });
    ASSERT_NE(repurchase, cases.end());
    for (const auto& shape : replyShapes())
        runReshaped(*repurchase, shape, "委托已提交", [] { return true; });
}

// 澄盈宝's rules are a read, tried once: whatever becomes of it, it never asks
// before it goes again, and the page built anew shows the rules.
TEST_F(SubmitOnceProductTest, TheRulesAreAReadThatNeverAsks) {
    for (auto mode : {firmsim::FaultMode::Close, firmsim::FaultMode::Failure}) {
        SCOPED_TRACE(firmsim::faultModeName(mode));
        restart(false);
        server.faults().add(firmsim::FaultPlan::Entry{firmsim::Fault(mode), "100", "97", 1, false});
        open<hvrBusinessRuleView>();
        ASSERT_TRUE(waitAdvancing([&] { return modals.top() && modals.top()->title() == "错误提示"; }));
        ASSERT_TRUE(settled());
        modals.closeAll();
        modals.clear();
        auto rules = open<hvrBusinessRuleView>();
        EXPECT_TRUE(modals.question().empty()) << modals.question();
        ASSERT_TRUE(waitFor([&] { return !rules->textView().text().empty(); }));
        EXPECT_EQ(server.log().entriesFor("100", "97").size(), 2u);
        EXPECT_EQ(modals.count(), 0u);
    }
}

// Each submit page's submit, booked by the counter while its answer waits:
// its page goes (another takes its place) before a late answer, before no
// answer at all, or the app is quit and started again. The counter has it
// once; the customer is told the answer or that the outcome is unknown, and
// the same submit again asks first until an answer was told.
TEST_F(SubmitOnceProductTest, ASubmitWhosePageGoesBeforeItsLateAnswerIsToldItOverTheNextScreen) {
    runLeavingAll(bookedSubmits(), Leaving::LateAnswer, {});
}

TEST_F(SubmitOnceProductTest, ASubmitWhosePageGoesAndThatIsNeverAnsweredIsToldUnknownAndAsksAgain) {
    runLeavingAll(bookedSubmits(), Leaving::NoAnswer, kProductSameAgain);
}

TEST_F(SubmitOnceProductTest, ASubmitWaitingWhenTheAppQuitsAsksAfterTheAppStartsAgain) {
    runLeavingAll(bookedSubmits(), Leaving::Quit, kProductSameAgain);
}

TEST_F(SubmitOnceProductTest, ASecondSubmitOfTheOrderWhileTheFirstWaitsAsksAndTheFirstIsToldOnce) {
    runLeavingAll(bookedSubmits(), Leaving::SecondSubmit, kProductSameAgain);
}

} // namespace
