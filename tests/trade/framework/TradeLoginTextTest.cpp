// The trade login's request text and input checks, apart from the screen.
#include <gtest/gtest.h>

#include "trade/framework/TradeLoginText.h"

using tradelogin::Form;

namespace {

// A form that passes checkInput as kind Z with an account of 8 digits: the typed captcha equals
// the code, and a branch is chosen. Tests change single fields from here. Margin and the dynamic
// password keep the form's defaults, which the first login text shows as logintype=0 without a
// dynpwd pair.
Form filled(char kind, const std::string& account) {
    Form form;
    form.kind = kind;
    form.account = account;
    form.password = "111111";
    form.captchaTyped = "4321";
    form.captchaCode = "4321";
    form.branchCode = 8;
    form.orgPrefix = 12;
    return form;
}

} // namespace

TEST(TradeLoginTextTest, AccountPairsOfEveryKind) {
    struct Case {
        char kind;
        const char* account;
        const char* orgid;
        const char* inputid;
    };
    // For kind Z, up to 8 digits take orgid from the branch (8 gives 0008) and put the prefix in
    // front: 188888 becomes 0012 + 00188888. Longer ones are filled with zeros to 12 and their
    // first four digits become orgid, so 1210018888 gives 001210018888 and 0012, whatever the
    // branch. Kind C fills its 11 digits the same way; kind 0 fills to 10; kinds 1, 2 and 3 go
    // unchanged.
    const Case cases[] = {
        {'Z', "188888", "0008", "001200188888"},  // short: prefix, zeros to 8, account
        {'Z', "10018888", "0008", "001210018888"}, // 8: prefix and account
        {'Z', "1210018888", "0012", "001210018888"},
        {'Z', "01210018888", "0012", "001210018888"}, // 11: one leading zero
        {'Z', "001210018888", "0012", "001210018888"},
        {'C', "01288880001", "0012", "001288880001"},
        {'0', "11223", "0008", "0000011223"},
        {'0', "0011223344", "0008", "0011223344"},
        {'2', "12345678901", "0008", "12345678901"},
        {'1', "A112233445", "0008", "A112233445"},
        {'3', "C1", "0008", "C1"},
    };
    for (const Case& c : cases) {
        auto pairs = tradelogin::accountPairs(c.kind, c.account, 8, 12);
        ASSERT_TRUE(pairs) << c.kind << " " << c.account;
        EXPECT_EQ(pairs->orgid, c.orgid) << c.kind << " " << c.account;
        EXPECT_EQ(pairs->inputid, c.inputid) << c.kind << " " << c.account;
    }
    // An unknown kind gives no pairs, so a caller has to test the result before using it.
    EXPECT_FALSE(tradelogin::accountPairs('9', "1", 8, 12));
}

TEST(TradeLoginTextTest, TheWholeLoginTextInItsOrder) {
    Form form = filled('Z', "10018888");
    const std::string netaddr = tradelogin::netaddr("13800000000", "00:11:22:33:44:55");
    EXPECT_EQ(netaddr, "mdn:13800000000imei:imsi:mac:00:11:22:33:44:55");
    // A missing phone number is written as the literal (null), while an empty mac leaves nothing
    // after its label.
    EXPECT_EQ(tradelogin::netaddr(std::nullopt, ""), "mdn:(null)imei:imsi:mac:");
    EXPECT_EQ(*tradelogin::loginText(form, netaddr).text(),
              "TC_MFUNCNO=500&TC_SFUNCNO=500&operway=B&soft_name=400&netaddr=mdn:13800000000imei:imsi:mac:00:11:22:"
              "33:44:55&logintype=0&checkword=4321&trdpwd=111111&inputtype=Z&orgid=0008&inputid=001210018888");

    // A margin login with the dynamic password on.
    form = filled('Z', "20028888");
    // Margin turns logintype to 1, and dynpwd goes between trdpwd and inputtype. Branch 20 gives
    // orgid 0020; prefix 30 gives 0030 ahead of the account.
    form.margin = true;
    form.branchCode = 20;
    form.orgPrefix = 30;
    form.dynamicOn = true;
    form.dynamicPassword = "654321";
    EXPECT_EQ(*tradelogin::loginText(form, "mdn:1imei:imsi:mac:").text(),
              "TC_MFUNCNO=500&TC_SFUNCNO=500&operway=B&soft_name=400&netaddr=mdn:1imei:imsi:mac:&logintype=1"
              "&checkword=4321&trdpwd=111111&dynpwd=654321&inputtype=Z&orgid=0020&inputid=003020028888");
    // Switched on but empty, or switched off: no dynpwd pair.
    form.dynamicPassword.clear();
    // dynamicOn is still true here, so this covers the empty value; the first text above covers
    // the switch being off.
    EXPECT_FALSE(tradelogin::loginText(form, "x").text()->find("dynpwd") != std::string::npos);

    // Kind 0 raises a leading lower-case letter; kind Z sends it as typed.
    form = filled('0', "a12");
    // The letter is raised and the account filled to 10 characters: a12, A12, 0000000A12.
    EXPECT_NE(tradelogin::loginText(form, "x").text()->find("&inputid=0000000A12"), std::string::npos);
    EXPECT_EQ(tradelogin::raisedAccount('Z', "a12"), "a12");
    EXPECT_EQ(tradelogin::raisedAccount('C', "a12"), "a12");
}

TEST(TradeLoginTextTest, InputChecksInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(Form&)> change;
        std::optional<std::string> message;
    };
    // Some rows break two things at once to fix which message wins: without account and password,
    // the account is asked for first. A branch of -1 means none chosen. That passes only where the
    // account carries its own, as the 11 and 12 digit rows do; kind 1 still needs one.
    const Case cases[] = {
        {"all fine", [](Form&) {}, std::nullopt},
        {"no account", [](Form& f) { f.account.clear(); f.password.clear(); }, "请输入账户代码"},
        {"13 characters", [](Form& f) { f.account = "1234567890123"; }, "输入账户有误"},
        {"no password", [](Form& f) { f.password.clear(); f.captchaCode.reset(); }, "请输入密码"},
        {"no captcha yet", [](Form& f) { f.captchaCode.reset(); f.captchaTyped.clear(); }, "请重新获取验证码"},
        {"captcha not typed", [](Form& f) { f.captchaTyped.clear(); }, "请输入验证码"},
        {"captcha wrong", [](Form& f) { f.captchaTyped = "4322"; }, "输入验证码有误"},
        {"dynamic on, empty", [](Form& f) { f.dynamicOn = true; }, "请输入动态口令."},
        {"customer code of 10", [](Form& f) { f.kind = 'C'; f.account = "1288880001"; }, "请输入至少11位客户代码."},
        {"customer code of 11", [](Form& f) { f.kind = 'C'; f.account = "01288880001"; f.branchCode = -1; },
         std::nullopt},
        {"no branch, 8 digits", [](Form& f) { f.branchCode = -1; }, "请选择营业部或填写完整12位的资金账号"},
        {"no branch, 12 digits", [](Form& f) { f.branchCode = -1; f.account = "001210018888"; }, std::nullopt},
        {"no branch, 11 digits", [](Form& f) { f.branchCode = -1; f.account = "01210018888"; }, std::nullopt},
        {"no branch, shareholder", [](Form& f) { f.branchCode = -1; f.kind = '1'; },
         "请选择营业部或填写完整12位的资金账号"},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so one row's change can't reach the next.
        Form form = filled('Z', "10018888");
        c.change(form);
        EXPECT_EQ(tradelogin::checkInput(form), c.message) << c.name;
    }
}

TEST(TradeLoginTextTest, ValuesThatWouldChangeTheRequestAreRefused) {
    Form form = filled('Z', "10018888");
    // Joined in as it is, this password would end at the ampersand and add a pair x=1. The text is
    // refused instead, and refusedField gives the request's key, not the form's field name.
    form.password = "11&x=1";
    auto text = tradelogin::loginText(form, "x");
    EXPECT_FALSE(text.ok());
    EXPECT_EQ(text.refusedField(), "trdpwd");
}
