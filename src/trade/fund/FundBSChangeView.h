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

// The fund conversion form "基金转换": units of a held fund (picked from the
// holdings or typed) converted into another fund typed by its code; the
// target's risk text comes before the confirmation.
class FundBSChangeView : public SMTradeBaseView, public UIOfMarketTableViewDelegate {
public:
    static constexpr int kRiskTag = 1284;
    static constexpr int kConfirmTag = 1282;
    static constexpr int kResultTag = 1286;

    explicit FundBSChangeView(const gfx::Rect& frame);

    void prepareSomething() override { updateTableView(); }
    void updateTableView();
    using SMTradeBaseView::updateData;
    void updateData(const FundRecord& record) override;
    void clearData() override;
    void reset();
    void actionOK();
    void showSubmitOK();
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    ui::TextField& ofcode() const { return *ofcode_; }
    ui::Label& ofname() const { return *ofname_; }
    ui::TextField& inturnofcode() const { return *inturnofcode_; }
    ui::Label& inturnofname() const { return *inturnofname_; }
    ui::TextField& price() const { return *price_; }
    ui::Label& maxbsVol() const { return *maxbsVol_; }
    UIOfMarketTableView& marketTableView() const { return *marketTableView_; }
    const std::optional<std::string>& errmsg() const { return errmsg_; }

private:
    void sourceChanged();
    void targetChanged();
    void sendSourceInfo();
    void sendTargetInfo();
    void submit();
    void closeKeyboards();

    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::shared_ptr<ui::TextField> ofcode_;
    std::shared_ptr<ui::Label> ofname_;
    std::shared_ptr<ui::TextField> inturnofcode_;
    std::shared_ptr<ui::Label> inturnofname_;
    std::shared_ptr<ui::TextField> price_;
    std::shared_ptr<ui::Label> maxbsVol_;
    std::shared_ptr<ui::Button> btnOK_;
    std::shared_ptr<ui::Button> btnReset_;
    std::shared_ptr<UIOfMarketTableView> marketTableView_;
    std::optional<std::string> tacode_;
    std::optional<std::string> errmsg_;
};
