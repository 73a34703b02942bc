#pragma once

#include "trade/fund/InnerFundBSView.h"

// The listed-fund redemption form "基金赎回".
class InnerFundBSSHView : public InnerFundBSView {
public:
    explicit InnerFundBSSHView(const gfx::Rect& frame) : InnerFundBSView(frame, kRedemption) {}
};
