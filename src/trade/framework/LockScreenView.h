#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/TradeRequester.h"
#include "trade/framework/TradeWaitingIndicator.h"
#include "ui/AlertView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// The trade lock screen: pushed over the trade login and its menu when the
// customer left the trade screens untouched for the set minutes. It shows
// the masked customer number and takes the trade password, which it proves
// with the login's re-login request (500/501); or it leaves trading.
//
// While the lock is up nothing of the trade side can send: the panels open
// on the trade pages go when it comes (TradeAlerts::closeForLock), what of
// the session still waits on the line to be written is taken back (a
// submit told as not sent, a read waiting for the unlock:
// TradeSubmitKeeper::lockCame, TradeRequester::lockCame), and a submit is
// refused (TradeSubmitKeeper::kNotSentLocked) until the password unlocks
// it. Its own unlock request is not the session's and goes. The notices it set aside come back only after that unlock;
// leaving trading, or the screen going any other way, drops them unread.
//
// The lock is one process-wide flag (lockScreanStatus). Whenever the screen
// leaves the navigation stack other than by unlocking, the trade login ends
// (as "退出" would) and the flag is cleared, so the idle timer can arm
// again and nobody finds the trade screens open behind a lock that went.
class LockScreenView : public ui::ViewController,
                       public ui::TextFieldDelegate,
                       public ui::AlertViewDelegate,
                       public TradeRequestHost {
public:
    static constexpr const char* kUnlockKey = "LockScreenRequestSubmit";
    static constexpr int kLogoutAlertTag = 1001;
    static constexpr std::int32_t kWaitSeconds = 60;
    static constexpr const char* kHint =
        "提示：交易界面已锁定，请输入您的交易密码解锁。登录交易后您可以在【安全设置】中调整锁屏时间。";

    LockScreenView();
    ~LockScreenView() override;

    // ---- The lock
    static bool lockScreanStatus();
    static void setScreanStatus(bool locked);
    // Locks: the flag, and a new lock screen pushed over the trade login.
    static void sendLockTimeEvent();
    // Unlocked: the screen goes and a new idle period starts.
    void sendUnLockTimeEvent();
    // Leaves trading: back to the login form, logged out; what the lock set
    // aside goes unread.
    void sendLockoutEvent();

    // ---- Actions
    void clickLogin();
    void clickLogout();
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // ---- Waiting overlay (60 seconds at most)
    void showWaitingHud() { indicator_.showWaitHUDWithTime(kWaitSeconds); }
    void hudWasHidden() { indicator_.hudWasHidden(); }
    const TradeWaitingIndicator& waitingIndicator() const { return indicator_; }

    // The customer number as shown: the six characters before the last two
    // starred (all but the last two for 3 to 7 characters; shorter ones
    // whole).
    static std::string maskedCustomerNumber(const std::optional<std::string>& number);

    void loadView() override;
    void viewDidDisappear(bool animated) override;

    // ---- Request host
    void tradeRequestStarted(const std::string& key) override { showWaitingHud(); }
    void tradeRequestStopped(const std::string& key) override { hudWasHidden(); }
    void tradeRequestFailed(const std::string& key, const std::string& message) override;
    void tradeRequestRefused(const std::string& key, const std::string& field) override;
    bool tradeRequestsOutsideSession() const override { return true; }

    ui::TextField& passwordField() const { return *password_; }
    ui::Label& accountLabel() const { return *account_; }
    ui::Button& loginButton() const { return *login_; }
    ui::Button& logoutButton() const { return *logout_; }

private:
    void showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons, int tag);
    // The lock is over (unlocked or left): the flag is cleared once.
    bool end();
    void readUnlockReply(const ZELTCRS::List& sets, const std::string& password);

    std::shared_ptr<ui::View> background_;
    std::shared_ptr<ui::Label> message_;
    std::shared_ptr<ui::Label> account_;
    std::shared_ptr<ui::TextField> password_;
    std::shared_ptr<ui::Button> login_;
    std::shared_ptr<ui::Button> logout_;
    TradeWaitingIndicator indicator_;
    std::unique_ptr<TradeRequester> requests_;
    std::vector<std::shared_ptr<ui::AlertView>> alerts_;
    // Until it is pushed there is no lock of this screen to end.
    bool ended_ = true;
};
