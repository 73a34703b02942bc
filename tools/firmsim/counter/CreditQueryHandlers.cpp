// The margin account's queries: 600/74 its assets and debts, 600/72 the
// credit contracts closed in a date range (500/72, the open ones, is
// answered with the repayments in kind), 500/77 the
// securities that may be bought on credit or sold short, 500/78 the
// securities taken as collateral with their conversion rates.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/ListPaging.h"
#include "firmsim/counter/StockOrders.h"

#include <cstdio>

namespace firmsim::counter {

namespace {

// Security class ids the two list queries below filter on: the credit and short-sale list takes
// stocks alone, the collateral list takes stocks and funds.
constexpr std::int32_t kStockClass = 0;
constexpr std::int32_t kFundClass = demo::kFundClassId;
// Conversion rates in whole percent, used when the account's own rate table has no entry for the
// security.
constexpr std::int32_t kFundCollateralRate = 90;
constexpr std::int32_t kStockCollateralRate = 70;

// Looks the code up in the demo market and returns its current price. The fallback is returned
// only when no security has that code, so a caller holding a cost or contract price can still
// value it; without one the value counts as 0.
Money priceOf(const std::string& code, Money fallback = 0) {
    const demo::Security* security = findSecurity(code);
    return security ? marketPrice(*security) : fallback;
}

// What the customer's credit shareholder accounts hold, at market prices.
Money creditMarketValue(const Customer& customer) {
    Money value = 0;
    for (const auto& position : customer.positions) {
        // Only holdings on credit shareholder accounts (secuidType 1) count. A position on an
        // ordinary account of the same customer, or one whose secuid finds no account, adds
        // nothing. A code missing from the market is valued at its cost price.
        const ShareholderAccount* account = customer.account(position.secuid);
        if (account && account->secuidType == 1) value += position.quantity * priceOf(position.stkcode, position.costPrice);
    }
    return value;
}

// The value of the shares still owed on open short contracts.
Money shortDebt(const MarginAccount& credit) {
    Money debt = 0;
    // Only the shares not yet returned are owed, and at today's price, so this debt moves with the
    // market. With 1000 shares sold short, 400 returned and a price of 5000, the contract adds 600
    // * 5000 = 3000000. If the market lacks the code, the average price worked out from the
    // contract's amount and quantity stands in.
    for (const auto& contract : credit.contracts)
        if (contract.kind == "1" && contract.open())
            debt += (contract.quantity - contract.repaidQty) *
                    priceOf(contract.stkcode, averagePrice(contract.amount, contract.quantity,
                                                           priceDecimals(contract.stkcode)));
    return debt;
}

// Takes a figure that is already a percentage and prints two decimals: 300.0 becomes "300.00%".
// Callers multiply by 100 themselves.
std::string percent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", value);
    return text;
}

// Needs both a customer and a fund account from the session, and is the only query here that
// refuses a customer without the margin flag. The requested money type selects the cash entry and
// the financing debt.
Reply assets(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    if (!match.customer->margin) return refusal("该账户未开通融资融券业务");
    // Has to run before cash, positions and contracts are read below, so that whatever settling
    // changes is already in the figures.
    settleOpenOrders(counter, *match.customer);
    std::string type = value(call, "moneytype");
    if (type.empty()) type = "0";
    const MarginAccount& credit = match.customer->credit;
    // A money type the fund account has no entry for gives a default Cash instead of a refusal;
    // at() on a missing key would throw. The copy is taken after settling.
    const Cash cash = match.fund->cash.count(type) ? match.fund->cash.at(type) : Cash{};
    const Money stock = creditMarketValue(*match.customer);
    // Total assets are cash plus credit holdings, and debt is financing plus shares owed. With
    // cash 200000, holdings 70000 and debt 90000 the total is 270000, the net assets 180000 and
    // the ratio 300.00%.
    const Money total = cash.balance + stock;
    const Money financing = credit.financingDebt(type);
    const Money shorts = shortDebt(credit);
    const Money debt = financing + shorts;
    RecordSet set;
    set.column("assettotal", FieldType::Unicode, "总资产")
        .column("fundbal", FieldType::Unicode, "资金余额")
        .column("fundavl", FieldType::Unicode, "可用资金")
        .column("marketvalue", FieldType::Unicode, "证券市值")
        .column("netasset", FieldType::Unicode, "净资产")
        .column("debttotal", FieldType::Unicode, "负债总额")
        .column("keepratio", FieldType::Unicode, "维持担保比例")
        .column("finlimit", FieldType::Unicode, "融资额度")
        .column("finavl", FieldType::Unicode, "可用融资额度")
        .column("findebt", FieldType::Unicode, "融资负债")
        .column("shortlimit", FieldType::Unicode, "融券额度")
        .column("shortavl", FieldType::Unicode, "可用融券额度")
        .column("shortdebt", FieldType::Unicode, "融券负债");
    // Values must stand in the order of the columns declared above. The ratio is worked out in
    // double, as integer division would drop the fraction, and shows "--" when there is no debt,
    // which also avoids dividing by zero.
    set.row({formatMoney(total), formatMoney(cash.balance), formatMoney(cash.available), formatMoney(stock),
             formatMoney(total - debt), formatMoney(debt), debt > 0 ? percent(100.0 * double(total) / double(debt)) : "--",
             formatMoney(credit.financingLimit), formatMoney(credit.financingAvailable()), formatMoney(financing),
             formatMoney(credit.shortLimit), formatMoney(credit.shortAvailable()), formatMoney(shorts)});
    return Reply::ok({set});
}

// The layout for contract rows. addContract fills the same thirteen columns by position, so a
// column added or moved here must be changed there too.
RecordSet contractColumns() {
    RecordSet set;
    set.column("sno", FieldType::Unicode, "合约编号")
        .column("opendate", FieldType::Unicode, "开仓日期")
        .column("market", FieldType::Unicode, "市场")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("kindname", FieldType::Unicode, "合约类型")
        .column("quantity", FieldType::Unicode, "合约数量")
        .column("amount", FieldType::Unicode, "合约金额")
        .column("repaid", FieldType::Unicode, "已还")
        .column("owed", FieldType::Unicode, "未还")
        .column("interest", FieldType::Unicode, "利息")
        .column("secuid", FieldType::Unicode, "股东代码")
        .column("lifestatus", FieldType::Unicode, "合约状态");
    return set;
}

// A financing contract is repaid in money, a short one in shares.
void addContract(RecordSet& set, const CreditContract& c) {
    // Kind "0" is shown as financing and any other kind as a short sale. Financing of 10000 with
    // 4000 repaid shows 6000 owed as money; 500 shares with 200 returned shows 300 as a plain
    // share count. The last column is "0" while the contract is open, otherwise "1".
    const bool financing = c.kind == "0";
    set.row({c.sno, c.opendate, marketName(c.market), c.stkname, c.stkcode, financing ? "融资" : "融券",
             std::to_string(c.quantity), formatMoney(c.amount),
             financing ? formatMoney(c.repaidAmount) : std::to_string(c.repaidQty),
             financing ? formatMoney(c.amount - c.repaidAmount) : std::to_string(c.quantity - c.repaidQty),
             formatMoney(c.interest), c.secuid, c.open() ? "0" : "1"});
}

// Settles open orders first, so a contract that settling closes can already be listed in this
// reply.
Reply closedContracts(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    settleOpenOrders(counter, *match.customer);
    RecordSet set = contractColumns();
    // The range is read from the call and tested against the day a contract was opened, not the
    // day it was closed.
    const DateRange range(call);
    ListPaging paging(call);
    for (const auto& contract : match.customer->credit.contracts) {
        // take() must stay the last test: through short-circuiting it is asked only about
        // contracts that belong in the list, so skipped ones use up no place in the page.
        if (!contract.closed() || !range.holds(contract.opendate) || !paging.take()) continue;
        addContract(set, contract);
    }
    return Reply::ok({set});
}

// Derives the market from the security itself, so both security lists name it in the same way.
std::string marketTextOf(const demo::Security& security) {
    return marketName(tradeMarketOf(security));
}

// Lists six-character stock codes from the demo market. Each can be bought on credit at 100%; the
// account's shortSellable table decides only whether it can be sold short as well. No settling is
// done, as neither positions nor orders are read.
Reply eligible(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const auto& shortSellable = match.customer->credit.shortSellable;
    ListPaging paging(call);
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column("marketname", FieldType::Unicode, "交易市场")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("finratio", FieldType::Unicode, "融资保证金比例")
        .column("shortratio", FieldType::Unicode, "融券保证金比例")
        .column("finstatus", FieldType::Unicode, "融资状态")
        .column("shortstatus", FieldType::Unicode, "融券状态");
    for (const auto& security : demo::securities()) {
        // The filters come before take() so that only listed securities are counted by the paging.
        if (security.classId != kStockClass || security.code.size() != 6 || !paging.take()) continue;
        const bool sellable = shortSellable.count(security.code) != 0;
        // The position string is the paging position after take() has accepted this row, so it has
        // to be read here and not before the test.
        set.row({std::to_string(paging.position), marketTextOf(security), security.name, security.code, "100%",
                 sellable ? "100%" : "--", "正常", sellable ? "正常" : "暂停"});
    }
    return Reply::ok({set});
}

Reply collateral(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    // The same table that eligible() uses for membership alone; here its mapped values are the
    // conversion rates in percent.
    const auto& rates = match.customer->credit.shortSellable;
    ListPaging paging(call);
    RecordSet set;
    set.column("marketname", FieldType::Unicode, "交易市场")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("pledgerate", FieldType::Unicode, "折算率")
        .column("status", FieldType::Unicode, "状态");
    for (const auto& security : demo::securities()) {
        // Other classes are dropped before paging, so they take no place in a page.
        if (security.classId != kStockClass && security.classId != kFundClass) continue;
        if (security.code.size() != 6 || !paging.take()) continue;
        const auto rate = rates.find(security.code);
        // The account's own rate wins; without one the class decides. A fund missing from the
        // table shows "90%", a stock missing from it "70%".
        const std::int32_t percentRate = rate != rates.end()             ? rate->second
                                         : security.classId == kFundClass ? kFundCollateralRate
                                                                          : kStockCollateralRate;
        set.row({marketTextOf(security), security.name, security.code, std::to_string(percentRate) + "%", "正常"});
    }
    return Reply::ok({set});
}

} // namespace

// Each handler captures the shared pointer by value, which keeps the counter alive as long as the
// server holds the handler. The query runs inside with(), so the functions above get the Counter
// directly and must not call with() themselves.
void installCreditQueryHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("600", "74", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return assets(c, call); });
    });
    server.handlers().set("600", "72", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return closedContracts(c, call); });
    });
    server.handlers().set("500", "77", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return eligible(c, call); });
    });
    server.handlers().set("500", "78", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return collateral(c, call); });
    });
}

} // namespace firmsim::counter
