/*
 * Puts alerts and sheets on screen through TradeAlerts with the controller as their delegate.
 * Panels made here pass through keep(), which remembers them weakly, so the destructor can detach
 * the controller from those that outlive it. The text alerts of showAlertWithButton and
 * showAlertWithList are also held per controller for performDismiss, while the hosting sheet and
 * alert sit in slots common to all controllers.
 */
#include "trade/framework/TradeBaseController.h"

#include "trade/framework/TradeAlerts.h"
#include "ui/ActivityIndicatorView.h"

namespace {

// One slot for every controller: a newer sheet replaces the older, and dismissSheetView on any
// controller closes the latest.
std::weak_ptr<ui::ActionSheet>& heldSheet() {
    static std::weak_ptr<ui::ActionSheet> sheet;
    return sheet;
}

std::weak_ptr<ui::AlertView>& heldAlert() {
    static std::weak_ptr<ui::AlertView> alert;
    return alert;
}

} // namespace

TradeBaseController::TradeBaseController() = default;

TradeBaseController::~TradeBaseController() {
    // The requester was built on *this, so it goes first, while the other members still exist.
    requests_.reset();
    const ui::AlertViewDelegate* asAlertDelegate = this;
    const ui::ActionSheetDelegate* asSheetDelegate = this;
    for (const auto& weak : panels_) {
        auto panel = weak.lock();
        if (!panel) continue;
        // TradeAlerts can hold a panel set aside by the lock after the controller is gone; its
        // later answer must not reach a dead delegate. A panel since given another delegate is
        // left alone.
        if (auto* alert = dynamic_cast<ui::AlertView*>(panel.get()); alert && alert->delegate() == asAlertDelegate)
            alert->setDelegate(nullptr);
        if (auto* sheet = dynamic_cast<ui::ActionSheet*>(panel.get()); sheet && sheet->delegate() == asSheetDelegate)
            sheet->setDelegate(nullptr);
    }
}

void TradeBaseController::keep(const std::shared_ptr<ui::ModalButtonPanel>& panel) {
    std::erase_if(panels_, [](const auto& weak) { return weak.expired(); });
    panels_.push_back(panel);
}

// Not held in baseAlert_, so performDismiss does not close it.
void TradeBaseController::errorAction(std::int16_t, const std::string& message) {
    keep(TradeAlerts::showAlert(TradeAlerts::kTipTitle, message, this, {TradeAlerts::kCloseButton}));
}

void TradeBaseController::netError(const std::string& message) {
    keep(TradeAlerts::showAlert("网络错误", message, this, {TradeAlerts::kCloseButton}));
}

void TradeBaseController::showAlertWithButton(const std::string& title, const std::string& message, int type) {
    std::vector<std::string> buttons;
    if (type == kAlertTypeClose)
        buttons = {TradeAlerts::kCloseButton};
    else if (type == kAlertTypeConfirm)
        buttons = {"确认", TradeAlerts::kBackButton};
    else
        return;
    auto alert = TradeAlerts::showAlert(title, message, this, std::move(buttons));
    baseAlert_ = alert;
    keep(alert);
}

void TradeBaseController::showAlertMsg(const std::string& title, const std::string& message, float) {
    showAlertWithButton(title, message, kAlertTypeClose);
}

void TradeBaseController::showAlertWithList(const std::string& title, const std::string& message,
                                            const std::vector<std::string>& buttons) {
    auto alert = TradeAlerts::showAlert(title, message, this, buttons);
    baseAlert_ = alert;
    keep(alert);
}

void TradeBaseController::performDismiss() {
    auto alert = baseAlert_.lock();
    // Forgotten before the dismissal, so that an alert shown in the course of it stays held.
    baseAlert_.reset();
    if (alert) alert->dismissWithClickedButtonIndex(0, false);
}

void TradeBaseController::showSheetView(const std::shared_ptr<ui::View>& content) {
    // Content at y 0 goes to -15, content at y 20 stays; the sheet takes its size from the bounds,
    // which the move leaves alone.
    if (!content || content->frame().y() == 0) {
        if (content) {
            const gfx::Rect f = content->frame();
            content->setFrame({f.x(), -15, f.width(), f.height()});
        }
    }
    ui::View* host = view() ? view()->superview() : nullptr;
    if (!host) host = view();
    auto sheet = TradeAlerts::showHostingSheet(content, host, this, std::string("完成"), std::string("取消"), {});
    heldSheet() = sheet;
    keep(sheet);
}

void TradeBaseController::dismissSheetView() {
    if (auto sheet = heldSheet().lock()) sheet->dismissWithClickedButtonIndex(1, true);
}

void TradeBaseController::showAlertView(const std::shared_ptr<ui::View>& content) {
    auto alert = TradeAlerts::showHostingAlert("", content, this);
    heldAlert() = alert;
    keep(alert);
}

void TradeBaseController::dismissAlertView() {
    // The hosting alert's one blank button is index 0, so 1 matches no button.
    if (auto alert = heldAlert().lock()) alert->dismissWithClickedButtonIndex(1, true);
}

ui::ActionSheet* TradeBaseController::sharedSheet() {
    // The pointer owns nothing: use it at once, do not store it.
    return heldSheet().lock().get();
}

ui::AlertView* TradeBaseController::sharedAlert() {
    return heldAlert().lock().get();
}

TradeRequester& TradeBaseController::requests() {
    if (!requests_) requests_ = std::make_unique<TradeRequester>(*this);
    return *requests_;
}

void TradeBaseController::tradeRequestFailed(const std::string&, const std::string& message) {
    showAlertWithButton(TradeAlerts::kErrorTitle, message, kAlertTypeClose);
}

void TradeBaseController::tradeRequestRefused(const std::string&, const std::string&) {
    showAlertWithButton(TradeAlerts::kTipTitle, TradeAlerts::kRefusedInput, kAlertTypeClose);
}
