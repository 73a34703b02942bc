#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/fund/econtract/EContractGrid.h"
#include "trade/fund/econtract/EContractProcessSignDelegate.h"

class EContractSignController;
class KTRichTableView;

// The funds sold under an electronic fund contract (500/245). A fund whose
// contract is not signed starts the signing wizard; a signed one, and the
// end of a completed wizard, offer to buy the fund (the fund menu's
// subscription or purchase form on it).
class EContractSignView : public SMTradeBaseView, public EContractSignDelegate {
public:
    static constexpr int kSignedTag = 101;
    static constexpr int kCompletedTag = 102;
    static constexpr const char* kBuyQuestion = "您的电子合同已签署，是否现在购买该产品？";

    explicit EContractSignView(const gfx::Rect& frame);
    ~EContractSignView() override;

    void setTradeFrame(const gfx::Rect& frame) override;
    void prepareSomething() override;
    void rowSelected(int row);
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    void EContractProcessComplete(bool completed) override;
    // The wizard's fund record of a listed row.
    EContractRecord wizardRecord(int row) const;

    KTRichTableView& table() const { return *table_; }
    const TradeGridRows& ccDataArray() const { return *records_; }
    int m_nIndex() const { return index_; }
    const std::optional<std::string>& riskType() const { return riskType_; }
    const std::optional<std::string>& riskLevel() const { return riskLevel_; }
    const std::optional<std::string>& dzhetype() const { return dzhetype_; }

private:
    void buy();

    std::shared_ptr<KTRichTableView> table_;
    std::shared_ptr<const TradeGridRows> records_ = std::make_shared<TradeGridRows>();
    int index_ = -1;
    std::optional<std::string> riskType_, riskLevel_, dzhetype_;
    std::weak_ptr<EContractSignController> wizard_;
};
