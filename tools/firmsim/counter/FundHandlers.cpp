// Open-end funds on the demo fund book: 504/24 the funds on offer for a
// business (paged by "poststr"), 100/24 a fund's information with the
// customer's usable cash and a risk text when the fund is riskier than the
// customer, 500/41 the customer's fund holdings (all, or one fund's),
// 500/34 subscription, 500/35 purchase, 500/36 redemption and 500/38
// conversion orders, 500/102 funds by code, 500/39 the dividend method and
// 500/204 a holding's reference cost.
// An order holds its money (or units) until it is confirmed or cancelled.
#include "firmsim/Server.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/FundBook.h"
#include "firmsim/counter/ListPaging.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>
#include <optional>

namespace firmsim::counter {

namespace {

// The funds a business lists: "1" subscription (funds in their offer
// period), "2" purchase, "0" regular investment (funds open for purchase).
bool listedFor(const FundProduct& fund, const std::string& status) {
    if (status == "1") return fund.inOffer;
    return fund.openForPurchase;
}

Reply fundList(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const FundBook& book = FundBook::of(counter);
    const std::string status = value(call, "status");
    ListPaging page(call);
    RecordSet set = fundListSet();
    set.column("nav", FieldType::Unicode, "基金净值")
        .column("taname", FieldType::Unicode, "基金公司")
        .column("tacode", FieldType::Unicode, "TA代码")
        .column("~risklevel", FieldType::Unicode, "风险等级")
        .column("~shareclass", FieldType::Unicode, "收费方式");
    for (const auto& fund : book.products)
        if (listedFor(fund, status) && page.take())
            set.row({std::to_string(page.position), fund.ofname, fund.ofcode, formatMoney(fund.nav, 3), fund.taname,
                     fund.tacode, riskName(fund.riskLevel), fund.shareclass});
    return Reply::ok({set});
}

// The fund a request names by code (and TA code, when it sends one).
const FundProduct* namedFund(const FundBook& book, const Call& call, std::string* error) {
    const FundProduct* fund = book.product(value(call, "ofcode"));
    const std::string tacode = value(call, "tacode");
    if (!fund || (!tacode.empty() && tacode != fund->tacode)) {
        *error = "基金代码不存在";
        return nullptr;
    }
    return fund;
}

// A new order of the fund, numbered and stamped now.
FundOrder newOrder(FundBook& book, const FundProduct& fund, std::string business) {
    FundOrder order;
    order.sno = book.nextSno();
    order.orderdate = demoDate();
    order.ordertime = demoTime();
    order.ofcode = fund.ofcode;
    order.tacode = fund.tacode;
    order.business = std::move(business);
    return order;
}

// Keeps the order in the customer's list and answers with its number.
Reply placed(CustomerFunds& mine, const FundOrder& order) {
    mine.orders.push_back(order);
    return Reply::ok({accepted({{"sno", order.sno}})});
}

// The units ("orderqty") taken off the usable units of the held fund, to wait
// in an order; nullopt with the refusal's text when they can't be.
std::optional<Money> takeUnits(CustomerFunds& mine, const FundProduct& fund, const Call& call, const char* badUnits,
                               std::string* error) {
    FundHolding* holding = mine.holding(fund.ofcode);
    const auto units = holding ? parseMoney(value(call, "orderqty")) : std::nullopt;
    if (!holding)
        *error = "您没有该基金的份额";
    else if (!units || *units <= 0)
        *error = badUnits;
    else if (*units > holding->available)
        *error = "可用份额不足";
    else {
        holding->available -= *units;
        return units;
    }
    return std::nullopt;
}

Reply fundInfo(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    std::string error;
    const FundProduct* fund = namedFund(book, call, &error);
    if (!fund) return refusal(error);
    const CustomerFunds& mine = book.of(*match.customer);
    std::string risk;
    if (fund->riskLevel > mine.riskLevel)
        risk = std::string("该基金风险等级为") + riskName(fund->riskLevel) + "，高于您的风险承受能力(" +
               riskName(mine.riskLevel) + ")，投资可能给您带来超出承受能力的损失。";
    // A count first, then the fund, the usable funds and the risk text.
    return Reply::ok({unicodeRow({{"count", "1"}}),
                      unicodeRow({{"tacode", fund->tacode}, {"nav", formatMoney(fund->nav, 3)},
                                  {"ofcode", fund->ofcode}, {"ofname", fund->ofname}}),
                      unicodeRow({{"fundavl", formatMoney(match.fund->cash["0"].available)}}),
                      unicodeRow({{"errmsg", risk}})});
}

Reply holdings(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    CustomerFunds& mine = book.of(*match.customer);
    const std::string only = value(call, "ofcode");
    RecordSet set;
    set.column("ofname", FieldType::Unicode, "基金名称")
        .column("ofcode", FieldType::Unicode, "基金代码")
        .column("ofavl", FieldType::Unicode, "可用份额")
        .column("ofbal", FieldType::Unicode, "份额余额")
        .column("nav", FieldType::Unicode, "基金净值")
        .column("mktval", FieldType::Unicode, "参考市值")
        .column("currentcost", FieldType::Unicode, "参考成本")
        .column("proincome", FieldType::Unicode, "参考盈亏")
        .column("taname", FieldType::Unicode, "基金公司")
        .column("tacode", FieldType::Unicode, "TA代码")
        .column("taacc", FieldType::Unicode, "基金账号")
        .column("~divmethod", FieldType::Unicode, "分红方式")
        .column("~shareclass", FieldType::Unicode, "收费方式");
    int position = 0;
    for (const auto& h : mine.holdings) {
        const FundProduct* fund = book.product(h.ofcode);
        if (!fund || h.units <= 0 || (!only.empty() && only != h.ofcode)) continue;
        ++position;
        set.row({fund->ofname, fund->ofcode, formatMoney(h.available),
                 formatMoney(h.units), formatMoney(fund->nav, 3), formatMoney(h.units * fund->nav / 1000),
                 formatMoney(h.cost, 3), formatMoney(h.units * (fund->nav - h.cost) / 1000), fund->taname, fund->tacode,
                 mine.taAccount(fund->tacode), std::string(h.divMethod == "0" ? "红利转投" : "现金分红"), fund->shareclass});
    }
    if (!only.empty() && position == 0) return refusal("您没有该基金的份额");
    return Reply::ok({set});
}

// 500/34 (subscription) and 500/35 (purchase): the amount leaves the
// usable cash and waits in the order.
Reply buy(Counter& counter, const Call& call, bool subscription) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    std::string error;
    const FundProduct* fund = namedFund(book, call, &error);
    if (!fund) return refusal(error);
    if (subscription ? !fund->inOffer : !fund->openForPurchase)
        return refusal(subscription ? "该基金不在认购期" : "该基金暂停申购");
    const auto amount = parseMoney(value(call, "orderamt"));
    if (!amount || *amount <= 0) return refusal("委托金额不正确");
    if (*amount < 10000) return refusal("委托金额低于最低限额10.00元");
    Cash& cash = match.fund->cash["0"];
    if (*amount > cash.available) return refusal("可用资金不足");
    cash.available -= *amount;
    cash.frozen += *amount;
    FundOrder order = newOrder(book, *fund, subscription ? "认购" : "申购");
    order.amount = *amount;
    return placed(book.of(*match.customer), order);
}

// 500/36: the units leave the usable units and wait in the order.
Reply redeem(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    std::string error;
    const FundProduct* fund = namedFund(book, call, &error);
    if (!fund) return refusal(error);
    CustomerFunds& mine = book.of(*match.customer);
    const auto units = takeUnits(mine, *fund, call, "赎回份额不正确", &error);
    if (!units) return refusal(error);
    FundOrder order = newOrder(book, *fund, "赎回");
    order.units = *units;
    order.redeemType = value(call, "redeemtype") == "1" ? 1 : 0;
    return placed(mine, order);
}

// 500/38: units of a held fund converted into another fund.
Reply convert(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    std::string error;
    const FundProduct* fund = namedFund(book, call, &error);
    if (!fund) return refusal(error);
    const FundProduct* target = book.product(value(call, "otherofcode"));
    if (!target || !target->openForPurchase) return refusal("转入基金代码不存在");
    if (target->tacode != fund->tacode) return refusal("只能在同一基金公司的基金之间转换");
    if (target->ofcode == fund->ofcode) return refusal("转入基金不能与转出基金相同");
    CustomerFunds& mine = book.of(*match.customer);
    const auto units = takeUnits(mine, *fund, call, "转换份额不正确", &error);
    if (!units) return refusal(error);
    FundOrder order = newOrder(book, *fund, "转换");
    order.otherofcode = target->ofcode;
    order.units = *units;
    return placed(mine, order);
}

// 500/102: funds by code ("ofcodes"): a count, then the funds.
Reply fundsByCode(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const FundBook& book = FundBook::of(counter);
    const FundProduct* fund = book.product(value(call, "ofcodes"));
    if (!fund) return refusal("基金代码不存在");
    return Reply::ok({unicodeRow({{"count", "1"}}),
                      unicodeRow({{"tacode", fund->tacode}, {"nav", formatMoney(fund->nav, 3)},
                                  {"ofcode", fund->ofcode}, {"ofname", fund->ofname}})});
}

// 500/39: the dividend method of a held fund (0 reinvested, 1 in cash).
Reply setDividendMethod(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    const FundProduct* fund = book.product(value(call, "ofcode"));
    if (!fund) return refusal("基金代码不存在");
    CustomerFunds& mine = book.of(*match.customer);
    FundHolding* holding = mine.holding(fund->ofcode);
    if (!holding) return refusal("您没有该基金的份额");
    const std::string method = value(call, "dividmethod");
    if (method != "0" && method != "1") return refusal("分红方式不正确");
    holding->divMethod = method;
    return placed(mine, newOrder(book, *fund, "分红设置"));
}

// 500/204: a holding's reference cost per unit.
Reply resetCost(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    CustomerFunds& mine = book.of(*match.customer);
    FundHolding* holding = mine.holding(value(call, "ofcode"));
    const FundProduct* fund = book.product(value(call, "ofcode"));
    if (!holding || !fund || fund->tacode != value(call, "tacode")) return refusal("您没有该基金的份额");
    if (value(call, "taacc") != mine.taAccount(fund->tacode)) return refusal("基金账号不正确");
    const auto cost = parseMoney(value(call, "currentcost"));
    if (!cost || *cost <= 0) return refusal("参考成本不正确");
    holding->cost = *cost;
    return Reply::ok({accepted({{"sno", book.nextSno()}})});
}

} // namespace

void installFundHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    answerWith(server, counter, "504", "24", fundList);
    answerWith(server, counter, "100", "24", fundInfo);
    answerWith(server, counter, "500", "41", holdings);
    answerWith(server, counter, "500", "34", [](Counter& c, const Call& call) { return buy(c, call, true); });
    answerWith(server, counter, "500", "35", [](Counter& c, const Call& call) { return buy(c, call, false); });
    answerWith(server, counter, "500", "36", redeem);
    answerWith(server, counter, "500", "38", convert);
    answerWith(server, counter, "500", "102", fundsByCode);
    answerWith(server, counter, "500", "39", setDividendMethod);
    answerWith(server, counter, "500", "204", resetCost);
}

} // namespace firmsim::counter
