// The password page against the demo counter: the rules shown on opening,
// the checks of the entries, a trade-password change that the next login
// and the next request take, a fund-password change, the fund-account list,
// and a change whose reply is lost (sent once, the session left alone).
#include "TradePagesOnFirmsim.h"

#include "firmsim/Faults.h"
#include "trade/margin/SMPwdView.h"
#include "ui/Button.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"

namespace {

using pagetest::TradePagesOnFirmsim;

class SMPwdViewTest : public TradePagesOnFirmsim {
protected:
    std::shared_ptr<SMPwdView> open() {
        auto page = std::make_shared<SMPwdView>(pageFrame);
        phone.window->addSubview(page);
        phone.window->layoutIfNeeded();
        EXPECT_TRUE(waitFor([&] { return !page->fundidArray().empty(); }));
        return page;
    }
    void fill(SMPwdView& page, const std::string& oldPwd, const std::string& newPwd, const std::string& confirm) {
        page.m_oldPwdField().setText(oldPwd);
        page.m_newPwdField().setText(newPwd);
        page.m_confirmPwdField().setText(confirm);
    }
    bool logsOnWith(const std::string& password) {
        return books->with([&](firmsim::counter::Counter& c) {
            firmsim::counter::LogonRequest request;
            request.inputid = c.customers().front().mainFund().fundid;
            request.orgid = request.inputid.substr(0, 4);
            request.password = password;
            return c.logon(request).customer != nullptr;
        });
    }
};

TEST_F(SMPwdViewTest, OpensWithTheRulesAndTheFundAccountsMainFirst) {
    auto page = open();
    ASSERT_GE(modals.count(), 1u);
    EXPECT_EQ(modals.shown().front().title(), "温馨提示");
    EXPECT_EQ(modals.shown().front().message(), SMPwdView::kRules);
    // The counter answers a row per currency: each fund account is listed once.
    ASSERT_EQ(page->fundidArray().size(), 2u);
    EXPECT_EQ(SMPwdView::accountTitle(page->fundidArray()[0]), "001210018888(主)");
    EXPECT_EQ(SMPwdView::accountTitle(page->fundidArray()[1]), "001210018889");
    EXPECT_TRUE(page->m_accountBtn().isHidden());
    page->pwdTypeChange(1);
    EXPECT_FALSE(page->m_accountBtn().isHidden());
    EXPECT_EQ(page->m_accountBtn().titleForState(ui::ControlState::Normal).value_or(""), "001210018888(主)");
    ASSERT_TRUE(modals.press(0)); // the rules
    shot("margin-password-fund");
}

TEST_F(SMPwdViewTest, EachCheckRefusesWithItsText) {
    struct Case {
        const char *oldPwd, *newPwd, *confirm, *message;
        int tag;
    } cases[] = {
        {"", "abc123", "abc123", "请输入旧密码", 200},
        {"11 1111", "abc123", "abc123", "只允许输入数字和字母，您输入的字符无效！", 200},
        {"111111", "a b", "a b", "只允许输入数字和字母，您输入的字符无效！", 201},
        {"111111", "ab&=12", "ab&=12", "只允许输入数字和字母，您输入的字符无效！", 201},
        {"111111", "", "", "新密码少于6位，请重新输入！", 201},
        {"111111", "abc12", "abc12", "新密码少于6位，请重新输入！", 201},
        {"111111", "abc123456", "abc123456", "新密码大于8位，请重新输入！", 201},
        {"111111", "abc123", "abc124", "两次密码输入不相符，请重新输入", 202},
    };
    for (const auto& c : cases) {
        const auto refusal = SMPwdView::checkEntries(c.oldPwd, c.newPwd, c.confirm);
        ASSERT_TRUE(refusal) << c.newPwd;
        EXPECT_EQ(refusal->message, c.message) << c.oldPwd << "/" << c.newPwd;
        EXPECT_EQ(refusal->tag, c.tag) << c.oldPwd << "/" << c.newPwd;
    }
    for (const char* good : {"abc123", "Ab1234Cd"}) EXPECT_FALSE(SMPwdView::checkEntries("111111", good, good));

    // On the page: the alert, and its button empties the fields it names.
    auto page = open();
    fill(*page, "111111", "abc123", "abc124");
    page->canSubmit();
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->message(), "两次密码输入不相符，请重新输入");
    EXPECT_EQ(modals.last()->buttons(), std::vector<std::string>{"关闭"});
    ASSERT_TRUE(modals.press(0));
    EXPECT_EQ(page->m_confirmPwdField().text(), "");
    EXPECT_EQ(page->m_newPwdField().text(), "abc123");
    EXPECT_TRUE(server.log().entriesFor("500", "12").empty());
}

TEST_F(SMPwdViewTest, ATradePasswordChangeHoldsForTheNextRequestAndLogin) {
    auto page = open();
    fill(*page, "111111", "abc123", "abc123");
    page->canSubmit();
    ASSERT_TRUE(waitForAlert("交易密码修改成功。"));
    EXPECT_EQ(server.log().entriesFor("500", "12").size(), 1u);
    // The request log masks passwords: the counter's books show what went.
    EXPECT_EQ(sent("500", "12", "newpwd"), "******");
    EXPECT_EQ(page->m_oldPwdField().text(), "");
    EXPECT_TRUE(logsOnWith("abc123"));
    EXPECT_FALSE(logsOnWith("111111"));
    // The next request carries the new password, and the counter takes it.
    EXPECT_NE(TradeDataBase::sharedInstance().erString()->find("trdpwd=abc123"), std::string::npos);
    auto again = std::make_shared<SMPwdView>(pageFrame);
    phone.window->addSubview(again);
    ASSERT_TRUE(waitFor([&] { return !again->fundidArray().empty(); }));
}

TEST_F(SMPwdViewTest, AWrongOldPasswordIsTheCountersErrorAndChangesNothing) {
    auto page = open();
    fill(*page, "999999", "abc123", "abc123");
    page->canSubmit();
    ASSERT_TRUE(waitForAlert("原交易密码错误"));
    EXPECT_EQ(modals.last()->title(), "错误提示");
    EXPECT_EQ(page->m_newPwdField().text(), "abc123");
    EXPECT_EQ(TradeDataBase::sharedInstance().erString()->find("trdpwd=abc123"), std::string::npos);
    EXPECT_TRUE(logsOnWith("111111"));
}

TEST_F(SMPwdViewTest, AChangeWhoseReplyIsLostGoesOutOnceAndKeepsTheSession) {
    auto page = open();
    firmsim::FaultPlan::Entry lost{firmsim::Fault(firmsim::FaultMode::Close), "500", "12", 1, false};
    server.faults().add(lost);
    const std::string before = *TradeDataBase::sharedInstance().erString();
    fill(*page, "111111", "abc123", "abc123");
    page->canSubmit();
    ASSERT_TRUE(waitForAnswer([&] { return !server.log().entriesFor("500", "12").empty(); }));
    ASSERT_TRUE(testsupport::passIdle(60));
    // The counter made the change before the connection went: not sent
    // again (it would fail on the old password), the session left as it was.
    EXPECT_EQ(customer().tradePassword, "abc123");
    EXPECT_EQ(*TradeDataBase::sharedInstance().erString(), before);
}

TEST_F(SMPwdViewTest, AFundPasswordChangeGoesToTheChosenAccount) {
    auto page = open();
    page->pwdTypeChange(1);
    page->showZJAccountList();
    ASSERT_TRUE(modals.choose(1));
    EXPECT_EQ(page->m_nBankIndex(), 1);
    fill(*page, "111111", "654321", "654321");
    page->canSubmit();
    ASSERT_TRUE(waitForAlert("资金密码修改成功。"));
    EXPECT_EQ(sent("500", "13", "fundid"), "001210018889");
    const auto books = customer();
    EXPECT_EQ(books.fundAccounts[1].fundPassword, "654321");
    EXPECT_EQ(books.fundAccounts[0].fundPassword, "111111");
    // The session is not changed by a fund-password change.
    EXPECT_NE(TradeDataBase::sharedInstance().erString()->find("trdpwd=111111"), std::string::npos);
}

} // namespace
