/*
 * Hands the base form a full-height table rectangle whose width depends on showHQ.
 */
#include "trade/framework/SMTradeFunBSView.h"

SMTradeFunBSView::SMTradeFunBSView(const gfx::Rect& frame, std::vector<std::string> fieldNames, bool showHQ)
    : SMTradeBaseFunView(frame, std::move(fieldNames), {0, 0, tableWidth(frame.width(), showHQ), frame.height()}),
      showHQ_(showHQ) {}
