/*
 * Adds the margin account's pages to the same registry that RegisterMarginTradeMenu fills with the
 * order forms. Each call ties one name to one page class, and no call uses the result of another.
 * Some classes go in through addWithType and the others through add.
 */
#include "trade/margin/MarginTradePages.h"

#include "trade/framework/TradePageRegistry.h"
#include "trade/margin/SMPwdView.h"
#include "trade/margin/SMQueryBDView.h"
#include "trade/margin/SMQueryCreditView.h"
#include "trade/margin/SMQueryDBPView.h"
#include "trade/margin/SMQueryHadPCView.h"
#include "trade/margin/SMQueryPCView.h"
#include "trade/margin/SMQueryVoteListView.h"
#include "trade/margin/SMQueryVoteResultView.h"
#include "trade/margin/SMQueryVoteView.h"
#include "trade/margin/SMStockAccountView.h"
#include "trade/margin/SMStockJiaogeView.h"
#include "trade/margin/SMStockUserMoneyView.h"
#include "trade/margin/SMStockZJLSView.h"
#include "trade/margin/SMTransLogView.h"
#include "trade/margin/SMTransView.h"
#include "trade/margin/SMVoteOrderView.h"
#include "trade/stock/StockCJView.h"
#include "trade/stock/StockOrderView.h"

void RegisterMarginTradePages() {
    // None of the names here is also used by RegisterMarginTradeMenu, so the two lists do not
    // compete for an entry.
    TradePageRegistry::add<SMPwdView>("SMPwdView");
    TradePageRegistry::addWithType<SMTransView>("SMTransView");
    TradePageRegistry::add<SMTransLogView>("SMTransLogView");
    TradePageRegistry::add<SMQueryCreditView>("SMQueryCreditView");
    TradePageRegistry::add<SMQueryHadPCView>("SMQueryHadPCView");
    TradePageRegistry::add<SMQueryPCView>("SMQueryPCView");
    TradePageRegistry::add<SMQueryBDView>("SMQueryBDView");
    TradePageRegistry::add<SMQueryDBPView>("SMQueryDBPView");
    TradePageRegistry::add<SMStockUserMoneyView>("SMStockUserMoneyView");
    TradePageRegistry::add<SMStockAccountView>("SMStockAccountView");
    TradePageRegistry::addWithType<SMStockJiaogeView>("SMStockJiaogeView");
    TradePageRegistry::add<SMStockZJLSView>("SMStockZJLSView");
    TradePageRegistry::addWithType<SMVoteOrderView>("SMVoteOrderView");
    TradePageRegistry::add<SMQueryVoteListView>("SMQueryVoteListView");
    TradePageRegistry::add<SMQueryVoteView>("SMQueryVoteView");
    TradePageRegistry::add<SMQueryVoteResultView>("SMQueryVoteResultView");
    // The credit menu's orders and deals are the ordinary pages.
    TradePageRegistry::add<StockOrderView>("SMStockOrderView");
    // Here the name and the class differ: "SMStockCJHisView" stands for StockCJView, as
    // "SMStockOrderView" above stands for StockOrderView. Code that asks for these pages by name
    // depends on the string, not on the class name.
    TradePageRegistry::add<StockCJView>("SMStockCJHisView");
}
