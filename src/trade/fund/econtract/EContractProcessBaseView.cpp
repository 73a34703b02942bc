#include "trade/fund/econtract/EContractProcessBaseView.h"

EContractProcessBaseView::EContractProcessBaseView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    layer().setCornerRadius(0);
    layer().setBorderWidth(0);
    setBackgroundColor(gfx::Color::black());
}

EContractProcessBaseView::~EContractProcessBaseView() {
    // Requests still under way go without a word: the wizard goes with its steps.
    requests().cancelAll();
    delegate_ = nullptr;
}

void EContractProcessBaseView::showWaitingHUD() {
    if (delegate_) delegate_->showWaitingHud();
}

void EContractProcessBaseView::hideWaitingHUD() {
    if (delegate_) delegate_->hudWasHidden();
}

void EContractProcessBaseView::processComplete() {
    if (delegate_) delegate_->processComplete();
}
