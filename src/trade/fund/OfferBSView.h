#pragma once

#include <cstdint>
#include <string>

#include "trade/fund/ListedFundForm.h"

// A tender-offer form: acceptance ("要约申报", flag Y) or its withdrawal
// ("要约解除", flag E). One row follows the market of the shareholder
// account: in the offer-price markets (1 and 3) it holds the offer price,
// which the order sends as its price; elsewhere the acquirer's code, which
// the order sends as its remark.
class OfferBSView : public ListedFundForm {
public:
    struct Member {
        const char* operation; // "要约申报"
        const char* word;      // "申报": the confirmation's button and its closing question
        const char* quantity;  // "预受数量"
        const char* limit;     // "可用股数"
        const char* bsflag;    // "Y"
        bool limitFirst;       // the limit row above the variant row
        double priceRaise;     // the rows move up while the variant row is edited
    };
    static const Member kApply;
    static const Member kDelete;

    // 1 for the offer-price markets (1 and 3), else 0.
    static int getMarketWithMarket(std::int32_t market);

    void sendQueryTradeInfo() override;
    // The account changed: the rows follow its market (nothing is sent).
    void SendQueryMaxSellVolumn() override;
    void verifyInput() override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;

    std::int32_t m_nCurmarket() const { return curMarket_; }
    bool isOfferPriceMarket() const { return getMarketWithMarket(curMarket_) == 1; }
    // "要约价格" or "收购人代码".
    std::string variantWord() const;
    // The variant row's editing begins: the rows move up to keep it in view.
    void priceEditStarted();

protected:
    OfferBSView(const gfx::Rect& frame, const Member& member);
    bool priceTakesDecimals() const override { return isOfferPriceMarket(); }
    void orderAccepted() override;

private:
    void setCurMarket(std::int32_t market);
    std::string variantValue() const;
    void submit();

    const Member& member_;
    std::int32_t curMarket_ = 0;
};
