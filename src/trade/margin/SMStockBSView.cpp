#include "trade/margin/SMStockBSView.h"

TradeRequestText SMStockBSView::orderText(int sfunc, bool buySide) {
    TradeRequestText text = StockBSView::orderText(sfunc, buySide);
    text.pair("creditid", 0).pair("creditflag", buySide ? 6 : 7);
    return text;
}
