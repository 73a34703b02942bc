#pragma once

#include <string>
#include <vector>

#include "trade/fund/FundFormView.h"

// The dividend-method form "基金分红设置": a held fund and how it pays its
// dividends, "红利转投" (0) or "现金分红" (1); the choice is kept for the
// form's life.
class FundBSMethodView : public FundFormView {
public:
    static constexpr int kBonusTypeSheetTag = 13;

    explicit FundBSMethodView(const gfx::Rect& frame);

    void showSubmitOK() override;
    void showBonusTypeList();
    void setBonusTypeWithIndex(int index);
    void menuSelected(int index) override;

    ui::Button& bonusButton() const { return *bonusButton_; }
    int bonusIndex() const { return bonusIndex_; }

private:
    void sendFundInfo() override;
    void submit() override;

    std::shared_ptr<ui::Button> bonusButton_;
    std::vector<std::string> bonusTypeArray_ = {"红利转投", "现金分红"};
    int bonusIndex_ = 0;
};
