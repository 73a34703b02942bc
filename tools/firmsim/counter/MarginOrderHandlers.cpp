// The credit orders that borrow from the firm, on the demo margin account:
// 500/6 with creditflag "a" (financing buy: the firm lends what the fills
// cost) and "A" (short sell: the firm lends the shares the fills deliver),
// 500/131 the securities that
// may be sold short, and the credit view of 500/4, 500/5, 500/181 and
// 500/182 (what the credit lines allow). Every other 500/6, 500/4, 500/5,
// 500/181 and 500/182 goes on to the ordinary stock handlers.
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

struct CreditTicket {
    OrderTicket ticket;
    const demo::Security* security = nullptr;
    // What one share holds of the credit line while the order rests: the
    // limit, or for a market-price order what it may cost at most (the
    // upper limit for a buy, the price now for a sell).
    Money linePrice = 0;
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
        out->linePrice = *price;
    } else {
        out->linePrice = buy ? limitUp(*out->security) : marketPrice(*out->security);
    }
    return {};
}

// Opens the contract of a credit order that borrows, under the order
// number it will carry, holding the credit line for the whole order: its
// fills then take what they cost (or sold for) on the contract and give
// back their part of the line.
void openContract(Counter& counter, Customer& customer, CreditTicket& order, const char* kind) {
    order.ticket.ordersno = counter.nextOrderNumber();
    CreditContract contract;
    contract.sno = order.ticket.ordersno;
    contract.opendate = demoDate();
    contract.kind = kind;
    contract.secuid = order.ticket.secuid;
    contract.market = order.ticket.market;
    contract.stkcode = order.ticket.stkcode;
    contract.stkname = order.security->name;
    contract.committed = order.linePrice * order.ticket.quantity;
    customer.credit.contracts.push_back(contract);
}

Reply placeBorrowing(Counter& counter, Customer& customer, FundAccount& fund, CreditTicket& order,
                     const char* kind) {
    openContract(counter, customer, order, kind);
    std::string error;
    const std::string ordersno = placeOrder(counter, customer, fund, order.ticket, &error);
    if (ordersno.empty()) {
        customer.credit.contracts.pop_back();
        return refusal(error);
    }
    return Reply::ok({accepted({{"ordersno", ordersno}})});
}

// Financing buy: the firm lends what each fill costs, and the financing
// contract owes that; while the order rests it holds its value at the
// limit of the financing line. The customer's own cash is not touched.
Reply financingBuy(Counter& counter, Customer& customer, FundAccount& fund, const Call& call) {
    CreditTicket order;
    if (auto error = readTicket(call, true, &order); !error.empty()) return refusal(error);
    if (order.linePrice * order.ticket.quantity > customer.credit.financingAvailable())
        return refusal("融资额度不足");
    order.ticket.creditflag = "a";
    return placeBorrowing(counter, customer, fund, order, "0");
}

// Short sell: the firm lends the shares each fill delivers, and the short
// contract owes them; what they sold for is held on the contract for
// buying them back, not added to the usable cash. The shares are never the
// customer's: the credit account's position stays as it is. While the
// order rests it holds its value at the limit of the short line.
Reply shortSell(Counter& counter, Customer& customer, FundAccount& fund, const Call& call) {
    CreditTicket order;
    if (auto error = readTicket(call, false, &order); !error.empty()) return refusal(error);
    if (!customer.credit.shortSellable.count(order.ticket.stkcode)) return refusal("该证券不是融券标的证券");
    const ShareholderAccount* account = customer.account(order.ticket.secuid);
    if (!account || account->secuidType != 1) return refusal("请使用信用股东账户");
    if (order.linePrice * order.ticket.quantity > customer.credit.shortAvailable())
        return refusal("融券额度不足");
    order.ticket.creditflag = "A";
    return placeBorrowing(counter, customer, fund, order, "1");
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
