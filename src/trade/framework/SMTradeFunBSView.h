#pragma once

#include "trade/framework/SMTradeBaseFunView.h"

// The form narrowed to two thirds of its width when the bid and ask panel
// stands beside it.
class SMTradeFunBSView : public SMTradeBaseFunView {
public:
    explicit SMTradeFunBSView(const gfx::Rect& frame) : SMTradeBaseFunView(frame) {}
    SMTradeFunBSView(const gfx::Rect& frame, std::vector<std::string> fieldNames, bool showHQ);

    bool m_bShowHQ() const { return showHQ_; }

    // The table's width for a form of this width.
    static double tableWidth(double formWidth, bool showHQ) { return showHQ ? formWidth * 2 / 3 : formWidth; }

private:
    bool showHQ_ = false;
};
