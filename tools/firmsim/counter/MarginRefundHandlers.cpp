// Repaying the demo margin account in kind and by selling: 500/6 with
// creditflag "B" (buy to return: a buy whose filled shares go back to the
// short contracts), "3" (return in kind: shares held on the credit account
// go back at once) and "b" (sell to repay: a sell whose filled proceeds pay
// the financing contracts); the credit view of 500/4 and 500/5 for these
// forms (shares still owed, what the credit account holds, the money owed);
// 500/72 the open contracts. Parts of a limit order that fill later settle
// on the contracts as those that fill at once.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

std::int64_t wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(text);
}

std::string flagOf(const Call& call) {
    return value(call, "creditflag");
}

bool repaysInKindOrBySelling(const Call& call) {
    const std::string flag = flagOf(call);
    return flag == "B" || flag == "3" || flag == "b";
}

// The order a form sends, with its price read for limit keys.
std::string readTicket(const Call& call, OrderTicket* t) {
    t->secuid = value(call, "secuid");
    t->market = std::int32_t(std::max<std::int64_t>(0, wholeNumber(value(call, "market"))));
    t->stkcode = value(call, "stkcode");
    t->bsflag = value(call, "bsflag");
    t->quantity = wholeNumber(value(call, "qty"));
    if (!findSecurity(t->stkcode)) return "证券代码不存在";
    if (t->quantity <= 0) return "委托数量不正确";
    if (isLimitKey(t->bsflag)) {
        const auto price = parseMoney(value(call, "price"));
        if (!price || *price <= 0) return "委托价格不正确";
        t->price = *price;
    }
    return {};
}

std::string creditAccountError(const Customer& customer, const std::string& secuid) {
    const ShareholderAccount* account = customer.account(secuid);
    if (!account || account->secuidType != 1) return "请使用信用股东账户";
    return {};
}

// Buy to return: the buy may spend the proceeds held for the shares it
// gives back before the usable cash (its hold takes only the rest of the
// cash), and the shares it fills go back to the short contracts, freeing
// their proceeds to pay for them.
Reply buyToReturn(Counter& counter, Customer& customer, FundAccount& fund, const Call& call) {
    OrderTicket ticket;
    if (auto error = readTicket(call, &ticket); !error.empty()) return refusal(error);
    if (!isBuyKey(ticket.bsflag)) return refusal("委托类型不正确");
    if (auto error = creditAccountError(customer, ticket.secuid); !error.empty()) return refusal(error);
    ticket.creditflag = "B";
    const std::int64_t owed = customer.credit.sharesOwed(ticket.stkcode);
    if (owed <= 0) return refusal("没有需要归还的融券负债");
    ticket.proceeds = customer.credit.proceedsFor(ticket.stkcode, std::min(ticket.quantity, owed));
    std::string error;
    const std::string ordersno = placeOrder(counter, customer, fund, ticket, &error);
    if (ordersno.empty()) return refusal(error);
    return Reply::ok({accepted({{"ordersno", ordersno}})});
}

// Return in kind: shares the credit account holds go back at once, and
// their part of the short contracts' proceeds is freed.
Reply returnInKind(Counter& counter, Customer& customer, FundAccount& fund, const Call& call) {
    const std::string secuid = value(call, "secuid");
    const std::string stkcode = value(call, "stkcode");
    const std::int64_t quantity = wholeNumber(value(call, "qty"));
    if (!findSecurity(stkcode)) return refusal("证券代码不存在");
    if (quantity <= 0) return refusal("委托数量不正确");
    if (auto error = creditAccountError(customer, secuid); !error.empty()) return refusal(error);
    const std::int64_t owed = customer.credit.sharesOwed(stkcode);
    if (owed <= 0) return refusal("没有需要归还的融券负债");
    if (quantity > owed) return refusal("还券数量超过负债数量");
    Position* held = customer.position(secuid, stkcode);
    if (!held || held->available < quantity) return refusal("可用股份不足");
    takeShares(*held, quantity);
    held->available -= quantity;
    Money freed = 0;
    customer.credit.returnShares(stkcode, quantity, &freed);
    fund.cash["0"].available += freed;
    return Reply::ok({accepted({{"ordersno", counter.nextOrderNumber()}})});
}

// Sell to repay: what the sell fills pays the financing contracts.
Reply sellToRepay(Counter& counter, Customer& customer, FundAccount& fund, const Call& call) {
    OrderTicket ticket;
    if (auto error = readTicket(call, &ticket); !error.empty()) return refusal(error);
    if (!isSellKey(ticket.bsflag)) return refusal("委托类型不正确");
    if (auto error = creditAccountError(customer, ticket.secuid); !error.empty()) return refusal(error);
    if (customer.credit.financingDebt() <= 0) return refusal("没有需要归还的融资负债");
    ticket.creditflag = "b";
    std::string error;
    const std::string ordersno = placeOrder(counter, customer, fund, ticket, &error);
    if (ordersno.empty()) return refusal(error);
    return Reply::ok({accepted({{"ordersno", ordersno}})});
}

// The credit account of the request, or the login's first of the market.
const ShareholderAccount* creditAccountFor(const Customer& customer, const Call& call, const demo::Security& security) {
    const std::string secuid = value(call, "secuid");
    if (!secuid.empty()) return customer.account(secuid);
    return customer.accountOf(tradeMarketOf(security), 1);
}

// The forms' view of the stock information: "B" adds the shares still owed
// and counts the code's held short proceeds in what it can spend, "3" also the shares the credit account can return, "b" the money owed
// (as fundavl) and what the credit account can sell.
Reply creditInfo(Counter& counter, const Call& call, Reply reply) {
    if (reply.sets.empty() || reply.status != 0) return reply;
    SessionMatch match = counter.session(call.envelope);
    const demo::Security* security = findSecurity(value(call, "stkcode"));
    if (!match.customer || !security) return reply;
    const Customer& customer = *match.customer;
    const std::string flag = flagOf(call);
    const ShareholderAccount* account = creditAccountFor(customer, call, *security);
    const std::string held =
        std::to_string(account ? maxSellQuantity(customer, account->secuid, security->code) : 0);
    std::vector<std::pair<std::string, std::string>> texts;
    if (flag == "b") {
        texts = {{"fundavl", formatMoney(customer.credit.financingDebt())}, {"num", held}};
    } else {
        texts = {{"stkremain", std::to_string(customer.credit.sharesOwed(security->code))}};
        if (flag == "B" && match.fund) {
            const auto cash = match.fund->cash.find("0");
            const Money spendable = (cash == match.fund->cash.end() ? 0 : cash->second.available) +
                                    customer.credit.heldProceeds(security->code);
            const Money price = marketPrice(*security);
            texts.emplace_back("fundavl", formatMoney(spendable));
            texts.emplace_back("num", std::to_string(price > 0 ? std::max<Money>(0, spendable) / price / 100 * 100 : 0));
        }
        if (flag == "3") texts.emplace_back("num", held);
    }
    reply.sets[0] = withTexts(reply.sets[0], texts);
    return reply;
}

Reply openContracts(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    settleOpenOrders(counter, *match.customer);
    // One list, not paged: no paging key. The page shows every column but
    // the market, the status, the name and the code, so the kind and the
    // currency come as their names.
    RecordSet set;
    set.column("sno", FieldType::Unicode, "合约编号")
        .column("opendate", FieldType::Unicode, "开仓日期")
        .column("~contracttype", FieldType::Unicode, "合约类型")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("market", FieldType::Unicode, "市场")
        .column("secuid", FieldType::Unicode, "股东代码")
        .column("lifestatus", FieldType::Unicode, "合约状态")
        .column("~moneytype", FieldType::Unicode, "币种")
        .column("orderqty", FieldType::Unicode, "合约数量")
        .column("orderamt", FieldType::Unicode, "合约金额")
        .column("repayqty", FieldType::Unicode, "已还数量")
        .column("repayamt", FieldType::Unicode, "已还金额")
        .column("needqty", FieldType::Unicode, "未还数量")
        .column("needamt", FieldType::Unicode, "未还金额")
        .column("interest", FieldType::Unicode, "利息");
    for (const auto& contract : match.customer->credit.contracts) {
        if (!contract.open()) continue;
        // A financing contract is repaid in money: its shares stay owed
        // until it closes. A short one is repaid in shares: the money it
        // owes is the part of its sale value that the shares still owed
        // make up (what its share of the short line counts).
        const bool financing = contract.kind == "0";
        const std::int64_t owedQty = contract.quantity - contract.repaidQty;
        const Money owedAmount = financing           ? contract.amount - contract.repaidAmount
                                 : contract.quantity ? contract.amount * owedQty / contract.quantity
                                                     : 0;
        set.row({contract.sno, contract.opendate, std::string(financing ? "融资" : "融券"),
                 contract.stkcode, contract.stkname, std::to_string(contract.market), contract.secuid,
                 std::string("0"), currencyName(contract.moneytype), std::to_string(contract.quantity),
                 formatMoney(contract.amount), std::to_string(contract.repaidQty),
                 formatMoney(contract.amount - owedAmount), std::to_string(owedQty), formatMoney(owedAmount),
                 formatMoney(contract.interest)});
    }
    return Reply::ok({set});
}

} // namespace

void installMarginRefundHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    divert(server, "500", "6", repaysInKindOrBySelling, [counter](const Call& call, const Handler&) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer || !match.fund) return refusal(match.error);
            if (!match.customer->margin) return refusal("该账户未开通融资融券业务");
            settleOpenOrders(c, *match.customer);
            const std::string flag = flagOf(call);
            if (flag == "3") return returnInKind(c, *match.customer, *match.fund, call);
            return flag == "B" ? buyToReturn(c, *match.customer, *match.fund, call)
                               : sellToRepay(c, *match.customer, *match.fund, call);
        });
    });
    for (const char* sfunc : {"4", "5"}) {
        divert(server, "500", sfunc, repaysInKindOrBySelling, [counter](const Call& call, const Handler& ordinary) {
            Reply reply = ordinary(call);
            return counter->with([&](Counter& c) { return creditInfo(c, call, std::move(reply)); });
        });
    }
    server.handlers().set("500", "72", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return openContracts(c, call); });
    });
}

} // namespace firmsim::counter
