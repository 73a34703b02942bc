#pragma once

#include <memory>
#include <string>

#include "trade/margin/SMStockBSView.h"

// Collateral transfer ("股份划转"): moves shares between the ordinary and the
// credit shareholder account, into the credit account (bsflag "0s",
// creditflag 0) or out of it ("0t", 1). The page keeps a direction and two
// accounts, one of each kind; it has no order type, price or usable funds.
class SMStockTransView : public SMStockBSView {
public:
    static constexpr const char* kTransStockInfoKey = "TradeRequestStockInfo";
    static constexpr const char* kTransMaxKey = "TradeRequestMaxVolumn";
    static constexpr const char* kTransSubmitKey = "TradeRequestSubmit";
    // A transfer's reply without its order number.
    static constexpr const char* kUnknownResult = "未收到委托序号，请到委托查询中确认";
    static constexpr int kCreditAccountSheetTag = 8194;
    static constexpr int kOrdinaryAccountSheetTag = 8196;
    static constexpr int kDirectionSheetTag = 8200;

    SMStockTransView(const gfx::Rect& frame, int type);
    ~SMStockTransView() override;

    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    void sendQueryTradeInfo() override;
    void SendQueryMaxBuyVolumn() override {}
    void SendQueryMaxSellVolumn() override {}
    void SendQueryMaxVolumn(const std::string& price) override {}
    void setPrice() override {}
    void verifyInput() override;
    // The code sits in the fourth row here, where the keyboard would cover
    // it: the rows rise for it as far as for a price.
    double keyboardRaise(const ui::TextField& field) const override;
    void clearData() override;

    void showTransDirList();
    void showCreditAccountList();
    void showOrdinaryAccountList();
    // Picks a direction: 0 into the credit account, 1 out of it.
    void chooseDirection(int direction);
    void setCreditAccount(int index);
    void setOtherAccount(int index);
    void setCreditAccountByMarket(std::int32_t market);
    void setPTAccountByMarket(std::int32_t market);
    // The selected account of a kind (1 credit, 0 ordinary): its secuid
    // ("" when none) and market (0 when none).
    std::string getSelectedAccountNameByType(int type) const;
    std::int32_t getSelectedAccountMarketByType(int type) const;

    int transferOut() const { return transferOut_; }
    ui::Button& m_transDirBtn() { return *transDirBtn_; }
    ui::Button& m_creditAccountBtn() { return *creditAccountBtn_; }
    const std::string& volumnUnit() const { return unit_; }

private:
    std::string directionTitle() const;
    void sendMaxVolumn();
    void submitTransfer();
    void readStockInfo(const ZELTCRS::List& sets);
    void readSubmit(const ZELTCRS::List& sets);
    static TradeSubmitTeller transferTeller();

    std::shared_ptr<ui::Button> transDirBtn_;
    std::shared_ptr<ui::Button> creditAccountBtn_;
    int creditAccountIndex_ = 0;
    int transferOut_ = 0;
    std::string unit_;
};
