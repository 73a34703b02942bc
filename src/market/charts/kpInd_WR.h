#pragma once

#include "market/charts/kpInd.h"

// Williams %R over two periods.
class kpInd_WR : public kpInd {
public:
    kpInd_WR() { initExp("WR ", {"WR1=", "WR2="}, 5); }
    // The fixed range 0 to 100 (at magnification 1000).
    void calcMM() {
        calcMMed_ = true;
        max_ = 100000;
        min_ = 0;
    }
    using kpInd::calcMM;
};
