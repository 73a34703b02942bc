// The credit orders that borrow from the firm, on the demo margin account:
// 500/6 with creditflag "a" (financing buy: the firm lends the price) and
// "A" (short sell: the firm lends the shares), 500/131 the securities that
// may be sold short, and the credit view of 500/4, 500/5, 500/181 and
// 500/182 (what the credit lines allow). Every other 500/6, 500/4, 500/5,
// 500/181 and 500/182 goes on to the ordinary stock handlers.
#include "firmsim/Server.h"
#include "firmsim/counter/CashMovements.h"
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

struct CreditTicket {
    OrderTicket ticket;
    const demo::Security* security = nullptr;
    Money price = 0; // the limit, or the market price for market types
};

// Reads the order of a credit request; an empty text when it will do.
std::string readTicket(const Call& call, bool buy, CreditTicket* out) {
    OrderTicket& t = out->ticket;
    t.secuid = value(call, "secuid");
    t.market = std::int32_t(std::max<std::int64_t>(0, wholeNumber(value(call, "market"))));
    t.stkcode = value(call, "stkcode");
    t.bsflag = buy ? value(call, "bsflag") : "S";
    t.quantity = wholeNumber(value(call, "qty"));
    out->security = findSecurity(t.stkcode);
    if (!out->security) return "证券代码不存在";
    if (t.quantity <= 0) return "委托数量不正确";
    if (buy ? !isBuyKey(t.bsflag) : false) return "委托类型不正确";
    if (isLimitKey(t.bsflag)) {
        const auto price = parseMoney(value(call, "price"));
        if (!price || *price <= 0) return "委托价格不正确";
        t.price = *price;
        out->price = *price;
    } else {
        out->price = marketPrice(*out->security);
    }
    return {};
}

CreditContract contractOf(const CreditTicket& order, const std::string& sno, const char* kind) {
    CreditContract contract;
    contract.sno = sno;
    contract.opendate = demoDate();
    contract.kind = kind;
    contract.secuid = order.ticket.secuid;
    contract.market = order.ticket.market;
    contract.stkcode = order.ticket.stkcode;
    contract.stkname = order.security->name;
    contract.quantity = order.ticket.quantity;
    contract.amount = order.price * order.ticket.quantity;
    return contract;
}

// Financing buy: the firm lends the order's value into the fund account,
// the buy spends it, and a financing contract records the debt.
Reply financingBuy(Counter& counter, Customer& customer, FundAccount& fund, const Call& call) {
    CreditTicket order;
    if (auto error = readTicket(call, true, &order); !error.empty()) return refusal(error);
    const Money amount = order.price * order.ticket.quantity;
    if (amount > customer.credit.financingAvailable()) return refusal("融资额度不足");
    order.ticket.creditflag = "a";
    Cash& cash = fund.cash["0"];
    cash.balance += amount;
    cash.available += amount;
    recordCashMovement(customer, fund, "0", "融资借入", amount);
    std::string error;
    const std::string ordersno = placeOrder(counter, customer, fund, order.ticket, &error);
    if (ordersno.empty()) {
        cash.balance -= amount;
        cash.available -= amount;
        customer.cashMovements.pop_back();
        return refusal(error);
    }
    customer.credit.contracts.push_back(contractOf(order, ordersno, "0"));
    return Reply::ok({accepted({{"ordersno", ordersno}})});
}

// Short sell: the firm lends the shares into the credit account, the sell
// delivers them, and a short contract records the shares owed. What the sell
// fills for is held on the contract for buying the shares back, not added
// to the usable cash; the contract is opened first so fills find it.
Reply shortSell(Counter& counter, Customer& customer, FundAccount& fund, const Call& call) {
    CreditTicket order;
    if (auto error = readTicket(call, false, &order); !error.empty()) return refusal(error);
    if (!customer.credit.shortSellable.count(order.ticket.stkcode)) return refusal("该证券不是融券标的证券");
    const ShareholderAccount* account = customer.account(order.ticket.secuid);
    if (!account || account->secuidType != 1) return refusal("请使用信用股东账户");
    const Money amount = order.price * order.ticket.quantity;
    if (amount > customer.credit.shortAvailable()) return refusal("融券额度不足");
    Position* held = customer.position(order.ticket.secuid, order.ticket.stkcode);
    if (!held) {
        customer.positions.push_back({order.ticket.secuid, account->market, order.ticket.stkcode,
                                      order.security->name, 0, 0, 0});
        held = &customer.positions.back();
    }
    held->quantity += order.ticket.quantity;
    held->available += order.ticket.quantity;
    order.ticket.shortSale = true;
    order.ticket.creditflag = "A";
    order.ticket.ordersno = counter.nextOrderNumber();
    customer.credit.contracts.push_back(contractOf(order, order.ticket.ordersno, "1"));
    std::string error;
    const std::string ordersno = placeOrder(counter, customer, fund, order.ticket, &error);
    if (ordersno.empty()) {
        customer.credit.contracts.pop_back();
        if (Position* again = customer.position(order.ticket.secuid, order.ticket.stkcode)) {
            again->quantity -= order.ticket.quantity;
            again->available -= order.ticket.quantity;
        }
        return refusal(error);
    }
    return Reply::ok({accepted({{"ordersno", ordersno}})});
}

// A copy of a set with some fields' texts replaced in every row.
RecordSet withFields(const RecordSet& set, const std::map<std::string, std::string>& texts) {
    RecordSet out(set.info());
    for (const auto& column : set.columns()) out.column(column.name, column.type, column.desc);
    for (auto row : set.rows()) {
        for (std::size_t i = 0; i < row.size() && i < set.columns().size(); ++i) {
            const auto found = texts.find(set.columns()[i].name);
            if (found == texts.end()) continue;
            if (std::holds_alternative<std::string>(row[i]))
                row[i] = found->second;
            else if (std::holds_alternative<std::int64_t>(row[i]))
                row[i] = std::int64_t(std::stoll(found->second.empty() ? "0" : found->second));
        }
        out.row(std::move(row));
    }
    return out;
}

std::int64_t lots(Money available, Money price) {
    if (price <= 0 || available <= 0) return 0;
    return available / price / 100 * 100;
}

// What a credit line allows at the asked price (the stock's price when the
// request names none), written into the ordinary reply's first set: "a" the
// financing line (fundavl and num, or maxstkqty for 500/181), "A" the short
// line (num, or maxstkqty for 500/182).
Reply creditView(Counter& counter, const Call& call, Reply reply, const char* quantityField) {
    const std::string flag = value(call, "creditflag");
    if (reply.sets.empty() || reply.status != 0) return reply;
    SessionMatch match = counter.session(call.envelope);
    const demo::Security* security = findSecurity(value(call, "stkcode"));
    if (!match.customer || !security) return reply;
    const MarginAccount& credit = match.customer->credit;
    const auto asked = parseMoney(value(call, "price"));
    const Money price = asked && *asked > 0 ? *asked : marketPrice(*security);
    std::map<std::string, std::string> texts;
    if (flag == "a") {
        texts["fundavl"] = formatMoney(credit.financingAvailable());
        texts[quantityField] = std::to_string(lots(credit.financingAvailable(), price));
    } else {
        const bool sellable = credit.shortSellable.count(security->code) > 0;
        texts[quantityField] = std::to_string(sellable ? lots(credit.shortAvailable(), price) : 0);
    }
    reply.sets[0] = withFields(reply.sets[0], texts);
    return reply;
}

Reply shortSellableList(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    set.column("stkcode", FieldType::Unicode, "证券代码")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("market", FieldType::Unicode, "市场")
        .column("marginratefund", FieldType::Unicode, "保证金比例")
        .column("stkavl", FieldType::Unicode, "可融数量");
    const MarginAccount& credit = match.customer->credit;
    for (const auto& [code, ratio] : credit.shortSellable) {
        const demo::Security* security = findSecurity(code);
        if (!security) continue;
        set.row({code, security->name, std::to_string(tradeMarketOf(*security)), std::to_string(ratio) + "%",
                 std::to_string(lots(credit.shortAvailable(), marketPrice(*security)))});
    }
    return Reply::ok({set});
}

bool borrows(const Call& call) {
    const std::string flag = value(call, "creditflag");
    return flag == "a" || flag == "A";
}

// Replaces a handler by one that takes the borrowing credit flags and hands
// every other request to the handler it replaces.
void wrap(Server& server, const char* sfunc, std::function<Reply(const Call&, const Handler&)> credit) {
    const auto ordinary = server.handlers().find("500", sfunc);
    if (!ordinary) return;
    Handler previous = *ordinary;
    server.handlers().set("500", sfunc, [previous, credit](const Call& call) {
        return borrows(call) ? credit(call, previous) : previous(call);
    });
}

} // namespace

void installMarginOrderHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    wrap(server, "6", [counter](const Call& call, const Handler&) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer || !match.fund) return refusal(match.error);
            if (!match.customer->margin) return refusal("该账户未开通融资融券业务");
            return value(call, "creditflag") == "a" ? financingBuy(c, *match.customer, *match.fund, call)
                                                    : shortSell(c, *match.customer, *match.fund, call);
        });
    });
    for (const auto& [sfunc, field] : {std::pair{"4", "num"}, std::pair{"5", "num"}, std::pair{"181", "maxstkqty"},
                                        std::pair{"182", "maxstkqty"}}) {
        const std::string quantityField = field;
        wrap(server, sfunc, [counter, quantityField](const Call& call, const Handler& ordinary) {
            Reply reply = ordinary(call);
            return counter->with(
                [&](Counter& c) { return creditView(c, call, std::move(reply), quantityField.c_str()); });
        });
    }
    server.handlers().set("500", "131", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return shortSellableList(c, call); });
    });
}

} // namespace firmsim::counter
