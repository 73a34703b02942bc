// The conversion and dividend-method forms on the customer's holdings.
#include "FundOnFirmsim.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/fund/FundBSChangeView.h"
#include "trade/fund/FundBSMethodView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using fundtest::FundOnFirmsimTest;

// Tapping a holding fills the source side and typing a code fills the target side, each with its
// own wait. The first order is too large and is refused by the counter; the second goes through
// with the same two funds.
TEST_F(FundOnFirmsimTest, AConversionIntoARiskierFundPromptsFirstAndMovesTheUnits) {
    auto form = std::make_shared<FundBSChangeView>(gfx::Rect{0, 76, 320, 340});
    phone.window->addSubview(form);
    form->prepareSomething();
    auto& list = form->marketTableView();
    ASSERT_TRUE(waitFor([&] { return list.showArray().size() == 2; }));
    // This form asks for holdings with status 5, the dividend form below with status 4.
    EXPECT_EQ(sent("500", "41", "status"), "5");

    ASSERT_TRUE(tapRow(list, 0));
    ASSERT_TRUE(waitFor([&] { return form->maxbsVol().text() == "5000.00"; }));
    EXPECT_EQ(form->ofname().text(), "岚峰成长混合");
    form->inturnofcode().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("990102"));
    ASSERT_TRUE(waitFor([&] { return form->inturnofname().text() == "岚峰大盘精选"; }));
    EXPECT_EQ(sent("100", "24", "trdid"), "240036");
    // A typed code has no list row to take a tacode from, so the request carries it empty.
    EXPECT_EQ(sent("100", "24", "tacode"), "");
    EXPECT_EQ(form->ofname().text(), "岚峰成长混合"); // the source stays
    form->price().setText("6000");                    // above the maximum: the counter judges

    struct Case {
        const char* target;
        const char* targetName;
        const char* units;
        const char* message;
    };
    // Each case breaks one input and leaves the others usable, so the message points at a single
    // check. A five-character code is refused even with a name beside it, and 0 units count as
    // none entered.
    for (const Case& c : {Case{"", "", "1", "请输入转入基金代码"}, Case{"99010", "岚峰大盘精选", "1", "转入基金代码有误"},
                          Case{"990102", "岚峰大盘精选", "0", "请输入转换基金份额"}}) {
        // The looked-up target and the 6000 units are put back after each case, because the order
        // below is placed with them and no new lookup is made.
        const std::string keepCode = form->inturnofcode().text(), keepName = form->inturnofname().text(),
                          keepUnits = form->price().text();
        form->inturnofcode().setText(c.target);
        form->inturnofname().setText(c.targetName);
        form->price().setText(c.units);
        modals.clear();
        form->actionOK();
        ASSERT_TRUE(modals.last());
        EXPECT_EQ(modals.last()->message(), c.message);
        modals.press(0);
        form->inturnofcode().setText(keepCode);
        form->inturnofname().setText(keepName);
        form->price().setText(keepUnits);
    }

    modals.clear();
    form->actionOK();
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "风险提示");
    EXPECT_TRUE(modals.last()->message().ends_with("\n是否确认认购"));
    // The confirmation follows the risk prompt at once, so it can be read without waiting.
    ASSERT_TRUE(modals.press("确定"));
    EXPECT_EQ(modals.last()->message(), "操作类别:基金转换\n基金代码:990101\n基金名称:岚峰成长混合\n转入代码:990102\n"
                                        "转入名称:岚峰大盘精选\n转换份额:6000");
    shot("fund-convert-confirm");
    ASSERT_TRUE(modals.press("确定"));
    // Waiting for the error title keeps the wait from ending on an earlier modal. 6000 units are
    // more than the 5000 available, and the form let them through to the counter.
    ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->title() == TradeAlerts::kErrorTitle; }));
    EXPECT_EQ(modals.last()->message(), "可用份额不足");
    modals.press(0);

    // The refusal left both funds in the form, so only the units change. The two presses answer
    // the risk prompt and then the confirmation.
    form->price().setText("1500");
    modals.clear();
    form->actionOK();
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_TRUE(waitForAlert("委托已提交，委托序号为"));
    const auto entries = server.log().entriesFor("500", "38");
    // The latest entry is the accepted order; the attempt with 6000 units comes before it.
    const auto& call = entries.back().envelope;
    EXPECT_EQ(call.value("otherofcode"), "990102");
    EXPECT_EQ(call.value("orderqty"), "1500");
    EXPECT_EQ(call.value("FID_YWDM"), "036");
    EXPECT_EQ(call.value("FID_FHFS"), "1");
    EXPECT_EQ(call.value("FID_JJZH"), "");
    // The fund book counts units in thousandths: 5000 less 1500 leaves 3500, stored as 3500000.
    EXPECT_EQ(funds().holding("990101")->available, 3500000);
    modals.press(0);
    EXPECT_TRUE(form->inturnofcode().text().empty());
}

// Works without the holdings list: the source code is typed, so the maximum has to come from the
// lookup and not from a tapped row.
TEST_F(FundOnFirmsimTest, ANewSourceCodeClearsTheTargetAndShowsTheUnitsFreeToConvert) {
    // 700 of the 1000 units are held by an open redemption: only 300 can go.
    books->with([](firmsim::counter::Counter& c) {
        // The books are changed before the form asks for them. In thousandths, units of 1000000
        // are 1000 and available of 300000 is the 300.00 expected at the end; a form showing the
        // total would give 1000.00.
        auto* held = firmsim::counter::FundBook::of(c).of(c.customers().front()).holding("990201");
        held->units = 1000000;
        held->available = 300000;
    });
    auto form = std::make_shared<FundBSChangeView>(gfx::Rect{0, 76, 320, 340});
    phone.window->addSubview(form);
    form->inturnofcode().setText("990102");
    form->inturnofname().setText("岚峰大盘精选");
    // Focus alone clears the target, before any character of the new source code is typed.
    form->ofcode().becomeFirstResponder();
    EXPECT_TRUE(form->inturnofcode().text().empty());
    EXPECT_TRUE(form->inturnofname().text().empty());
    ASSERT_TRUE(phone.driver->type("990201"));
    ASSERT_TRUE(waitFor([&] { return form->ofname().text() == "鹭岑消费行业"; }));
    EXPECT_EQ(form->maxbsVol().text(), "300.00");
}

// Changes the method of the second holding from 红利转投 to 现金分红 and follows the change through the
// confirmation, the request, the book and the list.
TEST_F(FundOnFirmsimTest, TheDividendMethodIsSetOnTheHolding) {
    auto form = std::make_shared<FundBSMethodView>(gfx::Rect{0, 76, 320, 340});
    phone.window->addSubview(form);
    form->prepareSomething();
    auto& list = form->marketTableView();
    ASSERT_TRUE(waitFor([&] { return list.showArray().size() == 2; }));
    EXPECT_EQ(sent("500", "41", "status"), "4");
    ASSERT_TRUE(tapRow(list, 1));
    EXPECT_EQ(fundField(list.showArray()[1], "~divmethod"), "红利转投");
    // The fund's value is not read from the row: the tap sends a request for this one code, and
    // the value field fills when the reply comes.
    ASSERT_TRUE(waitFor([&] { return sentCount("500", "102") == 1; }));
    EXPECT_EQ(sent("500", "102", "ofcodes"), "990201");
    EXPECT_EQ(sent("500", "102", "count"), "1");
    ASSERT_TRUE(waitFor([&] { return form->value().text() == "2.456"; }));

    modals.clear();
    ASSERT_TRUE(phone.driver->tap(&form->bonusButton()));
    ASSERT_TRUE(modals.choose(1));
    // The reset empties the fund but not the chosen method, so the row has to be tapped again
    // before the order.
    form->reset();
    EXPECT_EQ(form->bonusIndex(), 1); // kept across a reset
    ASSERT_TRUE(tapRow(list, 1));
    // Needs the name and the second request together; the count rules out the request from the
    // first tap.
    ASSERT_TRUE(waitFor([&] { return !form->ofname().text().empty() && sentCount("500", "102") == 2; }));
    modals.clear();
    form->actionOK();
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "基金分红确认");
    EXPECT_EQ(modals.last()->message(), "操作类别:基金分红设置\n基金代码:990201\n基金名称:鹭岑消费行业\n分红方式:现金分红");
    shot("fund-dividend-confirm");
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_TRUE(waitForAlert("委托已提交"));
    EXPECT_EQ(sent("500", "39", "dividmethod"), "1");
    EXPECT_EQ(funds().holding("990201")->divMethod, "1");
    modals.press(0);
    // The row must show the new method after the result is closed, which proves that the list was
    // refreshed and not only the book.
    ASSERT_TRUE(waitFor([&] { return fundField(list.showArray().at(1), "~divmethod") == "现金分红"; }));
}

} // namespace
