#pragma once

#include "trade/products/hvrBuyGuideBaseView.h"

// The 澄盈宝 buy form: 500/111, order kind "1K".
class hvrBuyGuidePurchaseView : public hvrBuyGuideBaseView {
public:
    explicit hvrBuyGuidePurchaseView(const gfx::Rect& frame);

protected:
    TradeRequestText submitText() const override;
};
