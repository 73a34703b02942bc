#pragma once

#include "trade/framework/TradeDateQueryView.h"

// The stock list pages under the date bar.
using StockDateQueryView = TradeDateQueryView;
