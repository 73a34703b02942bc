#pragma once

#include <string>
#include <vector>

#include "trade/fund/FundFormView.h"

// The open-end fund redemption form "基金赎回": a holding picked from the
// list below (or a code typed), its redeemable units, the units to redeem
// and how an excess redemption is handled ("巨额取消" or "巨额顺延", kept for
// the form's life), the confirmation and a one-try order.
class FundBSSHView : public FundFormView {
public:
    static constexpr int kRedeemTypeSheetTag = 13;
    static constexpr const char* kInfoKey = "FundRequestRedeemFundInfo";

    explicit FundBSSHView(const gfx::Rect& frame);

    void showSubmitOK() override;
    void showRedeemTypeList();
    void setRedeemTypeWithIndex(int index);
    void menuSelected(int index) override;

    ui::Label& maxbsVol() const { return *maxbsVol_; }
    ui::Button& redeemButton() const { return *redeemButton_; }
    int redeemIndex() const { return redeemIndex_; }

private:
    void sendFundInfo() override;
    std::string inputProblem() const override;
    void submit() override;

    std::shared_ptr<ui::Label> maxbsVol_;
    std::shared_ptr<ui::Button> redeemButton_;
    std::vector<std::string> redeemTypeArray_ = {"巨额取消", "巨额顺延"};
    int redeemIndex_ = 0;
};
