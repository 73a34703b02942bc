/*
 * Describes the roll-over form to its base class, which builds the rows, asks for confirmation and
 * sends the request. The quantity field gets an empty placeholder.
 */
#include "trade/products/hvrUnexpiredEntrustTerminationView.h"

hvrUnexpiredEntrustTerminationView::hvrUnexpiredEntrustTerminationView(const gfx::Rect& frame)
    : hvrUnexpiredEntrustBaseView(frame,
                                  {{"成交日期:", "orderdate"},
                                   {"成交编号:", "matchcode"},
                                   {"产品代码:", "prodcode"},
                                   {"产品名称:", "prodname"},
                                   {"约定年收益率:", "lastrate1"},
                                   {"可续做数量:", "cancontqty"},
                                   {"续做数量:", kQuantityRow}},
                                  "终止续做", "") {
    build();
}

std::optional<std::string> hvrUnexpiredEntrustTerminationView::check() const {
    // Unlike the two repurchase forms, this one lets "0" through, because 0 is a meaningful
    // quantity here: it stops the roll-over.
    if (quantity().empty()) return "请输入续做数量";
    return std::nullopt;
}

std::string hvrUnexpiredEntrustTerminationView::confirmation() const {
    return "操作类别:澄盈宝终止续做委托\n成交日期:" + label("orderdate") + "\n成交编号:" + label("matchcode") +
           "\n产品代码:" + label("prodcode") + "\n产品名称:" + label("prodname") + "\n约定年收益率:" +
           label("lastrate1") + "\n续做数量:" + quantity() + "\n是否确认以上委托？";
}

TradeRequestText hvrUnexpiredEntrustTerminationView::submitText() const {
    // The typed text goes out as adjustqty, and market comes from the record because no row shows
    // it.
    return TradeRequestText().functions(500, 260, true).session().pair("market", record("market"))
        .pair("matchcode", label("matchcode")).pair("matchdate", record("orderdate")).pair("adjustqty", quantity());
}
