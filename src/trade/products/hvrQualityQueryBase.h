#pragma once

#include <memory>

#include "trade/framework/SMTradeBaseView.h"

class KTRichTableView;

// A 澄盈宝 list that shows every field the counter returns (the pledge
// information, 500/264, and the collateral discount rates, 500/265).
class hvrQualityQueryBase : public SMTradeBaseView {
public:
    static constexpr const char* kQueryKey = "TradeRequestQualityInfo";
    hvrQualityQueryBase(const gfx::Rect& frame, int function);
    void prepareSomething() override;
    void layoutSubviews() override;
    KTRichTableView& table() const { return *table_; }

private:
    int function_;
    std::shared_ptr<KTRichTableView> table_;
};

class hvrQualityInfoQueryView : public hvrQualityQueryBase {
public:
    explicit hvrQualityInfoQueryView(const gfx::Rect& frame) : hvrQualityQueryBase(frame, 264) {}
};

class hvrQualityDiscountRateView : public hvrQualityQueryBase {
public:
    explicit hvrQualityDiscountRateView(const gfx::Rect& frame) : hvrQualityQueryBase(frame, 265) {}
};
