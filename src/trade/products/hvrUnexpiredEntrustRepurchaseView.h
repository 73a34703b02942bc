/*
 * Fills in the abstract contract form for one kind of order by overriding its check, its
 * confirmation text and its request.
 */
#pragma once

#include "trade/products/hvrUnexpiredEntrustBaseView.h"

// Early repurchase of a 澄盈宝 contract (500/152).
class hvrUnexpiredEntrustRepurchaseView : public hvrUnexpiredEntrustBaseView {
public:
    explicit hvrUnexpiredEntrustRepurchaseView(const gfx::Rect& frame);

protected:
    std::optional<std::string> check() const override;
    std::string confirmation() const override;
    TradeRequestText submitText() const override;
};
