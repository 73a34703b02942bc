#pragma once

#include "trade/framework/TradeDatePanel.h"

// The day picker of the product forms.
using ProductDatePanel = TradeDatePanel;
