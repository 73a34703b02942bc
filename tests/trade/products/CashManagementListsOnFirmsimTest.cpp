// The 澄利通 lists against the demo counter: booking an early repurchase,
// the three contract actions and their effect, the query lists with their
// paging and dates, the notices and the calculator page.
#include "ProductShots.h"
#include "html/WebPolicy.h"
#include "market/RukRefreshTableHeaderView.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/framework/UISelectDateView.h"
#include "trade/products/dlqCalculatorView.h"
#include "trade/products/dlqCancelAppoint.h"
#include "trade/products/dlqCollateralQuery.h"
#include "trade/products/dlqInadvacePurchase.h"
#include "trade/products/dlqMatchQuery.h"
#include "trade/products/dlqOrderQuery.h"
#include "trade/products/dlqProductInfoQuery.h"
#include "trade/products/dlqQualificationApplyQuery.h"
#include "trade/products/dlqReservationQuery.h"
#include "trade/products/dlqReservationView.h"
#include "trade/products/dlqTerminationDo.h"
#include "trade/products/dlqUnexpiredQuery.h"
#include "trade/products/dlqWarmHint.h"
#include "trade/stock/StockOnFirmsim.h"
#include "trade/support/ResubmitQuestion.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextView.h"
#include "ui/WebView.h"

namespace {

// The tests open pages in the phone's window and check them from up to three sides: what the page
// shows, which fields the latest request carried, and what the counter holds afterwards. Where a
// step must cause nothing, or exactly one request, a count is taken before it and compared after
// it.
class CashManagementListsOnFirmsimTest : public stocktest::StockOnFirmsim {
protected:
    // Shares ownership of the opened pages, so a page stays alive until TearDown even after a
    // test's own pointer is gone.
    std::vector<std::shared_ptr<ui::View>> pages;

    void TearDown() override {
        // Pages leave the window and are released before the base class tears down, so this
        // fixture keeps none of them alive past that point.
        for (auto& page : pages) page->removeFromSuperview();
        pages.clear();
        StockOnFirmsim::TearDown();
    }
    template <class Page>
    std::shared_ptr<Page> open() {
        // The page joins the window first and only then starts its work in prepareSomething, which
        // sends the page's first query. Callers therefore wait for rows or answers right after
        // open().
        auto page = ui::View::create<Page>(pageFrame);
        phone.window->addSubview(page);
        pages.push_back(page);
        page->prepareSomething();
        return page;
    }
    // Read from the customer on the counter's side, not from a page, so a difference between two
    // calls shows the real effect on the account.
    firmsim::counter::Money available() { return customer().fundAccounts.front().cash["0"].available; }
    std::string title(ui::Button& button) { return button.titleForState(ui::ControlState::Normal).value_or(""); }
    // Locked columns come first, then the scrolling ones, so index 0 is the locked column where a
    // grid has one. A grid without a locked part returns a null lockTitleBar and contributes only
    // its scrolling titles.
    std::vector<std::string> columnTitles(KTRichTableView& grid) {
        std::vector<std::string> all;
        if (grid.lockTitleBar())
            for (const auto& t : grid.lockTitleBar()->titles()) all.push_back(t);
        for (const auto& t : grid.titleBar().titles()) all.push_back(t);
        return all;
    }
};

} // namespace

// Follows one booking from the list through the form to the counter, then finds it again in the
// cancel list and removes it there. The second half depends on the first: the single row it waits
// for is the booking just made.
TEST_F(CashManagementListsOnFirmsimTest, BooksAnEarlyRepurchaseAndCancelsTheBooking) {
    auto page = open<dlqReservationView>();
    auto& list = page->tableView();
    ASSERT_TRUE(waitFor([&] { return list.rowCount() == 2; }));
    EXPECT_EQ(sent("500", "151", "unlist"), "|autoflag|brkcontflag|");
    // The contract lists share function 151 and are told apart by qrytype: this page sends 3 and
    // the cancel list below sends 4. sent() looks at the latest request, so the check has to come
    // before the next page opens.
    EXPECT_EQ(sent("500", "151", "qrytype"), "3");
    EXPECT_EQ(columnTitles(list.grid()).front(), "产品名称");
    // Choosing a row fills the form from that contract and puts it into the same page; no new page
    // is opened.
    list.selectIndex(0);
    auto& form = page->repurchaseView();
    ASSERT_EQ(form.superview(), page.get());
    EXPECT_EQ(form.valueLabel("matchcode").text(), "L00001");
    const std::string tomorrow = dlqReservationRepurchaseView::getDateByFromDays(1);
    EXPECT_EQ(form.selectedDate(), tomorrow);
    EXPECT_EQ(title(form.dateButton()), tomorrow);
    phone.driver->advance(0.5);
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("dlq-reservation-form.png")));

    form.actionOK();
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "提前购回预约确认");
    // The message is built from the first eight characters of the date, cut 4, 2 and 2: 20250314
    // would read 2025年03月14日.
    EXPECT_EQ(modals.last()->message(), "该笔合约申请提前购回预约执行日期：" + tomorrow.substr(0, 4) + "年" +
                                            tomorrow.substr(4, 2) + "月" + tomorrow.substr(6, 2) + "日，是否确认？");
    // Button 0 confirms and sends the booking; the result then arrives as a second modal, which is
    // closed separately below.
    ASSERT_TRUE(modals.press(0));
    ASSERT_TRUE(waitForAlert("委托已提交，委托序号为"));
    const auto booking = readable("500", "1520").back().envelope;
    for (auto [name, value] : {std::pair{"action", "A"}, {"pdctcode", "CL0007"}, {"matchcode", "L00001"},
                               {"matchqty", "30"}, {"market", "1"}})
        EXPECT_EQ(booking.value(name).value_or("<absent>"), value) << name;
    // The two dates are compared with each other and not with the test's clock, so the check holds
    // whatever day they carry.
    EXPECT_EQ(booking.value("matchdate"), booking.value("orderdate"));
    EXPECT_EQ(booking.value("execdate"), tomorrow); // the two blanks travel
    // Closing the result empties the form in place; a second confirmation does nothing.
    ASSERT_TRUE(modals.press(0));
    EXPECT_EQ(form.valueLabel("matchcode").text(), "");
    EXPECT_FALSE(form.commissionUrl());
    // Counted after the result is closed, so the emptied form's actionOK must leave the number
    // exactly as it is.
    const auto shown = modals.count();
    form.actionOK();
    EXPECT_EQ(modals.count(), shown);
    // "重置" returns to the list as it was loaded, without a new query.
    const int lists = answered("500", "151");
    // The list comes back as the page's subview with the rows it already had. The count taken
    // before this call is used again at the end of the test.
    form.reset();
    EXPECT_EQ(list.superview(), page.get());
    EXPECT_EQ(answered("500", "151"), lists);

    auto cancel = open<dlqCancelAppoint>();
    ASSERT_TRUE(waitFor([&] { return cancel->rowCount() == 1; }));
    EXPECT_EQ(sent("500", "151", "qrytype"), "4");
    cancel->rowSelected(0);
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "取消预约确认");
    EXPECT_EQ(modals.last()->message(), "操作类别:取消提前购回预约\n产品代码:CL0007\n产品名称:澄利通7天\n"
                                        "到期年收益率:3.200\n成交数量:30\n合同编号:L00001\n"
                                        "取消该笔合约的提前购回预约,是否确认?");
    ASSERT_TRUE(modals.press(0));
    ASSERT_TRUE(waitForAlert("委托已提交，委托序号为"));
    // Booking and cancelling use the same function 1520; only the action differs, A for the
    // booking and D for taking it back, with matchcode naming the contract.
    EXPECT_EQ(sent("500", "1520", "action"), "D");
    EXPECT_EQ(sent("500", "1520", "matchcode"), "L00001");
    ASSERT_TRUE(modals.press(0)); // closing it asks the list again
    // Two more answers than before: one for opening the cancel list, one for the reload after the
    // result is closed. Waiting for the empty list as well makes sure that the second answer has
    // reached the page.
    ASSERT_TRUE(waitForAnswer([&] { return cancel->rowCount() == 0 && answered("500", "151") == lists + 2; }));
}

// Runs both contract actions through their common base class. The cases share one counter and both
// act on L00001, so the second starts from what the first left behind; reordering them changes the
// starting state of each.
TEST_F(CashManagementListsOnFirmsimTest, RollOverStopAndEarlyRepurchase) {
    struct Case {
        // Each entry opens its page only when its turn comes, so the second list is queried after
        // the first action is done.
        std::function<std::shared_ptr<dlqContractActionList>()> open;
        const char* qrytype;
        const char* action;
        const char* title;
        int rowsAfter;
    } cases[] = {
        {[&] { return std::shared_ptr<dlqContractActionList>(open<dlqTerminationDo>()); }, "2", "1", "交易确认提示", 0},
        {[&] { return std::shared_ptr<dlqContractActionList>(open<dlqInadvacePurchase>()); }, "1", "0", "交易确认提示", 1},
    };
    for (const Case& c : cases) {
        auto page = c.open();
        // Only a first row is needed here; the exact number is checked after the action through
        // rowsAfter.
        ASSERT_TRUE(waitFor([&] { return page->rowCount() >= 1; })) << c.action;
        EXPECT_EQ(sent("500", "151", "qrytype"), c.qrytype);
        EXPECT_EQ(columnTitles(page->grid())[0], "产品名称");
        // "取消" sends nothing and keeps the tapped row.
        const int submits = answered("500", "152");
        page->rowSelected(0);
        ASSERT_TRUE(modals.last());
        EXPECT_EQ(modals.last()->title(), c.title);
        phone.driver->advance(0.5);
        EXPECT_TRUE(phone.driver->renderPng(productShotPath(std::string("dlq-action-") + c.action + ".png")));
        EXPECT_TRUE(modals.last()->message().ends_with(page->spec().closing));
        // Button 1 declines. Half a second and an idle wait follow, so that a submission sent by
        // mistake would be in the count before it is compared.
        ASSERT_TRUE(modals.press(1));
        phone.driver->advance(0.5);
        ASSERT_TRUE(testsupport::waitForIdle());
        EXPECT_EQ(answered("500", "152"), submits);
        // Declining leaves the index of the tapped row at 0; it is not cleared.
        EXPECT_EQ(page->m_nIndex(), 0);
        // Taken just before the confirmed attempt, so the declined one cannot blur the difference.
        const auto cash = available();
        page->rowSelected(0);
        ASSERT_TRUE(modals.press(0));
        ASSERT_TRUE(waitForAlert("委托已提交.")) << c.action;
        EXPECT_EQ(sent("500", "152", "action"), c.action);
        EXPECT_EQ(sent("500", "152", "matchcode"), "L00001");
        EXPECT_EQ(sent("500", "152", "market"), "1");
        // The cash is checked for the early repurchase only: 30 units at 100'000 give 3'000'000 in
        // the counter's money units, with nothing added. The std::string is needed because
        // comparing the two char pointers would compare addresses.
        if (std::string(c.action) == "0") {
            EXPECT_EQ(available() - cash, 30 * 100'000);
        }
        ASSERT_TRUE(modals.press(0));
        // Closing the result makes the page ask again. After the stop its list is empty, while
        // after the early repurchase one contract remains.
        ASSERT_TRUE(waitFor([&] { return page->rowCount() == c.rowsAfter; })) << c.action;
    }
}

TEST_F(CashManagementListsOnFirmsimTest, OrderListPagesByFiftyOverARangeOnly) {
    auto page = open<dlqOrderQuery>();
    // Without a range the page uses function 154, which takes no dates and asks for up to 9999
    // rows at once, so there is no paging. A field missing from the request reads as <absent>.
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "154") == 1; }));
    EXPECT_EQ(sent("500", "154", "count"), "9999");
    EXPECT_EQ(sent("500", "154", "strdate"), "<absent>");
    EXPECT_EQ(page->m_nQueryWay(), 0);
    // Over the last year: fifty rows and the pull-up, then the last ten.
    const std::int32_t today = UISelectDateView::todayNumber();
    // Dates are numbers of the form yyyymmdd, so subtracting 10000 lowers the year by one:
    // 20250314 becomes 20240314. A range switches the page to function 155 and m_nQueryWay to 1.
    page->queryDate(page->dateBar(), today - 10000, today); // a year back
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 50; }));
    EXPECT_EQ(page->m_nQueryWay(), 1);
    EXPECT_EQ(sent("500", "155", "count"), "50");
    EXPECT_EQ(sent("500", "155", "enddate"), std::to_string(today));
    EXPECT_FALSE(page->grid().refreshBottomView()->isHidden());
    EXPECT_EQ(columnTitles(page->grid())[1], "委托时间");
    // Asks for the rows after the fifty already held, with poststr 50. The ten that arrive are
    // appended, giving 60, and as they do not fill a page of fifty the pull-up disappears.
    page->queryMoreType(1);
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 60; }));
    EXPECT_EQ(sent("500", "155", "poststr"), "50");
    EXPECT_TRUE(page->grid().refreshBottomView()->isHidden());
    phone.driver->advance(0.5);
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("dlq-orders.png")));
    // Today alone again: the day's list, in one reply.
    page->queryDate(page->dateBar(), today, today);
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "154") == 2 && page->rowCount() == 0; }));
    EXPECT_EQ(page->m_nQueryWay(), 0);
}

TEST_F(CashManagementListsOnFirmsimTest, DealListDatesItsRowsByTheQueryWay) {
    auto page = open<dlqMatchQuery>();
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "156") == 1; }));
    const std::int32_t today = UISelectDateView::todayNumber();
    page->queryDate(page->dateBar(), today - 10000, today);
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 50; }));
    EXPECT_FALSE(page->record(0).at("bizdate").empty());
    // A newline at index 8 means that exactly eight characters of date stand on the first line and
    // the time follows on the second.
    EXPECT_EQ(page->grid().getRowData(0)->at(2).find('\n'), 8u); // date over time
}

// Five pages load side by side, and one wait covers them all. Each function checked below belongs
// to just one of these pages, so sent() cannot pick up another page's request.
TEST_F(CashManagementListsOnFirmsimTest, ReadOnlyLists) {
    auto unexpired = open<dlqUnexpiredQuery>();
    auto log = open<dlqReservationQuery>();
    auto qualifications = open<dlqQualificationApplyQuery>();
    auto products = open<dlqProductInfoQuery>();
    auto collateral = open<dlqCollateralQuery>();
    ASSERT_TRUE(waitFor([&] {
        return unexpired->rowCount() == 2 && log->rowCount() == 2 && qualifications->rowCount() == 1 &&
               products->rowCount() == 3 && collateral->rowCount() == 50;
    }));
    // The unexpired list sends qrytype empty, which sets it apart from the other lists on function
    // 151, which send 1 to 4.
    EXPECT_EQ(sent("500", "151", "qrytype"), "");
    EXPECT_EQ(sent("500", "218", "enddate"), std::to_string(UISelectDateView::todayNumber()));
    // The expected start is read from the page's own date bar, so this proves that the bar and the
    // request agree.
    EXPECT_EQ(sent("500", "218", "begindate"), std::to_string(log->dateBar().getStartDate()));
    EXPECT_LT(log->startDate(), log->endDate()); // seven days back
    EXPECT_EQ(qualifications->grid().tableStyle(), KTRichTableView::kStylePlain);
    EXPECT_EQ(columnTitles(qualifications->grid()),
              (std::vector<std::string>{"申请日期", "资质类型", "审核状态", "审核日期"}));
    EXPECT_EQ(columnTitles(products->grid())[0], "产品名称");
    EXPECT_EQ(sent("500", "158", "position"), "posstr");
    EXPECT_FALSE(collateral->grid().refreshBottomView()->isHidden());
    // The second reply brings five rows after the first fifty, 55 in all, and the request names
    // its place with poststr 50.
    collateral->queryMoreType(1);
    ASSERT_TRUE(waitFor([&] { return collateral->rowCount() == 55; }));
    EXPECT_EQ(sent("500", "158", "poststr"), "50");
    EXPECT_EQ(columnTitles(collateral->grid())[0], "证券名称");
}

TEST_F(CashManagementListsOnFirmsimTest, ProductListIgnoresAnErrorSet) {
    // The handler must be replaced before the page opens, because opening already sends the query.
    server.handlers().set("500", "150", [](const firmsim::Call&) {
        return firmsim::Reply::ok({firmsim::RecordSet::error("暂停查询")});
    });
    const auto shown = modals.count();
    auto products = open<dlqProductInfoQuery>();
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "150") == 1; }));
    // The answer alone proves little here: an alert could still follow it, so time is advanced
    // before the modals are counted.
    phone.driver->advance(1);
    EXPECT_EQ(products->rowCount(), 0);
    EXPECT_EQ(modals.count(), shown);
}

TEST_F(CashManagementListsOnFirmsimTest, NoticesAndCalculatorPage) {
    auto hint = open<dlqWarmHint>();
    // The text view is empty until the notice is answered, so its first text marks the arrival.
    ASSERT_TRUE(waitFor([&] { return !hint->textView().text().empty(); }));
    EXPECT_EQ(hint->textView().text(), "澄利通为本公司推出的现金管理产品，每份100元。\n"
                                       "提前购回按提前购回年收益率计息，须在交易时间内办理。\n"
                                       "预约提前购回须至少提前一个交易日。\n");
    EXPECT_EQ(sent("500", "169", "market"), "1");
    phone.driver->advance(0.5);
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("dlq-warm-hint.png")));
    // The fixture still holds this page, so TearDown will call removeFromSuperview on it once
    // more.
    hint->removeFromSuperview();
    // The demo server is a trusted web host here, as the app's servers are.
    foundation::UserDefaults::standard().setString(html::WebPolicy::kTrustedWebHostsSetting, "127.0.0.1");
    auto calculator = open<dlqCalculatorView>();
    ASSERT_TRUE(waitFor([&] { return !calculator->webView().url().empty(); }));
    // Only the path is compared, since the rest of the address depends on where the demo server
    // runs.
    EXPECT_NE(calculator->webView().url().find("/web/calculator.html"), std::string::npos);
    EXPECT_EQ(sent("500", "2001", "type"), "dlqjsq");
    EXPECT_EQ(sent("500", "2001", "market"), "<absent>");
    // The result is not asserted: a finished load matters for the picture only, while the address
    // has been checked already.
    waitFor([&] { return !calculator->webView().isLoading(); });
    phone.driver->advance(0.5);
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("dlq-calculator.png")));
    foundation::UserDefaults::standard().removeObjectForKey(html::WebPolicy::kTrustedWebHostsSetting);
}

TEST_F(CashManagementListsOnFirmsimTest, AnErrorSetAfterTheCalculatorsAddressDoesNotHideIt) {
    // Copied by value before set() replaces the entry. The new handler calls this copy for the
    // genuine reply; looking the handler up again inside would find the replacement itself.
    const firmsim::Handler address = *server.handlers().find("500", "2001");
    server.handlers().set("500", "2001", [address](const firmsim::Call& call) {
        firmsim::Reply reply = address(call);
        // The error set goes last, so the page meets the address first and must keep it, without
        // showing an alert.
        reply.sets.push_back(firmsim::RecordSet::error("附加说明暂不可用"));
        return reply;
    });
    foundation::UserDefaults::standard().setString(html::WebPolicy::kTrustedWebHostsSetting, "127.0.0.1");
    auto calculator = open<dlqCalculatorView>();
    const bool loaded = waitFor([&] { return !calculator->webView().url().empty(); });
    // Removed before the assertion, because a failing ASSERT leaves the test at once and the
    // setting would stay for later tests in the same process.
    foundation::UserDefaults::standard().removeObjectForKey(html::WebPolicy::kTrustedWebHostsSetting);
    ASSERT_TRUE(loaded);
    EXPECT_NE(calculator->webView().url().find("/web/calculator.html"), std::string::npos);
    EXPECT_EQ(modals.count(), 0u);
}

// Covers a submission that is answered without an error but also without a result: the page must
// not claim success, and must ask before sending the same action again.
TEST_F(CashManagementListsOnFirmsimTest, SubmitTakenWithoutAWordIsReportedAsUnknown) {
    auto page = open<dlqTerminationDo>();
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 1; }));
    server.handlers().set("500", "152", [](const firmsim::Call&) {
        // A column but no row makes a valid, empty set. As this handler stands in for the
        // counter's own, the contract is not touched and its row stays in the list.
        firmsim::RecordSet silent;
        silent.column("sno", firmsim::FieldType::Text);
        return firmsim::Reply::ok({silent});
    });
    const int lists = answered("500", "151");
    page->rowSelected(0);
    ASSERT_TRUE(modals.press(0));
    ASSERT_TRUE(waitForAlert("委托结果未知，请查询委托后再操作"));
    ASSERT_TRUE(modals.press(0));
    phone.driver->advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "151"), lists); // no success: the list is not asked again
    // The counter may hold it: the same action asks before it goes again.
    page->rowSelected(0);
    // This confirms the ordinary prompt. Instead of a request, a further question appears on top,
    // opening with the unknown outcome, then the action's details, and ending with where to look
    // it up.
    ASSERT_TRUE(modals.press(0));
    ASSERT_TRUE(modals.top());
    const std::string question = modals.question();
    EXPECT_TRUE(question.starts_with(tradetest::unknown("应答中没有处理结果") + "操作类别:终止续做\n"))
        << question;
    EXPECT_TRUE(question.ends_with(tradetest::resubmitClosing("委托查询"))) << question;
    ASSERT_TRUE(modals.press("取消"));
    // One entry in the log is the first submission; the refused repeat never left the page.
    EXPECT_EQ(server.log().entriesFor("500", "152").size(), 1u);
}
