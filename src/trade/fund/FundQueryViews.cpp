/*
 * Describes each fund list by the columns it shows and the request it sends, leaving the sending
 * and drawing to the base views. The account and order lists ask for everything in one request.
 * The quote and deal lists go page by page, handing back the position string of the last reply to
 * get the next page.
 */
#include "trade/fund/FundQueryViews.h"

namespace {

TradeGridRecipe fundRecipe(std::vector<std::string> hidden) {
    TradeGridRecipe recipe;
    // Name and code lead the grid, so the callers also list "ofname" and "ofcode" as hidden to
    // keep them from showing twice among the reply's own columns.
    recipe.leading = {TradeGridColumn::field("基金名称", "ofname"), TradeGridColumn::field("基金代码", "ofcode")};
    recipe.hidden = std::move(hidden);
    return recipe;
}

// The paging tail of the paged lists.
TradeRequestText& pagingTail(TradeRequestText& text, int count, const std::string& poststr) {
    // Appends to the caller's text and returns that same object, so the callers can return the
    // result directly as a copy.
    return text.pair("position", "poststr").pair("count", count).pair("qryflag", 1).pair("poststr", poststr);
}

} // namespace

// ---- 基金账户查询 ---------------------------------------------------------------------------

FundAccountView::FundAccountView(const gfx::Rect& frame) : SMTradeQueryView(frame, "FundRequestAccountQuery", recipe()) {
    setSingleLockedValue();
    setPlainFailureBrackets();
}

TradeGridRecipe FundAccountView::recipe() {
    TradeGridRecipe recipe;
    // The company code is hidden but still part of the request's reply handling, being named under
    // "unlist" in queryText.
    recipe.hidden = {"tacode"};
    recipe.leftAligned = 1;
    return recipe;
}

TradeRequestText FundAccountView::queryText(bool) {
    // The paging flag is ignored: a count of 9999 and an empty "poststr" ask for the whole list
    // from its start.
    return TradeRequestText().functions(500, 43, true).pair("unlist", "|tacode|").pair("count", 9999)
        .pair("qryflag", 1).pair("poststr", "").session();
}

// ---- 当日委托 ---------------------------------------------------------------------------------

FundOrderView::FundOrderView(const gfx::Rect& frame) : SMTradeQueryView(frame, "FundRequestDRWTQuery", recipe()) {
    setPlainFailureBrackets();
}

TradeGridRecipe FundOrderView::recipe() {
    return fundRecipe({"poststr", "ofname", "ofcode"});
}

TradeRequestText FundOrderView::queryText(bool) {
    // Asks for the day's orders in one go as well, so the flag has no effect here.
    return TradeRequestText().functions(500, 45, true).pair("count", 9999).pair("qryflag", 1).pair("poststr", "")
        .session();
}

// ---- 基金行情查询 -------------------------------------------------------------------------------

FundMarketView::FundMarketView(const gfx::Rect& frame) : SMTradeQueryView(frame, "FundRequestHQQuery", recipe()) {
    setPlainFailureBrackets();
}

TradeGridRecipe FundMarketView::recipe() {
    return fundRecipe({"poststr", "~shareclass", "ofname", "ofcode"});
}

TradeRequestText FundMarketView::queryText(bool more) {
    TradeRequestText text;
    text.functions(500, 50, true).pair("unlist", "|~shareclass|").session();
    // A first load sends an empty "poststr" to start at the top; a further page sends the last one
    // received. The count comes from pageSize(), 20 here.
    return pagingTail(text, pageSize(), more ? lastPoststr() : "");
}

// ---- 成交查询 ---------------------------------------------------------------------------------

FundCJView::FundCJView(const gfx::Rect& frame)
    : TradeDateQueryView(frame, "FundRequestCJQuery", recipe()) {}

TradeGridRecipe FundCJView::recipe() {
    return fundRecipe({"poststr", "ofname", "ofcode"});
}

TradeRequestText FundCJView::queryText(bool more) {
    TradeRequestText text;
    // The dates are read each time the text is built, so a further page uses the range the date
    // bar gives at that moment.
    text.functions(500, 42).pair("strdate", startDate()).pair("enddate", endDate()).session();
    return pagingTail(text, pageSize(), more ? lastPoststr() : "");
}
