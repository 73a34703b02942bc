// The 澄盈宝 unexpired contracts against the demo counter: the list, the
// popup menu over a tapped row, and the three contract forms.
#include "ProductShots.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/products/JNPopupMenu.h"
#include "trade/products/hvrUnexpiredEntrustLargeAppointView.h"
#include "trade/products/hvrUnexpiredEntrustRepurchaseView.h"
#include "trade/products/hvrUnexpiredEntrustTerminationView.h"
#include "trade/products/hvrUnexpiredEntrustView.h"
#include "trade/stock/StockOnFirmsim.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace {

// Runs the unexpired-contract page against the demo counter and follows an order from a tapped row
// to the counter's books. The fixture puts one page in the phone window and waits for its two
// contracts, so the tests can address rows 0 and 1 at once. A test taps a row and a menu item
// through act, fills in the form that opens, and lets confirm carry the order past the
// confirmation to the success alert. It then compares the request the server logged, and where
// money or quantities move, the customer's cash and the list queried again. The success alert
// stays open after confirm, and closing it is the test's own step.
class UnexpiredContractsOnFirmsimTest : public stocktest::StockOnFirmsim {
protected:
    std::shared_ptr<hvrUnexpiredEntrustView> page;

    void SetUp() override {
        StockOnFirmsim::SetUp();
        page = ui::View::create<hvrUnexpiredEntrustView>(pageFrame);
        phone.window->addSubview(page);
        // The query starts only here, once the page is in the window. The wait below also guards
        // act, which looks cells up by row number and would find none in an empty list.
        page->prepareSomething();
        ASSERT_TRUE(waitFor([&] { return page->tableView().records().size() == 2; }));
        phone.window->layoutIfNeeded();
    }
    void TearDown() override {
        // The page leaves the window and is released before the base fixture takes down what it
        // runs on.
        page->removeFromSuperview();
        page.reset();
        StockOnFirmsim::TearDown();
    }
    // Taps the row, then the menu's item (0, 1, 2).
    void act(int row, int item) {
        // The cell is taken from the locked table, the part of the grid that holds the fixed
        // column; a tap there opens the menu for the whole row.
        auto* cell = page->tableView().grid().lockTableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(phone.driver->tap(cell));
        // The menu is looked at only after half a second of driver time, and the same pause
        // follows the tap on the item, so that showing and hiding have run their course.
        phone.driver->advance(0.5);
        JNPopupMenu& menu = page->tableView().popupMenu();
        ASSERT_TRUE(menu.isShowing());
        const gfx::Rect f = menu.convertRectTo(menu.bounds(), phone.window.get());
        // Distances from the menu's left edge, one for each item, so item must be 0, 1 or 2.
        const double xs[] = {45, 135, 240};
        // An arrow on top pushes the items down by 12: with the frame at y 100 the tap lands at
        // 137, and with the arrow elsewhere at 125.
        const double y = menu.arrowDirect() == JNPopupMenu::kArrowUp ? f.y() + 12 + 25 : f.y() + 25;
        phone.driver->tapAt({f.x() + xs[item], y});
        phone.driver->advance(0.5);
        EXPECT_FALSE(menu.isShowing());
    }
    // ASSERT_ macros work only in functions that return void, so the confirmation's text goes back
    // through message. It must be read before button 0 is pressed, because the last alert is a
    // different one afterwards.
    void confirm(hvrUnexpiredEntrustBaseView& form, const std::string& qty, std::string* message) {
        form.quantityField().setText(qty);
        form.actionOK();
        ASSERT_TRUE(modals.last());
        *message = modals.last()->message();
        ASSERT_TRUE(modals.press(0));
        ASSERT_TRUE(waitForAlert("委托已提交."));
    }
    std::string remaining(const std::string& matchcode) {
        const auto& rows = page->tableView().records();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].at("matchcode") == matchcode) return rows[i].at("remainqty1");
        // An unknown contract gives an empty text, which no expected quantity equals, so a wait on
        // a missing row runs out instead of passing.
        return "";
    }
};

} // namespace

TEST_F(UnexpiredContractsOnFirmsimTest, MenuOverTheRowOpensEachForm) {
    act(0, 0);
    EXPECT_EQ(page->repurchaseView().superview(), page.get());
    EXPECT_EQ(page->repurchaseView().valueLabel("matchcode").text(), "900001");
    // Resetting the form puts the list back on the page; the next act needs that, since it taps a
    // row of the list.
    page->repurchaseView().reset();
    EXPECT_EQ(page->tableView().superview(), page.get());

    // The second contract does not roll over: no adjustment form.
    act(1, 1);
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "错误提示");
    EXPECT_EQ(modals.last()->message(), "您没有续做，不允许终止！");
    EXPECT_EQ(page->terminationView().superview(), nullptr);
    modals.press(0);

    act(1, 2);
    EXPECT_EQ(page->appointView().superview(), page.get());
    EXPECT_EQ(page->appointView().valueLabel("prodcode").text(), "HV0014");
}

TEST_F(UnexpiredContractsOnFirmsimTest, EarlyRepurchaseReturnsTheCashAndRequeries) {
    // A copy of the number from before the order, to measure the change against.
    const auto before = customer().fundAccounts.front().cash["0"].available;
    act(0, 0);
    auto& form = page->repurchaseView();
    form.quantityField().setText("0");
    form.actionOK();
    EXPECT_EQ(modals.last()->message(), "请输入提前购回数量");
    modals.press(0);
    phone.driver->advance(0.5);
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("hvr-early-repurchase.png")));
    std::string message;
    confirm(form, "5", &message);
    EXPECT_EQ(message, "操作类别:澄盈宝提前购回委托\n成交日期:20261201\n成交编号:900001\n产品代码:HV0007\n"
                       "产品名称:澄盈宝7天\n提前购回年收益率:0.350\n提前购回数量:5\n"
                       "提前购回该笔业务，将按提前购回年收益率计算，是否确认以上委托？");
    struct Pair {
        const char* name;
        const char* value;
    } pairs[] = {{"matchdate", "20261201"}, {"matchcode", "900001"}, {"action", "0"}, {"brkqty", "5"}, {"market", "0"}};
    for (const Pair& p : pairs) EXPECT_EQ(sent("500", "152", p.name), p.value) << p.name;
    // The books count in thousandths: five pieces bring back 500000, which is 500.00, or 100.00 a
    // piece.
    EXPECT_EQ(customer().fundAccounts.front().cash["0"].available - before, 5 * 100'000);
    // Counted while the success alert is still open. Closing it is what brings the list back and
    // sends the new query, so a count taken later could already include that query and the wait
    // would never end.
    const auto listQueries = server.log().entriesFor("500", "151").size();
    modals.press(0);
    EXPECT_EQ(page->tableView().superview(), page.get());
    ASSERT_TRUE(waitForAnswer([&] { return server.log().entriesFor("500", "151").size() > listQueries; }));
    // Waits for the content and not just for the query, because the old rows stay readable until
    // the reply has been taken in.
    EXPECT_TRUE(waitFor([&] { return remaining("900001") == "15"; }));
}

TEST_F(UnexpiredContractsOnFirmsimTest, RollOverAdjustmentAcceptsZero) {
    act(0, 1);
    auto& form = page->terminationView();
    form.quantityField().setText("");
    form.actionOK();
    EXPECT_EQ(modals.last()->message(), "请输入续做数量");
    modals.press(0);
    std::string message;
    // Zero is a valid answer here, meaning that nothing rolls over, while the repurchase form
    // refuses it. Only the empty field is turned away.
    confirm(form, "0", &message);
    EXPECT_TRUE(message.starts_with("操作类别:澄盈宝终止续做委托\n成交日期:20261201\n"));
    struct Pair {
        const char* name;
        const char* value;
    } pairs[] = {{"market", "0"}, {"matchcode", "900001"}, {"matchdate", "20261201"}, {"adjustqty", "0"}};
    for (const Pair& p : pairs) EXPECT_EQ(sent("500", "260", p.name), p.value) << p.name;
}

TEST_F(UnexpiredContractsOnFirmsimTest, LargeBookingChecksTheDateFirst) {
    act(0, 2);
    auto& form = page->appointView();
    const std::string today = hvrUnexpiredEntrustLargeAppointView::getShowDate(foundation::Date::now());
    const std::string yesterday =
        hvrUnexpiredEntrustLargeAppointView::getShowDate(foundation::Date::now().addingTimeInterval(-86400));
    // A fresh form proposes tomorrow, 86400 seconds from now; the last check of this test relies
    // on that differing from today.
    EXPECT_EQ(form.chosenDate(),
              hvrUnexpiredEntrustLargeAppointView::getShowDate(foundation::Date::now().addingTimeInterval(86400)));
    struct Case {
        std::string date, qty, refusal;
    } cases[] = {{"选择日期", "5", "请设置提前购回日期"},
                 {yesterday, "", "提前购回日期不能选择小于当前交易日"},
                 {today, "0", "请输入大额购回数量"}};
    // Each case gets one step further. Yesterday comes with an empty quantity, yet the date is
    // what the alert complains about, which shows that the date is judged first; today passes that
    // check, and then the quantity 0 is refused.
    for (const Case& c : cases) {
        form.dateButton().setTitle(c.date, ui::ControlState::Normal);
        form.quantityField().setText(c.qty);
        form.actionOK();
        EXPECT_EQ(modals.last()->message(), c.refusal) << c.date;
        modals.press(0);
    }
    // The button's title is the only place where the date is set, and the same text must arrive as
    // execdate below.
    form.dateButton().setTitle(today, ui::ControlState::Normal);
    std::string message;
    confirm(form, "6", &message);
    EXPECT_TRUE(message.ends_with("大额购回数量:6\n是否确认以上委托"));
    struct Pair {
        const char* name;
        std::string value;
    } pairs[] = {{"action", "A"},        {"prebooktype", "2"},  {"market", "0"},     {"matchcode", "900001"},
                 {"stkcode", "205007"},  {"secuid", "0011223344"}, {"prodcode", "HV0007"}, {"matchqty", "6"},
                 {"autoflag", "1"},      {"matchdate", "20261201"}, {"execdate", today}};
    for (const Pair& p : pairs) EXPECT_EQ(sent("500", "1520", p.name), p.value) << p.name;
    modals.press(0);
    // The chosen date stays for the next contract.
    act(1, 2);
    // The form is the same object for both contracts, so today is still there instead of the
    // proposed tomorrow.
    EXPECT_EQ(form.chosenDate(), today);
}

TEST_F(UnexpiredContractsOnFirmsimTest, ListWithMenuRendered) {
    // Taps the row by itself because act would also tap an item, and the menu would be gone before
    // the picture is taken.
    auto* cell = page->tableView().grid().lockTableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(phone.driver->tap(cell));
    phone.driver->advance(0.5);
    EXPECT_TRUE(page->tableView().popupMenu().isShowing());
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("hvr-unexpired-menu.png")));
}
