#pragma once

#include <string>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/fund/econtract/EContractProcessSignDelegate.h"

// Base of the e-contract wizard's steps: a view with the trade pages'
// alerts, list sheet, styling and requests, whose waiting indicator and end
// are the wizard's (its EContractProcessSignDelegate, not owned). The
// wizard makes each step with an empty frame and sends it prepareSomething
// when the step comes on screen; the step starts its first request there.
class EContractProcessBaseView : public SMTradeBaseView {
public:
    explicit EContractProcessBaseView(const gfx::Rect& frame);
    ~EContractProcessBaseView() override;

    EContractProcessSignDelegate* delegate() const { return delegate_; }
    void setDelegate(EContractProcessSignDelegate* delegate) { delegate_ = delegate; }

    // Passed on to the delegate.
    void showWaitingHUD();
    void hideWaitingHUD();
    void processComplete();

    void tradeRequestStarted(const std::string& key) override { showWaitingHUD(); }
    void tradeRequestStopped(const std::string& key) override { hideWaitingHUD(); }

private:
    EContractProcessSignDelegate* delegate_ = nullptr;
};
