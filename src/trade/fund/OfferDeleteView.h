#pragma once

#include "trade/fund/OfferBSView.h"

// "要约解除": an acceptance of a tender offer withdrawn (flag E).
class OfferDeleteView : public OfferBSView {
public:
    explicit OfferDeleteView(const gfx::Rect& frame) : OfferBSView(frame, kDelete) {}
};
