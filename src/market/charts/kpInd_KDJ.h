#pragma once

#include "market/charts/kpInd.h"

// The stochastic oscillator KDJ: K, D and J lines.
class kpInd_KDJ : public kpInd {
public:
    kpInd_KDJ() { initExp("KDJ ", {"K=", "D=", "J="}, 3); }
    // The fixed range 0 to 100 (at magnification 1000).
    void calcMM() {
        calcMMed_ = true;
        max_ = 100000;
        min_ = 0;
    }
    using kpInd::calcMM;
};
