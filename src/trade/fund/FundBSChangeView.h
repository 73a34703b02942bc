#pragma once

#include <string>

#include "trade/fund/FundFormView.h"

// The fund conversion form "基金转换": units of a held fund (picked from the
// holdings or typed) converted into another fund typed by its code; the
// target's risk text comes before the confirmation.
class FundBSChangeView : public FundFormView {
public:
    explicit FundBSChangeView(const gfx::Rect& frame);

    void showSubmitOK() override;

    ui::TextField& inturnofcode() const { return *inturnofcode_; }
    ui::Label& inturnofname() const { return *inturnofname_; }
    ui::Label& maxbsVol() const { return *maxbsVol_; }

private:
    void sendFundInfo() override;
    void sendTargetInfo();
    std::string inputProblem() const override;
    void submit() override;

    std::shared_ptr<ui::TextField> inturnofcode_;
    std::shared_ptr<ui::Label> inturnofname_;
    std::shared_ptr<ui::Label> maxbsVol_;
};
