#pragma once

#include "trade/framework/TradeRequester.h"

// The request options of the risk and e-contract pages: transport failures
// read "text［code］"; onFailure (when given) hears failures instead of the page.
inline TradeRequester::Options fullWidthBrackets(TradeRequester::FailureHandler onFailure = {}) {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    options.onFailure = std::move(onFailure);
    return options;
}
