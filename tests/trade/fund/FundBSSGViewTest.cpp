// The purchase and subscription forms against the demo fund book: the fund
// list and its company filter, the information request, the risk prompt,
// the confirmation, the one-try order and its number, and the checks.
#include "FundOnFirmsim.h"

#include "trade/fund/FundBSSGView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/fund/FundFormGrid.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using fundtest::FundOnFirmsimTest;

// Opens a purchase or subscription form with its fund list loaded and finds rows by fund code. The
// tests then follow the same path: pick or type a fund, wait for its information, enter an amount
// and answer the prompts.
class FundBSSGViewTest : public FundOnFirmsimTest {
protected:
    template <class Form>
    std::shared_ptr<Form> open() {
        // Returns only once the list has rows, because the tests tap them straight away. The check
        // is an EXPECT since an ASSERT cannot be used in a function that returns a value.
        auto form = std::make_shared<Form>(gfx::Rect{0, 76, 320, 340});
        phone.window->addSubview(form);
        form->prepareSomething();
        EXPECT_TRUE(waitFor([&] { return !form->marketTableView().showArray().empty(); }));
        return form;
    }
    // Searches the rows now shown, so the result is a place in the narrowed list when a company
    // filter is on. Gives -1 when the code is not listed.
    int rowOf(const UIOfMarketTableView& list, const std::string& code) {
        for (std::size_t i = 0; i < list.showArray().size(); ++i)
            if (fundField(list.showArray()[i], "ofcode") == code) return int(i);
        return -1;
    }
};

// Covers the longest path: list, information, risk prompt, confirmation, order and the refresh
// after it. Each step relies on the one before, so most failures that would mislead later checks
// stop the test.
TEST_F(FundBSSGViewTest, APurchasePastTheRiskPromptIsNumberedAndHoldsTheCash) {
    auto form = open<FundBSSGView>();
    auto& list = form->marketTableView();
    // The purchase form asks for funds with status 2, the subscription form for those with status
    // 1.
    EXPECT_EQ(sent("504", "24", "status"), "2");
    EXPECT_EQ(sent("504", "24", "unlist"), "|poststr|~shareclass|tacode|ofname|ofcode|");
    EXPECT_EQ(sent("504", "24", "count"), "9999");
    EXPECT_EQ(sent("504", "24", "poststr"), "");
    ASSERT_EQ(list.showArray().size(), 5u);
    EXPECT_EQ(list.table().lockTitleBar()->titles(), (std::vector<std::string>{"基金名称"}));
    const auto& titles = list.table().titleBar().titles();
    // The TA代码 column is kept out of sight, yet its value is still needed: the tapped row supplies
    // the tacode 05 in the requests below.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "TA代码"), 0);

    // The riskiest fund: the information carries a risk text.
    ASSERT_TRUE(tapRow(list, rowOf(list, "990301")));
    EXPECT_EQ(form->ofname().text(), "汀澜增长混合");
    // The name comes from the row at once, but the usable cash arrives with the information reply,
    // so this wait also covers the value and the risk text.
    ASSERT_TRUE(waitFor([&] { return !form->usableFunds().text().empty(); }));
    EXPECT_EQ(sent("100", "24", "trdid"), "240022");
    EXPECT_EQ(sent("100", "24", "tacode"), "05");
    EXPECT_EQ(sent("100", "24", "moneytype"), "0");
    EXPECT_EQ(form->usableFunds().text(), "100000.00");
    EXPECT_EQ(form->value().text(), "3.210");
    // A risk text in errmsg is what puts the risk prompt ahead of the confirmation.
    ASSERT_TRUE(form->errmsg() && !form->errmsg()->empty());

    form->price().setText("2000.5");
    shot("fund-purchase-form");
    modals.clear();
    ASSERT_TRUE(phone.driver->tap(&form->btnOK()));
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "风险提示");
    EXPECT_TRUE(modals.last()->message().ends_with("\n是否确认申购"));
    EXPECT_EQ(modals.last()->tag(), FundBSSGView::kRiskTag);
    // Accepting the risk sends nothing yet; it opens the confirmation, which has to be accepted as
    // well.
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "基金申购确认");
    EXPECT_EQ(modals.last()->message(), "操作类别:基金申购\n基金代码:990301\n基金名称:汀澜增长混合\n申购金额:2000.5\n");
    shot("fund-purchase-confirm");
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_TRUE(waitForAlert("委托已提交，委托序号为"));
    EXPECT_EQ(modals.last()->tag(), FundBSSGView::kResultTag);
    EXPECT_EQ(sent("500", "35", "orderamt"), "2000.5");
    EXPECT_EQ(sent("500", "35", "tacode"), "05");
    // One confirmation may lead to one order only; a repeated send would buy twice.
    EXPECT_EQ(sentCount("500", "35"), 1u);
    const auto orders = funds().orders;
    ASSERT_EQ(orders.size(), 3u); // after the two confirmed ones of the demo book
    // The number shown to the customer must be the one the book gave to the newest order.
    EXPECT_EQ(modals.last()->message(), "委托已提交，委托序号为" + orders.back().sno);
    // Cash is kept in thousandths: 100000.00 is 100000000 and the amount of 2000.5 is 2000500.
    EXPECT_EQ(cash().available, 100000000 - 2000500);

    // Closing the result clears the form and asks the list again, from the last row held.
    const auto listed = sentCount("504", "24");
    modals.press(0);
    EXPECT_TRUE(form->ofcode().text().empty());
    EXPECT_TRUE(form->usableFunds().text().empty());
    ASSERT_TRUE(waitFor([&] { return sentCount("504", "24") == listed + 1; }));
    EXPECT_EQ(sent("504", "24", "poststr"), "5");
}

// Refusing the risk must end the order there, with no confirmation, no request and the amount
// still in the field.
TEST_F(FundBSSGViewTest, CancellingTheRiskPromptLeavesTheFormAsItWas) {
    auto form = open<FundBSSGView>();
    ASSERT_TRUE(tapRow(form->marketTableView(), rowOf(form->marketTableView(), "990301")));
    // The prompt depends on the risk text, so the order must not be started before the information
    // has arrived.
    ASSERT_TRUE(waitFor([&] { return form->errmsg().has_value(); }));
    form->price().setText("100");
    modals.clear();
    form->actionOK();
    ASSERT_TRUE(modals.press("取消"));
    // Counted since the clear above: the risk prompt is the only modal, so no confirmation
    // followed it.
    EXPECT_EQ(modals.count(), 1u);
    EXPECT_EQ(form->price().text(), "100");
    EXPECT_EQ(sentCount("500", "35"), 0u);
}

// Letters are raised as they are typed, and the information request waits for the full six
// characters: ABC12 sends nothing, ABC123 sends one that the counter refuses.
TEST_F(FundBSSGViewTest, ATypedCodeIsRaisedAndAskedForAtItsSixthCharacter) {
    auto form = open<FundBSSGView>();
    form->ofcode().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("abc12"));
    EXPECT_EQ(form->ofcode().text(), "ABC12");
    EXPECT_EQ(sentCount("100", "24"), 0u);
    // Cleared before the last character, so the next modal to appear can only be the answer to it.
    modals.clear();
    ASSERT_TRUE(phone.driver->type("3"));
    ASSERT_TRUE(waitFor([&] { return modals.last() != nullptr; }));
    EXPECT_EQ(sent("100", "24", "ofcode"), "ABC123");
    EXPECT_EQ(sent("100", "24", "tacode"), "");
    EXPECT_EQ(modals.last()->title(), TradeAlerts::kErrorTitle);
    EXPECT_EQ(modals.last()->message(), "基金代码不存在");
    modals.press(0);

    // A fund within the customer's tolerance goes straight to the confirmation.
    form->ofcode().becomeFirstResponder();
    // Taking focus again empties the refused code, so the next six characters form a code of their
    // own.
    EXPECT_TRUE(form->ofcode().text().empty());
    ASSERT_TRUE(phone.driver->type("990201"));
    ASSERT_TRUE(waitFor([&] { return form->ofname().text() == "鹭岑消费行业"; }));
    // The form holds a tacode after a typed code too, although no row was tapped.
    EXPECT_EQ(form->tacode(), "33");
    form->price().setText("500");
    modals.clear();
    form->actionOK();
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->tag(), FundBSSGView::kConfirmTag);
}

// Fills the fields directly, so each case sets exactly the state to be judged, and every refusal
// must come from the form itself.
TEST_F(FundBSSGViewTest, TheChecksStopAnOrderBeforeItIsSent) {
    auto form = open<FundBSSGView>();
    struct Case {
        const char* code;
        const char* name;
        const char* amount;
        const char* message;
    };
    // The code is judged before the amount. A full code with no name is as wrong as a short one,
    // because the name shows that the fund was found. An amount of 0.000 is treated like an empty
    // one.
    for (const Case& c : {Case{"", "", "", "请输入基金代码"}, Case{"99020", "鹭岑消费行业", "100", "基金代码有误"},
                          Case{"990201", "", "100", "基金代码有误"}, Case{"990201", "鹭岑消费行业", "", "请输入申购金额"},
                          Case{"990201", "鹭岑消费行业", "0.000", "请输入申购金额"}}) {
        form->ofcode().setText(c.code);
        form->ofname().setText(c.name);
        form->price().setText(c.amount);
        modals.clear();
        form->actionOK();
        ASSERT_TRUE(modals.last()) << c.message;
        EXPECT_EQ(modals.last()->title(), TradeAlerts::kTipTitle);
        EXPECT_EQ(modals.last()->message(), c.message);
        modals.press(0);
    }
    EXPECT_EQ(sentCount("500", "35"), 0u);
}

// The form does not compare the amount with the usable cash; 200000 against 100000.00 is sent and
// the counter refuses it.
TEST_F(FundBSSGViewTest, TheCounterRefusesMoreThanTheUsableCash) {
    auto form = open<FundBSSGView>();
    ASSERT_TRUE(tapRow(form->marketTableView(), rowOf(form->marketTableView(), "990201")));
    ASSERT_TRUE(waitFor([&] { return !form->usableFunds().text().empty(); }));
    form->price().setText("200000");
    modals.clear();
    form->actionOK();
    // One press is enough here: this fund raises no risk prompt, so the first modal is already the
    // confirmation.
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->title() == TradeAlerts::kErrorTitle; }));
    EXPECT_EQ(modals.last()->message(), "可用资金不足");
    // After a refusal the amount stays for the customer to correct, and the book still has just
    // its two demo orders.
    EXPECT_EQ(form->price().text(), "200000");
    EXPECT_EQ(funds().orders.size(), 2u);
}

// The same steps as a purchase, but with its own list status, trdid and order request, and with
// the list narrowed by company before a row is tapped.
TEST_F(FundBSSGViewTest, TheSubscriptionFormListsFundsOnOfferByCompany) {
    auto form = open<FundBSRGView>();
    auto& list = form->marketTableView();
    EXPECT_EQ(sent("504", "24", "status"), "1");
    ASSERT_EQ(list.showArray().size(), 2u);
    // The first entry stands for all funds, so three entries mean two companies.
    ASSERT_EQ(list.companies().size(), 3u);
    EXPECT_EQ(list.companies()[0].taname, "全部基金");

    modals.clear();
    ASSERT_TRUE(phone.driver->tap(list.companyButton()));
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->tag(), UIOfMarketTableView::kCompanySheetTag);
    auto* sheet = modals.topList();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->items(), (std::vector<std::string>{"全部基金", "岚峰基金", "汀澜基金"}));
    shot("fund-company-sheet");
    // Index 2 is 汀澜基金 and leaves one of the two funds.
    ASSERT_TRUE(modals.choose(2));
    ASSERT_EQ(list.showArray().size(), 1u);

    // The narrowed row goes to the form, not the row at that place in the full list.
    ASSERT_TRUE(tapRow(list, 0));
    EXPECT_EQ(form->ofcode().text(), "990309");
    ASSERT_TRUE(waitFor([&] { return !form->usableFunds().text().empty(); }));
    EXPECT_EQ(sent("100", "24", "trdid"), "240020");
    form->price().setText("1000");
    modals.clear();
    form->actionOK();
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "风险提示");
    EXPECT_TRUE(modals.last()->message().ends_with("\n是否确认认购"));
    ASSERT_TRUE(modals.press("确定"));
    EXPECT_EQ(modals.last()->title(), "基金认购确认");
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_TRUE(waitForAlert("委托已提交"));
    EXPECT_EQ(sent("500", "34", "orderamt"), "1000");
    EXPECT_EQ(funds().orders.back().business, "认购");
    shot("fund-subscription-result");
}

// Tests the filter functions without a form or a counter. Each case gives the text before the edit
// and what is typed: 12.55 may take a third decimal, 12.555 may not take a fourth. An empty edit,
// which is a deletion, and a newline pass even when the text is full. A point typed first gets its
// own result, so a zero can be put before it.
TEST(FundAmountFilterTest, DigitsOnePointAndThreeDecimals) {
    using fundform::AmountEdit;
    struct Case {
        const char* text;
        const char* typed;
        AmountEdit expected;
    };
    for (const Case& c : {Case{"", ".", AmountEdit::WriteZeroPoint}, Case{"", "5", AmountEdit::Accept},
                          Case{"12", "a", AmountEdit::Refuse}, Case{"12.5", ".", AmountEdit::Refuse},
                          Case{"12.55", "5", AmountEdit::Accept}, Case{"12.555", "5", AmountEdit::Refuse},
                          Case{"12.555", "", AmountEdit::Accept}, Case{"12", "\n", AmountEdit::Accept},
                          Case{".5", "5", AmountEdit::Accept}})
        EXPECT_EQ(fundform::judgeAmount(c.text, c.typed), c.expected) << c.text << " + " << c.typed;
    EXPECT_TRUE(fundform::acceptsCodeCharacter("a"));
    EXPECT_FALSE(fundform::acceptsCodeCharacter("-"));
    // Only the last letter is raised, which is enough when it is applied after each typed
    // character.
    EXPECT_EQ(fundform::raiseLastLetter("abc"), "abC");
}

} // namespace
