#pragma once

#include <string>

#include "trade/margin/SMStockBSView.h"

// Warrant exercise: the customer types the exercise code; the form asks the
// warrant behind it (500/205: the warrant's own code and the exercise
// price), then the code's information and the warrants the account holds
// (500/3), and sends the exercise as an order with bsflag 7. Used by the
// margin menu and by the ordinary menu alike.
class SMStockXQView : public SMStockBSView {
public:
    static constexpr const char* kWarrantInfoKey = "TradeReqXQInfo";
    static constexpr const char* kHeldWarrantsKey = "TradeReqMaxSellQty2Info";

    SMStockXQView(const gfx::Rect& frame, int type);

    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    void sendQueryTradeInfo() override;
    void SendQueryMaxSellVolumn() override;
    void SendQueryMaxBuyVolumn() override {}
    void SendQueryMaxVolumn(const std::string& price) override {}
    void setPrice() override {}
    void verifyInput() override;

    // The warrant's own code from the last warrant information.
    const std::string& m_strWarCode() const { return warCode_; }

private:
    void readWarrant(const ZELTCRS::List& sets);
    void sendStockInfo();
    // The warrants the account holds; with the selected account's secuid
    // when one is given.
    void sendHeldWarrants(const char* key, bool withAccount);
    void readStockInfo(const ZELTCRS::List& sets);
    void exercise();
    void readExercise(const ZELTCRS::List& sets);

    std::string warCode_;
};
