#pragma once

#include "trade/fund/InnerFundBSView.h"

// The listed-fund subscription (type 0, "基金认购") or purchase (type 1,
// "基金申购") form.
class InnerFundBSRSGView : public InnerFundBSView {
public:
    InnerFundBSRSGView(const gfx::Rect& frame, int type) : InnerFundBSView(frame, type == 1 ? 1 : 0) {}
};
