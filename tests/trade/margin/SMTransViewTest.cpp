// The bank-securities transfer pages against the demo counter: money moved
// both ways and the log that lists it, the balance request, the password
// rows each transfer type asks for, the amount checks, and a customer
// without bank links (asked once, told so).
#include "TradePagesOnFirmsim.h"

#include "trade/framework/KTRichTableView.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/framework/MenuListView.h"
#include "trade/margin/SMTransLogView.h"
#include "trade/margin/SMTransView.h"
#include "trade/support/TextFit.h"
#include "ui/Button.h"
#include "ui/TextField.h"

namespace {

using pagetest::TradePagesOnFirmsim;
using firmsim::counter::Money;

class SMTransViewTest : public TradePagesOnFirmsim {
protected:
    // Type 0 moves money from bank to securities, 1 from securities to bank, and 2 asks for the
    // balance. The page is on the window before prepareSomething starts its requests. The wait is
    // an EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<SMTransView> open(int type) {
        auto page = std::make_shared<SMTransView>(pageFrame, type);
        phone.window->addSubview(page);
        page->prepareSomething();
        phone.window->layoutIfNeeded();
        EXPECT_TRUE(waitFor([&] { return TradeDataBase::sharedInstance().isHadFundTransfer(); }));
        return page;
    }
    // cash() and bank() ask for the customer anew at each call, so they give the balance of the
    // moment. A test has to store the figure it wants to compare with later. "0" is the currency
    // key of 人民币.
    Money cash() { return customer().fundAccounts[0].cash["0"].available; }
    Money bank() { return customer().banks[0].bankBalance; }
    // The title is checked before the press: on an error notice the first button would just close
    // it, and the test would then wait for a transfer that was never sent.
    void confirm() {
        ASSERT_TRUE(modals.last());
        ASSERT_EQ(modals.last()->title(), "银证转账交易确认");
        ASSERT_TRUE(modals.press(0));
    }
};

// The bank's account with its main mark ("（主）") stays on the face of its
// box, and on its own line of the confirmation.
TEST_F(SMTransViewTest, TheAccountStaysInsideItsBoxAndOnOneLine) {
    auto in = open(0);
    const std::string account = in->m_bankNameBtn().titleForState(ui::ControlState::Normal).value_or("");
    // The mark makes the title longer, so the fit is checked with it in place.
    ASSERT_TRUE(account.ends_with("（主）"));
    EXPECT_TRUE(tradetest::titleOnTheBoxFace(in->m_bankNameBtn(), *phone.window));
    in->m_dataField().setText("1000.50");
    in->m_passwordField().setText("111111");
    in->submitTrans();
    // top() gives the alert still on the screen together with its panel, which is needed here to
    // measure the drawn lines rather than compare the text.
    ASSERT_NE(modals.top(), nullptr);
    auto* alert = dynamic_cast<ui::AlertView*>(modals.top()->panel.get());
    ASSERT_NE(alert, nullptr);
    // The alert came up after the last layout, and its lines have no final place until this one.
    phone.window->layoutIfNeeded();
    EXPECT_TRUE(tradetest::messageLinesStayWhole(*alert));
    if (::testing::Test::HasFailure()) shot("margin-transfer-confirm-account");
}

// The bank list names each account of the currency as its button does,
// the main account first, and a choice retitles the button.
TEST_F(SMTransViewTest, TheBankListNamesTheAccountsOfTheCurrency) {
    auto page = open(0);
    const auto banks = TradeDataBase::sharedInstance().getShowBankArrayByMoneyType("0");
    // At least one account, so that rows[0] exists and the index of the last row does not fall to
    // -1.
    ASSERT_GE(banks.size(), 1u);
    page->showBankList();
    MenuListView* list = modals.topList();
    ASSERT_NE(list, nullptr);
    const auto rows = list->items();
    // Equal sizes keep banks[i] within bounds in the loop below, which also relies on both lists
    // having the same order.
    ASSERT_EQ(rows.size(), banks.size());
    EXPECT_EQ(rows[0], page->m_bankNameBtn().titleForState(ui::ControlState::Normal).value_or(""));
    EXPECT_TRUE(rows[0].ends_with("（主）"));
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(rows[i].starts_with(banks[i].bankname + "-")) << i;
    shot("margin-transfer-bank-list");
    ASSERT_TRUE(modals.choose(int(rows.size()) - 1));
    EXPECT_EQ(page->m_bankNameBtn().titleForState(ui::ControlState::Normal).value_or(""), rows.back());
}

TEST_F(SMTransViewTest, MoneyGoesBothWaysAndTheLogListsIt) {
    auto in = open(0);
    EXPECT_EQ(in->m_bankNameBtn().titleForState(ui::ControlState::Normal).value_or(""), "工商银行-001210018888（主）");
    EXPECT_EQ(in->m_moneyNameBtn().titleForState(ui::ControlState::Normal).value_or(""), "人民币");
    // The counter's link for bank to securities asks the fund password only.
    EXPECT_TRUE(in->m_bShowZJPwdField());
    EXPECT_FALSE(in->m_bShowBankPwdField());
    shot("margin-transfer-in");
    // Both balances are stored before the submit, as the checks after it are differences and not
    // fixed sums.
    const Money cashBefore = cash(), bankBefore = bank();
    in->m_dataField().setText("1000.50");
    in->m_passwordField().setText("111111");
    in->submitTrans();
    EXPECT_EQ(modals.last()->message(),
              "业务类别:银行转证券\n        银行:工商银行-001210018888（主）\n        币种:人民币\n转账金额:1000.50\n确认提交委托?");
    confirm();
    ASSERT_TRUE(waitForAlert("转账委托已提交,委托号为:"));
    // Money counts in thousandths: 1000.50 is 1000500. What the fund account gains, the bank
    // account loses.
    EXPECT_EQ(cash(), cashBefore + 1000500);
    EXPECT_EQ(bank(), bankBefore - 1000500);
    // An accepted transfer empties the amount; a refused one leaves it in the field.
    EXPECT_EQ(in->m_dataField().text(), "");
    EXPECT_EQ(sent("500", "21", "banktrantype"), "1");
    // The password reads back masked, so this shows that one was sent but not which. The bank
    // password was not asked for, and its field is left out of the request altogether.
    EXPECT_EQ(sent("500", "21", "fundpwd"), "******");
    EXPECT_EQ(sent("500", "21", "bankpwd"), "<absent>");

    // No link of the securities-to-bank type: both passwords are asked.
    auto out = open(1);
    EXPECT_TRUE(out->m_bShowZJPwdField());
    EXPECT_TRUE(out->m_bShowBankPwdField());
    out->m_dataField().setText("200");
    out->m_passwordField().setText("111111");
    out->m_bankPasswordField().setText("123456");
    out->submitTrans();
    confirm();
    ASSERT_TRUE(waitForAlert("转账委托已提交"));
    // Against the balances at the start: 1000500 came in and 200.00, or 200000, went back out,
    // which leaves 800500.
    EXPECT_EQ(cash(), cashBefore + 800500);
    EXPECT_EQ(bank(), bankBefore - 800500);

    auto log = std::make_shared<SMTransLogView>(pageFrame);
    phone.window->addSubview(log);
    log->prepareSomething();
    // Exactly the two transfers made above, one each way.
    ASSERT_TRUE(waitFor([&] { return log->rowCount() == 2; }));
    // The currency field is sent but empty, which is not the same as "<absent>".
    EXPECT_EQ(sent("500", "22", "moneytype"), "");
    // The log names the currency and says when each transfer was taken.
    const auto& titles = log->grid().titleBar().titles();
    for (const char* title : {"转账日期", "转账时间", "币种"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
    // The key with the tilde holds the name shown to the customer instead of the currency's code.
    EXPECT_EQ(log->record(0).at("~moneytype"), "人民币");
    // Just the length of the date is checked, so the test does not depend on the day it runs.
    EXPECT_EQ(log->record(0).at("operdate").size(), 8u);
    phone.window->layoutIfNeeded();
    shot("margin-transfer-log");
}

TEST_F(SMTransViewTest, AWrongPasswordOrTooLargeAnAmountIsTheCountersError) {
    auto out = open(1);
    // The passwords are the ones that the transfer to the bank goes through with, so the amount
    // alone is the reason for the refusal.
    out->m_dataField().setText("99999999");
    out->m_passwordField().setText("111111");
    out->m_bankPasswordField().setText("123456");
    out->submitTrans();
    confirm();
    ASSERT_TRUE(waitForAlert("可取资金不足"));
    EXPECT_EQ(modals.last()->title(), "错误提示");
    EXPECT_EQ(out->m_dataField().text(), "99999999"); // kept for a correction
}

TEST_F(SMTransViewTest, TheBalancePageRefersToTheLog) {
    auto page = open(2);
    page->m_passwordField().setText("111111");
    page->m_bankPasswordField().setText("123456");
    page->submitTrans();
    ASSERT_TRUE(waitForAlert("请求已提交，请到转账查询功能查询结果。"));
    // The balance has its own function, 500/116. It carries the fund password, and unlike a
    // transfer through 500/21 it has no banktrantype.
    EXPECT_NE(sent("500", "116", "fundpwd"), "<absent>");
    EXPECT_EQ(sent("500", "116", "banktrantype"), "<absent>");
}

TEST_F(SMTransViewTest, TheChecksComeInOrder) {
    // Each case has one thing wrong. An empty amount has a message of its own, while "0.", "." and
    // "0.00", which can be left behind in the middle of typing, count as zero.
    struct Case {
        const char *amount, *fundPwd, *message;
    } cases[] = {
        {"100", "", "请输入资金密码"},
        {"", "111111", "请输入转账金额"},
        {"0", "111111", "转账金额必须大于0"},
        {"0.", "111111", "转账金额必须大于0"},
        {".", "111111", "转账金额必须大于0"},
        {"0.00", "111111", "转账金额必须大于0"},
    };
    auto page = open(0);
    for (const auto& c : cases) {
        page->m_dataField().setText(c.amount);
        page->m_passwordField().setText(c.fundPwd);
        page->submitTrans();
        ASSERT_TRUE(modals.last());
        EXPECT_EQ(modals.last()->message(), c.message) << c.amount;
        // Closes the notice, so the next case is judged by its own.
        modals.press(0);
    }
    // None of the six submits may have reached the counter.
    EXPECT_TRUE(server.log().entriesFor("500", "21").empty());
}

TEST_F(SMTransViewTest, TheAmountTakesTwoDecimalsOrThreeForDollars) {
    auto page = open(0);
    auto& field = page->m_dataField();
    // False means that the field must not insert the character itself. Here the page has already
    // written "0." in its place, so a leading point becomes a proper number.
    EXPECT_FALSE(page->shouldChangeCharactersInRange(field, {0, 0}, "."));
    EXPECT_EQ(field.text(), "0.");
    field.setText("12.34");
    // Position 5 is the end of "12.34", where another digit would make a third decimal.
    EXPECT_FALSE(page->shouldChangeCharactersInRange(field, {5, 0}, "5"));
    // With two decimals in place a digit is refused at the front as well, wherever the cursor
    // stands.
    EXPECT_FALSE(page->shouldChangeCharactersInRange(field, {0, 0}, "5"));
    EXPECT_FALSE(page->shouldChangeCharactersInRange(field, {5, 0}, "."));
    // An empty replacement is what a deletion sends; it has to pass even at the limit, or the
    // amount could not be corrected.
    EXPECT_TRUE(page->shouldChangeCharactersInRange(field, {5, 0}, ""));
    EXPECT_FALSE(page->shouldChangeCharactersInRange(page->m_bankPasswordField(), {0, 0}, "&"));
    // US dollars: the third currency of the list.
    page->showMoneyList();
    ASSERT_TRUE(modals.choose(2));
    EXPECT_EQ(page->m_moneyNameBtn().titleForState(ui::ControlState::Normal).value_or(""), "美金");
    // The same digit at the same place as before: in dollars 12.345 is within the limit.
    EXPECT_TRUE(page->shouldChangeCharactersInRange(field, {5, 0}, "5"));
}

class SMTransViewWithoutBanks : public SMTransViewTest {
protected:
    void SetUp() override {
        SMTransViewTest::SetUp();
        // The books exist once the base SetUp has run, and the links have to be gone before a page
        // asks for them.
        books->with([](firmsim::counter::Counter& c) { c.customers().front().banks.clear(); });
    }
};

TEST_F(SMTransViewWithoutBanks, AnEmptyBankListIsAskedOnceAndTold) {
    auto page = std::make_shared<SMTransView>(pageFrame, 0);
    phone.window->addSubview(page);
    page->prepareSomething();
    ASSERT_TRUE(waitForAlert("您尚未开通银证转账"));
    // Counted after the notice, when the first request has been answered; the idle time that
    // follows would let a repeated request show up as a higher count.
    const std::size_t asked = server.log().entriesFor("500", "20").size();
    ASSERT_TRUE(testsupport::passIdle(30));
    EXPECT_EQ(server.log().entriesFor("500", "20").size(), asked); // not asked again without end
    page->submitTrans(); // nothing to submit to
    EXPECT_TRUE(server.log().entriesFor("500", "21").empty());
}

} // namespace
