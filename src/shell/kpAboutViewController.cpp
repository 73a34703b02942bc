/*
 * Fills a fixed table of eight one-row sections and runs a version check on request. A tap on the
 * version button leads to checkSoftWare, which sends the request and schedules a delayed call that
 * limits the wait. The answer comes back through the observer methods: respondWithRecordSet stores
 * three fields, reloads the table so that the button is chosen anew, and may offer the update.
 * While that delayed call is pending a check counts as under way, so each way of ending one has to
 * cancel it. Alerts pass through keep, and their buttons return to clickedButtonAtIndex, told
 * apart by tag.
 */
#include "shell/kpAboutViewController.h"

#include "foundation/DelayedCall.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELNetwork.h"
#include "quote/ZELManager.h"
#include "shell/GlobalConfig.h"
#include "shell/ShellFunctions.h"
#include "shell/kpPopupPage.h"
#include "shell/kpWebViewContoller.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

constexpr int kMajor = 1, kMinor = 3, kPatch = 9;
constexpr int kSoftName = 400;
// Names the delayed call that ends an unanswered check. Its being pending is also the mark that a
// check is running.
constexpr const char* kCheckOverAction = "versionCheckOver";

// Created on first use and shared by all pages. The setters assign through the returned reference,
// and an empty function means that the network itself is used.
kpAboutViewController::Sender& sender() {
    static kpAboutViewController::Sender s;
    return s;
}
kpAboutViewController::Canceller& canceller() {
    static kpAboutViewController::Canceller c;
    return c;
}

// A stored but empty setting counts as unset and gives the fallback.
std::string setting(const char* key, const char* fallback) {
    auto value = foundation::UserDefaults::standard().stringForKey(key);
    return value && !value->empty() ? *value : std::string(fallback);
}

} // namespace

std::string kpAboutViewController::companyName() {
    return setting(kCompanyNameSetting, kDefaultCompanyName);
}
std::string kpAboutViewController::servicePhone() {
    return setting(kServicePhoneSetting, kDefaultServicePhone);
}
std::string kpAboutViewController::developerName() {
    return setting(kDeveloperSetting, kDefaultDeveloper);
}
std::string kpAboutViewController::webAddress() {
    return kpWebViewContoller::publicWebSite();
}

void kpAboutViewController::setSender(Sender s) {
    sender() = std::move(s);
}
void kpAboutViewController::setCanceller(Canceller c) {
    canceller() = std::move(c);
}
void kpAboutViewController::resetHooksForTesting() {
    sender() = nullptr;
    canceller() = nullptr;
}

std::string kpAboutViewController::clientVersion() {
    return std::to_string(kMajor) + "." + std::to_string(kMinor) + "." + std::to_string(kPatch);
}

// A missing or empty version is not newer. The comparison goes character by character: "1.4.0"
// beats "1.3.9" at the third character, while "1.3.9" itself gives false.
bool kpAboutViewController::isNewerVersion(const std::optional<std::string>& version) {
    return version && !version->empty() && *version > clientVersion();
}

kpAboutViewController::kpAboutViewController() {
    setTitle("版本信息");
    // Going to the background drops the check without a word: nothing more
    // will end its sign.
    foundation::NotificationCenter::defaultCenter().addObserver(
        &HUD_, QuorvelApplicationDidEnterBackground, nullptr, [this](const foundation::Notification&) {
            cancelRequests();
            endVersionCheck();
        });
}

// The notification handler, the delayed call, the network and the alerts all refer to this page by
// plain pointer, so each link is cut here before the page goes.
kpAboutViewController::~kpAboutViewController() {
    // The registration was made under the address of HUD_, not under this, which the base class
    // uses for the same notification. Adding and removing must use the same key, and the base
    // class can drop its own registration without touching this one.
    foundation::NotificationCenter::defaultCenter().removeObserver(&HUD_,
                                                                   QuorvelApplicationDidEnterBackground);
    foundation::cancelPreviousPerformRequests(this);
    cancelRequests();
    // An alert may still be on screen, held by others, after the page is gone. Without a delegate
    // its buttons no longer call back into the page.
    for (auto& alert : alerts_)
        alert->setDelegate(nullptr);
}

// An installed hook takes the place of the network. Without a hook, the network is asked for only
// when one exists, so with neither this does nothing.
void kpAboutViewController::cancelRequests() {
    if (canceller()) {
        canceller()(*this);
    } else if (ZELNetwork::hasNetwork()) {
        ZELNetwork::network().cancelRequestWithObserver(this);
    }
}

// Cancelling by name leaves other delayed calls of the page alone. Once the call is gone,
// checkSoftWare accepts a new tap. Calling this with no check running does no harm.
void kpAboutViewController::endVersionCheck() {
    foundation::cancelPreviousPerformRequests(this, kCheckOverAction);
    hideWait();
}

void kpAboutViewController::viewWillDisappear(bool animated) {
    kpBaseController::viewWillDisappear(animated);
    // The answer is forgotten when the page is left, so the next time the version cell is built it
    // offers the check again.
    newVersion_.reset();
    upgradeInfo_.reset();
    upgradeURL_.reset();
}

// Holds the alert so that the destructor can reach it. Alerts no longer visible are dropped first;
// the new one is added after that, since callers show it only once this returns.
std::shared_ptr<ui::AlertView> kpAboutViewController::keep(std::shared_ptr<ui::AlertView> alert) {
    std::erase_if(alerts_, [](const auto& a) { return !a->isVisible(); });
    alerts_.push_back(alert);
    return alert;
}

// ---- Version check

void kpAboutViewController::checkSoftWare() {
    // A second tap while the check is under way asks nothing more.
    if (foundation::pendingPerformRequests(this, kCheckOverAction) > 0) return;
    requestByIdentify(kVersionRequestKey);
    // The kit may take several of its own waits (a resend after a failure
    // status): the sign goes within the answer wait, and the check with it,
    // so that it can be made again.
    foundation::cancelPreviousPerformRequests(this, kCheckOverAction);
    // This is the outer limit of the wait. An answer, an error or going to the background cancels
    // it through endVersionCheck.
    foundation::performAfterDelay(this, kCheckOverAction, kAnswerSeconds, [this] {
        cancelRequests();
        hideWait();
    });
}

// Takes the same choice as cancelRequests: the hook if set, else the network if there is one. The
// two must agree, or a request could go out one way and be cancelled another.
void kpAboutViewController::requestByIdentify(const std::string& identifier) {
    if (sender()) {
        sender()(*this, identifier, 3);
    } else if (ZELNetwork::hasNetwork()) {
        ZELNetwork::network().sendRequestWithObserver(this, identifier, 3);
    }
}

// Gives the request body for the version key and nothing for other keys. With the present
// constants it ends in "soft_name=400&soft_version=1.3.9".
std::optional<std::string> kpAboutViewController::requestStringForIndentifier(const std::string& identifier) {
    if (identifier != kVersionRequestKey) return std::nullopt;
    return "TC_MFUNCNO=100&TC_SFUNCNO=35&soft_name=" + std::to_string(kSoftName) +
           "&soft_version=" + clientVersion();
}

void kpAboutViewController::starNetworkActivityIndicatorForIndentifier(const std::string&) {
    showWaitingHUD();
}

void kpAboutViewController::stopNetworkActivityIndicatorForIndentifier(const std::string&) {
    // The check has ended (answered, refused, or timed out in the kit): it
    // can be made again at once.
    foundation::cancelPreviousPerformRequests(this, kCheckOverAction);
    hideWait();
}

void kpAboutViewController::showWaitingHUD() {
    // HUD_ is set exactly while the overlay is up, so a second start signal does not stack another
    // one. Without a loaded view there is nothing to put it on.
    if (HUD_ || !isViewLoaded()) return;
    HUD_ = ui::View::create<ui::ProgressHUD>(*view());
    HUD_->setColor(gfx::Color::white(0.4));
    HUD_->setLabelText("");
    HUD_->setDetailsLabelText("请稍候...");
    view()->addSubview(HUD_);
    HUD_->show(true);
}

void kpAboutViewController::hideWait() {
    if (!HUD_) return;
    // Hidden without animation, because the overlay is taken out of the view at once.
    HUD_->hide(false);
    HUD_->removeFromSuperview();
    HUD_.reset();
}

bool kpAboutViewController::respondWithRecordSet(const RecordSets& recordSets,
                                                 const std::string& identifier) {
    // Done before the answer is examined, so that every return below leaves the overlay gone and
    // the check open to be made again.
    endVersionCheck();
    if (identifier != kVersionRequestKey || !recordSets || recordSets->empty()) return true;
    // An error in any of the sets, not just the first, ends the handling. The stored version
    // fields and the table then stay as they were.
    for (const auto& set : *recordSets) {
        if (set && set->isError()) {
            set->fetchFirst();
            // This alert has no delegate: it has a close button and nothing to act on.
            keep(ui::View::create<ui::AlertView>("错误提示", set->getError(), nullptr, std::string("关闭")))
                ->show();
            return true;
        }
    }
    auto& first = *recordSets->front();
    first.fetchFirst();
    // Tells a missing column (no value) from a present one, whose text may be empty. The users of
    // these fields treat both alike.
    auto text = [&](const char* name) -> std::optional<std::string> {
        if (first.fieldsIndexWithName(name) < 0) return std::nullopt;
        return first.toStringWithFieldName(name);
    };
    newVersion_ = text("soft_version");
    upgradeInfo_ = text("upgrade_info");
    upgradeURL_ = text("url");
    // The fields must be stored before the reload, since versionButtonFor reads them to choose the
    // button.
    if (tableView_) tableView_->reloadData();
    // The update is offered unasked when the server gave both an address and a version that sorts
    // after ours. Otherwise the reloaded button is the whole answer.
    if (upgradeURL_ && !upgradeURL_->empty() && isNewerVersion(newVersion_)) upDateSoftWare();
    return true;
}

void kpAboutViewController::respondWithError(const ZELError&, const std::string&) {
    // A transport failure is silent: the overlay goes away.
    endVersionCheck();
}

// Reached from an answer and from the update button. Missing fields become empty text, so the
// alert can be built whatever is stored.
void kpAboutViewController::upDateSoftWare() {
    auto alert = ui::View::create<ui::AlertView>(
        "发现新版本" + newVersion_.value_or(""), ExpandLineBreaks(upgradeInfo_.value_or("")), this,
        std::string("稍后再说"), std::vector<std::string>{"立即更新"});
    alert->setTag(kUpgradeAlertTag);
    keep(alert)->show();
}

void kpAboutViewController::openUrl() {
    navigationController()->pushViewController(std::make_shared<kpWebViewContoller>(), true);
}

void kpAboutViewController::askingCall() {
    auto alert = ui::View::create<ui::AlertView>("确认拨打电话 " + servicePhone() + "?", "", this,
                                                 std::string("取消"), std::vector<std::string>{"確定"});
    alert->setTag(kCallAlertTag);
    keep(alert)->show();
}

void kpAboutViewController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // Both alerts that name this page as delegate have a cancel button and one action button, and
    // index 1 is the action. Any other index just closes the alert.
    if (buttonIndex != 1) return;
    auto& app = ui::Application::sharedApplication();
    if (alertView.tag() == kUpgradeAlertTag) {
        if (const auto& url = ZELManager::sharedZELManager().upgrade_url(); url && !url->empty())
            app.openURL(*url);
    } else if (alertView.tag() == kCallAlertTag) {
        std::string number;
        for (char c : servicePhone())
            if (c != '-' && c != ' ') number += c;
        app.openURL("tel://" + number);
    }
}

// ---- Table

std::optional<std::string> kpAboutViewController::titleForHeaderInSection(ui::TableView&, int section) {
    // The order must match the sections of cellForRowAtIndexPath, and the count of 8 must match
    // numberOfSectionsInTableView and the range check below.
    static const char* kHeaders[] = {"软件名称", "软件版本号", "系统版本号", "软件发布日期",
                                     "版权所有", "网址",       "电话",       "技术支持"};
    if (section < 0 || section >= 8) return std::nullopt;
    return kHeaders[section];
}

std::shared_ptr<ui::TableViewCell> kpAboutViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                ui::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("about");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "about");
    // All sections share one reuse identifier, so a recycled cell may still carry the version
    // button. Without this it would show up in another section, or twice in its own.
    if (ui::View* old = cell->contentView().viewWithTag(kVersionButtonTag)) old->removeFromSuperview();
    ui::Label& label = cell->textLabel();
    label.setTextAlignment(ui::TextAlignment::Center);
    // Sections 5 (web site) and 6 (telephone) react to a tap. willSelectRowAtIndexPath and
    // didSelectRowAtIndexPath name the same two numbers and must change with this line.
    const bool selectable = indexPath.section == 5 || indexPath.section == 6;
    cell->setSelectionStyle(selectable ? ui::TableViewCellSelectionStyle::Blue
                                       : ui::TableViewCellSelectionStyle::None);
    switch (indexPath.section) {
    case 0:
        label.setText("澄途");
        break;
    case 1:
        label.setText(clientVersion());
        versionButtonFor(*cell);
        break;
    case 2:
        label.setText("ios " + Settings().systemVersionText);
        break;
    case 3:
        label.setText("Aug 14 2013");
        break;
    case 4:
        label.setText(companyName());
        break;
    case 5:
        label.setText(webAddress());
        break;
    case 6:
        label.setText(servicePhone());
        break;
    // With eight sections this is section 7, the developer.
    default:
        label.setText(developerName());
        break;
    }
    return cell;
}

// Chooses among three buttons from the stored answer: check when no version is known, update when
// a newer version came with an address, and a disabled notice for the rest. With an answer of
// "1.3.9" the version is not newer, so the notice appears.
void kpAboutViewController::versionButtonFor(ui::TableViewCell& cell) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    // The tag is how cellForRowAtIndexPath finds and removes this button when the cell is used
    // again.
    button->setTag(kVersionButtonTag);
    if (!newVersion_ || newVersion_->empty()) {
        button->setFrame({220, 6, 70, 32});
        button->setTitle("版本检测", ui::ControlState::Normal);
        button->addTarget(this, &kpAboutViewController::checkSoftWare, ui::ControlEvents::TouchUpInside);
    } else if (upgradeURL_ && !upgradeURL_->empty() && isNewerVersion(newVersion_)) {
        button->setFrame({220, 6, 70, 32});
        button->setTitle("软件更新", ui::ControlState::Normal);
        button->addTarget(this, &kpAboutViewController::upDateSoftWare, ui::ControlEvents::TouchUpInside);
    } else {
        button->setFrame({200, 6, 90, 32});
        button->setTitle("已是最新版本", ui::ControlState::Normal);
        button->setTitleColor(gfx::Color::black(), ui::ControlState::Normal);
        button->titleLabel().setFont(gfx::Font::boldSystem(13));
        button->setEnabled(false);
    }
    button->titleLabel().setFont(gfx::Font::boldSystem(13));
    cell.contentView().addSubview(button);
}

std::optional<ui::IndexPath> kpAboutViewController::willSelectRowAtIndexPath(ui::TableView&,
                                                                             ui::IndexPath indexPath) {
    // Returning no path refuses the selection, so rows outside the two active sections never reach
    // didSelectRowAtIndexPath by a tap.
    if (indexPath.section == 5 || indexPath.section == 6) return indexPath;
    return std::nullopt;
}

void kpAboutViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    // Clears the highlight first, so the row is not left marked when the user comes back from the
    // web page or the call alert.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 5) openUrl();
    if (indexPath.section == 6) askingCall();
}

void kpAboutViewController::backButtonTouched() {
    // The base handler runs only when the popup route reports that it did not take the page back.
    if (!ReturnFromPopupPage(*this)) kpBaseController::backButtonTouched();
}
