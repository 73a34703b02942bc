// 501/45: the new shares open for subscription today, with the subscription
// notice in a second set. 500/4 and 500/6 of a new share's code: its
// subscription information (issue price, what the quota still allows) and
// the subscription itself; other codes go on to the stock handlers.
#include "firmsim/Server.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/IpoBook.h"

namespace firmsim::counter {

namespace {

// Only a customer session is needed here, not a fund account. The quota column is per market, so
// two new shares of the same market show the same remaining figure, and a subscription to one of
// them lowers both rows.
Reply newShares(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const IpoBook& book = IpoBook::of(counter);
    RecordSet list;
    list.column("ZQDM", FieldType::Unicode, "证券代码")
        .column("ZQMC", FieldType::Unicode, "证券名称")
        .column("SGJG", FieldType::Unicode, "申购价格")
        .column("SGSX", FieldType::Unicode, "申购上限")
        .column("SGDW", FieldType::Unicode, "申购单位")
        .column("KSGED", FieldType::Unicode, "可申购额度")
        .column("FXSYL", FieldType::Unicode, "发行市盈率")
        .column("SCMC", FieldType::Unicode, "市场")
        .column("SGRQ", FieldType::Unicode, "申购日期");
    // Read once, so that all rows carry the same date.
    const std::string today = demoDate();
    for (const auto& share : book.shares)
        list.row({share.code, share.name, formatMoney(share.price, 2), std::to_string(share.upperLimit),
                  std::to_string(share.unit), std::to_string(book.quotaLeft(*match.customer, share.market)),
                  share.peRatio, marketName(share.market), today});
    RecordSet notice;
    notice.column("content", FieldType::Unicode, "申购须知");
    notice.row({std::string(IpoBook::notice())});
    // The order of the sets matters: the list comes first and the notice second.
    return Reply::ok({list, notice});
}

// Unlike the list, this also needs the session's fund account, since the reply shows its available
// cash. That cash does not limit "num", which comes from maxQuantity and is 0 once the customer
// has subscribed this share.
Reply subscriptionInfo(Counter& counter, const Call& call, const NewShare& share) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    const IpoBook& book = IpoBook::of(counter);
    RecordSet info;
    info.column("market", FieldType::Int32, "市场")
        .column("classid", FieldType::Int32, "类别")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("price", FieldType::Unicode, "申购价格")
        .column("num", FieldType::Unicode, "最大可申购")
        .column("fundavl", FieldType::Unicode, "可用资金")
        .column("precision", FieldType::Int32, "精度");
    info.row({std::int64_t(share.market), std::int64_t(0), share.name, formatMoney(share.price, 2),
              std::to_string(book.maxQuantity(*match.customer, share)),
              formatMoney(match.fund->cash["0"].available, 2), std::int64_t(2)});
    return Reply::ok({info});
}

// Fills a ticket from the request and leaves the decision to IpoBook::subscribe. Only the price is
// checked here, because parseMoney may yield nothing and the ticket needs a figure.
Reply subscribe(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    OrderTicket ticket;
    ticket.secuid = value(call, "secuid");
    ticket.market = std::int32_t(wholeNumber(value(call, "market")));
    ticket.stkcode = value(call, "stkcode");
    ticket.bsflag = value(call, "bsflag");
    ticket.quantity = wholeNumber(value(call, "qty"));
    const auto price = parseMoney(value(call, "price"));
    if (!price) return refusal("申购价格不正确");
    ticket.price = *price;
    std::string error;
    const std::string ordersno = IpoBook::of(counter).subscribe(counter, *match.customer, *match.fund, ticket, &error);
    // An empty order number is how the book reports a refusal; error then holds the text for the
    // customer.
    if (ordersno.empty()) return refusal(error);
    return Reply::ok({accepted({{"ordersno", ordersno}})});
}

} // namespace

void installIpoHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("501", "45", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return newShares(c, call); });
    });
    // The test that decides whether a request belongs to the new shares: its stkcode must be in
    // the book. Both diverted functions share it, so information and subscription accept the same
    // codes.
    const auto takes = [counter](const Call& call) {
        return counter->with([&](Counter& c) { return IpoBook::of(c).share(value(call, "stkcode")) != nullptr; });
    };
    // The share is looked up again rather than passed on from takes. The dereference relies on
    // takes having found the same stkcode, because share returns null for a code outside the book.
    divert(server, "500", "4", takes, [counter](const Call& call, const Handler&) {
        return counter->with([&](Counter& c) {
            return subscriptionInfo(c, call, *IpoBook::of(c).share(value(call, "stkcode")));
        });
    });
    divert(server, "500", "6", takes, [counter](const Call& call, const Handler&) {
        return counter->with([&](Counter& c) { return subscribe(c, call); });
    });
}

} // namespace firmsim::counter
