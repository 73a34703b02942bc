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

// The open-end fund purchase form "基金申购" (and, through FundBSRGView, the
// subscription form "基金认购"): a fund picked from the list below or typed
// by its code, the fund information (name, net value, usable funds, maybe a
// risk text), an amount, the risk prompt, the confirmation, a one-try order
// and its number; closing the result clears the form and lists again.
class FundBSSGView : public SMTradeBaseView, public UIOfMarketTableViewDelegate {
public:
    static constexpr int kRiskTag = 1284;
    static constexpr int kConfirmTag = 1282;
    static constexpr int kResultTag = 1286;
    static constexpr const char* kInfoKey = "FundRequestFundInfo";

    explicit FundBSSGView(const gfx::Rect& frame) : FundBSSGView(frame, false) {}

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
    ui::Label& value() const { return *value_; }
    ui::Label& usableFunds() const { return *usableFunds_; }
    ui::TextField& price() const { return *price_; }
    ui::Button& btnOK() const { return *btnOK_; }
    ui::Button& btnReset() const { return *btnReset_; }
    UIOfMarketTableView& marketTableView() const { return *marketTableView_; }
    const std::optional<std::string>& tacode() const { return tacode_; }
    const std::optional<std::string>& errmsg() const { return errmsg_; }
    bool isSubscription() const { return subscription_; }

protected:
    FundBSSGView(const gfx::Rect& frame, bool subscription);

private:
    std::string word() const { return subscription_ ? "认购" : "申购"; }
    void codeEditStarted();
    void codeEditChanged();
    void sendFundInfo();
    void showFundInfo(const ZELTCRS::List& sets);
    void submit();
    void closeKeyboards();

    bool subscription_ = false;
    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::shared_ptr<ui::TextField> ofcode_;
    std::shared_ptr<ui::Label> ofname_;
    std::shared_ptr<ui::Label> value_;
    std::shared_ptr<ui::Label> usableFunds_;
    std::shared_ptr<ui::TextField> price_;
    std::shared_ptr<ui::Button> btnOK_;
    std::shared_ptr<ui::Button> btnReset_;
    std::shared_ptr<UIOfMarketTableView> marketTableView_;
    std::optional<std::string> tacode_;
    std::optional<std::string> errmsg_;
};

// The subscription form "基金认购": the purchase form's cycle on the funds in
// their offer period, with 500/34 and its own texts.
class FundBSRGView : public FundBSSGView {
public:
    explicit FundBSRGView(const gfx::Rect& frame) : FundBSSGView(frame, true) {}
};
