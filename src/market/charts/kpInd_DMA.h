#pragma once

#include "market/charts/kpInd.h"

// The different moving average DMA and its average.
class kpInd_DMA : public kpInd {
public:
    kpInd_DMA() { initExp("DMA ", {"DIF=", "AMA="}, 7); }
};
