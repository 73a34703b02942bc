// Warrant exercise on the demo counter: 500/205 the warrant behind an
// exercise code (its own code and the exercise price), the stock
// information of 500/4 for an exercise code, and 500/6 with bsflag "7",
// which gives up the warrants, pays the exercise price and delivers the
// underlying shares (sellable from the next trading day) at what the two
// cost; the day's orders and deals list it as 行权.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterModel.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockOrders.h"

namespace firmsim::counter {

namespace {

struct Warrant {
    const char* exercisecode;
    const char* exercisename;
    const char* warrantcode;
    const char* warrantname;
    const char* underlying;
    Money exerprice;
    std::int32_t market;
};

// The demo market's one call warrant, on 江临银行.
constexpr Warrant kWarrants[] = {
    {"582114", "ES江临行权", "580114", "江临JLC1", "600114", 16800, kMarketShanghaiA},
};

const Warrant* warrantOf(const std::string& exercisecode) {
    for (const auto& warrant : kWarrants)
        if (exercisecode == warrant.exercisecode) return &warrant;
    return nullptr;
}

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

bool namesExerciseCode(const Call& call) {
    return warrantOf(value(call, "stkcode")) != nullptr;
}

bool exercises(const Call& call) {
    return value(call, "bsflag") == "7";
}

Reply warrantInfo(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    set.column("stkcode", FieldType::Unicode, "行权代码")
        .column("stkname", FieldType::Unicode, "行权名称")
        .column("warrantcode", FieldType::Unicode, "权证代码")
        .column("warrantname", FieldType::Unicode, "权证名称")
        .column("objstkcode", FieldType::Unicode, "标的证券")
        .column("market", FieldType::Int32, "市场")
        .column("exerprice", FieldType::Unicode, "行权价格")
        .column("exerratio", FieldType::Unicode, "行权比例");
    if (const Warrant* w = warrantOf(value(call, "stkcode")))
        set.row({w->exercisecode, w->exercisename, w->warrantcode, w->warrantname, w->underlying,
                 std::int64_t(w->market), formatMoney(w->exerprice, 3), std::string("1.00")});
    return Reply::ok({set});
}

// An exercise code has no quote: its information is the exercise price.
Reply exerciseInfo(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    const Warrant& w = *warrantOf(value(call, "stkcode"));
    const Cash cash = match.fund->cash.count("0") ? match.fund->cash.at("0") : Cash{};
    RecordSet info;
    info.column("market", FieldType::Int32, "市场")
        .column("classid", FieldType::Int32, "类别")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("price", FieldType::Unicode, "最新")
        .column("zrsp", FieldType::Unicode, "昨收")
        .column("num", FieldType::Unicode, "最大可买")
        .column("fundavl", FieldType::Unicode, "可用资金")
        .column("precision", FieldType::Int32, "精度");
    const std::string price = formatMoney(w.exerprice, 3);
    info.row({std::int64_t(w.market), std::int64_t(0), w.exercisename, price, price, std::string("0"),
              formatMoney(cash.available, 2), std::int64_t(3)});
    // An exercise code has no order book: empty levels, with the code and
    // exchange the panel asks its own quote with.
    RecordSet levels;
    std::vector<Cell> row;
    for (const char* side : {"bj", "bl", "sj", "sl"})
        for (int n = 1; n <= 5; ++n) {
            levels.column(side + std::to_string(n), FieldType::Unicode);
            row.emplace_back(std::string("0"));
        }
    levels.column("code", FieldType::Unicode, "代码").column("exchid", FieldType::Int32, "交易所");
    row.emplace_back(w.exercisecode);
    row.emplace_back(std::int64_t(quoteMarketOf(w.market)));
    levels.row(std::move(row));
    return Reply::ok({info, levels});
}

Reply exercise(Counter& counter, Customer& customer, FundAccount& fund, const Call& call) {
    const Warrant* w = warrantOf(value(call, "stkcode"));
    if (!w) return refusal("行权代码不存在");
    const std::string qty = value(call, "qty");
    if (qty.empty() || qty.size() > 12 || qty.find_first_not_of("0123456789") != std::string::npos ||
        std::stoll(qty) <= 0)
        return refusal("行权数量不正确");
    const std::int64_t quantity = std::stoll(qty);
    const std::string secuid = value(call, "secuid");
    const ShareholderAccount* account = customer.account(secuid);
    if (!account || account->market != w->market) return refusal("股东账号不存在");
    Position* held = customer.position(secuid, w->warrantcode);
    if (!held || held->available < quantity) return refusal("可行权数量不足");
    Cash& cash = fund.cash["0"];
    const Money payment = w->exerprice * quantity;
    if (payment > cash.available) return refusal("可用资金不足");
    cash.available -= payment;
    cash.balance -= payment;
    // The shares cost the exercise price and what was paid for the warrants
    // given up for them.
    const Money warrants = takeShares(*held, quantity);
    held->available -= quantity;
    const demo::Security* underlying = findSecurity(w->underlying);
    const std::string stkname = underlying ? underlying->name : w->underlying;
    addShares(customer.holding(secuid, w->market, w->underlying, stkname), quantity, payment + warrants);
    // The exercise is an order of the day, carried out at once; its deals
    // are the two legs, the warrants out and the shares in.
    OrderTicket ticket;
    ticket.secuid = secuid;
    ticket.market = w->market;
    ticket.stkcode = w->exercisecode;
    ticket.bsflag = "7";
    ticket.price = w->exerprice;
    ticket.quantity = quantity;
    const Order& placed = placeFilledOrder(counter, customer, fund, ticket, w->exercisename);
    bookLeg(counter, customer, placed, w->warrantcode, w->warrantname, quantity, warrants, 0);
    bookLeg(counter, customer, placed, w->underlying, stkname, quantity, payment + warrants, -payment);
    return Reply::ok({accepted({{"ordersno", placed.ordersno}})});
}

} // namespace

void installWarrantHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "205", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return warrantInfo(c, call); });
    });
    divert(server, "500", "4", namesExerciseCode, [counter](const Call& call, const Handler&) {
        return counter->with([&](Counter& c) { return exerciseInfo(c, call); });
    });
    divert(server, "500", "6", exercises, [counter](const Call& call, const Handler&) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer || !match.fund) return refusal(match.error);
            return exercise(c, *match.customer, *match.fund, call);
        });
    });
}

} // namespace firmsim::counter
