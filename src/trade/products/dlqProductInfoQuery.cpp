/*
 * Lists the products in a single request and replaces two of the inherited failure handlers. The
 * base options are taken first, so the other settings stay as they are.
 */
#include "trade/products/dlqProductInfoQuery.h"

#include "trade/framework/TradeAlerts.h"

dlqProductInfoQuery::dlqProductInfoQuery(const gfx::Rect& frame) : SMTradeQueryView(frame, "dlqRequestCPXXQuery", recipe()) {
    setPlainFailureBrackets();
}

TradeGridRecipe dlqProductInfoQuery::recipe() {
    TradeGridRecipe r;
    r.leading = {TradeGridColumn::field("产品名称", "pdctname"), TradeGridColumn::field("产品代码", "pdctcode")};
    r.hidden = {"market", "buyflag", "autobuyflag", "pdctname", "pdctcode"};
    return r;
}

TradeRequestText dlqProductInfoQuery::queryText(bool) {
    return TradeRequestText().functions(500, 150, true).session().pair("market", "1").pair("stkcode", "");
}

TradeRequester::Options dlqProductInfoQuery::requestOptions() {
    TradeRequester::Options options = SMTradeQueryView::requestOptions();
    // The empty handler is deliberate: a failure reported here shows no message, while a transport
    // failure below still raises an alert.
    options.onFailure = [](const std::string&) {};
    options.onTransportFailure = [this](const std::string& message) {
        showAlertMsg(TradeAlerts::kErrorTitle, message, std::string());
    };
    return options;
}
