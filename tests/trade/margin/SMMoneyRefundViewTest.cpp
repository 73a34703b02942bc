// Cash repayment against the demo margin account: the debt on opening, the
// amount check, the confirmation, the repayment and the debt asked again.
#include "MarginOnFirmsim.h"

#include "trade/margin/SMMoneyRefundView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "ui/Button.h"
#include "ui/KeyboardNotifications.h"
#include "ui/KeyboardView.h"
#include "ui/TextField.h"

namespace {

using margintest::MarginOnFirmsim;

// Adds nothing to the base; it only gives these tests a suite name of their own, while the credit
// login and page registration come from the base's SetUp.
class SMMoneyRefundViewTest : public MarginOnFirmsim {};

// Follows one repayment through both balances: the debt goes from 15000.00 to 10000.00 and the
// available funds from 200000.00 to 195000.00, each by the 5000 sent.
TEST_F(SMMoneyRefundViewTest, RepaysInCashAndAsksForTheDebtAgain) {
    auto page = std::make_shared<SMMoneyRefundView>(pageFrame);
    phone.window->addSubview(page);
    phone.window->layoutIfNeeded();
    // The debt text stays empty until the first query is answered, so the figures below can be
    // read only after this wait.
    ASSERT_TRUE(waitFor([&] { return !page->debt().empty(); }));
    EXPECT_EQ(sent("600", "275", "moneytype"), "0");
    EXPECT_EQ(page->debt(), "15000.00");
    EXPECT_EQ(page->fundavl(), "200000.00");
    shot("margin-cash-repay");

    // An empty field and both spellings of zero must meet the same refusal. The recorder is
    // cleared each round, so an alert left by the previous amount cannot satisfy the check.
    for (const char* amount : {"", "0", "0.00"}) {
        page->refundField().setText(amount);
        modals.clear();
        page->submitRefund();
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->message(), "请输入还款金额") << amount;
        modals.press(0);
    }
    page->refundField().setText("5000");
    modals.clear();
    page->submitRefund();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "现金还款交易确认");
    EXPECT_EQ(modals.last()->message(), "操作类别:现金还款\n       币种:人民币\n还款金额:5000\n是否确认以上现金还款交易委托?");
    ASSERT_TRUE(modals.press("现金还款"));
    ASSERT_TRUE(waitForAlert("已经现金还款"));
    EXPECT_EQ(modals.last()->message(), "已经现金还款5000.00元");
    EXPECT_EQ(sent("500", "76", "fundeffect"), "5000");
    // Counted while the success alert is still up. Exactly one more debt query may follow, which
    // ties the refresh to closing the alert.
    const std::size_t asked = server.log().entriesFor("600", "275").size();
    modals.press(0);
    // Waits for the new figure itself, since a wait for any non-empty debt could end on the old
    // 15000.00.
    ASSERT_TRUE(waitFor([&] { return page->debt() == "10000.00"; }));
    EXPECT_EQ(server.log().entriesFor("600", "275").size(), asked + 1);
    EXPECT_EQ(page->fundavl(), "195000.00");
}

// The page lets 20000 through to the confirmation although the debt is 15000.00; the refusal
// arrives only after the order is confirmed.
TEST_F(SMMoneyRefundViewTest, MoreThanTheDebtIsRefusedAndAnotherCurrencyAsksAgain) {
    auto page = std::make_shared<SMMoneyRefundView>(pageFrame);
    phone.window->addSubview(page);
    ASSERT_TRUE(waitFor([&] { return !page->debt().empty(); }));
    page->refundField().setText("20000");
    page->submitRefund();
    ASSERT_TRUE(modals.press("现金还款"));
    ASSERT_TRUE(waitFor([&] { return modals.last() && modals.last()->title() == "错误提示"; }));
    EXPECT_EQ(modals.last()->message(), "还款金额超过负债金额");
    modals.press(0);
    // Choosing another currency must empty the debt at once, before the new answer, so that a
    // figure is not read under the wrong currency.
    page->menuSelected(2);
    EXPECT_TRUE(page->debt().empty());
    ASSERT_TRUE(waitForAnswer([&] { return sent("600", "275", "moneytype") == "2"; }));
}

} // namespace

namespace {

TEST_F(SMMoneyRefundViewTest, ATransportFailureReadsInFullWidthBrackets) {
    // Set up before the page, so that the debt query made on opening is the one failed below.
    tradetest::FakeTradeNetwork net;
    auto page = std::make_shared<SMMoneyRefundView>(pageFrame);
    phone.window->addSubview(page);
    phone.window->layoutIfNeeded();
    modals.clear();
    ASSERT_TRUE(net.fail(SMMoneyRefundView::kDebtKey, {"网络中断", 4}));
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->message(), "网络中断［4］");
}

// The amount is typed with the table raised by 80, above the keyboard; the
// keyboard's Done key, like "重置", takes the keyboard away and brings the
// table back.
TEST_F(SMMoneyRefundViewTest, TheAmountIsTypedAboveTheKeyboardUntilDone) {
    // The keyboard has to be drawn, because the test measures its frame and taps one of its keys.
    ui::Keyboard::shared().setDrawsKeyboard(true);
    auto page = std::make_shared<SMMoneyRefundView>(pageFrame);
    phone.window->addSubview(page);
    ASSERT_TRUE(waitFor([&] { return !page->debt().empty(); }));
    phone.window->layoutIfNeeded();
    ui::TableView& table = page->m_funTableView();
    ui::TextField& amount = page->refundField();
    // Done keeps the text and "重置" empties it, so the second round begins with what the first
    // typed. The expected text is therefore built on the current one: "12" becomes "1212".
    for (const char* close : {"Done", "重置"}) {
        SCOPED_TRACE(close);
        ASSERT_TRUE(phone.driver->tap(&amount));
        phone.advance(0.3);
        phone.window->layoutIfNeeded();
        EXPECT_EQ(table.frame().y(), -SMMoneyRefundView::kAmountRaise);
        ui::KeyboardView* keyboard = ui::Keyboard::shared().view();
        ASSERT_NE(keyboard, nullptr);
        // The field's bottom edge is converted to window coordinates; it may touch the keyboard's
        // top edge but not pass below it.
        EXPECT_LE(amount.convertRectTo(amount.bounds(), nullptr).maxY(), keyboard->frame().minY());
        const std::string typed = amount.text() + "12";
        ASSERT_TRUE(phone.driver->type("12"));
        EXPECT_EQ(amount.text(), typed);
        if (std::string(close) == "Done") {
            const ui::KeyboardView::Key* done = keyboard->keyLabelled("Done");
            ASSERT_NE(done, nullptr) << "the return key reads Done";
            // The key's frame is relative to the keyboard, while the tap needs a point in the
            // window.
            phone.driver->tapAt(keyboard->convertPointTo(done->frame.center(), nullptr));
            EXPECT_EQ(amount.text(), typed);
        } else {
            ASSERT_TRUE(phone.driver->tap(phone.driver->findByText("重置")));
            EXPECT_EQ(amount.text(), "");
        }
        phone.advance(0.3);
        EXPECT_FALSE(amount.isFirstResponder());
        EXPECT_EQ(ui::Keyboard::shared().view(), nullptr);
        EXPECT_EQ(table.frame().y(), 0);
    }
}

} // namespace

namespace {

// A repayment sent with the keyboard still up: the reply rebuilds the rows,
// the amount field leaves the window and the keyboard goes; the table comes
// back with it, 币种 and 可用金额 on screen again.
TEST_F(SMMoneyRefundViewTest, ARepaymentSentWithTheKeyboardUpBringsTheTableBack) {
    ui::Keyboard::shared().setDrawsKeyboard(true);
    auto page = std::make_shared<SMMoneyRefundView>(pageFrame);
    phone.window->addSubview(page);
    ASSERT_TRUE(waitFor([&] { return !page->debt().empty(); }));
    phone.window->layoutIfNeeded();
    ui::TableView& table = page->m_funTableView();
    ASSERT_TRUE(phone.driver->tap(&page->refundField()));
    phone.advance(0.3);
    ASSERT_TRUE(phone.driver->type("100"));
    phone.window->layoutIfNeeded();
    // Without this precondition the final check for 0 would also pass on a table that had never
    // been raised.
    ASSERT_EQ(table.frame().y(), -SMMoneyRefundView::kAmountRaise);
    // The page's button and the confirmation's button share a caption, so the second tap goes
    // through the modal lookup.
    ASSERT_TRUE(phone.driver->tap(phone.driver->findByText("现金还款")));
    ASSERT_TRUE(phone.driver->tapModalButton("现金还款"));
    ASSERT_TRUE(waitForAlert("已经现金还款"));
    ASSERT_TRUE(phone.driver->tapModalButton("关闭"));
    // 15000.00 less the 100 typed; once this shows, the refreshed debt has arrived and the layout
    // can be measured.
    ASSERT_TRUE(waitFor([&] { return page->debt() == "14900.00"; }));
    phone.advance(0.3);
    phone.window->layoutIfNeeded();
    EXPECT_EQ(ui::Keyboard::shared().view(), nullptr);
    EXPECT_EQ(table.frame().y(), 0);
    // The page, the currency button and the caption are all compared in window coordinates, so a
    // table left raised would show as a smaller minY than the page's.
    const gfx::Rect area = page->convertRectTo(page->bounds(), nullptr);
    const gfx::Rect currency = page->moneyNameBtn().convertRectTo(page->moneyNameBtn().bounds(), nullptr);
    EXPECT_GE(currency.minY(), area.minY()) << "币种 above the page";
    ui::View* available = phone.driver->findByText("可用金额:");
    ASSERT_NE(available, nullptr);
    EXPECT_GE(available->convertRectTo(available->bounds(), nullptr).minY(), area.minY());
    if (::testing::Test::HasFailure()) shot("margin-cash-repay-after-keyboard");
}

} // namespace
