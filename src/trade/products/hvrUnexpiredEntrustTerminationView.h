#pragma once

#include "trade/products/hvrUnexpiredEntrustBaseView.h"

// Roll-over adjustment of a 澄盈宝 contract (500/260): how much of it rolls
// over (0 stops rolling over).
class hvrUnexpiredEntrustTerminationView : public hvrUnexpiredEntrustBaseView {
public:
    explicit hvrUnexpiredEntrustTerminationView(const gfx::Rect& frame);

protected:
    std::optional<std::string> check() const override;
    std::string confirmation() const override;
    TradeRequestText submitText() const override;
};
