// Exchange-side fund business on the demo counter, by business flag: the
// listed funds' subscription (5), purchase (3), redemption (4), split (85),
// merge (86) and conversion (k), tender-offer acceptance (Y) and withdrawal
// (E) through 500/4, 500/5, 500/182 and 500/6, the conversion target's
// information 500/302; ETF offline subscriptions by cash (0K), by component
// stocks (0C) or by stocks of the other market (0y) through 500/4, 500/5 and
// 500/220, with 500/231 the open subscriptions and 500/230 their cancel.
// Other flags go on to the stock handlers. The demo market's listed funds
// (510010, 159901) are also its ETFs.
#include "firmsim/Server.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockLevels.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace firmsim::counter {

namespace {

// The key of this group's slot in the counter's side books. bookOf casts whatever lies under it to
// ListedFundBook, so no other type may be stored under this name.
constexpr const char* kBookName = "listedfunds";
constexpr Money kOfferPrice = 1000; // a listed fund's subscription price, 1.000 a unit
constexpr int kFundClass = demo::kFundClassId;

// Holds what a cancel needs to undo the subscription. A cash subscription has cash above 0 and an
// empty frzcode; a stock subscription has cash 0 and names the stock, the account it came from and
// the quantity.
struct EtfOrder {
    std::string sno;
    std::string sysdate;
    std::string secuid; // the subscribing account
    std::string ofcode;
    std::string frzcode; // the component stock (empty for cash)
    std::string frzsecuid;
    std::string bsflag;
    std::int64_t quantity = 0;
    Money cash = 0;
};

// Per customer: open ETF subscriptions and the shares accepted for tender
// offers (by account and code).
struct ListedFundBook {
    std::map<std::string, std::vector<EtfOrder>> etfOrders;
    std::map<std::string, std::map<std::string, std::int64_t>> accepted;
    // One sequence numbers the orders, the ETF subscriptions and their cancels. It is raised
    // before use, so the first number given out is 701.
    std::int64_t serial = 700;
    std::string next() { return std::to_string(++serial); }
};

// Makes the book on first use and returns the same one afterwards, so all handlers of this group
// see one state. The static_cast checks nothing at run time and relies on kBookName being used for
// this type alone.
ListedFundBook& bookOf(Counter& counter) {
    auto& slot = counter.sideBooks()[kBookName];
    if (!slot) slot = std::make_shared<ListedFundBook>();
    return *static_cast<ListedFundBook*>(slot.get());
}

bool isListedFund(const demo::Security& security) {
    return security.classId == kFundClass;
}

// Tells how a tender offer is identified: by its price on these two markets, and by the acquirer's
// six-character code in "remark" on the others.
bool offerPriceMarket(std::int32_t market) {
    return market == kMarketShanghaiA || market == kMarketShanghaiB;
}

std::string acceptedKey(const std::string& secuid, const std::string& code) {
    return secuid + "|" + code;
}

// The information set of the stock forms' reading, with the flag's figure
// in "num".
RecordSet infoSet(const demo::Security& security, std::int64_t num, Money fundavl) {
    return stockInfoSet(stockInfoOf(security, num, "数量", fundavl));
}

// What the customer holds of a code in the account of its market.
std::int64_t heldOf(const Customer& customer, const demo::Security& security) {
    // Uses the customer's account on the security's trade market; a customer without one holds 0
    // instead of being refused.
    const ShareholderAccount* account = customer.accountOf(tradeMarketOf(security));
    return account ? maxSellQuantity(customer, account->secuid, security.code) : 0;
}

// 500/4 and 500/5 for the flags of this group.
Reply info(Counter& counter, const Call& call, const std::string& flag) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    const demo::Security* security = findSecurity(value(call, "stkcode"));
    if (!security) return refusal("证券代码不存在");
    // The same flags mean different codes on the two functions: with 500/4 stkcode is the ETF
    // itself, with 500/5 it is a component stock. The two checks below therefore demand a listed
    // fund in the first case and refuse one in the second. Tender offers (Y, E) take either kind.
    const bool component = call.envelope.sfunc == "5" && (flag == "0C" || flag == "0y");
    if (!component && flag != "Y" && flag != "E" && !isListedFund(*security)) return refusal("该证券不是场内基金");
    if (component && isListedFund(*security)) return refusal("该证券不是成分股");
    const Money cash = match.fund->cash["0"].available;
    std::int64_t num = 0;
    // Money counts thousandths, so cash divided by a unit price gives whole units, rounded down:
    // 5,500.50 is 5500500, and at 1.000 a unit (1000) that allows 5500 units. For 0K the divisor
    // is the market price, kept at 1 or more so that a price of 0 cannot divide by zero.
    if (flag == "5")
        num = cash / kOfferPrice;
    else if (flag == "3")
        num = cash / 1000;
    else if (flag == "0K")
        num = cash / std::max<Money>(1, marketPrice(*security));
    else if (flag == "E") {
        const ShareholderAccount* account = match.customer->accountOf(tradeMarketOf(*security));
        // Reading through the maps adds a zero entry for a customer or share with nothing accepted
        // yet, so the figure is then 0.
        num = account ? bookOf(counter).accepted[match.customer->custid][acceptedKey(account->secuid, security->code)]
                      : 0;
    } else if (component || (flag != "0C" && flag != "0y")) {
        // The ETF's own information (0C, 0y) carries no figure.
        num = heldOf(*match.customer, *security);
    }
    return Reply::ok({infoSet(*security, num, cash), levelsSet(*security)});
}

// 500/302: the conversion target's information.
Reply targetInfo(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    const demo::Security* security = findSecurity(value(call, "stkcode"));
    if (!security || !isListedFund(*security)) return refusal("转入基金代码不存在");
    // No holding or cash limit applies to the target of a conversion, so its quantity is given as
    // 0.
    return Reply::ok({infoSet(*security, 0, match.fund->cash["0"].available)});
}

Reply maxQuantity(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    // Open orders are settled before the holding is read, because settling may change what can
    // still be sold.
    settleOpenOrders(counter, *match.customer);
    const std::int64_t qty = maxSellQuantity(*match.customer, value(call, "secuid"), value(call, "stkcode"));
    return Reply::ok({textRow({{"maxstkqty", std::to_string(qty)}})});
}

// 500/6 for the flags of this group: cash or units are held by the order.
Reply order(Counter& counter, const Call& call, const std::string& flag) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    Customer& customer = *match.customer;
    const demo::Security* security = findSecurity(value(call, "stkcode"));
    if (!security) return refusal("证券代码不存在");
    if (flag != "Y" && flag != "E" && !isListedFund(*security)) return refusal("该证券不是场内基金");
    const ShareholderAccount* account = customer.account(value(call, "secuid"));
    if (!account || account->market != tradeMarketOf(*security)) return refusal("股东账号与证券市场不符");
    const std::int64_t qty = wholeNumber(value(call, "qty"));
    // A negative quantity must not get past this point: the subtractions below would then add to
    // the balance.
    if (qty <= 0) return refusal("委托数量不正确");
    // May be null when the customer holds none of this code. Cash flags never touch it; the others
    // test it before use.
    Position* position = customer.position(account->secuid, security->code);
    // Checks and deducts in one step, and changes nothing when it returns false. A branch must
    // call it after its other checks, since a later refusal would leave the units deducted.
    auto takeUnits = [&]() -> bool {
        if (!position || position->available < qty) return false;
        position->available -= qty;
        return true;
    };
    ListedFundBook& book = bookOf(counter);
    if (flag == "5" || flag == "3") {
        Cash& cash = match.fund->cash["0"];
        // Both flags cost 1.000 a unit: 300 units make 300 * 1000 = 300000, which is 300.00. The
        // amount moves from available to frozen, so their sum stays the same.
        const Money cost = qty * (flag == "5" ? kOfferPrice : 1000);
        if (cost > cash.available) return refusal("可用资金不足");
        cash.available -= cost;
        cash.frozen += cost;
    } else if (flag == "k") {
        // The target fund's code travels as the price: 12.345 names 012345.
        const auto price = parseMoney(value(call, "price"));
        char code[16];
        // The price 12.345 is read as 12345 thousandths, and padding to six digits restores the
        // leading zero: "012345". An unreadable price prints as -1 but is never looked up, because
        // the next line asks for a price above 0.
        std::snprintf(code, sizeof code, "%06lld", static_cast<long long>(price ? *price : -1));
        const demo::Security* target = price && *price > 0 ? findSecurity(code) : nullptr;
        // A fund cannot be converted into itself, so the target must also differ from the code
        // being converted.
        if (!target || !isListedFund(*target) || target->code == security->code) return refusal("转入基金代码不正确");
        if (!takeUnits()) return refusal("可转份额不足");
    } else if (flag == "Y" || flag == "E") {
        if (offerPriceMarket(account->market)) {
            const auto price = parseMoney(value(call, "price"));
            if (!price || *price <= 0) return refusal("要约价格不正确");
        } else if (wholeNumber(value(call, "remark")) < 0 || value(call, "remark").size() != 6) {
            return refusal("收购人代码不正确");
        }
        // A reference into the book, so the changes below are stored at once. A missing entry
        // starts at 0, and a withdrawal with nothing accepted is then refused by the comparison
        // with qty.
        std::int64_t& accepted = book.accepted[customer.custid][acceptedKey(account->secuid, security->code)];
        if (flag == "Y") {
            // Acceptance moves shares from available to accepted, and withdrawal moves them back.
            // With 1000 available, accepting 300 leaves 700 and 300; withdrawing 200 of them gives
            // 900 and 100.
            if (!takeUnits()) return refusal("可用股数不足");
            accepted += qty;
        } else {
            if (accepted < qty || !position) return refusal("解除数量超过已预受数量");
            accepted -= qty;
            position->available += qty;
        }
    } else if (!takeUnits()) {
        // Redemption, split and merge (4, 85, 86) end up in this last branch: they only need
        // enough available units, which takeUnits has already deducted when the order goes
        // through.
        return refusal("可用份额不足");
    }
    // The order itself is not recorded in the book; only the held cash or units and the accepted
    // count change.
    return Reply::ok({accepted({{"ordersno", book.next()}})});
}

// 500/220: an ETF subscription.
Reply etfSubscribe(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    Customer& customer = *match.customer;
    const std::string flag = value(call, "bsflag");
    const demo::Security* etf = findSecurity(value(call, "ofcode"));
    if (!etf || !isListedFund(*etf)) return refusal("ETF代码不存在");
    const std::int64_t qty = wholeNumber(value(call, "orderqty"));
    if (qty <= 0) return refusal("认购数量不正确");
    EtfOrder order;
    order.ofcode = etf->code;
    order.bsflag = flag;
    order.quantity = qty;
    if (flag == "0K") {
        const ShareholderAccount* account = customer.account(value(call, "secuid"));
        if (!account || account->market != tradeMarketOf(*etf)) return refusal("股东账号与ETF市场不符");
        Cash& cash = match.fund->cash["0"];
        // Priced at the market price of this moment, and kept in order.cash. The cancel returns
        // that stored amount and does not work it out again from a price that may have moved.
        const Money cost = qty * marketPrice(*etf);
        if (cost > cash.available) return refusal("可用资金不足");
        cash.available -= cost;
        cash.frozen += cost;
        order.secuid = account->secuid;
        order.cash = cost;
    } else if (flag == "0C" || flag == "0y") {
        const demo::Security* component = findSecurity(value(call, "stkcode"));
        if (!component || isListedFund(*component)) return refusal("成分股代码不存在");
        const bool sameMarket = tradeMarketOf(*component) == tradeMarketOf(*etf);
        // One comparison covers both flags: 0C is refused when the markets differ, 0y when they
        // are the same.
        if (sameMarket != (flag == "0C")) return refusal(flag == "0C" ? "成分股不属于本市场" : "成分股不属于另一市场");
        const ShareholderAccount* holder = customer.account(value(call, "secuid"));
        if (!holder || holder->market != tradeMarketOf(*component)) return refusal("股东账号与成分股市场不符");
        // Two accounts are involved: holder gives the stock, subscriber receives the ETF. Within
        // one market they are the same account; across markets the second one is named by
        // linksecuid and must belong to the ETF's market.
        const ShareholderAccount* subscriber = flag == "0C" ? holder : customer.account(value(call, "linksecuid"));
        if (!subscriber || subscriber->market != tradeMarketOf(*etf)) return refusal("认购股东与ETF市场不符");
        Position* position = customer.position(holder->secuid, component->code);
        if (!position || position->available < qty) return refusal("成分股可用数量不足");
        position->available -= qty;
        order.secuid = subscriber->secuid;
        order.frzcode = component->code;
        order.frzsecuid = holder->secuid;
    } else {
        return refusal("认购方式不正确");
    }
    ListedFundBook& book = bookOf(counter);
    order.sno = book.next();
    order.sysdate = demoDate();
    // Stored under custid, the same key that etfOrders and etfCancel read.
    book.etfOrders[customer.custid].push_back(order);
    return Reply::ok({accepted({{"sno", order.sno}})});
}

// Anything other than 0K and 0C is named as a cross-market subscription. That fits because
// etfSubscribe stores no flag besides those two and 0y.
const char* etfBusiness(const std::string& flag) {
    if (flag == "0K") return "网下现金认购";
    return flag == "0C" ? "网下股票认购" : "跨市场股票认购";
}

// 500/231: the open ETF subscriptions.
Reply etfOrders(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column("sysdate", FieldType::Unicode, "系统日期")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("secuid", FieldType::Unicode, "股东代码")
        .column("frzcode", FieldType::Unicode, "成分股代码")
        .column("frzname", FieldType::Unicode, "成分股名称")
        .column("~bsflag", FieldType::Unicode, "业务名称")
        .column("orderqty", FieldType::Unicode, "认购数量")
        .column("sno3", FieldType::Unicode, "委托序号");
    int position = 0;
    // The whole list is returned without paging. The position counts from 1 on each request, so it
    // shifts after a cancel; sno is the lasting identity of a subscription.
    for (const auto& o : bookOf(counter).etfOrders[match.customer->custid]) {
        const demo::Security* etf = findSecurity(o.ofcode);
        const demo::Security* component = o.frzcode.empty() ? nullptr : findSecurity(o.frzcode);
        // A fund that can no longer be found is shown by its code in place of its name. A cash
        // subscription has no component, so both of its component columns are empty.
        set.row({std::to_string(++position), o.sysdate, etf ? etf->name : o.ofcode, o.ofcode, o.secuid, o.frzcode,
                 component ? component->name : std::string(), std::string(etfBusiness(o.bsflag)),
                 std::to_string(o.quantity), o.sno});
    }
    return Reply::ok({set});
}

// 500/230: an open ETF subscription withdrawn; its cash or stocks are
// usable again.
Reply etfCancel(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    ListedFundBook& book = bookOf(counter);
    auto& orders = book.etfOrders[match.customer->custid];
    // The number and the date must both match, and only this customer's own subscriptions are
    // searched.
    const auto it = std::find_if(orders.begin(), orders.end(), [&](const EtfOrder& o) {
        return o.sno == value(call, "sno") && o.sysdate == value(call, "sysdate");
    });
    if (it == orders.end()) return refusal("委托不存在或已撤单");
    // A cash amount above 0 marks a cash subscription. Exactly what was frozen is moved back, so
    // available and frozen keep their sum.
    if (it->cash > 0) {
        Cash& cash = match.fund->cash["0"];
        cash.available += it->cash;
        cash.frozen -= it->cash;
    }
    // For a stock subscription the units go back to the account they were taken from, which for 0y
    // is not the subscribing account.
    if (Position* p = it->frzcode.empty() ? nullptr : match.customer->position(it->frzsecuid, it->frzcode))
        p->available += it->quantity;
    // Must come after the last use of it, since erasing invalidates the iterator.
    orders.erase(it);
    // The number returned is a new one for the cancel, not that of the cancelled subscription.
    return Reply::ok({accepted({{"sno", book.next()}})});
}

} // namespace

void installListedFundHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    // The flags this group answers on a shared function; others go on.
    auto wrap = [&](const char* sfunc, std::set<std::string> flags, auto handler) {
        // The handler already registered is copied before set replaces it, so this must run after
        // the stock handlers are installed; otherwise their flags are answered with the refusal
        // given here.
        const auto found = server.handlers().find("500", sfunc);
        const Handler previous = found ? *found : Handler([](const Call&) { return refusal("功能号不存在"); });
        // Everything is captured by value because the stored handler is called long after wrap and
        // its arguments are gone.
        server.handlers().set("500", sfunc, [counter, flags, previous, handler](const Call& call) {
            const std::string flag = call.envelope.value("bsflag").value_or("");
            // Other flags, and a request without one, go to the earlier handler before
            // counter->with is entered here.
            if (!flags.contains(flag)) return previous(call);
            return counter->with([&](Counter& c) { return handler(c, call, flag); });
        });
    };
    wrap("4", {"5", "3", "85", "86", "Y", "E", "k", "0K", "0C", "0y"}, info);
    wrap("5", {"4", "0C", "0y"}, info);
    // The quantity does not depend on the flag, so it is dropped; the flag only decides whether
    // this group answers.
    wrap("182", {"4", "85", "86", "k"}, [](Counter& c, const Call& call, const std::string&) {
        return maxQuantity(c, call);
    });
    wrap("6", {"5", "3", "4", "85", "86", "k", "Y", "E"}, order);
    // These four functions are answered here whatever their flag, so they need no earlier handler
    // to fall back on.
    answerWith(server, counter, "500", "302", targetInfo);
    answerWith(server, counter, "500", "220", etfSubscribe);
    answerWith(server, counter, "500", "231", etfOrders);
    answerWith(server, counter, "500", "230", etfCancel);
}

} // namespace firmsim::counter
