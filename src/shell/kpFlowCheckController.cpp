/*
 * Shows the two traffic counters, which live outside the page, and clears them after a confirmed
 * alert. A tap on the third section raises the alert, its answer comes back through
 * clickedButtonAtIndex, and the table is then reloaded from the counters. They are written to the
 * store when the page loads and when it disappears.
 */
#include "shell/kpFlowCheckController.h"

#include "foundation/UserDefaults.h"
#include "shell/GlobalConfig.h"
#include "shell/kpPopupPage.h"
#include "ui/Label.h"

kpFlowCheckController::kpFlowCheckController() {
    setTitle("流量统计");
}

kpFlowCheckController::~kpFlowCheckController() {
    // Another holder may keep the alert after the page is gone; detaching stops it from calling a
    // destroyed delegate.
    if (clearAlert_) clearAlert_->setDelegate(nullptr);
}

void kpFlowCheckController::loadSettings() {
    LoadTrafficCounters();
}

void kpFlowCheckController::saveSettings() {
    SaveTrafficCounters();
    foundation::UserDefaults::standard().synchronize();
}

std::string kpFlowCheckController::kilobytesText(std::uint64_t bytes) {
    // Whole kilobytes, rounded down: 1023 bytes give "0KB", 2048 give "2KB".
    return std::to_string(bytes / 1024) + "KB";
}

void kpFlowCheckController::viewDidLoad() {
    kpSettingsTablePage::viewDidLoad();
    // Saving comes first, because loading first would replace the running counts with older stored
    // ones.
    saveSettings();
    loadSettings();
}

void kpFlowCheckController::viewDidDisappear(bool animated) {
    kpBaseController::viewDidDisappear(animated);
    saveSettings();
}

std::shared_ptr<ui::TableViewCell> kpFlowCheckController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                ui::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("flow");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "flow");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    ui::Label& label = cell->textLabel();
    label.setTextAlignment(ui::TextAlignment::Center);
    label.setFont(gfx::Font::boldSystem(17));
    label.setTextColor(gfx::Color::black());
    switch (indexPath.section) {
    case 0:
        label.setText(kilobytesText(WifiTrafficBytes()));
        break;
    case 1:
        label.setText(kilobytesText(CellularTrafficBytes()));
        break;
    default:
        label.setText("清空流量数据");
        break;
    }
    return cell;
}

std::optional<std::string> kpFlowCheckController::titleForHeaderInSection(ui::TableView&, int section) {
    if (section == 0) return "wifi流量";
    if (section == 1) return "sim卡流量";
    return std::nullopt;
}

void kpFlowCheckController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section != 2) return;
    clearAlert_ = ui::View::create<ui::AlertView>("温馨提示", "确认清空流量数据？", this, std::nullopt,
                                                  std::vector<std::string>{"确定", "取消"});
    clearAlert_->show();
}

void kpFlowCheckController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // This may destroy the alert, so alertView is not used afterwards.
    if (&alertView == clearAlert_.get()) clearAlert_.reset();
    // Button 0 is the confirming one; the other leaves the counters alone.
    if (buttonIndex != 0) return;
    // The accessors return references, so this zeroes the shared counters; the store follows at
    // the next saveSettings.
    WifiTrafficBytes() = 0;
    CellularTrafficBytes() = 0;
    if (tableView_) tableView_->reloadData();
}

void kpFlowCheckController::backButtonTouched() {
    // The base class handles the button only when ReturnFromPopupPage reports false.
    if (!ReturnFromPopupPage(*this)) kpBaseController::backButtonTouched();
}
