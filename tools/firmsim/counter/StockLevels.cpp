/*
 * Turns a security's current figures and order book into the record sets of a stock-information
 * reply. stockInfoOf gathers the figures into a StockInfo and stockInfoSet formats them, so a
 * caller with figures of its own can fill the struct and use only the second step. levelsSet
 * builds the quote set on top of addLevels, which can also extend a set and row that a caller has
 * already begun. Columns and cells are matched by position, so both must be added in the same
 * order.
 */
#include "firmsim/counter/StockLevels.h"

#include "firmsim/counter/StockOrders.h"

#include <string>

namespace firmsim::counter {

void addLevels(RecordSet& set, std::vector<Cell>& row, const demo::Security& security) {
    const int decimals = priceDecimals(security);
    // Read once, so all levels of the reply come from the same state of the book.
    const demo::Book book = bookOf(security);
    auto priceText = [&](const demo::BookLevel& level) {
        // An empty level shows a plain 0 without decimals.
        return level.price > 0 ? formatMoney(level.price, decimals) : std::string("0");
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string level = std::to_string(i + 1);
        set.column("bj" + level, FieldType::Unicode, "买" + level + "价");
        row.emplace_back(priceText(book.bids[i]));
        set.column("bl" + level, FieldType::Unicode, "买" + level + "量");
        // Whole lots, rounded down: 1250 shares show as 12.
        row.emplace_back(std::to_string(book.bids[i].shares / 100));
        set.column("sj" + level, FieldType::Unicode, "卖" + level + "价");
        row.emplace_back(priceText(book.asks[i]));
        set.column("sl" + level, FieldType::Unicode, "卖" + level + "量");
        row.emplace_back(std::to_string(book.asks[i].shares / 100));
    }
}

// The quantity, its label and the usable funds depend on the customer and the side, so the caller
// supplies them; the rest comes from the security.
StockInfo stockInfoOf(const demo::Security& security, std::int64_t num, std::string numDesc, Money fundavl) {
    StockInfo info;
    info.market = tradeMarketOf(security);
    info.classid = security.classId;
    info.stkname = security.name;
    info.decimals = priceDecimals(security);
    info.price = marketPrice(security);
    info.prevClose = previousClose(security);
    info.limitUp = limitUp(security);
    info.limitDown = limitDown(security);
    info.num = num;
    info.numDesc = std::move(numDesc);
    info.fundavl = fundavl;
    return info;
}

RecordSet stockInfoSet(const StockInfo& info) {
    RecordSet set;
    set.column("market", FieldType::Int32, "市场")
        .column("classid", FieldType::Int32, "类别")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("price", FieldType::Unicode, "最新")
        .column("zrsp", FieldType::Unicode, "昨收")
        .column("zdbz", FieldType::Int32, "涨跌标志")
        .column("zdf", FieldType::Unicode, "涨跌")
        .column("zt", FieldType::Unicode, "涨停")
        .column("dt", FieldType::Unicode, "跌停")
        .column("num", FieldType::Unicode, info.numDesc)
        .column("fundavl", FieldType::Unicode, "可用资金")
        .column("precision", FieldType::Int32, "精度");
    // The change is an amount, not a percentage, and its sign goes out separately. A price of 8350
    // against a close of 8200 gives 150 and the sign 1; equal prices give 0.
    const Money change = info.price - info.prevClose;
    // Cells follow the column order above. Prices use the security's decimals, while the funds are
    // cash and keep two.
    set.row({std::int64_t(info.market), std::int64_t(info.classid), info.stkname, formatMoney(info.price, info.decimals),
             formatMoney(info.prevClose, info.decimals), std::int64_t(change > 0 ? 1 : change < 0 ? -1 : 0),
             formatMoney(change, info.decimals), formatMoney(info.limitUp, info.decimals),
             formatMoney(info.limitDown, info.decimals), std::to_string(info.num), formatMoney(info.fundavl, 2),
             std::int64_t(info.decimals)});
    return set;
}

RecordSet levelsSet(const demo::Security& security) {
    RecordSet set;
    std::vector<Cell> row;
    addLevels(set, row, security);
    // Added after addLevels, so code and exchange come behind the twenty level columns, and their
    // two cells must follow in the same order.
    set.column("code", FieldType::Unicode, "代码").column("exchid", FieldType::Int32, "交易所");
    row.emplace_back(security.code);
    row.emplace_back(std::int64_t(security.market));
    set.row(std::move(row));
    return set;
}

} // namespace firmsim::counter
