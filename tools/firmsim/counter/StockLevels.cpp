#include "firmsim/counter/StockLevels.h"

#include "firmsim/counter/StockOrders.h"

#include <string>

namespace firmsim::counter {

void addLevels(RecordSet& set, std::vector<Cell>& row, const demo::Security& security) {
    const int decimals = priceDecimals(security);
    const Money tick = decimals >= 3 ? 1 : 10;
    const Money price = marketPrice(security);
    for (int n = 1; n <= 5; ++n) {
        const std::string level = std::to_string(n);
        const Money bid = price - tick * (n - 1);
        const Money ask = price + tick * n;
        const std::int64_t seed = security.baseVolume / 1000 + n * 37;
        set.column("bj" + level, FieldType::Unicode, "买" + level + "价");
        row.emplace_back(bid > 0 ? formatMoney(bid, decimals) : std::string("0"));
        set.column("bl" + level, FieldType::Unicode, "买" + level + "量");
        row.emplace_back(std::to_string(100 + (seed * 13) % 900));
        set.column("sj" + level, FieldType::Unicode, "卖" + level + "价");
        row.emplace_back(ask <= limitUp(security) ? formatMoney(ask, decimals) : std::string("0"));
        set.column("sl" + level, FieldType::Unicode, "卖" + level + "量");
        row.emplace_back(std::to_string(80 + (seed * 7) % 700));
    }
}

RecordSet levelsSet(const demo::Security& security) {
    RecordSet set;
    std::vector<Cell> row;
    addLevels(set, row, security);
    set.column("code", FieldType::Unicode, "代码").column("exchid", FieldType::Int32, "交易所");
    row.emplace_back(security.code);
    row.emplace_back(std::int64_t(security.market));
    set.row(std::move(row));
    return set;
}

} // namespace firmsim::counter
