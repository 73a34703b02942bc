// Regular investment plans on the demo fund book: 500/61 applies for a plan
// (action "A") or deletes one (action "D"), 500/60 lists the customer's
// plans.
#include "firmsim/Server.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/FundBook.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

// Eight characters, each a digit. The fixed width matters to apply, which compares two yyyyMMdd
// texts directly: at equal length their text order is their date order.
bool isDate(const std::string& text) {
    return text.size() == 8 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Any code but "3" reads as monthly. That is enough here because apply lets in just "0" and "3".
const char* cycleName(const std::string& actionmode) {
    return actionmode == "3" ? "每周" : "每月";
}

// The day a plan debits: 1..26 of a month, 1..5 (Monday..Friday) of a week.
bool validDay(const std::string& actionmode, const std::string& sendday) {
    // These tests must come before std::stoi, which throws on an empty text or a number too large
    // for int. A leading zero passes, so "05" counts as 5.
    if (sendday.empty() || sendday.size() > 2 || sendday.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int day = std::stoi(sendday);
    // In a weekly plan "5" passes and "6" fails; in a monthly one "26" passes and "27" fails. "0"
    // fails in both.
    return day >= 1 && day <= (actionmode == "3" ? 5 : 26);
}

// Stops at the first check that fails, so a refused application uses up no serial number and adds
// no plan. Unlike a purchase order, an accepted plan freezes no cash here; it just records the
// amount per period.
Reply apply(Counter& counter, const Call& call, const Customer& customer) {
    FundBook& book = FundBook::of(counter);
    const FundProduct* fund = book.product(value(call, "ofcode"));
    if (!fund || !fund->openForPurchase) return refusal("该基金不能定投");
    CustomerFunds& mine = book.of(customer);
    if (mine.taAccount(fund->tacode).empty()) return refusal("您尚未开立该基金公司的基金账户");
    // A customer has at most one plan per fund, so changing a plan means deleting it through
    // remove before applying again.
    for (const auto& plan : mine.plans)
        if (plan.ofcode == fund->ofcode) return refusal("该基金已有定投计划，不能重复申请");
    const auto amount = parseMoney(value(call, "orderamt"));
    if (!amount || *amount <= 0) return refusal("每期投资金额不正确");
    // The limit is in thousandths: 100.00 is 100000, while 99.99 parses to 99990 and is refused.
    if (*amount < 100000) return refusal("每期投资金额不能低于100元");
    const std::string actionmode = value(call, "actionmode");
    // Must stay ahead of validDay, which treats any code other than "3" as monthly and would
    // accept day 26 for an unknown cycle.
    if (actionmode != "0" && actionmode != "3") return refusal("扣款周期不正确");
    if (!validDay(actionmode, value(call, "sendday"))) return refusal("扣款日不正确");
    if (value(call, "overkind") != "0") return refusal("期满条件不正确");
    const std::string begin = value(call, "begindate"), end = value(call, "enddate");
    // Equal dates pass, so a plan may begin and end on the same day.
    if (!isDate(begin) || !isDate(end) || end < begin) return refusal("定投日期不正确");
    FundPlan plan;
    // The number comes from the serial that fund orders also draw on, and sendsn is derived from
    // it: sno "306" gives "DT306".
    plan.sno = book.nextSno();
    plan.sendsn = "DT" + plan.sno;
    plan.orderdate = demoDate();
    plan.ofcode = fund->ofcode;
    plan.amount = *amount;
    plan.overkind = "0";
    plan.actionmode = actionmode;
    plan.sendday = value(call, "sendday");
    plan.begindate = begin;
    plan.enddate = end;
    mine.plans.push_back(plan);
    return Reply::ok({accepted({{"sno", plan.sno}})});
}

Reply remove(Counter& counter, const Call& call, const Customer& customer) {
    FundBook& book = FundBook::of(counter);
    auto& plans = book.of(customer).plans;
    // All three keys must agree; a right sno with another fund's code finds nothing.
    const auto it = std::find_if(plans.begin(), plans.end(), [&](const FundPlan& plan) {
        return plan.sno == value(call, "sno") && plan.ofcode == value(call, "ofcode") &&
               plan.sendsn == value(call, "sendsn");
    });
    if (it == plans.end()) return refusal("定投计划不存在");
    plans.erase(it);
    // The reply carries a fresh number for the deletion itself, not the number of the deleted
    // plan.
    return Reply::ok({accepted({{"sno", book.nextSno()}})});
}

// 500/61: "A" applies for a plan, "D" deletes one.
Reply plan(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const std::string action = value(call, "action");
    if (action == "A") return apply(counter, call, *match.customer);
    if (action == "D") return remove(counter, call, *match.customer);
    return refusal("操作类别不正确");
}

// 500/60: the customer's plans, with the end condition and cycle both as
// codes and as texts.
Reply plans(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    RecordSet set = fundListSet();
    set.column("sno3", FieldType::Unicode, "委托序号")
        .column("sendsn", FieldType::Unicode, "定投协议号")
        .column("orderamt1", FieldType::Unicode, "每期金额")
        .column("actionmode", FieldType::Unicode, "扣款周期代码")
        .column("~actionmode", FieldType::Unicode, "扣款周期")
        .column("sendday", FieldType::Unicode, "扣款日")
        .column("overkind", FieldType::Unicode, "期满条件代码")
        .column("~overkind", FieldType::Unicode, "期满条件")
        .column("begindate", FieldType::Unicode, "开始日期")
        .column("enddate", FieldType::Unicode, "结束日期")
        .column("orderdate", FieldType::Unicode, "申请日期");
    int position = 0;
    for (const auto& p : book.of(*match.customer).plans) {
        const FundProduct* fund = book.product(p.ofcode);
        // Values go in column order, starting with the three columns of fundListSet. A fund no
        // longer found in the book shows its code in place of its name.
        set.row({std::to_string(++position), fund ? fund->ofname : p.ofcode, p.ofcode, p.sno, p.sendsn,
                 formatMoney(p.amount), p.actionmode, std::string(cycleName(p.actionmode)), p.sendday, p.overkind,
                 std::string("日期区间"), p.begindate, p.enddate, p.orderdate});
    }
    return Reply::ok({set});
}

} // namespace

void installFundPlanHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    answerWith(server, counter, "500", "60", plans);
    answerWith(server, counter, "500", "61", plan);
}

} // namespace firmsim::counter
