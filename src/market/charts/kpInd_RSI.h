#pragma once

#include "market/charts/kpInd.h"

// The relative strength index over three periods.
class kpInd_RSI : public kpInd {
public:
    kpInd_RSI() { initExp("RSI ", {"RSI1=", "RSI2=", "RSI3="}, 4); }
    // The fixed range 0 to 100 (at magnification 1000).
    void calcMM() {
        calcMMed_ = true;
        max_ = 100000;
        min_ = 0;
    }
    using kpInd::calcMM;
};
