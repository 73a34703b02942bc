// Regular investment plans on the demo fund book: the agreement first, the
// plan form with its cycle, day and date choices and checks, and the plan
// list that deletes a plan.
#include "FundOnFirmsim.h"

#include "foundation/Date.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/UICustomPicker.h"
#include "trade/fund/FundDTListView.h"
#include "trade/fund/FundDTView.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using fundtest::FundOnFirmsimTest;

// Opens the plan form past its agreement, types fund codes and puts plans into the counter's book.
class FundDTViewTest : public FundOnFirmsimTest {
protected:
    // Taps the agreement away and waits for the fund list, so tests start on a built form with no
    // list request still under way. Its checks are EXPECTs because the function returns a value.
    std::shared_ptr<FundDTView> openForm() {
        auto form = std::make_shared<FundDTView>(gfx::Rect{0, 76, 320, 340});
        phone.window->addSubview(form);
        form->prepareSomething();
        phone.window->layoutIfNeeded();
        EXPECT_TRUE(phone.driver->tap(form->acceptButton()));
        EXPECT_TRUE(waitFor([&] { return !form->marketTableView().showArray().empty(); }));
        return form;
    }
    // A button may have no title for a state; that reads as an empty string here, so comparisons
    // need no special case.
    static std::string title(const ui::Button& button) {
        return button.titleForState(ui::ControlState::Normal).value_or("");
    }
    // Types the code and waits for the fee method, which is filled by the counter's reply. It must
    // be empty beforehand: a text left from an earlier fund would end the wait at once. Use it for
    // codes the counter knows, as an incomplete one gets no fee method and the wait fails.
    bool typeCode(FundDTView& form, const std::string& code) {
        form.ofcode().becomeFirstResponder();
        return phone.driver->type(code) && waitFor([&] { return !form.feeMethod().text().empty(); });
    }
    // Writes a plan straight into the first customer's book, with no request sent, so the send
    // counts stay untouched. The amount is in thousandths: 500000 is listed as 500.00.
    void addPlan(const std::string& ofcode, const std::string& actionmode, const std::string& day) {
        books->with([&](firmsim::counter::Counter& c) {
            auto& book = firmsim::counter::FundBook::of(c);
            firmsim::counter::FundPlan plan;
            plan.sno = book.nextSno();
            // The prefix keeps sendsn different from sno, so a cancel that sent the wrong one of
            // the two would be noticed.
            plan.sendsn = "DT" + plan.sno;
            plan.orderdate = "20261201";
            plan.ofcode = ofcode;
            plan.amount = 500000;
            plan.actionmode = actionmode;
            plan.sendday = day;
            plan.begindate = "20261201";
            plan.enddate = "20271201";
            book.of(c.customers().front()).plans.push_back(plan);
        });
    }
};

// Until the agreement is accepted the form isn't built and the fund list isn't asked for;
// accepting does both.
TEST_F(FundDTViewTest, TheAgreementComesFirstAndTheFundListOnlyAfterIt) {
    auto form = std::make_shared<FundDTView>(gfx::Rect{0, 76, 320, 340});
    phone.window->addSubview(form);
    form->prepareSomething();
    // Lets some time pass first, so that a list request sent too early would have gone out before
    // the count is checked for zero.
    phone.advance(1);
    EXPECT_TRUE(form->isPromptShown());
    EXPECT_FALSE(form->isFormBuilt());
    EXPECT_EQ(sentCount("504", "24"), 0u);
    shot("fund-plan-agreement");

    ASSERT_TRUE(phone.driver->tap(form->acceptButton()));
    EXPECT_FALSE(form->isPromptShown());
    ASSERT_TRUE(waitFor([&] { return !form->marketTableView().showArray().empty(); }));
    EXPECT_EQ(form->marketTableView().bsView(), 3);
    // The dates: applied today, from today for 366 days.
    EXPECT_EQ(form->applyDate().text(), "2026-12-10");
    // The start is the demo day itself. 365 days on is 20271210, so 366 days give the end date
    // 20271211. The buttons hold dates without dashes, unlike the apply date's label.
    EXPECT_EQ(title(form->startDate()), "20261210");
    EXPECT_EQ(title(form->endDate()), "20271211");
    EXPECT_EQ(title(form->decPeriodButton()), "每月");
    EXPECT_EQ(title(form->decDays()), "每月1号");
    EXPECT_EQ(title(form->outOfDateButton()), "日期区间");
}

// Takes a plan through cycle, weekday and confirmation, then compares the words shown to the
// customer with the codes sent to the counter.
TEST_F(FundDTViewTest, CycleAndDayChoicesTravelAsTheirCodes) {
    auto form = openForm();
    ASSERT_TRUE(typeCode(*form, "990201"));
    EXPECT_EQ(sent("500", "50", "ofcode"), "990201");
    EXPECT_EQ(form->ofname().text(), "鹭岑消费行业");
    EXPECT_EQ(form->tacode(), "33");
    EXPECT_EQ(form->feeMethod().text(), "前端收费");

    // Another cycle starts on its first day; the list's back button changes nothing.
    ASSERT_TRUE(phone.driver->tap(&form->decPeriodButton()));
    ASSERT_TRUE(modals.choose(1));
    EXPECT_EQ(title(form->decDays()), "星期一");
    ASSERT_TRUE(phone.driver->tap(&form->decPeriodButton()));
    // Back to the monthly cycle: the day must go back to the 1st and not keep a weekday that has
    // no meaning in a month.
    ASSERT_TRUE(modals.choose(0));
    EXPECT_EQ(title(form->decDays()), "每月1号");
    ASSERT_TRUE(phone.driver->tap(&form->decPeriodButton()));
    ASSERT_TRUE(modals.choose(1));

    // The day picker offers the weekdays and opens on the day shown.
    ASSERT_TRUE(phone.driver->tap(&form->decDays()));
    ASSERT_NE(form->numberPicker(), nullptr);
    auto* wheel = form->numberPicker()->pickerView();
    // A weekly plan can be set for Monday to Friday, hence five rows, and the wheel opens on row 0
    // because "星期一" is on the button.
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 5);
    EXPECT_EQ(wheel->selectedRowInComponent(0), 0);
    // Rows count from 0 and days from 1: row 2 is "星期三" and is sent as sendday "3".
    form->numberPicker()->didSelectRow(*wheel, 2, 0);
    shot("fund-plan-day-picker");
    form->checkDatePickerOK();
    EXPECT_EQ(title(form->decDays()), "星期三");

    form->price().setText("50");
    modals.clear();
    form->actionOK();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "基金定投确认");
    // The confirmation speaks in words, "每周" and "星期三", where the request below carries codes. The
    // apply date keeps its dashes in both places.
    EXPECT_EQ(modals.last()->message(),
              "操作类别:基金定投申请\n基金代码:990201\n基金名称:鹭岑消费行业\n收费方式:前端收费\n扣款周期:每周\n"
              "扣款日期:星期三\n每期投资金额:50元\n期满条件:日期区间\n开始日期:20261210\n结束日期:20271211\n"
              "申请日期:2026-12-10\n");
    ASSERT_TRUE(modals.press("确定"));
    // The counter wants at least 100 a period; the form sends what was typed.
    ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->title() == "错误提示"; }));
    EXPECT_EQ(sent("500", "61", "orderamt"), "50");
    // The cycle's code isn't its place in the list: "每周" is choice 1 but travels as actionmode
    // "3", while the monthly choice 0 travels as "0".
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"action", "A"}, {"overkind", "0"}, {"actionmode", "3"}, {"sendday", "3"},
             {"begindate", "20261210"}, {"enddate", "20271211"}, {"sqrq", "2026-12-10"}})
        EXPECT_EQ(sent("500", "61", name), value) << name;
    // The refused plan must leave no entry in the customer's book.
    EXPECT_TRUE(funds().plans.empty());
}

// Measures the open day picker on the screen: the wheel has to start right below its bar, end
// inside the window and take touches at both ends.
TEST_F(FundDTViewTest, TheDayPickerShowsWholeUnderItsBar) {
    auto form = openForm();
    ASSERT_TRUE(phone.driver->tap(&form->decDays()));
    ASSERT_NE(form->numberPicker(), nullptr);
    // The positions are read only after this wait, so that they are those of the sheet in place.
    ASSERT_TRUE(waitForSheet());
    auto* wheel = form->numberPicker()->pickerView();
    ui::View* bar = phone.driver->findByText("选择扣款日");
    // Both pointers are used for the measuring that follows, so the test stops here if either
    // wasn't found.
    ASSERT_TRUE(wheel && bar);
    // Wheel and bar have different parents, so both areas are converted to the window's
    // coordinates before they are compared.
    const gfx::Rect wheelArea = wheel->convertRectTo(wheel->bounds(), nullptr);
    EXPECT_EQ(wheelArea.minY(), bar->convertRectTo(bar->bounds(), nullptr).maxY());
    EXPECT_LE(wheelArea.maxY(), phone.window->bounds().maxY());
    // The wheel's lowest rows take a finger as well as its top ones.
    for (double y : {wheelArea.minY() + 10, wheelArea.maxY() - 10}) {
        // Ten points in from the top and the bottom edge. A wheel can be drawn in full and still
        // miss touches where a parent's area ends, which the position checks alone wouldn't show.
        ui::View* hit = phone.window->hitTest({wheelArea.midX(), y}, nullptr);
        EXPECT_TRUE(hit && hit->isDescendantOfView(wheel)) << "at y " << y;
    }
    // The picture is taken only when a check above has failed.
    if (::testing::Test::HasFailure()) shot("fund-plan-day-picker-whole");
    form->checkDatePickerOK();
    // Confirming without turning the wheel keeps the day it opened on.
    EXPECT_EQ(title(form->decDays()), "每月1号");
}

// Spoils one entry at a time and expects the form's own message for it, with no plan request sent
// in any of the rounds.
TEST_F(FundDTViewTest, TheChecksStopBeforeAnythingIsSent) {
    auto form = openForm();
    struct Case {
        const char* code;
        const char* start;
        const char* end;
        const char* amount;
        const char* problem;
    };
    // Each row gets past the checks for the fields before the one it spoils. Row five starts one
    // day after it ends and is refused for its dates; the last two have equal dates and get as far
    // as the amount, so equal dates are no error.
    const Case cases[] = {
        {"", "20261210", "20271211", "200", "请输入基金代码"},
        {"99020", "20261210", "20271211", "200", "基金代码有误"},
        {"990201", "", "20271211", "200", "请设置开始日期"},
        {"990201", "20261210", "", "200", "请设置结束日期"},
        {"990201", "20261211", "20261210", "200", "请选择起始时间"},
        {"990201", "20261210", "20261210", "abc", "请输入每期投资金额"},
        {"990201", "20261210", "20261210", "", "请输入每期投资金额"},
    };
    for (const auto& c : cases) {
        // Clears what the round before left, above all the fee method, whose arrival typeCode
        // waits for.
        form->clearData();
        // A six-digit code is typed so that the fund is looked up. The empty and the five-digit
        // code are set directly, since waiting for their fee method would run out.
        if (std::string(c.code).size() == 6) {
            ASSERT_TRUE(typeCode(*form, c.code));
        } else {
            form->ofcode().setText(c.code);
        }
        // The button titles are where the form reads its dates, so setting them reaches values the
        // pickers wouldn't give, such as an empty one.
        form->startDate().setTitle(c.start, ui::ControlState::Normal);
        form->endDate().setTitle(c.end, ui::ControlState::Normal);
        form->price().setText(c.amount);
        modals.clear();
        form->actionOK();
        ASSERT_NE(modals.last(), nullptr) << c.problem;
        EXPECT_EQ(modals.last()->message(), c.problem);
        modals.press(0);
    }
    // Equal dates pass.
    form->price().setText("200");
    // The last round's code and dates are still on the form, so the amount is the one thing that
    // was missing and the confirmation comes up.
    form->actionOK();
    EXPECT_EQ(modals.last()->title(), "基金定投确认");
    // The confirmation is left unanswered, so not even the valid plan has been sent.
    EXPECT_EQ(sentCount("500", "61"), 0u);
}

// The successful path: date and day picked, the plan stored at the counter, then the form cleared
// and the fund list asked for again.
TEST_F(FundDTViewTest, APlanIsMadeAndTheFormStartsOver) {
    auto form = openForm();
    ASSERT_TRUE(typeCode(*form, "990101"));
    // A start date picked on the date panel.
    ASSERT_TRUE(phone.driver->tap(&form->startDate()));
    form->datePicker()->setDate(foundation::Date(1797489000)); // 2026-12-17
    // The date is set by code, so the change handler is called by hand to carry it to the button.
    form->pickerDateChange();
    EXPECT_EQ(title(form->startDate()), "20261217");
    ASSERT_TRUE(phone.driver->tap(&form->decDays()));
    // In the monthly cycle row 4 is the 5th, sent as sendday "5" with actionmode "0".
    form->numberPicker()->didSelectRow(*form->numberPicker()->pickerView(), 4, 0);
    form->checkDatePickerOK();
    EXPECT_EQ(title(form->decDays()), "每月5号");
    form->price().setText("300");
    shot("fund-plan-form");
    modals.clear();
    form->actionOK();
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_TRUE(waitForAlert("委托已提交，委托序号为"));
    EXPECT_EQ(sent("500", "61", "actionmode"), "0");
    EXPECT_EQ(sent("500", "61", "sendday"), "5");
    EXPECT_EQ(sent("500", "61", "begindate"), "20261217");
    ASSERT_EQ(funds().plans.size(), 1u);
    // Amounts are in thousandths: 300 typed is stored as 300000.
    EXPECT_EQ(funds().plans[0].amount, 300000);

    // Counted before the success alert is closed, as closing it clears the form and sends the list
    // request.
    const auto listed = sentCount("504", "24");
    modals.press(0);
    EXPECT_TRUE(form->ofcode().text().empty());
    EXPECT_TRUE(form->feeMethod().text().empty());
    // The start date falls back from the 17th to today, while the chosen day of the month stays.
    EXPECT_EQ(title(form->startDate()), "20261210");
    EXPECT_EQ(title(form->decDays()), "每月5号");
    ASSERT_TRUE(waitFor([&] { return sentCount("504", "24") == listed + 1; }));
}

// Cancels the second of two plans and checks the confirmation, the request and the list that is
// left.
TEST_F(FundDTViewTest, APlanIsDeletedFromThePlanList) {
    // Both plans are in the book before the page opens, so its first query finds them; they are
    // listed in the order they were added.
    addPlan("990101", "0", "5");
    addPlan("990201", "3", "2");
    auto list = std::make_shared<FundDTListView>(gfx::Rect{0, 76, 320, 340});
    phone.window->addSubview(list);
    list->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return list->rowCount() == 2; }));
    EXPECT_EQ(sent("500", "60", "unlist"), "|~overkind|overkind|actionmode|");
    phone.window->layoutIfNeeded();
    const auto& titles = list->grid().titleBar().titles();
    // These values may be in the records but must not get a column. The cycle is shown once, as a
    // word, with its code left out.
    for (const char* hidden : {"期满条件", "期满条件代码", "扣款周期代码", "基金名称"})
        EXPECT_EQ(std::count(titles.begin(), titles.end(), hidden), 0) << hidden;
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "扣款周期"), 1);
    shot("fund-plan-list");

    // A copy, so that its numbers can still be compared after the list has been loaded again.
    const auto record = list->record(1);
    modals.clear();
    list->rowSelected(1);
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "基金定投撤单确认");
    // The cycle is put into words, but the day appears as the counter stores it, a plain 2.
    EXPECT_EQ(modals.last()->message(), "操作类别:基金定投撤单\n委托序号:" + record.at("sno3") +
                                            "\n基金代码:990201\n基金名称:鹭岑消费行业\n扣款周期:每周\n扣款日期:2\n"
                                            "定投金额:500.00\n期满条件:日期区间\n开始日期:20261201\n结束日期:"
                                            "20271201\n申请日期:20261201");
    ASSERT_TRUE(modals.press("确认"));
    ASSERT_TRUE(waitForAlert("撤单请求请求已提交,委托序号为:"));
    EXPECT_EQ(sent("500", "61", "action"), "D");
    EXPECT_EQ(sent("500", "61", "orderamt"), "500.00");
    // In a cancel the end condition and the cycle go out empty, although both stand in the plan;
    // sendsn is sent as the listed record has it.
    EXPECT_EQ(sent("500", "61", "overkind"), "");
    EXPECT_EQ(sent("500", "61", "actionmode"), "");
    EXPECT_EQ(sent("500", "61", "sendsn"), record.at("sendsn"));
    const auto listed = sentCount("500", "60");
    modals.press(0);
    // Waits for both: the row count shows that the new reply is drawn, the send count that the
    // list was asked for exactly once more.
    ASSERT_TRUE(waitFor([&] { return list->rowCount() == 1 && sentCount("500", "60") == listed + 1; }));
    // The other plan must be the one left, which shows that the right row was cancelled.
    EXPECT_EQ(list->record(0).at("ofcode"), "990101");
}

} // namespace
