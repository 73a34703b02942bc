// The fund holdings' cost reset on the demo fund book: the new reference
// cost typed on the keypad, its checks, the one-try request and the list
// asked again; and the profit column's colours.
#include "FundOnFirmsim.h"

#include "trade/framework/UICustomKeyBoard.h"
#include "trade/fund/FundCCView.h"
#include "trade/support/RecordSetBuilder.h"
#include "ui/Button.h"
#include "ui/TextField.h"

namespace {

using fundtest::FundOnFirmsimTest;

// Gives each test a loaded holdings page and a short way to the cost alert of one row.
class FundCCViewTest : public FundOnFirmsimTest {
protected:
    // Returns the page with both holdings loaded and laid out. The check is an EXPECT because
    // ASSERT macros return without a value and can't be used in a function that returns one; a
    // failed wait is reported, but the test goes on.
    std::shared_ptr<FundCCView> open() {
        auto page = std::make_shared<FundCCView>(gfx::Rect{0, 76, 320, 340});
        phone.window->addSubview(page);
        page->prepareSomething();
        EXPECT_TRUE(waitFor([&] { return page->rowCount() == 2; }));
        phone.window->layoutIfNeeded();
        return page;
    }
    // Selects the row, presses "重置成本" in its menu and waits until the input alert is on top.
    // Returns false if the button is missing or the alert doesn't come, so callers wrap it in
    // ASSERT_TRUE before touching the price field.
    bool openCostAlert(FundCCView& page, int row) {
        modals.clear();
        page.rowSelected(row);
        if (!modals.press("重置成本")) return false;
        return waitFor([&] { return modals.top() && modals.top()->title() == "重置成本"; });
    }
};

TEST_F(FundCCViewTest, TheCostResetRefusesPricesNotAboveZero) {
    auto page = open();
    // An empty field and three ways to write zero, the unfinished "0." among them: all get the
    // same message.
    for (const char* typed : {"", "0", "0.", "0.000"}) {
        ASSERT_TRUE(openCostAlert(*page, 0)) << typed;
        page->m_newPriceField()->setText(typed);
        ASSERT_TRUE(modals.press("确定"));
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->message(), "调整价格不能为0") << typed;
        // Closes the refusal so that the next round can open the row menu and the alert afresh.
        modals.press(0);
    }
    // "取消" in the input alert leaves everything as it was.
    ASSERT_TRUE(openCostAlert(*page, 0));
    page->m_newPriceField()->setText("2");
    // Counted with the input alert already open: an equal count after "取消" means that no
    // confirmation or error followed.
    const auto shown = modals.count();
    ASSERT_TRUE(modals.press("取消"));
    EXPECT_EQ(modals.count(), shown);
    // Covers the whole test: neither the four refusals nor the cancel sent a cost request.
    EXPECT_EQ(sentCount("500", "204"), 0u);
}

TEST_F(FundCCViewTest, ANewCostIsSentWithTheHoldingsAccountAndTheListAskedAgain) {
    auto page = open();
    // The expected name, old cost and accounts below all belong to this fund, so the test stops
    // here if row 0 is another one.
    ASSERT_EQ(page->record(0).at("ofcode"), "990101");
    ASSERT_TRUE(openCostAlert(*page, 0));
    shot("fund-holdings-cost-alert");
    // The keypad comes up as a modal of its own, which is why the loop looks for its keys in the
    // latest modal.
    page->showKeyBoard(page->m_newPriceField());
    for (const char* key : {"1", ".", "0", "5"}) {
        auto* keypad = modals.last()->content<UICustomKeyBoard>();
        ASSERT_NE(keypad, nullptr);
        ASSERT_TRUE(phone.driver->tap(keypad->keyWithTitle(key)));
    }
    page->onKeyPressed("OK");
    EXPECT_EQ(page->m_newPriceField()->text(), "1.05");
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "重置成本确认");
    // The old cost appears as the counter wrote it, 1.100, and the new one as typed, 1.05, without
    // a padded zero.
    EXPECT_EQ(modals.last()->message(), "确认要把岚峰成长混合[990101]参考成本从1.100修改为1.05吗？");
    ASSERT_TRUE(modals.press("确认"));
    ASSERT_TRUE(waitForAlert("重置成本的请求已提交"));
    EXPECT_EQ(sent("500", "204", "transacc"), "");
    EXPECT_EQ(sent("500", "204", "taacc"), "980012345678");
    EXPECT_EQ(sent("500", "204", "tacode"), "98");
    EXPECT_EQ(sent("500", "204", "currentcost"), "1.05");
    // Costs are kept in thousandths: 1.05 becomes 1050, and the list later writes it as 1.050.
    EXPECT_EQ(funds().holding("990101")->cost, 1050);
    // Taken before the alert closes, since closing it asks for the list again; the wait then looks
    // for exactly one more request.
    const auto listed = sentCount("500", "41");
    modals.press(0);
    ASSERT_TRUE(waitFor([&] { return sentCount("500", "41") == listed + 1; }));
    ASSERT_TRUE(waitFor([&] { return page->record(0).at("currentcost") == "1.050"; }));
}

// The profit column by its sign: a gain red, a loss green, none at all
// (0.00 as the counter writes it) white.
TEST(FundCCViewRecipeTest, TheProfitIsColouredByItsSign) {
    // Turns a colour into a word, so that a failed check prints "red" or "green" instead of colour
    // components.
    const auto colourOf = [](gfx::Color c) -> std::string {
        if (c == gfx::Color::rgb255(255, 0, 0)) return "red";
        if (c == gfx::Color::rgb255(0, 255, 0)) return "green";
        return c == gfx::Color::whiteColor() ? "white" : "another colour";
    };
    const std::pair<const char*, const char*> cases[] = {
        {"3", "red"}, {"0.01", "red"}, {"-12.5", "green"}, {"0.00", "white"}, {"", "white"}};
    for (const auto& [profit, colour] : cases) {
        const auto set = tradetest::recordSet({"ofname", "ofcode", "proincome", "currentcost"},
                                              {{"岚峰成长混合", "990101", profit, "1.100"}});
        // The rows are built straight from a record set and the page's recipe, so neither a phone
        // window nor a counter is needed.
        const TradeGridRows rows(set, FundCCView::recipe());
        ASSERT_EQ(rows.rowCount(), 1);
        ASSERT_EQ(rows.textCount(0), 4);
        EXPECT_EQ(colourOf(rows.color(0, 2)), colour) << "profit " << profit;
        // Column 2 is the profit and column 3 the cost: the colour must stay on its own cell and
        // not spread over the row.
        EXPECT_EQ(colourOf(rows.color(0, 3)), "white") << "the cost beside it";
    }
}

} // namespace
