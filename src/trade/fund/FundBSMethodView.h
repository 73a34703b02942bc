#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/fund/FundRecord.h"
#include "trade/fund/UIOfMarketTableView.h"

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui

// The dividend-method form "基金分红设置": a held fund and how it pays its
// dividends, "红利转投" (0) or "现金分红" (1); the choice is kept for the
// form's life.
class FundBSMethodView : public SMTradeBaseView, public UIOfMarketTableViewDelegate {
public:
    static constexpr int kConfirmTag = 1282;
    static constexpr int kResultTag = 1286;
    static constexpr int kBonusTypeSheetTag = 13;

    explicit FundBSMethodView(const gfx::Rect& frame);

    void prepareSomething() override { updateTableView(); }
    void updateTableView();
    using SMTradeBaseView::updateData;
    void updateData(const FundRecord& record) override;
    void clearData() override;
    void reset();
    void actionOK();
    void showSubmitOK();
    void showBonusTypeList();
    void setBonusTypeWithIndex(int index);
    void menuSelected(int index) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    ui::TextField& ofcode() const { return *ofcode_; }
    ui::Label& ofname() const { return *ofname_; }
    ui::Label& value() const { return *value_; }
    ui::Button& bonusButton() const { return *bonusButton_; }
    UIOfMarketTableView& marketTableView() const { return *marketTableView_; }
    int bonusIndex() const { return bonusIndex_; }

private:
    void codeChanged();
    void sendFundInfo();
    void submit();

    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::shared_ptr<ui::TextField> ofcode_;
    std::shared_ptr<ui::Label> ofname_;
    std::shared_ptr<ui::Label> value_;
    std::shared_ptr<ui::Button> bonusButton_;
    std::shared_ptr<ui::Button> btnOK_;
    std::shared_ptr<ui::Button> btnReset_;
    std::shared_ptr<UIOfMarketTableView> marketTableView_;
    std::vector<std::string> bonusTypeArray_ = {"红利转投", "现金分红"};
    int bonusIndex_ = 0;
    std::optional<std::string> tacode_;
};
