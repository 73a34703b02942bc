// The two security settings pages: reserved information (500/704) and the
// lock minutes.
#include <gtest/gtest.h>

#include "foundation/UserDefaults.h"
#include "quote/ZELLogonState.h"
#include "shell/QuorvelAppDelegate.h"
#include "shell/QuorvelServices.h"
#include "support/PhoneWindow.h"
#include "trade/framework/SaveSettingLockTimeView.h"
#include "trade/framework/SaveSettingReserveInfoView.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextView.h"

namespace {

// Fixture for both settings pages. They work on process-wide state (the trade store, the logon
// state, the user defaults, the service hooks and the app delegate), so SetUp gives each of these
// a known value and TearDown undoes the shared objects' changes.
class SaveSettingPagesTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::FakeTradeNetwork net;
    tradetest::TradeModalRecorder modals;
    QuorvelAppDelegate delegate;
    bool loggedIn = true;

    void SetUp() override {
        auto& store = TradeDataBase::sharedInstance();
        store.resetForTesting();
        // These login fields come back word for word in the request the reserved information page
        // sends.
        store.setErString("fundid=001210018888&trdpwd=111111", {});
        store.setPrompt("春风十里");
        // With no stored minutes the lock page opens on 5, which the first lock test relies on; a
        // value left by an earlier test would show instead.
        foundation::UserDefaults::standard().removeObjectForKey(TradeDataBase::kLockTimeKey);
        // The upper limit for the lock minutes, held as text: 30 is accepted and 31 refused.
        ZELLogonState::shared().lockTime = "30";
        ZELLogonState::shared().lockDesc = "为了您的账户安全，交易界面在设定的时间内无操作将自动锁定。";
        SetAppDelegate(&delegate);
        // The hook captures this fixture, so it must not outlive it; TearDown replaces all the
        // services with fresh ones.
        QuorvelServices::shared().tradeLoginActive = [this] { return loggedIn; };
        QuorvelServices::shared().lockMinutes = [] { return TradeDataBase::getLockTimeMinites(); };
    }
    void TearDown() override {
        // A test may end with the lock timer armed, as the one that stores 30 minutes does, so it
        // is stopped while the delegate is still in place.
        delegate.stopTimer();
        SetAppDelegate(nullptr);
        QuorvelServices::shared() = QuorvelServices{};
        ZELLogonState::shared().reset();
        TradeDataBase::sharedInstance().resetForTesting();
    }
    template <class Page>
    std::shared_ptr<Page> show() {
        // The place a page has inside the sub-menu container: the container starts at 46 and its
        // title strip takes 30, giving 76, with 340 left below.
        auto page = std::make_shared<Page>(gfx::Rect{0, 76, 320, 340});
        phone.window->addSubview(page);
        phone.window->layoutIfNeeded();
        return page;
    }
};

} // namespace

TEST_F(SaveSettingPagesTest, ReservedInformationChecksInTheirOrder) {
    struct Case {
        std::string text;
        std::optional<std::string> message;
    };
    // No message means the text is accepted. Fifty letters pass and fifty-one do not; being ASCII,
    // they count the same in bytes and in characters. The full-width colon is refused like the
    // ASCII signs.
    const Case cases[] = {
        {"", "请输入预留信息"},
        {std::string(50, 'a'), std::nullopt},
        {std::string(51, 'a'), "您输入的信息不能大于50个字"},
        {"春风 十里", "您输入的字符包含了非法字符（：#%&+/\\=? .:）"},
        {"春风.十里", "您输入的字符包含了非法字符（：#%&+/\\=? .:）"},
        {"春风：十里", "您输入的字符包含了非法字符（：#%&+/\\=? .:）"},
        {"秋月", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveSettingReserveInfoView::inputError(c.text), c.message) << c.text;
}

TEST_F(SaveSettingPagesTest, ReservedInformationIsConfirmedSentOnceAndShown) {
    auto page = show<SaveSettingReserveInfoView>();
    EXPECT_EQ(page->currentLabel().text(), "春风十里");
    EXPECT_EQ(page->okButton().frame(), (gfx::Rect{50, 291, 100, 45}));
    EXPECT_EQ(page->resetButton().frame(), (gfx::Rect{170, 291, 100, 45}));
    phone.driver->renderPng("/tmp/qv-trade-reserve-info.png");

    page->reserveField().setText("秋月");
    page->actionOK();
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->title(), "确认提示");
    EXPECT_EQ(modals.top()->message(), "您确定要将预留信息修改为：秋月？");
    EXPECT_EQ(modals.top()->tag(), SaveSettingReserveInfoView::kConfirmAlertTag);
    // Cancelling sends nothing and keeps the typed text, so the next actionOK asks again without
    // the field being filled anew.
    modals.press("取消");
    EXPECT_EQ(net.sent().size(), 0u);

    page->actionOK();
    modals.press("确认");
    ASSERT_EQ(net.sent().size(), 1u);
    const auto& sent = net.sent().back();
    EXPECT_EQ(sent.key, SaveSettingReserveInfoView::kRequestKey);
    EXPECT_EQ(sent.tries, 1u);
    // Function 500/704, then the login fields from the store, then the new text as percent-encoded
    // UTF-8: 秋 is E7 A7 8B and 月 is E6 9C 88.
    EXPECT_EQ(sent.text, "tc_mfuncno=500&tc_sfuncno=704&fundid=001210018888&trdpwd=111111&prompt=%E7%A7%8B%E6%9C%88");

    ASSERT_TRUE(net.reply(SaveSettingReserveInfoView::kRequestKey, {tradetest::recordRow({{"ErrCode", "0"}})}));
    // Success comes in two steps: the store takes the new text as the reply arrives, while the
    // label and the field change only when the message is closed.
    EXPECT_EQ(TradeDataBase::sharedInstance().getPrompt(), "秋月");
    EXPECT_EQ(modals.top()->message(), "修改已成功！");
    EXPECT_EQ(page->currentLabel().text(), "春风十里") << "until the message is closed";
    modals.press(0);
    EXPECT_EQ(page->currentLabel().text(), "秋月");
    EXPECT_TRUE(page->reserveField().text().empty());
}

TEST_F(SaveSettingPagesTest, ReservedInformationFailures) {
    auto page = show<SaveSettingReserveInfoView>();
    page->reserveField().setText("秋月");
    page->actionOK();
    modals.press("确认");
    ASSERT_TRUE(net.replyError(SaveSettingReserveInfoView::kRequestKey, "会话已失效"));
    EXPECT_EQ(modals.top()->title(), "错误提示");
    EXPECT_EQ(modals.top()->message(), "会话已失效");
    modals.press(0);
    // Taken once the first error is closed, so the confirmation of the second attempt is the only
    // addition allowed: a message for ErrCode 7 would make it two.
    const auto shown = modals.count();
    page->actionOK();
    modals.press("确认");
    ASSERT_TRUE(net.reply(SaveSettingReserveInfoView::kRequestKey, {tradetest::recordRow({{"ErrCode", "7"}})}));
    EXPECT_EQ(modals.count(), shown + 1) << "only the confirmation: a code other than 0 shows nothing";
    EXPECT_EQ(TradeDataBase::sharedInstance().getPrompt(), "春风十里");
}

TEST_F(SaveSettingPagesTest, LockMinutesWithinTheLimitAreStoredAndRestartTheTimer) {
    auto page = show<SaveSettingLockTimeView>();
    EXPECT_EQ(page->lockTimeField().text(), "5");
    EXPECT_EQ(page->textView().frame(), (gfx::Rect{10, 115, 310, 176}));
    phone.driver->renderPng("/tmp/qv-trade-lock-time.png");

    // Both ends of the accepted range. The order matters: 30 comes last, so it is the stored value
    // that the refused 31 must leave alone.
    for (const char* value : {"0", "30"}) {
        page->lockTimeField().setText(value);
        page->actionOK();
        EXPECT_EQ(modals.top()->message(), "修改已成功！") << value;
        modals.press(0);
        EXPECT_EQ(TradeDataBase::getLockTimeMinites(), std::stoi(value));
        EXPECT_EQ(delegate.isLockTimerArmed(), std::stoi(value) > 0) << "0 stops the lock";
    }
    page->lockTimeField().setText("31");
    page->actionOK();
    EXPECT_EQ(modals.top()->message(), "您输入的时间有误，时间应在0－30分钟");
    modals.press(0);
    EXPECT_EQ(TradeDataBase::getLockTimeMinites(), 30);
    // Reset leaves the field empty, and an empty field has its own message, apart from the one for
    // a number out of range.
    page->reset();
    page->actionOK();
    EXPECT_EQ(modals.top()->message(), "请输入锁定时间");
}

TEST_F(SaveSettingPagesTest, LockFieldTakesDigitsOnly) {
    auto page = show<SaveSettingLockTimeView>();
    // The page fills in the stored minutes on opening, so the field is emptied first to leave only
    // what is typed.
    page->lockTimeField().setText("");
    phone.driver->tap(&page->lockTimeField());
    page->lockTimeField().becomeFirstResponder();
    // The letter is dropped and the digits around it stay, giving 15. The filter must also let
    // deletions through, which the backspace checks.
    phone.driver->type("1a5");
    EXPECT_EQ(page->lockTimeField().text(), "15");
    phone.driver->backspace();
    EXPECT_EQ(page->lockTimeField().text(), "1");
}
