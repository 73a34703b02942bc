#pragma once

#include <string>

#include "trade/fund/FundFormView.h"

// The open-end fund purchase form "基金申购" (and, through FundBSRGView, the
// subscription form "基金认购"): a fund picked from the list below or typed
// by its code, the fund information (name, net value, usable funds, maybe a
// risk text), an amount, the risk prompt, the confirmation, a one-try order
// and its number; closing the result clears the form and lists again.
class FundBSSGView : public FundFormView {
public:
    static constexpr const char* kInfoKey = "FundRequestFundInfo";

    explicit FundBSSGView(const gfx::Rect& frame) : FundBSSGView(frame, false) {}

    void showSubmitOK() override;

    ui::Label& usableFunds() const { return *usableFunds_; }
    bool isSubscription() const { return subscription_; }

protected:
    FundBSSGView(const gfx::Rect& frame, bool subscription);

private:
    std::string word() const { return subscription_ ? "认购" : "申购"; }
    void sendFundInfo() override;
    void showFundInfo(const ZELTCRS::List& sets);
    std::string inputProblem() const override;
    std::string riskWord() const override { return word(); }
    void submit() override;

    bool subscription_ = false;
    std::shared_ptr<ui::Label> usableFunds_;
};

// The subscription form "基金认购": the purchase form's cycle on the funds in
// their offer period, with 500/34 and its own texts.
class FundBSRGView : public FundBSSGView {
public:
    explicit FundBSRGView(const gfx::Rect& frame) : FundBSSGView(frame, true) {}
};
