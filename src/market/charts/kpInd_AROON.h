#pragma once

#include "market/charts/kpInd.h"

// The Aroon up and down lines.
class kpInd_AROON : public kpInd {
public:
    kpInd_AROON() { initExp("AROON ", {"UP=", "DOWN="}, 8); }
};
