/*
 * Creates the one shared navigator on first use, makers empty.
 */
#include "shell/kpMarketNavigator.h"

kpMarketNavigator& kpMarketNavigator::shared() {
    static kpMarketNavigator navigator;
    return navigator;
}
