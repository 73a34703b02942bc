/*
 * Gives the common form the rows and wording of a booking and builds its order. The steps from
 * filling to confirming and submitting are the base's; the text built here differs from the plain
 * buy in its function and in the booking fields it adds.
 */
#include "trade/products/hvrBuyGuideReservationView.h"

// begindate has to stay among the rows: submitText() reads the execution date back from that
// label.
hvrBuyGuideReservationView::hvrBuyGuideReservationView(const gfx::Rect& frame)
    : hvrBuyGuideBaseView(frame, {{{"股东代码:", kAccountRow},
                                   {"期限:", "gh_days"},
                                   {"产品代码:", "prodcode"},
                                   {"产品名称:", "prodname"},
                                   {"预约执行日期", "begindate"},
                                   {"预期年收益率:", "expectrate"},
                                   {"可用余额:", "fundavl"},
                                   {"最大可买:", "num"},
                                   {"委托数量:", kQuantityRow},
                                   {"", kRollOverRow}},
                                  {{"期限", "gh_days"},
                                   {"产品代码", "prodcode"},
                                   {"产品名称", "prodname"},
                                   {"预约执行日期", "begindate"},
                                   {"预期年收益率", "expectrate"}},
                                  "预约买入",
                                  "澄盈宝买入预约委托"}) {}

TradeRequestText hvrBuyGuideReservationView::submitText() const {
    // stkcode has no row, so it comes from the kept offer, empty if missing.
    auto stkcode = codeDic().find("stkcode");
    // The quantity travels as "matchqty" here, where the plain buy uses "qty", and the begindate
    // of the offer goes out as "execdate".
    return TradeRequestText().functions(500, 1520, true).session().pair("bsflag", "1K")
        .pair("matchqty", quantity()).pair("prodcode", field("prodcode"))
        .pair("stkcode", stkcode == codeDic().end() ? std::string() : stkcode->second).pair("prebooktype", "1")
        .pair("action", "A").pair("execdate", field("begindate"))
        .pair("market", getSelectedMarket().value_or("0")).pair("secuid", getSelectedAccount().value_or(""))
        .pair("autoflag", rollOverFlag()).pair("enddate", rollOverDate());
}
