#pragma once

#include "market/charts/kpInd.h"

// Bollinger bands: the middle line and the upper and lower bands.
class kpInd_BOLL : public kpInd {
public:
    kpInd_BOLL() { initExp("BOLL ", {"BOLL=", "UPPER=", "LOWER="}, 6); }
};
