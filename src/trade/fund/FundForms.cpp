#include "trade/fund/FundForms.h"

#include "trade/framework/TradeReply.h"

namespace fundform {

std::optional<std::string> orderNumber(const ZELTCRS::List& sets, const char* field) {
    ZELTCRS* set = trade::setAt(sets, 0);
    if (!set || !set->fetchFirst()) return std::nullopt;
    return set->toStringWithFieldName(field);
}

} // namespace fundform
