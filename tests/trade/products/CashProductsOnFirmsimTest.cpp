// The cash products against the demo counter: the reserved withdrawal form
// with its checks and exact texts, the cancel list, the booking query over
// days to come and the product list paged by twenty.
#include "ProductShots.h"
#include "market/RukRefreshTableHeaderView.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/UISelectDateView.h"
#include "trade/products/CashCancelView.h"
#include "trade/products/CashProductInfoQueryView.h"
#include "trade/products/CashWithdrawalsView.h"
#include "trade/products/CashWithdrawqlsQueryView.h"
#include "trade/stock/StockOnFirmsim.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// Drives the cash pages against the same kind of demo counter. The form's day is held as the date
// button's title, so the helpers produce days in exactly that text form and the tests set or
// compare titles directly.
class CashProductsOnFirmsimTest : public stocktest::StockOnFirmsim {
protected:
    std::vector<std::shared_ptr<ui::View>> pages;

    void TearDown() override {
        // Detaching and releasing the pages comes before the base class's TearDown, so the vector
        // keeps no page alive beyond it.
        for (auto& page : pages) page->removeFromSuperview();
        pages.clear();
        StockOnFirmsim::TearDown();
    }
    template <class Page>
    std::shared_ptr<Page> open() {
        auto page = ui::View::create<Page>(pageFrame);
        phone.window->addSubview(page);
        pages.push_back(page);
        // Comes last because it sends the page's first query, at which point the page is already
        // in the window and held by the fixture.
        page->prepareSomething();
        return page;
    }
    std::string title(ui::Button& button) { return button.titleForState(ui::ControlState::Normal).value_or(""); }
    // Uses the form's own formatter, so the result can be compared with button titles and request
    // fields as plain text.
    std::string today() { return CashWithdrawalsView::getShowDate(foundation::Date::now()); }
    std::string inDays(int days) {
        // Moves by whole days of 86400 seconds: 3 adds 259200 seconds, and a negative number goes
        // back.
        return CashWithdrawalsView::getShowDate(foundation::Date::now().addingTimeInterval(days * 86400.0));
    }
    // Books a withdrawal through the form; the confirmation's text.
    std::string book(CashWithdrawalsView& form, const std::string& amount, const std::string& day) {
        form.priceTextField().setText(amount);
        form.dateButton().setTitle(day, ui::ControlState::Normal);
        form.actionOK();
        // The text is taken before the button is pressed, because the answer will bring another
        // modal and last() would then return that one. Without a modal the text is empty.
        const std::string text = modals.last() ? modals.last()->message() : "";
        modals.press(0);
        return text;
    }
};

} // namespace

// Books through the form, checks the reset, then cancels the booking from the list. The cancel
// list's single row is the booking made in the first half.
TEST_F(CashProductsOnFirmsimTest, BooksAWithdrawalAndCancelsIt) {
    auto form = open<CashWithdrawalsView>();
    // The share is the last thing to be filled: the product list has to be answered first, since
    // the share query on function 41 carries the chosen product's ofcode.
    ASSERT_TRUE(waitFor([&] { return !form->shareLabel().text().empty(); }));
    EXPECT_EQ(form->codeArray().size(), 2u);
    // The first of the two products is chosen without a tap.
    EXPECT_EQ(title(form->codeButton()), "970001");
    EXPECT_EQ(form->productNameLabel().text(), "澄金现金宝1号");
    EXPECT_EQ(form->shareLabel().text(), "8000.00");
    EXPECT_EQ(sent("500", "41", "ofcode"), "970001");
    EXPECT_EQ(title(form->dateButton()), today());
    phone.driver->advance(0.5);
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("cash-withdrawal.png")));

    const std::string day = inDays(3);
    // The amount travels as typed: 1500.5 is not padded to 1500.50, neither in the confirmation
    // nor in the request.
    EXPECT_EQ(book(*form, "1500.5", day),
              "操作类别:预约取款\n产品代码:970001\n产品名称:澄金现金宝1号\n预约取款金额:1500.5\n预约取款日期:" + day + "\n");
    ASSERT_TRUE(waitForAlert("预约取款请求已提交"));
    for (auto [name, value] : {std::pair{"ofcode", "970001"}, {"cptlamt", "1500.5"}, {"action", "A"}})
        EXPECT_EQ(sent("500", "212", name), value) << name;
    EXPECT_EQ(sent("500", "212", "reservedate"), day); // eight digits, nothing after them
    // Closing it resets the form: amount gone, the day back to today, the share asked again.
    const int infos = answered("500", "41");
    ASSERT_TRUE(modals.press(0));
    EXPECT_EQ(form->priceTextField().text(), "");
    EXPECT_EQ(title(form->dateButton()), today());
    // The reset asks for the share on its own; the count was taken before the result was closed,
    // so only an answer after it ends this wait.
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "41") > infos; }));

    auto cancel = open<CashCancelView>();
    ASSERT_TRUE(waitFor([&] { return cancel->rowCount() == 1; }));
    // The cancel list sends 0 for both dates and an empty ofcode, in contrast to the booking
    // query, which sends real dates.
    for (auto [name, value] : {std::pair{"begindate", "0"}, {"enddate", "0"}, {"ofcode", ""}, {"status", "0"}})
        EXPECT_EQ(sent("500", "213", name), value) << name;
    cancel->rowSelected(0);
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "预约取消确认");
    const std::string text = modals.last()->message();
    // Only the beginning is compared; what follows the operation date's label depends on when the
    // test runs.
    EXPECT_TRUE(text.starts_with("操作类别:预约取消\n基金代码:970001\n基金名称:澄金现金宝1号\n预约取款日:" + day +
                                 "\n预约取款金额:1500.5\n预约状态:已预约\n操作日期:"))
        << text;
    ASSERT_TRUE(modals.press(0));
    ASSERT_TRUE(waitForAlert("预约取消取款请求已提交"));
    // The same function 212 that made the booking, now with D instead of A and the booking's own
    // day.
    EXPECT_EQ(sent("500", "212", "action"), "D");
    EXPECT_EQ(sent("500", "212", "reservedate"), day);
    ASSERT_TRUE(modals.press(0)); // closing it asks the list again
    ASSERT_TRUE(waitFor([&] { return cancel->rowCount() == 0; }));
}

TEST_F(CashProductsOnFirmsimTest, FormChecksInOrder) {
    auto form = open<CashWithdrawalsView>();
    ASSERT_TRUE(waitFor([&] { return !form->shareLabel().text().empty(); }));
    struct Case {
        const char* amount;
        std::string day;
        const char* message;
    } cases[] = {{"", today(), "请输入预约取款金额"},
                 {"0.00", today(), "请输入预约取款金额"},
                 {"10", "", "请设置预约取款日期"},
                 {"10", inDays(-1), "预约取款日期不能选择小于当前交易日"}};
    // Each row passes the checks of the rows before it, so its message shows which check comes
    // next: amount, then a missing day, then a day before today. An amount of 0.00 counts as none.
    for (const Case& c : cases) {
        form->priceTextField().setText(c.amount);
        form->dateButton().setTitle(c.day, ui::ControlState::Normal);
        form->actionOK();
        ASSERT_TRUE(modals.last());
        EXPECT_EQ(modals.last()->message(), c.message) << c.amount << " " << c.day;
        // Closes the message so that the next case starts without an open modal.
        modals.press(0);
    }
    // Today itself passes.
    form->dateButton().setTitle(today(), ui::ControlState::Normal);
    // The amount is still 10 from the last case, so with today as the day the form reaches its
    // confirmation. That is declined with button 1, and no booking is made.
    form->actionOK();
    EXPECT_EQ(modals.last()->title(), "委托确认提示");
    modals.press(1);
    // Choosing the product already chosen asks nothing.
    const int infos = answered("500", "41");
    // Index 0 is the product already chosen on loading, so the share on screen is kept and
    // function 41 is not asked again.
    form->setProductInfo(0);
    phone.driver->advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "41"), infos);
}

// Checks the field's rule for one edit at a time. Nothing here waits for the server, as the rule
// looks only at the text and the typed characters.
TEST_F(CashProductsOnFirmsimTest, AmountTyping) {
    auto form = open<CashWithdrawalsView>();
    auto& field = form->priceTextField();
    struct Edit {
        const char* before;
        const char* typed;
        bool accepted;
    } edits[] = {{"", "5", true},     {"12", ".", true},    {"12.3", "4", true},  {"12.34", "5", false},
                 {"12.3", ".", false}, {"12", "a", false},  {"12.34", "", true},  {"12", "\n", true}};
    for (const Edit& e : edits) {
        field.setText(e.before);
        // The range has length 0 and sits at the end of the text, so each case appends. 12.34 plus
        // 5 is refused as a third decimal and 12.3 plus a point as a second point, while an empty
        // edit and a newline pass.
        EXPECT_EQ(form->shouldChangeCharactersInRange(field, ui::TextRange{std::string(e.before).size(), 0}, e.typed),
                  e.accepted)
            << e.before << " + " << e.typed;
    }
    field.setText("");
    // The form writes 0. itself and returns false; accepting the edit as well would put the typed
    // point in a second time.
    EXPECT_FALSE(form->shouldChangeCharactersInRange(field, ui::TextRange{}, "."));
    EXPECT_EQ(field.text(), "0.");
}

TEST_F(CashProductsOnFirmsimTest, WithoutCashProductsNothingIsChosen) {
    server.handlers().set("500", "215", [](const firmsim::Call&) {
        // A set with its column but no rows: a valid answer that holds no products, not an error.
        firmsim::RecordSet empty;
        empty.column("ofcode", firmsim::FieldType::Text);
        return firmsim::Reply::ok({empty});
    });
    auto form = open<CashWithdrawalsView>();
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "215") == 1; }));
    phone.driver->advance(0.5);
    EXPECT_EQ(title(form->codeButton()), "选择产品代码");
    const auto shown = modals.count();
    // With no products there is nothing to list, so no chooser opens.
    form->showCodeList();
    EXPECT_EQ(modals.count(), shown);
    // A usable amount rules out the amount message, so the missing product is what stops the form.
    form->priceTextField().setText("10");
    form->actionOK();
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->message(), "请选择产品代码");
}

TEST_F(CashProductsOnFirmsimTest, BookingQueryLooksAheadAThirtyDays) {
    auto form = open<CashWithdrawalsView>();
    ASSERT_TRUE(waitFor([&] { return !form->shareLabel().text().empty(); }));
    // Ten days ahead lies inside the query's default range of today to thirty days on, and still
    // inside it once the start moves to day 5.
    book(*form, "100", inDays(10));
    ASSERT_TRUE(waitForAlert("预约取款请求已提交"));
    modals.press(0);

    auto query = open<CashWithdrawqlsQueryView>();
    ASSERT_TRUE(waitFor([&] { return query->rowCount() == 1; }));
    EXPECT_EQ(sent("500", "213", "status"), "9");
    EXPECT_EQ(sent("500", "213", "begindate"), today());
    EXPECT_EQ(sent("500", "213", "enddate"), inDays(30));
    // Days after today pass the bar (the booking lies ahead); a start after the end does not.
    const auto shown = modals.count();
    query->selectDateView().setStartDate(foundation::Date::now().addingTimeInterval(5 * 86400.0), std::nullopt);
    query->selectDateView().queryData();
    // Waiting for the second answer matters because one row is already showing from the first
    // query.
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "213") == 2 && query->rowCount() == 1; }));
    EXPECT_EQ(sent("500", "213", "begindate"), inDays(5));
    EXPECT_EQ(modals.count(), shown);
    // Day 40 lies after the unchanged end at day 30, so the bar shows its message naming both
    // dates.
    query->selectDateView().setStartDate(foundation::Date::now().addingTimeInterval(40 * 86400.0), std::nullopt);
    query->selectDateView().queryData();
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->message(), "开始日期" + inDays(40) + "不能大于结束日期" + inDays(30) + "，请重新输入");
    modals.press(0);
    phone.driver->advance(0.5);
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("cash-booking-query.png")));
}

TEST_F(CashProductsOnFirmsimTest, ProductListPagesByTwenty) {
    // The first request sends an empty poststr and the second sends 20, the number of rows held.
    // Four more rows arrive, 24 in all; a page short of twenty hides the pull-up.
    auto list = open<CashProductInfoQueryView>();
    ASSERT_TRUE(waitFor([&] { return list->rowCount() == 20; }));
    EXPECT_EQ(sent("500", "216", "count"), "20");
    EXPECT_EQ(sent("500", "216", "protype"), "3");
    EXPECT_EQ(sent("500", "216", "poststr"), "");
    EXPECT_FALSE(list->grid().refreshBottomView()->isHidden());
    list->queryMoreType(0); // pulling down does nothing
    phone.driver->advance(0.5);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "216"), 1);
    list->queryMoreType(1);
    ASSERT_TRUE(waitFor([&] { return list->rowCount() == 24; }));
    EXPECT_EQ(sent("500", "216", "poststr"), "20");
    // Row 20 is the first of the second page. Its code continues the sequence, which shows that
    // the new rows were appended and the earlier ones kept.
    EXPECT_EQ(list->record(20).at("ofcode"), "970021");
    EXPECT_TRUE(list->grid().refreshBottomView()->isHidden());
    phone.driver->advance(0.5);
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("cash-products.png")));
}
