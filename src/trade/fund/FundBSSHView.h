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

// The open-end fund redemption form "基金赎回": a holding picked from the
// list below (or a code typed), its redeemable units, the units to redeem
// and how an excess redemption is handled ("巨额取消" or "巨额顺延", kept for
// the form's life), the confirmation and a one-try order.
class FundBSSHView : public SMTradeBaseView, public UIOfMarketTableViewDelegate {
public:
    static constexpr int kConfirmTag = 1282;
    static constexpr int kResultTag = 1286;
    static constexpr int kRedeemTypeSheetTag = 13;
    static constexpr const char* kInfoKey = "FundRequestRedeemFundInfo";

    explicit FundBSSHView(const gfx::Rect& frame);

    void prepareSomething() override { updateTableView(); }
    void updateTableView();
    using SMTradeBaseView::updateData;
    void updateData(const FundRecord& record) override;
    void clearData() override;
    void reset();
    void actionOK();
    void showSubmitOK();
    void showRedeemTypeList();
    void setRedeemTypeWithIndex(int index);
    void menuSelected(int index) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    ui::TextField& ofcode() const { return *ofcode_; }
    ui::Label& ofname() const { return *ofname_; }
    ui::Label& value() const { return *value_; }
    ui::Label& maxbsVol() const { return *maxbsVol_; }
    ui::TextField& price() const { return *price_; }
    ui::Button& redeemButton() const { return *redeemButton_; }
    UIOfMarketTableView& marketTableView() const { return *marketTableView_; }
    int redeemIndex() const { return redeemIndex_; }
    const std::optional<std::string>& tacode() const { return tacode_; }

private:
    void codeEditChanged();
    void sendFundInfo();
    void submit();
    void closeKeyboards();

    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::shared_ptr<ui::TextField> ofcode_;
    std::shared_ptr<ui::Label> ofname_;
    std::shared_ptr<ui::Label> value_;
    std::shared_ptr<ui::Label> maxbsVol_;
    std::shared_ptr<ui::TextField> price_;
    std::shared_ptr<ui::Button> redeemButton_;
    std::shared_ptr<ui::Button> btnOK_;
    std::shared_ptr<ui::Button> btnReset_;
    std::shared_ptr<UIOfMarketTableView> marketTableView_;
    std::vector<std::string> redeemTypeArray_ = {"巨额取消", "巨额顺延"};
    int redeemIndex_ = 0;
    std::optional<std::string> tacode_;
};
