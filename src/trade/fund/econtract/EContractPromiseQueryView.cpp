/*
 * Gives the whole-set query base its request name, plain table style and the 500/219 request text
 * with ectype 3.
 */
#include "trade/fund/econtract/EContractPromiseQueryView.h"

#include "trade/framework/KTRichTableView.h"

EContractPromiseQueryView::EContractPromiseQueryView(const gfx::Rect& frame)
    : WholeSetQueryView(frame, "EContractRequestPromiseQuery", KTRichTableView::kStylePlain, 2) {}

TradeRequestText EContractPromiseQueryView::queryText() {
    return TradeRequestText().functions(500, 219, true).session().pair("ectype", "3");
}
