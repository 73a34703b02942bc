#pragma once

#include "trade/framework/TradeDateQueryView.h"

// The 澄利通 list pages under the date bar.
using dlqDateQueryView = TradeDateQueryView;
