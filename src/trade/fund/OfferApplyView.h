#pragma once

#include "trade/fund/OfferBSView.h"

// "要约申报": shares declared as accepted for a tender offer (flag Y).
class OfferApplyView : public OfferBSView {
public:
    explicit OfferApplyView(const gfx::Rect& frame) : OfferBSView(frame, kApply) {}
};
