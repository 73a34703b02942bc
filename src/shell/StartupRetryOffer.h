#pragma once

#include "ui/AlertView.h"

#include <functional>
#include <memory>
#include <string>

// What a start-up screen offers when it cannot go on by itself: an alert
// that says what failed, with "退出" (ends the process with status 0) and
// "重试" (runs the screen's retry). One at a time: a failure that repeats
// while the offer is up adds nothing.
class StartupRetryOffer : public ui::AlertViewDelegate {
public:
    StartupRetryOffer(int tag, std::function<void()> retry);
    ~StartupRetryOffer() override;
    StartupRetryOffer(const StartupRetryOffer&) = delete;
    StartupRetryOffer& operator=(const StartupRetryOffer&) = delete;

    // Shows the offer unless it is up already.
    void show(const std::string& title, const std::string& message);
    bool isShowing() const;
    // Takes the offer away unanswered: the failure it told of has mended
    // itself (what the screen waited for has come after all).
    void withdraw();

    // ---- ui::AlertViewDelegate
    void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

private:
    int tag_;
    std::function<void()> retry_;
    std::weak_ptr<ui::AlertView> alert_;
};
