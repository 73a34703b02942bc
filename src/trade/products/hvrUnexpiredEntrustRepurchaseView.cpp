/*
 * States the rows, the check, the message and the request of the early repurchase form. The base
 * class drives them: it shows the message after the check has passed and builds the request after
 * the customer has confirmed.
 */
#include "trade/products/hvrUnexpiredEntrustRepurchaseView.h"

#include "foundation/Text.h"

hvrUnexpiredEntrustRepurchaseView::hvrUnexpiredEntrustRepurchaseView(const gfx::Rect& frame)
    : hvrUnexpiredEntrustBaseView(frame,
                                  {{"成交日期:", "orderdate"},
                                   {"成交编号:", "matchcode"},
                                   {"产品代码:", "prodcode"},
                                   {"产品名称:", "prodname"},
                                   {"提前购回年收益率:", "callrate1"},
                                   {"可提前购回数量:", "remainqty1"},
                                   {"提前购回数量:", kQuantityRow}},
                                  "提前购回", "输入提前购回数量") {
    build();
}

std::optional<std::string> hvrUnexpiredEntrustRepurchaseView::check() const {
    // Text whose integer value is 0 is refused like an empty field, so "0" does not reach the
    // confirmation.
    if (quantity().empty() || foundation::text::intValue(quantity()) == 0) return "请输入提前购回数量";
    return std::nullopt;
}

std::string hvrUnexpiredEntrustRepurchaseView::confirmation() const {
    return "操作类别:澄盈宝提前购回委托\n成交日期:" + label("orderdate") + "\n成交编号:" + label("matchcode") +
           "\n产品代码:" + label("prodcode") + "\n产品名称:" + label("prodname") + "\n提前购回年收益率:" +
           label("callrate1") + "\n提前购回数量:" + quantity() +
           "\n提前购回该笔业务，将按提前购回年收益率计算，是否确认以上委托？";
}

TradeRequestText hvrUnexpiredEntrustRepurchaseView::submitText() const {
    // market has no row on the form and is read from the record, while date and code are read from
    // the displayed labels.
    return TradeRequestText().functions(500, 152, true).session().pair("matchdate", label("orderdate"))
        .pair("matchcode", label("matchcode")).pair("action", "0").pair("brkqty", quantity())
        .pair("market", record("market"));
}
