/*
 * Shows the stored registration in a two-section table and lets the user delete it. Settings()
 * holds the working values: they are read from the user defaults when the page appears and written
 * back when it goes, the user name in encrypted form. Deleting runs through two alerts told apart
 * by their tags: the first asks for confirmation and clears the data, the second leads to a new
 * registration screen whose request is already sent. A deletion has to empty Settings() as well,
 * since the write on leaving would otherwise store the old values again.
 */
#include "shell/kpRegInfoController.h"

#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"
#include "quote/ZELManager.h"
#include "shell/GlobalConfig.h"
#include "shell/kpPopupPage.h"
#include "shell/kpRegisterController.h"
#include "shell/kpTabBarController.h"

namespace {

// One hook shared by all instances of the page. While it is empty, clickedButtonAtIndex falls back
// to presenting on the tab bar.
kpRegInfoController::RegisterPresenter& presenter() {
    static kpRegInfoController::RegisterPresenter p;
    return p;
}

bool isEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

} // namespace

void kpRegInfoController::setRegisterPresenter(RegisterPresenter p) {
    presenter() = std::move(p);
}

kpRegInfoController::kpRegInfoController() {
    setTitle("注册信息");
}

// The alerts call back through a delegate pointer to this page, so one that outlives the page must
// lose it here.
kpRegInfoController::~kpRegInfoController() {
    for (auto& alert : alerts_)
        alert->setDelegate(nullptr);
}

// The name and the device id are read only when Settings() holds none, so values set since launch
// win over the stored ones. The time is read afresh on each call, and a missing key clears it.
void kpRegInfoController::loadSettings() {
    auto& s = Settings();
    auto& store = foundation::UserDefaults::standard();
    if (!s.userName || s.userName->empty()) {
        auto sealed = store.stringForKey("userName");
        s.userName = sealed ? ZELDecryptLocalString(*sealed) : std::nullopt;
    }
    if (!s.registeredDeviceId) s.registeredDeviceId = store.stringForKey("total_deviceID");
    s.regTime = store.stringForKey("regTime");
}

void kpRegInfoController::saveSettings() {
    const auto& s = Settings();
    auto& store = foundation::UserDefaults::standard();
    // No name and a failed encryption both give nullopt, and either way the key is removed; the
    // plain name is not written in its place.
    auto sealed = isEmpty(s.userName) ? std::nullopt : ZELEncryptLocalString(*s.userName);
    if (sealed) {
        store.setString("userName", *sealed);
    } else {
        store.removeObjectForKey("userName");
    }
    if (!isEmpty(s.registeredDeviceId)) {
        store.setString("total_deviceID", *s.registeredDeviceId);
    } else {
        store.removeObjectForKey("total_deviceID");
    }
    if (!isEmpty(s.regTime)) {
        store.setString("regTime", *s.regTime);
    } else {
        store.removeObjectForKey("regTime");
    }
    store.synchronize();
}

void kpRegInfoController::deleteRegistration() {
    auto& s = Settings();
    s.startupComplete = false;
    s.regTime.reset();
    s.userName.reset();
    s.registeredDeviceId.reset();
    // Without this the next launch would log on with the old terminal id
    // instead of registering again.
    foundation::UserDefaults::standard().removeObjectForKey("zel_utid");
    ZELManager::sharedZELManager().setUtid(std::nullopt);
    // Must follow the resets: saveSettings removes the key of each empty value. Its synchronize
    // also covers the removal of zel_utid, a key it does not handle itself.
    saveSettings();
    ClearVersionTip();
}

void kpRegInfoController::viewWillAppear(bool animated) {
    // Loaded before the base class runs its own appearance step, so that step already finds the
    // current values.
    loadSettings();
    kpSettingsTablePage::viewWillAppear(animated);
}

void kpRegInfoController::viewWillDisappear(bool animated) {
    kpBaseController::viewWillDisappear(animated);
    saveSettings();
}

std::optional<std::string> kpRegInfoController::titleForHeaderInSection(ui::TableView&, int section) {
    if (section == 0) return "注册信息";
    return std::nullopt;
}

std::optional<double> kpRegInfoController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
    // Row 1 of section 0 holds the device id; its 60 points match the height of the two-line label
    // that cellForRowAtIndexPath puts there.
    return indexPath.section == 0 && indexPath.row == 1 ? 60.0 : 40.0;
}

std::shared_ptr<ui::TableViewCell> kpRegInfoController::cellForRowAtIndexPath(ui::TableView&,
                                                                              ui::IndexPath indexPath) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "reginfo");
    ui::Label& label = cell->textLabel();
    label.setFont(gfx::Font::boldSystem(15));
    const auto& s = Settings();
    if (indexPath.section == 1) {
        label.setText("删除注册信息");
        label.setTextAlignment(ui::TextAlignment::Center);
        return cell;
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    switch (indexPath.row) {
    case 0:
        label.setText("注册号码:" + (isEmpty(s.userName) ? std::string("无") : *s.userName));
        break;
    case 1:
        // The id the registration holds: none once it was deleted, the
        // device's again after the next log-on.
        if (isEmpty(s.registeredDeviceId)) {
            label.setText("设备号:无");
            if (deviceLabel_) deviceLabel_->removeFromSuperview();
            deviceLabel_.reset();
        } else {
            label.setText("设备号:");
            // The id gets a label of its own, starting at x 80 beside the caption, because it may
            // need two lines; wrapping by character also breaks an id without spaces. deviceLabel_
            // follows the row built last.
            deviceLabel_ = ui::View::create<ui::Label>(gfx::Rect{80, 0, 180, 60});
            deviceLabel_->setNumberOfLines(2);
            deviceLabel_->setLineBreakMode(ui::LineBreakMode::CharacterWrap);
            deviceLabel_->setFont(gfx::Font::boldSystem(15));
            deviceLabel_->setBackgroundColor(std::nullopt);
            deviceLabel_->setText(*s.registeredDeviceId);
            cell->contentView().addSubview(deviceLabel_);
        }
        break;
    default:
        label.setText("注册时间:" + (isEmpty(s.regTime) ? std::string("无") : *s.regTime));
        break;
    }
    return cell;
}

std::optional<ui::IndexPath> kpRegInfoController::willSelectRowAtIndexPath(ui::TableView&,
                                                                           ui::IndexPath indexPath) {
    // Only the delete row accepts a tap; nullopt refuses the selection of the information rows.
    if (indexPath.section == 1) return indexPath;
    return std::nullopt;
}

void kpRegInfoController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != 1) return;
    // With no cancel title the listed buttons count from 0, so "确定" is 0 and "取消" is 1.
    // clickedButtonAtIndex relies on this order.
    auto alert = ui::View::create<ui::AlertView>("温馨提示", "确认删除注册信息？", this, std::nullopt,
                                                 std::vector<std::string>{"确定", "取消"});
    alert->setTag(kConfirmAlertTag);
    showAlert(alert);
}

void kpRegInfoController::showAlert(std::shared_ptr<ui::AlertView> alert) {
    // The purge comes before the push: the new alert is not visible until show(), so purging
    // afterwards would drop it too.
    std::erase_if(alerts_, [](const auto& a) { return !a->isVisible(); });
    alerts_.push_back(alert);
    alert->show();
}

void kpRegInfoController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() == kConfirmAlertTag) {
        if (buttonIndex != 0) return;
        deleteRegistration();
        if (deviceLabel_) deviceLabel_->removeFromSuperview();
        deviceLabel_.reset();
        if (tableView_) tableView_->reloadData();
        auto done = ui::View::create<ui::AlertView>("温馨提示", "注册信息成功删除，请您重新注册用户！", this,
                                                    std::string("关闭"));
        done->setTag(kDeletedAlertTag);
        showAlert(done);
    } else if (alertView.tag() == kDeletedAlertTag) {
        // The request goes out before the screen is presented. An answer that comes before its
        // view is loaded is kept in the controller, and loadView then shows the tips from there.
        auto reg = std::make_shared<kpRegisterController>();
        reg->sendRegisterMsg();
        if (presenter()) {
            presenter()(reg);
        } else if (auto* tabs = kpTabBarController::tab()) {
            tabs->presentViewController(reg, false);
        }
    }
}

void kpRegInfoController::backButtonTouched() {
    if (!ReturnFromPopupPage(*this)) kpBaseController::backButtonTouched();
}
