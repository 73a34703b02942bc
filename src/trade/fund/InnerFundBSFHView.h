#pragma once

#include "trade/fund/InnerFundBSView.h"

// The listed-fund split (type 2, "基金拆分") or merge (type 3, "基金合并")
// form.
class InnerFundBSFHView : public InnerFundBSView {
public:
    InnerFundBSFHView(const gfx::Rect& frame, int type) : InnerFundBSView(frame, type == 3 ? 3 : 2) {}
};
