/*
 * Runs start-up from the first network test to the hand-over to the main tab bar, driven by a
 * repeating timer, network reports, answers and alert buttons. updateProgress counts step_ up and
 * calls goStep2 and goStep3; goStep3 sends a request through sendAwaited, and responds sorts the
 * answer into registration, log-on or menus. bManaged_ tells that the log-on step was taken and,
 * with bSucessed_ false, makes each tick show the failure text. Failures that can be tried again
 * meet in offerRetry, and restartLogOn resets the shared state for the next try.
 */
#include "shell/kpNetConfigController.h"

#include "device/Reachability.h"
#include "foundation/DelayedCall.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Timer.h"
#include "gfx/Image.h"
#include "kit/ZELNetwork.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsConfig.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/KTWindow.h"
#include "shell/QuorvelAppDelegate.h"
#include "shell/QuorvelServices.h"
#include "shell/ShellFunctions.h"
#include "shell/kpRegisterController.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/ProgressView.h"

namespace {
constexpr const char* kDismissAction = "selfDismiss";
constexpr const char* kAnswerAction = "answerTimedOut";
} // namespace

std::string ClientVersionText() {
    return std::to_string(kClientVersionMajor) + "." + std::to_string(kClientVersionMinor) + "." +
           std::to_string(kClientVersionPatch);
}

std::string ClientVersionLabel() {
    return "V" + ClientVersionText();
}

// A missing version is never newer. "1.4.0" against "1.3.9" first differs at '4' and '3' and gives
// true; equal texts compare as 0 and give false.
bool ServerVersionIsNewer(const std::optional<std::string>& serverVersion) {
    return serverVersion && serverVersion->compare(ClientVersionText()) > 0;
}

kpNetConfigController::kpNetConfigController() = default;

// The timer, the observers and the delayed calls hold this object as a plain pointer, so they must
// end before it does. Alerts may outlive the screen; those still alive lose their delegate, or a
// later tap would reach a destroyed object.
kpNetConfigController::~kpNetConfigController() {
    stopStepTimer();
    stopObservingNetwork();
    foundation::cancelPreviousPerformRequests(this);
    for (auto& weak : alerts_)
        if (auto alert = weak.lock()) alert->setDelegate(nullptr);
}

void kpNetConfigController::loadView() {
    kpBaseController::loadView();
    bgView_ = std::make_shared<ui::View>(view()->bounds());
    view()->addSubview(bgView_);

    progressView_ = std::make_shared<ui::ProgressView>(ui::ProgressViewStyle::Default);
    progressView_->setProgressTintColor(gfx::Color::whiteColor());
    progressView_->setTrackTintColor(gfx::Color::rgb255(52, 83, 124));
    progressView_->setTag(kProgressTag);
    bgView_->addSubview(progressView_);

    auto makeLabel = [&](const std::string& text, int tag) {
        auto label = std::make_shared<ui::Label>();
        label->setNumberOfLines(1);
        label->setText(text);
        label->setTextColor(gfx::Color::whiteColor());
        if (auto font = FontForType(2)) label->setFont(*font);
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTag(tag);
        bgView_->addSubview(label);
        return label;
    };
    labelErorr_ = makeLabel("程序初始化", kStatusTag);
    labelVersion_ = makeLabel(ClientVersionLabel(), kVersionTag);
}

void kpNetConfigController::viewDidLoad() {
    kpBaseController::viewDidLoad();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Both handlers capture this, so stopObservingNetwork must run before the object is gone.
    center.addObserver(this, ZELNetworkDidConnectedNotification, nullptr,
                       [this](const foundation::Notification&) { connected(); });
    center.addObserver(this, ZELNetworkUnabelToReachNetwork, nullptr,
                       [this](const foundation::Notification&) { failconnected(); });
}

void kpNetConfigController::stopObservingNetwork() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.removeObserver(this, ZELNetworkDidConnectedNotification);
    center.removeObserver(this, ZELNetworkUnabelToReachNetwork);
}

void kpNetConfigController::layoutSubviewsForView(DelegatingView& view) {
    if (!bgView_) return;
    const auto& s = Settings();
    const double w = s.screenWidth;
    const double h = s.screenHeight;
    bgView_->setFrame(view.bounds());
    if (ui::isPortrait(interfaceOrientation())) {
        auto picture = gfx::Image::named(IsFourInchScreen() ? "Default-568h.png" : "Default.png");
        bgView_->setBackgroundPattern(picture);
        if (!picture) bgView_->setBackgroundColor(gfx::Color::black());
    } else {
        // Cleared so that the picture set in portrait does not stay behind after a turn.
        bgView_->setBackgroundPattern(nullptr);
        bgView_->setBackgroundColor(gfx::Color::black());
    }
    // On a 320 by 480 screen the status text starts at x 80, y 380 and is 160 wide; the bar lies
    // at y 420.
    labelErorr_->setFrame({w / 4, 7 * h / 8 - 40, w / 2, 22});
    labelVersion_->setFrame({w / 4, 255, w / 2, 22});
    if (progressView_) progressView_->setFrame({w / 4, 7 * h / 8, w / 2, 8});
}

void kpNetConfigController::didReceiveMemoryWarning() {
    // The bar stays where it was; the screen keeps its view.
    progressView_.reset();
}

void kpNetConfigController::viewDidAppear(bool animated) {
    kpBaseController::viewDidAppear(animated);
    // A connection made known through setBConnected counts as a report, so the log-on step need
    // not wait for a notification.
    if (bConnected_) connected();
    start();
    if (auto* delegate = AppDelegate()) delegate->turnToTabbarController();
}

// The report is noted for updateProgress in every case. An offer made after a time-out or an
// unreadable answer does not set stoppedWithoutConnection_, so a report leaves that one up.
void kpNetConfigController::connected() {
    ZELManager::sharedZELManager().setBconnected(true);
    bNotified_ = true;
    // The connection came by itself after start-up stopped for want of it:
    // the offer that told of it goes (its 退出 would quit for nothing), and
    // the log-on goes on.
    if (stoppedWithoutConnection_ && failure_.isShowing()) {
        failure_.withdraw();
        restartLogOn();
    }
}

// A failed connection is a report too: from step 35 the next tick runs goStep3, which then stops
// at once instead of waiting for the give-up step.
void kpNetConfigController::failconnected() {
    ZELManager::sharedZELManager().setBconnected(false);
    bNotified_ = true;
}

void kpNetConfigController::start() {
    ZELManager::sharedZELManager();
    // viewDidAppear and restartLogOn both come here; a second timer would count step_ twice as
    // fast.
    if (timer_) return;
    timer_ =
        foundation::Timer::scheduled(kStepSeconds, true, [this](foundation::Timer&) { updateProgress(); });
}

bool kpNetConfigController::isStepTimerRunning() const {
    return timer_ && timer_->isValid();
}

void kpNetConfigController::stopStepTimer() {
    if (timer_) timer_->invalidate();
    // Dropped as well as stopped, because start makes a timer only while timer_ is null.
    timer_.reset();
}

void kpNetConfigController::setStatus(const std::string& text, bool show) {
    if (!labelErorr_) return;
    labelErorr_->setText(text);
    if (show) labelErorr_->setHidden(false);
}

// With a network, step 10 jumps to 30 and step 35 comes five ticks later. Without a report by
// then, giveUpStep_ becomes 35 + 30 / 0.1 = 335, so goStep3 runs at the first report or after 300
// more ticks. Without a network the count simply goes on from 10, and the log-on step is still
// tried at 35.
void kpNetConfigController::updateProgress() {
    ++step_;
    // The pointer is null after a memory warning, but the count must go on because it also drives
    // the stages.
    if (progressView_) progressView_->setProgress(step_ * 0.01);
    if (step_ == 10) {
        goStep2();
    } else if (step_ >= 35 && !bManaged_) {
        if (giveUpStep_ < 0) giveUpStep_ = step_ + int(kReportSeconds / kStepSeconds);
        // No report in all that time: the connection is not coming.
        if (bNotified_ || step_ >= giveUpStep_) goStep3();
    }
    // Repeated on every tick after a failure, so it soon replaces a more exact text such as
    // "连接服务器失败"; the alert carries the reason.
    if (bManaged_ && !bSucessed_) setStatus("程序初始化失败");
}

// Asks for the device's own network state, while isHostConnected reads the flag kept in the
// manager by connected, failconnected and retryStartup. No reachability object counts as no
// network.
bool kpNetConfigController::isNetConnected() const {
    auto reachability = device::Reachability::forInternetConnection();
    return reachability && reachability->currentReachabilityStatus() != device::NetworkStatus::NotReachable;
}

bool kpNetConfigController::isHostConnected() const {
    return ZELManager::sharedZELManager().bconnected();
}

void kpNetConfigController::goStep2() {
    setStatus("连接互联网");
    if (isNetConnected()) {
        step_ = 30;
        bSucessed_ = true;
    } else {
        // This does not end start-up: bManaged_ is still false, so the warning stays up until the
        // log-on step, where the connection itself decides.
        setStatus("请检查您的手机网络设置是否正常", true);
        bSucessed_ = false;
    }
}

void kpNetConfigController::goStep3() {
    // Set before anything is sent: it keeps later ticks from sending again, and tells sendAwaited
    // that a missing connection must now end in the retry offer.
    bManaged_ = true;
    setStatus("连接服务器");
    if (isHostConnected()) {
        setStatus("连接服务器", true);
        sendPackage();
        setStatus("正在登录服务器...");
        bSucessed_ = true;
    } else {
        stopWithoutConnection();
    }
}

void kpNetConfigController::stopWithoutConnection() {
    // While the timer runs, the bar moves to 0.61 on the next tick. No stage starts from there,
    // since bManaged_ is true whenever this is called.
    step_ = 60;
    setStatus("连接服务器失败", true);
    bSucessed_ = false;
    stoppedWithoutConnection_ = true;
    offerRetry("连接服务器失败");
}

void kpNetConfigController::sendPackage() {
    // With a utid the device logs on; with none, or an empty one, it has to register first.
    auto& manager = ZELManager::sharedZELManager();
    if (manager.utid() && !manager.utid()->empty())
        sendAwaited(ZELRequest_LogonServer::requestWithObserver(this));
    else
        sendAwaited(ZELRequest_Register::requestWithObserver(this));
}

void kpNetConfigController::sendAwaited(std::shared_ptr<ZELBaseRequest> request) {
    // Sent before the connection came up, the request is dropped unsent (the
    // base's send on appearing): nothing to wait for then. Past the log-on
    // step (a log-on or the menus after an alert was answered) the
    // connection went down meanwhile: start-up stops for want of it.
    if (!ZELManager::sharedZELManager().bconnected()) {
        if (bManaged_) stopWithoutConnection();
        return;
    }
    ZELManager::sharedZELManager().SendRequest(std::move(request));
    // One wait belongs to one request: a wait left from the request before would end this one too
    // early. The key differs from the dismiss action's, so cancelling it leaves a pending
    // dismissal alone.
    foundation::cancelPreviousPerformRequests(this, kAnswerAction);
    foundation::performAfterDelay(this, kAnswerAction, kAnswerSeconds, [this] { answerTimedOut(); });
}

void kpNetConfigController::answerTimedOut() {
    // A server that took the connection and never answered (or trickled):
    // start-up ends as for a server that could not be reached.
    ZELManager::sharedZELManager().removeObserver(this);
    step_ = 60;
    bSucessed_ = false;
    setStatus("连接服务器失败", true);
    offerRetry("服务器没有应答");
}

void kpNetConfigController::offerRetry(const std::string& reason) {
    failure_.show("程序初始化失败", reason);
}

void kpNetConfigController::retryStartup() {
    // The old wait and the old observer go before the new try, so that neither can act on the
    // request sent next.
    foundation::cancelPreviousPerformRequests(this, kAnswerAction);
    ZELManager::sharedZELManager().removeObserver(this);
    // Back to just before the log-on step; it goes on as at launch once the
    // connection is reported (at once when it is up).
    const bool up = ReconnectNetworkForStartup();
    // With the connection up, the log-on follows five ticks later, about half a second. Otherwise
    // bNotified_ is false and updateProgress waits for a new report, again up to step 335.
    ZELManager::sharedZELManager().setBconnected(up);
    bNotified_ = up;
    restartLogOn();
}

void kpNetConfigController::restartLogOn() {
    stoppedWithoutConnection_ = false;
    // Lets updateProgress reach goStep3 again; bSucessed_ and giveUpStep_ are reset with it, so
    // the failure text stays away and the wait for a report is measured afresh.
    bManaged_ = false;
    bSucessed_ = true;
    giveUpStep_ = -1;
    step_ = 30;
    setStatus("连接服务器", true);
    // Needed because handleLogonAnswer stops the timer before its alerts, and a try can fail after
    // that; with a timer still running this does nothing.
    start();
}

void kpNetConfigController::showAlert(const std::string& title, const std::string& message, int tag,
                                      std::optional<std::string> cancel, std::vector<std::string> others) {
    // The cancel button has index 0 and the others follow from 1, which clickedButtonAtIndex
    // relies on.
    auto alert = ui::View::create<ui::AlertView>(title, message, this, std::move(cancel), std::move(others));
    alert->setTag(tag);
    // Held weakly, for the destructor only: the list does not keep a closed alert alive.
    alerts_.push_back(alert);
    alert->show();
}

void kpNetConfigController::responds(ZELBaseRequest& request) {
    // Any answer ends the wait, even a failure. Otherwise the time-out could bring up the retry
    // offer while the user is still reading an alert from below.
    foundation::cancelPreviousPerformRequests(this, kAnswerAction);
    auto* response = request.response.get();
    // Tested before bsucess, so that a registration with an unknown outcome gets the retry offer
    // and not the general failure alert, whichever way bsucess is set.
    if (response && response->outcomeUnknown() && dynamic_cast<ZELRequest_Register*>(&request)) {
        // The server may have registered the device: start-up stops with
        // the offer to try again, which registers anew.
        step_ = 60;
        bSucessed_ = false;
        setStatus("程序初始化失败", true);
        offerRetry(kpRegisterController::kRegisterUnknownText);
        return;
    }
    if (response && !response->bsucess) {
        std::string text = response->error.value_or("");
        // "102" is looked for first and wins when both numbers are in the text; its alert has
        // "重新注册" as button 0 and "重新登录" as button 1. With "101" the only button is "关闭", which
        // registers anew because loginFailed_ is set. For other texts, while loginFailed_ is
        // false, closing leads to the retry offer.
        if (text.find("102") != std::string::npos) {
            loginFailed_ = true;
            showAlert("登录失败", text, kFailureAlertTag, std::string("重新注册"), {"重新登录"});
        } else {
            if (text.find("101") != std::string::npos) loginFailed_ = true;
            showAlert("登录失败", text, kFailureAlertTag, std::string("关闭"));
        }
        return;
    }
    if (dynamic_cast<ZELRequest_Register*>(&request) && dynamic_cast<ZELResponse_Register*>(response)) {
        handleRegisterAnswer(request);
    } else if (dynamic_cast<ZELRequest_LogonServer*>(&request) &&
               dynamic_cast<ZELResponse_LogonServer*>(response)) {
        handleLogonAnswer();
    } else if (dynamic_cast<ZELRequest_LogonMenu*>(&request) &&
               dynamic_cast<ZELResponse_LogonMenu*>(response)) {
        Settings().startupComplete = true;
        foundation::performAfterDelay(this, kDismissAction, 0.1, [this] { selfDismiss(); });
    }
}

void kpNetConfigController::handleRegisterAnswer(ZELBaseRequest& request) {
    // Call only after the type check in responds: the cast needs a response that is present and of
    // this type.
    auto& answer = static_cast<ZELResponse_Register&>(*request.response);
    auto& app = ui::Application::sharedApplication();
    app.setStatusBarStyle(ui::StatusBarStyle::BlackTranslucent, false);
    app.setStatusBarHidden(false, false);

    const auto& s = Settings();
    regController_ = std::make_shared<kpRegisterController>();
    regController_->setActiveCode(answer.activeCode.value_or(""));
    regController_->setSpName(answer.spname && !answer.spname->empty() ? answer.spname->front()
                                                                       : std::string());
    regController_->setSmsNum(answer.smsnum.value_or(std::vector<std::string>{}));
    regController_->setTips(answer.tips.value_or(""));
    regController_->createTipsArray();
    auto* delegate = AppDelegate();
    if (delegate && delegate->ktWindow()) {
        auto regView = regController_->viewShared();
        // The view goes straight into the window, 20 below its top, so a height of 480 leaves it
        // 460. The appearance calls are therefore made by hand around addSubview, and
        // regController_ keeps the controller alive behind its view.
        regView->setFrame({0, 20, double(s.screenWidth), double(s.screenHeight) - 20});
        regController_->beginAppearanceTransition(true, false);
        delegate->ktWindow()->addSubview(regView);
        regController_->endAppearanceTransition();
    }
}

// Without a config_id the menus are not loaded, whatever the version: an upgrade address gives the
// forced update, a text alone gives only "退出", and neither gives a retry. With a config_id an
// upgrade is merely offered, and only for a newer version that ShouldShowVersionTip lets through;
// otherwise the menus load at once.
void kpNetConfigController::handleLogonAnswer() {
    auto& manager = ZELManager::sharedZELManager();
    const bool newer = ServerVersionIsNewer(manager.soft_version());
    const bool hasUpgradeUrl = manager.upgrade_url() && !manager.upgrade_url()->empty();
    const std::string info = manager.upgrade_info().value_or("");

    if (!manager.config_id() || manager.config_id()->empty()) {
        if (!hasUpgradeUrl && info.empty()) {
            // Not a word of why: the answer came empty or cut short, which
            // tells the client nothing, least of all to stop.
            bSucessed_ = false;
            setStatus("程序初始化失败", true);
            offerRetry(kUnreadableAnswerText);
            return;
        }
        if (hasUpgradeUrl)
            showAlert("升级版本", info, kForcedAlertTag, std::string("退出"), {"立即更新"});
        else
            showAlert("登录失败", info, kForcedAlertTag, std::string("退出"));
        stopStepTimer();
        return;
    }
    if (hasUpgradeUrl && newer && ShouldShowVersionTip(manager.soft_version())) {
        // newer is true only when soft_version holds a value, so it can be dereferenced here.
        showAlert("发现新版本" + *manager.soft_version(), ExpandLineBreaks(info), kOfferAlertTag,
                  std::string("稍后再说"), {"立即更新"});
        stopStepTimer();
        return;
    }
    loadMenus(0);
}

// Menu data the manager can load itself ends start-up after dismissDelay; otherwise it is
// requested, and responds ends start-up 0.1 s after the answer. The delay is 0 straight after the
// log-on and 0.1 after the upgrade offer was put off.
void kpNetConfigController::loadMenus(double dismissDelay) {
    auto& manager = ZELManager::sharedZELManager();
    if (manager.loadLogonMenuData()) {
        Settings().startupComplete = true;
        foundation::performAfterDelay(this, kDismissAction, dismissDelay, [this] { selfDismiss(); });
    } else {
        sendAwaited(ZELRequest_LogonMenu::requestWithObserver(this));
    }
}

void kpNetConfigController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    auto& manager = ZELManager::sharedZELManager();
    auto openUpgrade = [&] {
        if (manager.upgrade_url()) ui::Application::sharedApplication().openURL(*manager.upgrade_url());
    };
    switch (alertView.tag()) {
    case kOfferAlertTag:
        if (buttonIndex == 0)
            loadMenus(0.1);
        else if (buttonIndex == 1)
            openUpgrade();
        return;
    case kForcedAlertTag:
        if (buttonIndex == 0)
            QuorvelServices::shared().exit(0);
        else if (buttonIndex == 1)
            openUpgrade();
        return;
    default:
        // Only the "102" alert has a button 1.
        if (buttonIndex == 1) {
            sendAwaited(ZELRequest_LogonServer::requestWithObserver(this));
        } else if (buttonIndex == 0 && loginFailed_) {
            // Cleared and saved before the request, so the old name is not kept in the settings if
            // the registration never finishes.
            Settings().userName = std::nullopt;
            SaveUserSettings();
            sendAwaited(ZELRequest_Register::requestWithObserver(this));
        } else if (buttonIndex == 0) {
            // Closed: start-up cannot go on by itself.
            offerRetry("登录失败");
        }
        return;
    }
}

void kpNetConfigController::selfDismiss() {
    // The timer and the observers stop first, so no tick or report changes this screen once the
    // tab bar takes over.
    stopStepTimer();
    stopObservingNetwork();
    if (auto* delegate = AppDelegate()) delegate->presentTabBarController();
}

std::vector<std::string> kpNetConfigController::pickerTitles() const {
    if (infoArray_.empty()) return {"移动站点", "联通站点", "电信站点"};
    std::vector<std::string> titles;
    // Names and addresses alternate, hence the step of 2: {a, x, b, y} gives {a, b}.
    for (std::size_t i = 0; i < infoArray_.size(); i += 2)
        titles.push_back(infoArray_[i]);
    return titles;
}

// The row counts sites, not entries of infoArray_: row 1 has its name at index 2 and its address
// at index 3.
void kpNetConfigController::pickerDidSelectRow(std::size_t row) {
    ZELCurrentServerIndex = static_cast<std::uint32_t>(row);
}

void kpNetConfigController::changeToArray(const std::vector<SiteEntry>& entries) {
    infoArray_.clear();
    // pickerTitles depends on this order, name before address. An empty list brings its three
    // fixed titles back.
    for (const auto& entry : entries) {
        infoArray_.push_back(entry.name);
        infoArray_.push_back(entry.address);
    }
    reloadPickerView();
}
