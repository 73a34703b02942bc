/*
 * Takes the user from registration to a running application. The registration answer supplies the
 * activation code, the SMS numbers and the tips; the main button then opens the message composer
 * or, where SMS is not possible, logs on directly. A successful log-on leads to an upgrade prompt,
 * a refusal or the loading of the menus, after which a delayed dismissSelf hands over to the tab
 * bar. Requests pass through send(), and their answers come back in responds(), sorted by request
 * type. loginMode_ and bNotSendMsg_ decide what the main button does next, and isBusy() keeps
 * further taps from sending a second request.
 */
#include "shell/kpRegisterController.h"

#include "device/DeviceInfo.h"
#include "device/SmsComposer.h"
#include "foundation/DelayedCall.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsConfig.h"
#include "shell/GlobalConfig.h"
#include "shell/QuorvelAppDelegate.h"
#include "shell/QuorvelServices.h"
#include "shell/ShellFunctions.h"
#include "shell/kpAboutViewController.h"
#include "shell/kpNavigationController.h"
#include "shell/kpNetConfigController.h"
#include "shell/kpTabBarController.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// Key of the delayed call. Scheduling, cancelling and the pending check in isBusy() must all use
// this same key to find one another.
constexpr const char* kDismissAction = "dismissSelf";

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "邀1" has 3 +
// 1 bytes and counts as 2.
std::size_t codePoints(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::shared_ptr<ui::Button> imageButton(const char* image, const char* title, const gfx::Rect& frame,
                                        bool stretch) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    if (auto picture = gfx::Image::named(image)) {
        // The stretchable point lies in the middle of the picture, so the rounded ends keep their
        // shape when the button is wider than the image.
        if (stretch) picture = picture->stretchable(picture->size().width / 2, picture->size().height / 2);
        button->setBackgroundImage(picture, ui::ControlState::Normal);
    }
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    button->titleLabel().setFont(gfx::Font::boldSystem(16));
    return button;
}

} // namespace

kpRegisterController::kpRegisterController() {
    setTitle("澄途移动证券注册");
}

kpRegisterController::~kpRegisterController() {
    *alive_ = false;
    // The delayed dismissal captures a bare this, so it must not stay scheduled beyond the object.
    // The buttons, the text field and the alerts hold pointers back to the page too and are
    // detached for the same reason.
    foundation::cancelPreviousPerformRequests(this);
    if (mainButton_) mainButton_->removeTarget(this);
    if (resendButton_) resendButton_->removeTarget(this);
    if (inviteField_) inviteField_->setDelegate(nullptr);
    for (auto& alert : alerts_)
        alert->setDelegate(nullptr);
}

void kpRegisterController::showAlert(std::shared_ptr<ui::AlertView> alert) {
    std::erase_if(alerts_, [](const auto& a) { return !a->isVisible(); });
    alerts_.push_back(alert);
    alert->show();
}

// Splits tips_ at each line feed. Empty lines in between are kept, but a final line feed adds no
// entry: "a\n\nb" gives "a", "", "b", while "a\n" gives just "a". Empty tips leave the array
// empty.
void kpRegisterController::createTipsArray() {
    tipsArray_.clear();
    std::size_t start = 0;
    while (start < tips_.size()) {
        std::size_t end = tips_.find('\n', start);
        if (end == std::string::npos) end = tips_.size();
        tipsArray_.push_back(tips_.substr(start, end - start));
        start = end + 1;
    }
}

// Builds the page from the state held so far, since an answer may arrive before the view is
// loaded. The other methods test the widgets for null for the same reason.
void kpRegisterController::loadView() {
    kpBaseController::loadView();
    ui::View& root = *view();
    root.setBackgroundColor(gfx::Color::black());
    const double W = root.bounds().width();
    const double H = root.bounds().height();
    // The middle of the page is placed from its bottom edge, so the extra height goes to the tips.
    // At 480 the tips box is 230 high and ends at 270, with the main button at 290; at 568 it is
    // 318 high and ends at 358, with the button at 378.
    const double bgH = IsFourInchScreen() ? 568 : 480;

    registBGView_ = ui::View::create(gfx::Rect{0, 0, 320, bgH});
    registBGView_->setBackgroundColor(gfx::Color::black());
    root.addSubview(registBGView_);

    headerView_ = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, W, 50});
    headerView_->setImageNamed("title_bg.png");
    headerView_->setUserInteractionEnabled(true);
    auto title = ui::View::create<ui::Label>(gfx::Rect{5, 6, W - 5, 40});
    title->setTag(kTitleTag);
    title->setText("澄途移动证券注册");
    title->setFont(gfx::Font::boldSystem(22));
    title->setTextColor(gfx::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(std::nullopt);
    headerView_->addSubview(title);

    tipsView_ = ui::View::create<ui::TextView>(gfx::Rect{10, 40, W - 20, bgH - 250});
    tipsView_->setTag(kTipsTag);
    tipsView_->setFont(gfx::Font::boldSystem(16));
    tipsView_->setTextColor(gfx::Color::whiteColor());
    tipsView_->setBackgroundColor(std::nullopt);
    tipsView_->layer().setCornerRadius(6);
    tipsView_->layer().setBorderWidth(2);
    tipsView_->layer().setBorderColor(gfx::Color::white(0.6));
    tipsView_->setEditable(false);
    tipsView_->setText(tips_);
    registBGView_->addSubview(tipsView_);

    auto link = ui::Button::buttonWithType(ui::ButtonType::Custom);
    link->setTag(kInviteLinkTag);
    link->setFrame({10, H - 40, W - 35, 30});
    link->setTitle(std::string("如果您有客户经理提供的邀请码，请点击这里"), ui::ControlState::Normal);
    link->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    link->titleLabel().setFont(gfx::Font::boldSystem(14));
    link->addTarget(this, &kpRegisterController::showInviteView, ui::ControlEvents::TouchUpInside);
    registBGView_->addSubview(link);
    auto arrow = ui::Button::buttonWithType(ui::ButtonType::Custom);
    arrow->setTag(kInviteArrowTag);
    arrow->setFrame({W - 25, H - 36, 26, 26});
    arrow->setImage(gfx::Image::named("blueArrow.png"), ui::ControlState::Normal);
    arrow->addTarget(this, &kpRegisterController::showInviteView, ui::ControlEvents::TouchUpInside);
    registBGView_->addSubview(arrow);

    inviteLabel_ = ui::View::create<ui::Label>(gfx::Rect{320 - 200, H - 60, 120, 30});
    inviteLabel_->setTag(kInviteLabelTag);
    inviteLabel_->setTextColor(gfx::Color::whiteColor());
    inviteLabel_->setFont(gfx::Font::boldSystem(16));
    inviteLabel_->setBackgroundColor(std::nullopt);
    registBGView_->addSubview(inviteLabel_);

    // The title follows the two flags, so a view loaded after the SMS step, or on a device without
    // SMS, offers the log-on at once.
    mainButton_ = imageButton("bluebutton.png", loginMode_ || bNotSendMsg_ ? "登录" : "注册",
                              {90, bgH - 190, 140, 40}, false);
    mainButton_->setTag(kMainButtonTag);
    mainButton_->addTarget(this, &kpRegisterController::mainButtonPressed, ui::ControlEvents::TouchUpInside);
    registBGView_->addSubview(mainButton_);

    resendButton_ = imageButton("redbutton2.png", "重发短信", {90, bgH - 120, 140, 40}, true);
    resendButton_->setTag(kResendButtonTag);
    resendButton_->setHidden(!loginMode_);
    resendButton_->addTarget(this, &kpRegisterController::resendButtonPressed,
                             ui::ControlEvents::TouchUpInside);
    registBGView_->addSubview(resendButton_);

    // Added last so that it lies above registBGView_: the header reaches down to 50, while the
    // tips box begins at 40.
    root.addSubview(headerView_);
}

void kpRegisterController::viewWillAppear(bool animated) {
    kpBaseController::viewWillAppear(animated);
    kpNavigationController::setCustomNavigationBar(gfx::Image::named("title_bg.png"));
    // The page draws its own header with the title, so the navigation bar would be a second one.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void kpRegisterController::layoutSubviewsForView(DelegatingView& view) {
    // A layout pass may come before loadView has built the page.
    if (!registBGView_) return;
    // Centred when the screen is as high as the page.
    gfx::Rect bg = registBGView_->frame();
    if (view.bounds().height() == bg.height())
        registBGView_->setFrame({(view.bounds().width() - bg.width()) / 2, 0, bg.width(), bg.height()});
}

// ---- Registration and SMS

void kpRegisterController::sendRegisterMsg() {
    send(ZELRequest_Register::requestWithObserver(this));
}

bool kpRegisterController::isBusy() const {
    // The wait before dismissSelf counts as busy as well: the menus are there by then, and another
    // log-on would start the way in over again.
    return underWay_.isUnderWay() || foundation::pendingPerformRequests(this, kDismissAction) > 0;
}

void kpRegisterController::send(std::shared_ptr<ZELBaseRequest> request) {
    auto& manager = ZELManager::sharedZELManager();
    // The quote service drops what is sent while the connection is down,
    // without a word: the page says so at once, and the button stays to
    // try again.
    if (!manager.bconnected()) {
        // The request is not handed to underWay_, so isBusy() does not count it and the next tap
        // can send again. The failure is reported within this call, before send() returns to its
        // caller.
        failLogOn(*request, kNoConnectionText);
        return;
    }
    underWay_.send(std::move(request));
}

void kpRegisterController::mainButtonPressed() {
    // A second tap while the first one's request is under way (a slow
    // server) sends nothing: the first one's answer goes on from there.
    if (isBusy()) return;
    if (loginMode_) {
        // After the SMS step the button goes straight to the log-on, whatever activation code is
        // held.
        sendLogin();
    } else if (activeCode_.empty() && !bNotSendMsg_) {
        // No activation code to send: the registration failed or its
        // outcome is unknown; it is asked for again.
        sendRegisterMsg();
    } else {
        // Reached with a code in hand or with bNotSendMsg_ set; actionLogin chooses between the
        // SMS and the log-on.
        actionLogin();
    }
}

void kpRegisterController::resendButtonPressed() {
    if (isBusy()) return;
    actionLogin();
}

void kpRegisterController::actionLogin() {
    // Set once sendSms has found that the device cannot send messages. From then on the SMS step
    // is skipped.
    if (bNotSendMsg_) {
        sendLogin();
    } else {
        sendSms();
    }
}

void kpRegisterController::sendSms() {
    // The simulator is ruled out by its model name, even if the composer reports that it can send
    // text.
    const bool simulator = device::DeviceInfo::current().model().find("Simulator") != std::string::npos;
    if (device::SmsComposer::canSendText() && !simulator) {
        displaySMSComposerSheet();
        return;
    }
    ShowMessageAlert("温馨提示", "设备没有短信功能");
    if (mainButton_) mainButton_->setTitle(std::string("登录"), ui::ControlState::Normal);
    // loginMode_ stays false here, so the resend button is not brought out. The next tap on the
    // main button passes through actionLogin, which now finds this flag and logs on, even without
    // an activation code.
    bNotSendMsg_ = true;
}

void kpRegisterController::displaySMSComposerSheet() {
    std::vector<std::string> to;
    // Only the first number is used. Without one the composer opens with no recipient.
    if (!smsNum_.empty()) to.push_back(smsNum_.front());
    // The composer may finish after the page is gone. The member holds the only lasting strong
    // reference to the token, so the weak one expires together with the page, and this is not
    // touched after that.
    std::weak_ptr<bool> alive = alive_;
    device::SmsComposer::compose(activeCode_, std::move(to), [this, alive](device::SmsResult result) {
        if (alive.expired()) return;
        messageComposeDidFinish(int(result));
    });
}

void kpRegisterController::messageComposeDidFinish(int result) {
    switch (device::SmsResult(result)) {
    case device::SmsResult::Sent:
        ShowMessageAlert("信息提示", "短信已发送,请稍等5秒后,再进行登录！");
        break;
    case device::SmsResult::Cancelled:
        ShowMessageAlert("信息提示", "短信未发送,请重发短信！");
        break;
    default:
        ShowMessageAlert("信息提示", "短信发送失败,请重发短信！");
        break;
    }
    // Runs for every result, a cancelled or failed message included: the user may then log on or
    // use the resend button that appears here.
    changeButton();
}

void kpRegisterController::changeButton() {
    loginMode_ = true;
    if (mainButton_) mainButton_->setTitle(std::string("登录"), ui::ControlState::Normal);
    if (resendButton_) resendButton_->setHidden(false);
}

void kpRegisterController::sendLogin() {
    send(ZELRequest_LogonServer::requestWithObserver(this));
}

// ---- Invite code

void kpRegisterController::showInviteView() {
    // Each opening builds a new alert and field, so the text typed before is carried over and the
    // old field, which is about to be replaced, stops calling back.
    const std::string earlier = inviteField_ ? inviteField_->text() : std::string();
    if (inviteField_) inviteField_->setDelegate(nullptr);
    // The blank lines in the title make room for the label and the field laid over the alert. With
    // a cancel title given, "取消" is button 0 and "确定" is button 1.
    alertView_ = ui::View::create<ui::AlertView>("请输入邀请码\n\n\n\n", "", this, std::string("取消"),
                                                 std::vector<std::string>{"确定"});
    alertView_->setTag(kInviteAlertTag);
    auto label = ui::View::create<ui::Label>(gfx::Rect{15, 50, 60, 30});
    label->setText("邀请码:");
    label->setFont(gfx::Font::boldSystem(16));
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(std::nullopt);
    alertView_->addSubview(label);
    inviteField_ = ui::View::create<ui::TextField>(gfx::Rect{70, 46, 200, 40});
    inviteField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    inviteField_->setTextColor(gfx::Color::black());
    inviteField_->setFont(gfx::Font::boldSystem(16));
    inviteField_->setBackgroundColor(gfx::Color::whiteColor());
    inviteField_->setKeyboardType(ui::KeyboardType::NumberPad);
    inviteField_->setAutocorrectionType(ui::TextAutocorrectionType::No);
    inviteField_->setReturnKeyType(ui::ReturnKeyType::Done);
    inviteField_->setTag(kInviteFieldTag);
    inviteField_->setText(earlier);
    inviteField_->setDelegate(this);
    alertView_->addSubview(inviteField_);
    showAlert(alertView_);
    inviteField_->becomeFirstResponder();
}

bool kpRegisterController::shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                                         const std::string& string) {
    if (textField.tag() != kInviteFieldTag) return false;
    const std::string& text = textField.text();
    // The start is clamped first, so the subtraction on the next line cannot wrap below zero. The
    // range is applied in bytes, whereas the limit counts characters.
    const std::size_t from = std::min(range.location, text.size());
    const std::size_t length = std::min(range.length, text.size() - from);
    const std::string result = text.substr(0, from) + string + text.substr(from + length);
    // Tests the text as it would be after the edit, so replacing or deleting works at the limit
    // too. With "12345678" in the field, adding "90" gives 10 and is allowed; adding "901" gives
    // 11 and is refused.
    return codePoints(result) <= kInviteMaxLength;
}

void kpRegisterController::actionGetInviteNum() {
    const std::string code = inviteField_ ? inviteField_->text() : std::string();
    if (inviteLabel_) inviteLabel_->setText(code);
    // The manager keeps the code until a log-on succeeds, where responds() clears it; a failed
    // log-on therefore leaves it in place for the retry. An empty field replaces an earlier code
    // with empty text.
    ZELManager::sharedZELManager().setInviteText(code);
}

bool kpRegisterController::textFieldShouldReturn(ui::TextField& textField) {
    // The code is stored here, before the alert goes, so the result does not depend on whether the
    // dismissal also reaches clickedButtonAtIndex. Storing the same text twice changes nothing.
    actionGetInviteNum();
    textField.resignFirstResponder();
    if (alertView_ && alertView_->isVisible()) alertView_->dismissWithClickedButtonIndex(1, true);
    return true;
}

// ---- Replies

void kpRegisterController::responds(ZELBaseRequest& request) {
    // An answer may still arrive while the page is being taken down; it is dropped.
    if (preReleased()) return;
    auto& manager = ZELManager::sharedZELManager();
    const ZELBaseResponse* response = request.response.get();
    // Must come before the success test, which would report an unanswered registration as a plain
    // failure. Other requests with an unknown outcome go on to that test.
    if (response && response->outcomeUnknown() && dynamic_cast<ZELRequest_Register*>(&request)) {
        ShowMessageAlert("温馨提示", kRegisterUnknownText);
        return;
    }
    if (!response || !response->bsucess) {
        failLogOn(request, response && response->error ? *response->error : std::string());
        return;
    }
    if (auto* answer = dynamic_cast<const ZELResponse_Register*>(response);
        answer && dynamic_cast<ZELRequest_Register*>(&request)) {
        // Every field is overwritten, and one the answer lacks becomes empty, so nothing of an
        // earlier registration stays. With an empty activation code the main button asks for the
        // registration again.
        activeCode_ = answer->activeCode.value_or("");
        spName_ = answer->spname && !answer->spname->empty() ? answer->spname->front() : std::string();
        smsNum_ = answer->smsnum.value_or(std::vector<std::string>{});
        tips_ = answer->tips.value_or("");
        createTipsArray();
        if (tipsView_) {
            tipsView_->setText(tips_);
            tipsView_->setNeedsDisplay();
        }
        return;
    }
    if (dynamic_cast<ZELRequest_LogonServer*>(&request)) {
        manager.setInviteText(std::nullopt);
        // The outcome of the log-on is read from the manager, not from the response object.
        handleLogonAnswer();
        return;
    }
    if (dynamic_cast<ZELRequest_LogonMenu*>(&request)) {
        Settings().startupComplete = true;
        // The enter notice from loadMenusThenDismiss stays up during these three seconds.
        dismissLater(3);
    }
}

// A config id means the log-on was accepted; then a newer version is merely offered, or the menus
// are loaded. Without one, an upgrade address or a text from the server becomes an alert whose
// cancel button exits, and an answer with neither is treated as unreadable and may be retried. For
// example, no config id and the text "x" without an address gives "登录失败" with "退出" as its only
// button.
void kpRegisterController::handleLogonAnswer() {
    auto& manager = ZELManager::sharedZELManager();
    const std::string upgradeText = ExpandLineBreaks(manager.upgrade_info().value_or(""));
    const bool hasUrl = manager.upgrade_url() && !manager.upgrade_url()->empty();
    if (manager.config_id() && !manager.config_id()->empty()) {
        const auto& version = manager.soft_version();
        // ShouldShowVersionTip is asked last, so only when there is an address and the version
        // really is newer.
        if (hasUrl && kpAboutViewController::isNewerVersion(version) && ShouldShowVersionTip(version)) {
            auto alert = ui::View::create<ui::AlertView>("发现新版本" + version.value_or(""), upgradeText,
                                                         this, std::string("稍后再说"),
                                                         std::vector<std::string>{"立即更新"});
            alert->setTag(kUpgradeAlertTag);
            showAlert(alert);
        } else {
            loadMenusThenDismiss(2);
        }
        return;
    }
    if (!hasUrl && upgradeText.empty()) {
        // Not a word of why: the answer came empty or cut short, which tells
        // the client nothing, least of all to stop. Offered again as after a
        // failed log-on.
        if (mainButton_) mainButton_->setTitle(std::string("重试"), ui::ControlState::Normal);
        ShowMessageAlert("登录失败", kpNetConfigController::kUnreadableAnswerText);
        return;
    }
    std::shared_ptr<ui::AlertView> alert;
    // Both alerts share one tag, because "退出" is button 0 in either. Button 1 exists only when
    // there is an address to open.
    if (hasUrl) {
        alert = ui::View::create<ui::AlertView>("升级版本", upgradeText, this, std::string("退出"),
                                                std::vector<std::string>{"立即更新"});
    } else {
        alert = ui::View::create<ui::AlertView>("登录失败", upgradeText, this, std::string("退出"));
    }
    alert->setTag(kExitAlertTag);
    showAlert(alert);
}

void kpRegisterController::failLogOn(const ZELBaseRequest& request, const std::string& message) {
    // The log-on or the menus failed: the notice that stood for them goes
    // (nothing more will end it), and the button logs on again.
    closeEnterNotice();
    if ((dynamic_cast<const ZELRequest_LogonServer*>(&request) ||
         dynamic_cast<const ZELRequest_LogonMenu*>(&request)) &&
        mainButton_) {
        // A failed registration leaves the flag alone, so the button asks for it again. After a
        // failed log-on or menus request, "重试" repeats the log-on, which then leads back to the
        // menus.
        loginMode_ = true;
        mainButton_->setTitle(std::string("重试"), ui::ControlState::Normal);
    }
    ShowMessageAlert("登录失败", message);
}

void kpRegisterController::closeEnterNotice() {
    // The member is emptied and the delegate cleared before the dismissal; otherwise it could come
    // back through clickedButtonAtIndex, where the tag of this notice ends the page with
    // dismissSelf.
    auto notice = std::move(alertEnter_);
    if (!notice) return;
    notice->setDelegate(nullptr);
    if (notice->isVisible()) notice->dismissWithClickedButtonIndex(0, false);
}

void kpRegisterController::showEnterNotice() {
    // One notice stands for the way in, whatever answers come: the one up
    // already stays, and goes with the page.
    if (alertEnter_ && alertEnter_->isVisible()) return;
    // The notice has no button of its own: dismissSelf takes it down after success,
    // closeEnterNotice after a failure.
    alertEnter_ = ui::View::create<ui::AlertView>("\n\n注册成功，正在进入系统......", "", this, std::nullopt);
    alertEnter_->setTag(kEnterAlertTag);
    showAlert(alertEnter_);
}

void kpRegisterController::loadMenusThenDismiss(double delay) {
    // Must come before send(): with the connection down, send() fails at once and failLogOn closes
    // the notice. Shown afterwards, it would stay up with nothing left to end it.
    showEnterNotice();
    auto& manager = ZELManager::sharedZELManager();
    // Menus the manager can load itself need no request, so start-up is complete here already.
    // Otherwise the flag is set when the menus answer arrives.
    if (manager.loadLogonMenuData()) {
        Settings().startupComplete = true;
        dismissLater(delay);
    } else {
        send(ZELRequest_LogonMenu::requestWithObserver(this));
    }
}

void kpRegisterController::dismissLater(double seconds) {
    // Replaces a dismissal still waiting, so at most one is pending and the latest delay counts.
    foundation::cancelPreviousPerformRequests(this, kDismissAction);
    foundation::performAfterDelay(this, kDismissAction, seconds, [this] { dismissSelf(); });
}

void kpRegisterController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    auto& app = ui::Application::sharedApplication();
    auto openUpgrade = [&] {
        // The address is read when the button is tapped and may be absent or empty; then nothing
        // is opened.
        if (const auto& url = ZELManager::sharedZELManager().upgrade_url(); url && !url->empty())
            app.openURL(*url);
    };
    switch (alertView.tag()) {
    case kInviteAlertTag:
        if (inviteField_) inviteField_->resignFirstResponder();
        if (buttonIndex == 1) actionGetInviteNum();
        break;
    case kUpgradeAlertTag:
        // "稍后再说" goes on with the log-on that had already succeeded, just as if no newer version
        // had been found.
        if (buttonIndex == 0) loadMenusThenDismiss(2);
        if (buttonIndex == 1) openUpgrade();
        break;
    case kExitAlertTag:
        if (buttonIndex == 0) QuorvelServices::shared().exit(0);
        if (buttonIndex == 1) openUpgrade();
        break;
    case kEnterAlertTag:
        dismissSelf();
        break;
    default:
        break;
    }
}

void kpRegisterController::dismissSelf() {
    // The page may be ended early, through the notice, while the timer still runs; a second run
    // later must not follow.
    foundation::cancelPreviousPerformRequests(this, kDismissAction);
    // Taking the view down or ending the presentation may release the last owner, and members are
    // still used after that. shared_from_this requires the controller to be owned by a shared_ptr.
    const auto keep = shared_from_this();
    for (auto* alert : {alertView_.get(), alertEnter_.get()})
        if (alert && alert->isVisible()) alert->dismissWithClickedButtonIndex(0, true);
    alertView_.reset();
    alertEnter_.reset();
    QuorvelAppDelegate* delegate = AppDelegate();
    // During start-up the page's view sits inside another view and is removed by hand, so the
    // appearance calls are paired around the removal. Later it is presented on the tab bar, and it
    // is dismissed there only if it is the controller being presented.
    if (delegate && delegate->loadingcontroller()) {
        if (isViewLoaded() && view()->superview()) {
            beginAppearanceTransition(false, false);
            view()->removeFromSuperview();
            endAppearanceTransition();
        }
    } else if (auto* tabs = kpTabBarController::tab(); tabs && tabs->presentedViewController() == this) {
        tabs->dismissViewControllerAnimated(false);
    }
    // Comes last, once this page is out of the way, and runs for both ways of showing it.
    if (delegate) delegate->presentTabBarController();
}
