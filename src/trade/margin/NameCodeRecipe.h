#pragma once

#include <string>
#include <vector>

#include "trade/framework/TradeGridRecipe.h"

namespace margin {

// The columns of the credit and delivery lists: "证券名称" and "证券代码"
// merged in the locked column (left-aligned), then every field of the reply
// that is not hidden under its description (right-aligned); no colours.
TradeGridRecipe nameCodeRecipe(std::vector<std::string> hidden);

} // namespace margin
