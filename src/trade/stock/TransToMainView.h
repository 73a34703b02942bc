#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/SMTradeBaseFunView.h"
#include "trade/framework/TradeRecords.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// "资金归集": collects the balances of every secondary fund account of a
// currency into that currency's main fund account.
class TransToMainView : public SMTradeBaseFunView {
public:
    static constexpr const char* kFundInfoKey = "TransRequestGetFundTogetherInfo";
    static constexpr const char* kCollectKey = "TransRequestFundTogether";
    // A collect's reply that does not say what the counter did.
    static constexpr const char* kUnknownResult =
        "归集结果未知，请到\"资金划转查询\"中查看资金是否已归集，以免重复归集";
    static constexpr int kConfirmTag = 15;
    static constexpr int kMoneyListTag = 200;
    using Row = std::map<std::string, std::string>;

    explicit TransToMainView(const gfx::Rect& frame);
    ~TransToMainView() override;

    // Asks for the fund accounts.
    void prepareSomething() override;
    void submitTrans();
    void showMoneyList();
    // The main account chosen, and its fund account.
    std::optional<Row> getSelectedInfo() const;
    std::optional<std::string> getSelectedMainFundid() const;

    const TradeRecords& showMoneyArray() const { return showMoneyArray_; }
    int m_moneySelectIndex = 0;
    ui::Button& m_moneyNameBtn() const { return *moneyNameBtn_; }
    ui::Label& m_fundTogetherLabel() const { return *fundTogetherLabel_; }

    int getFieldCount() override { return 3; }
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;

private:
    void loadFundAccounts(const ZELTCRS::List& sets);
    void setShowData();
    void sendCollect();
    static TradeSubmitTeller collectTeller();

    TradeRecords showMoneyArray_;
    std::shared_ptr<ui::Button> moneyNameBtn_;
    std::shared_ptr<ui::Label> fundTogetherLabel_;
    std::shared_ptr<ui::Button> submitBtn_;
    std::shared_ptr<ui::Button> resetBtn_;
};
