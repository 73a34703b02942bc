#pragma once

#include "market/charts/kpInd.h"

// The commodity channel index.
class kpInd_CCI : public kpInd {
public:
    kpInd_CCI() { initExp("CCI ", {"CCI="}, 9); }
};
