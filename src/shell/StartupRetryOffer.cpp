/*
 * Keeps one alert with a quit and a retry button and turns the tapped index into an action. The
 * alert is held weakly but points back here as its delegate, so the destructor and withdraw() must
 * unhook it.
 */
#include "shell/StartupRetryOffer.h"

#include "shell/QuorvelServices.h"

#include <utility>
#include <vector>

StartupRetryOffer::StartupRetryOffer(int tag, std::function<void()> retry)
    : tag_(tag), retry_(std::move(retry)) {}

StartupRetryOffer::~StartupRetryOffer() {
    if (auto alert = alert_.lock()) alert->setDelegate(nullptr);
}

bool StartupRetryOffer::isShowing() const {
    auto alert = alert_.lock();
    return alert && alert->isVisible();
}

void StartupRetryOffer::show(const std::string& title, const std::string& message) {
    if (isShowing()) return;
    auto alert = ui::View::create<ui::AlertView>(title, message, this, std::string("退出"),
                                                 std::vector<std::string>{"重试"});
    alert->setTag(tag_);
    alert_ = alert;
    alert->show();
}

void StartupRetryOffer::withdraw() {
    auto alert = alert_.lock();
    alert_.reset();
    if (!alert) return;
    // Unhooked before the dismissal, because index 0 is the quit button and would end the process
    // if it were reported.
    alert->setDelegate(nullptr);
    alert->dismissWithClickedButtonIndex(0, false);
}

void StartupRetryOffer::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
    if (buttonIndex == 0)
        QuorvelServices::shared().exit(0);
    else if (buttonIndex == 1 && retry_)
        retry_();
}
