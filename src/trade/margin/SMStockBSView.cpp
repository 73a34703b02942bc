#include "trade/margin/SMStockBSView.h"

#include "ui/Label.h"
#include "ui/TextField.h"

TradeRequestText SMStockBSView::orderText(int sfunc, bool buySide) {
    TradeRequestText text = StockBSView::orderText(sfunc, buySide);
    text.pair("creditid", 0).pair("creditflag", buySide ? 6 : 7);
    return text;
}

void SMStockBSView::clearAfterSubmit(bool placed) {
    if (!placed) return;
    for (ui::Label* label : {&m_maxVolumnLabel(), &m_stockNameLabel(), &m_canUseMoneyLabel()}) label->setText("");
    for (ui::TextField* field : {&m_stockCodeField(), &m_stockVolumnField(), &m_stockPriceField()}) field->setText("");
}
