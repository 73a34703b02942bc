#include "trade/framework/LockScreenView.h"

#include "gfx/Image.h"
#include "shell/QuorvelAppDelegate.h"
#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeSubmitKeeper.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

bool locked = false;

std::shared_ptr<ui::Label> whiteLabel(const gfx::Rect& frame, const std::string& text) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setText(text);
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

std::shared_ptr<ui::Button> imageButton(const gfx::Rect& frame, const char* image, const char* title) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    return button;
}

} // namespace

LockScreenView::LockScreenView()
    : indicator_([this]() -> ui::View* { return isViewLoaded() ? view() : nullptr; }, false) {
    setTitle("交易解锁");
    navigationItem().setHidesBackButton(true);
}

LockScreenView::~LockScreenView() {
    requests_.reset();
    for (const auto& alert : alerts_)
        if (alert->delegate() == this) alert->setDelegate(nullptr);
    if (login_) login_->removeTarget(this);
    if (logout_) logout_->removeTarget(this);
    if (password_) password_->setDelegate(nullptr);
    // A lock screen that goes without being unlocked or left takes the
    // trade login with it, and what it kept aside goes with its window.
    if (end()) {
        TradeRequester::lockOver(false);
        TradeAlerts::forgetKeptAside();
        TradeDataBase::sharedInstance().saveUnknownOutcomes();
        if (auto* login = SMLoginViewController::getInstance(); login && login->m_bLogin) login->logoutTrade(false);
    }
}

// ---- The lock ---------------------------------------------------------------------

bool LockScreenView::lockScreanStatus() {
    return locked;
}

void LockScreenView::setScreanStatus(bool on) {
    locked = on;
}

void LockScreenView::sendLockTimeEvent() {
    SMLoginViewController* login = SMLoginViewController::getInstance();
    ui::NavigationController* nav = login ? login->navigationController() : nullptr;
    // Without a trade login on screen there is nothing to lock, and no lock
    // screen would ever clear the flag.
    if (!nav) return;
    setScreanStatus(true);
    // Nothing of the session waiting on the line to be written goes while
    // the lock is up: the submits are told as not sent, the reads wait for
    // the unlock.
    TradeSubmitKeeper::shared().lockCame();
    TradeRequester::lockCame();
    // Nothing of the trade side stays over the lock screen: every question,
    // confirmation, list or keypad open on a trade page goes as its cancel
    // (nothing is sent); a notice comes back after the lock.
    TradeAlerts::closeForLock();
    auto screen = std::make_shared<LockScreenView>();
    nav->pushViewController(screen, false);
    screen->ended_ = false;
}

bool LockScreenView::end() {
    if (ended_) return false;
    ended_ = true;
    setScreanStatus(false);
    return true;
}

void LockScreenView::sendUnLockTimeEvent() {
    end();
    auto keep = shared_from_this();
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(false);
    if (auto* delegate = AppDelegate()) delegate->resetTimer();
    TradeAlerts::showKeptAside();
    TradeRequester::lockOver(true);
    // What was told under the lock is in the marks file, a write that
    // failed meanwhile made again.
    TradeDataBase::sharedInstance().saveUnknownOutcomes();
}

void LockScreenView::sendLockoutEvent() {
    // What the lock set aside is shown only to whoever proves the password.
    TradeAlerts::dropKeptAside();
    TradeDataBase::sharedInstance().saveUnknownOutcomes();
    end();
    TradeRequester::lockOver(false);
    auto keep = shared_from_this();
    if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(false);
    // The login form is back on screen: the code it showed was used by the
    // login that just ended, so it gets a fresh one.
    if (auto* login = SMLoginViewController::getInstance()) login->logoutTrade(true);
}

void LockScreenView::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Gone from the navigation stack (popped to the root by the tab bar,
    // for one) without an unlock: the login ends, and what the lock set
    // aside goes unread.
    if (!parentViewController() && end()) {
        TradeRequester::lockOver(false);
        TradeAlerts::dropKeptAside();
        TradeDataBase::sharedInstance().saveUnknownOutcomes();
        if (auto* login = SMLoginViewController::getInstance(); login && login->m_bLogin) login->logoutTrade(false);
    }
}

// ---- Screen -----------------------------------------------------------------------

std::string LockScreenView::maskedCustomerNumber(const std::optional<std::string>& number) {
    if (!number) return {};
    const std::string& n = *number;
    if (n.size() < 3) return n;
    if (n.size() >= 8) return n.substr(0, n.size() - 8) + "******" + n.substr(n.size() - 2);
    return std::string(n.size() - 2, '*') + n.substr(n.size() - 2);
}

void LockScreenView::loadView() {
    ui::ViewController::loadView();
    ui::View& root = *view();
    background_ = ui::View::create(root.bounds());
    background_->setBackgroundColor(gfx::Color::black());
    background_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    root.addSubview(background_);

    message_ = whiteLabel({10, 30, 300, 60}, kHint);
    message_->setNumberOfLines(3);
    message_->setFont(gfx::Font::system(15));
    background_->addSubview(message_);

    const double captionY = message_->frame().maxY() + 30;
    auto caption = whiteLabel({20, captionY, 80, 21}, "客户号");
    caption->setFont(gfx::Font::system(17));
    caption->setTextAlignment(ui::TextAlignment::Right);
    background_->addSubview(caption);
    account_ = whiteLabel({130, captionY, 164, 21},
                          maskedCustomerNumber(TradeDataBase::sharedInstance().getFundidFromErString()));
    background_->addSubview(account_);

    auto passwordCaption = whiteLabel({20, account_->frame().maxY() + 25, 80, 21}, "交易密码");
    passwordCaption->setFont(gfx::Font::system(17));
    passwordCaption->setTextAlignment(ui::TextAlignment::Right);
    background_->addSubview(passwordCaption);
    password_ = ui::View::create<ui::TextField>(gfx::Rect{130, account_->frame().maxY() + 20, 164, 31});
    password_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    password_->setSecureTextEntry(true);
    password_->setReturnKeyType(ui::ReturnKeyType::Done);
    password_->setDelegate(this);
    background_->addSubview(password_);

    login_ = imageButton({30, password_->frame().maxY() + 30, 120, 35}, "btn_bs.png", "解锁");
    login_->addTarget(this, &LockScreenView::clickLogin, ui::ControlEvents::TouchUpInside);
    background_->addSubview(login_);
    logout_ = imageButton({170, login_->frame().y(), 120, 35}, "btn_back.png", "退出");
    logout_->addTarget(this, &LockScreenView::clickLogout, ui::ControlEvents::TouchUpInside);
    background_->addSubview(logout_);
}

// ---- Actions ----------------------------------------------------------------------

void LockScreenView::showAlert(const std::string& title, const std::string& message,
                               std::vector<std::string> buttons, int tag) {
    std::erase_if(alerts_, [](const auto& alert) { return !alert->isVisible(); });
    auto alert = TradeAlerts::showAlert(title, message, this, std::move(buttons));
    alert->setTag(tag);
    alerts_.push_back(alert);
}

void LockScreenView::clickLogin() {
    const std::string password = password_ ? password_->text() : std::string();
    if (password.empty()) {
        showAlert(TradeAlerts::kTipTitle, "请输入密码", {TradeAlerts::kCloseButton}, 0);
        return;
    }
    if (!requests_) requests_ = std::make_unique<TradeRequester>(*this);
    const TradeDataBase& store = TradeDataBase::sharedInstance();
    requests_->send(kUnlockKey, TradeNetwork::kQueryTries,
                    TradeRequestText()
                        .raw(store.getLockUrl())
                        .pair("trdpwd", password)
                        .pair("checkword", store.getCheckcode()),
                    [this, password](const ZELTCRS::List& sets) { readUnlockReply(sets, password); });
}

void LockScreenView::readUnlockReply(const ZELTCRS::List& sets, const std::string& password) {
    if (sets.empty()) return;
    if (sets.front()) sets.front()->ZELLogField();
    TradeDataBase::sharedInstance().erStringReplaceNewPwd(password);
    sendUnLockTimeEvent();
}

void LockScreenView::clickLogout() {
    showAlert(TradeAlerts::kTipTitle, "确认要退出交易吗？", {"确认", TradeAlerts::kCancelButton}, kLogoutAlertTag);
}

void LockScreenView::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kLogoutAlertTag && buttonIndex == 0) sendLockoutEvent();
}

bool LockScreenView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                   const std::string& replacement) {
    if (replacement.empty() || replacement.back() == '\n') return true;
    return &field == password_.get() &&
           trade::keepsRule(trade::textAfterChange(field.text(), range, replacement),
                            trade::InputRule::LettersAndDigits);
}

bool LockScreenView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return false;
}

void LockScreenView::tradeRequestFailed(const std::string&, const std::string& message) {
    showAlert(TradeAlerts::kErrorTitle, message, {TradeAlerts::kCloseButton}, 0);
}

void LockScreenView::tradeRequestRefused(const std::string&, const std::string&) {
    showAlert(TradeAlerts::kTipTitle, TradeAlerts::kRefusedInput, {TradeAlerts::kCloseButton}, 0);
}
