// Online voting at shareholder meetings: 500/212 the proposals open for
// voting, 500/213 a vote, 500/214 the customer's votes, 500/215 the vote
// statistics of a proposal. A vote counts the shares of the company that the
// voting account holds; one vote per account and proposal.
//
// The cash products send other requests under 212, 213 and 215; calls that
// are not votes (212 with an "action" or "ofcode", 213 and 215 without
// "haverelation") go on to the handler installed before.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/ListPaging.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

// The code is kept in one fixed spelling, which votes copy, so stored votes can be compared as
// plain text.
struct Proposal {
    std::string code; // "1.00"
    std::string title;
};

// votecode is what a request names, while stkcode is the share whose holding gives the vote its
// weight. The market decides which shareholder account may vote.
struct Meeting {
    std::string votecode; // 738xxx Shanghai, 360xxx Shenzhen
    std::int32_t market = kMarketShanghaiA;
    std::string stkcode;  // the company's stock
    std::string stkname;
    std::string name;
    std::string date;
    std::vector<Proposal> proposals;
};

// Refers to the meeting and proposal by code rather than by pointer. The share count is the
// holding at the moment of voting and does not follow later trades.
struct Vote {
    std::string custid;
    std::string secuid;
    std::string votecode;
    std::string proposal;
    int opinion = 1;  // 1 for, 2 against, 3 abstain
    int relation = 1; // 1 a related party, 2 not
    std::int64_t shares = 0;
    std::string ordersno;
    std::string date;
};

struct VoteBook {
    std::vector<Meeting> meetings;
    std::vector<Vote> votes;

    // The pointer leads into the meetings vector, so it holds only while that list is unchanged;
    // voting adds to votes alone.
    const Meeting* meeting(const std::string& votecode) const {
        for (const auto& m : meetings)
            if (m.votecode == votecode) return &m;
        return nullptr;
    }
    // The proposal of a code as typed ("1", "1.0" and "1.00" are one).
    static const Proposal* proposal(const Meeting& meeting, const std::string& code) {
        const auto wanted = parseMoney(code);
        // Code that cannot be read as a number is turned away here, since two empty optionals
        // would compare equal in the search below.
        if (!wanted) return nullptr;
        for (const auto& p : meeting.proposals)
            if (parseMoney(p.code) == wanted) return &p;
        return nullptr;
    }

    // The book is created on the first call and then kept in the counter's side books, so votes
    // last as long as the counter does. The static cast checks no type, so nothing else may be
    // stored under the key "votes".
    static VoteBook& of(Counter& counter) {
        auto& slot = counter.sideBooks()["votes"];
        if (!slot) slot = std::make_shared<VoteBook>(demo());
        return *std::static_pointer_cast<VoteBook>(slot);
    }

    static VoteBook demo() {
        VoteBook book;
        book.meetings = {
            {"738100", kMarketShanghaiA, "600100", "华辰科技", "2026年第二次临时股东大会", "20261218",
             {{"1.00", "关于修订公司章程的议案"}, {"2.00", "关于续聘会计师事务所的议案"}}},
            {"738114", kMarketShanghaiA, "600114", "江临银行", "2026年第一次临时股东大会", "20261222",
             {{"1.00", "关于发行二级资本债券的议案"}, {"2.00", "关于选举独立董事的议案"}}},
            {"360133", kMarketShenzhenA, "002133", "青禾医药", "2026年第三次临时股东大会", "20261221",
             {{"1.00", "关于变更募集资金用途的议案"}}},
        };
        return book;
    }
};

// Any value other than 1 or 2 reads as an abstention; vote lets only 1 to 3 into the book.
const char* opinionText(int opinion) {
    return opinion == 1 ? "同意" : opinion == 2 ? "反对" : "弃权";
}

// Adds up the quantity, not the available shares, so shares set aside for an open sell order still
// count. An account without the stock gives 0.
std::int64_t sharesHeld(const Customer& customer, const std::string& secuid, const std::string& stkcode) {
    std::int64_t shares = 0;
    for (const auto& position : customer.positions)
        if (position.secuid == secuid && position.stkcode == stkcode) shares += position.quantity;
    return shares;
}

// The session is needed only to admit the caller, since the list is the same for every customer.
// It gives one row per proposal, with the voting code under stkcode and the proposal's code under
// orderprice, the names under which vote reads them back.
Reply proposals(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    set.column("stkcode", FieldType::Unicode, "投票代码")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("meetingname", FieldType::Unicode, "会议名称")
        .column("orderprice", FieldType::Unicode, "议案编号")
        .column("proposalname", FieldType::Unicode, "议案名称")
        .column("proposaltype", FieldType::Unicode, "议案类型")
        .column("meetingdate", FieldType::Unicode, "会议日期")
        .column("company", FieldType::Unicode, "公司代码");
    for (const auto& meeting : VoteBook::of(counter).meetings)
        for (const auto& proposal : meeting.proposals)
            set.row({meeting.votecode, meeting.stkname, meeting.name, proposal.code, proposal.title, "非累积投票",
                     meeting.date, meeting.stkcode});
    return Reply::ok({set});
}

// Reads a vote from the fields of an order: stkcode is the voting code, orderprice the proposal
// and orderqty the opinion. Every check comes before the vote is stored, so a refusal leaves the
// book unchanged.
Reply vote(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    VoteBook& book = VoteBook::of(counter);
    const Meeting* meeting = book.meeting(value(call, "stkcode"));
    if (!meeting) return refusal("投票代码不存在");
    const Proposal* proposal = VoteBook::proposal(*meeting, value(call, "orderprice"));
    if (!proposal) return refusal("议案代码不存在");
    const std::int64_t opinion = wholeNumber(value(call, "orderqty"));
    if (opinion < 1 || opinion > 3) return refusal("表决意见不正确");
    const std::int64_t relation = wholeNumber(value(call, "haverelation"));
    if (relation != 1 && relation != 2) return refusal("关联关系不正确");
    const std::string secuid = value(call, "secuid");
    const ShareholderAccount* account = match.customer->account(secuid);
    if (!account) return refusal("股东代码不正确");
    // The account must belong to the meeting's market: a vote on 360133 from a Shanghai account is
    // refused.
    if (account->market != meeting->market) return refusal("请使用" + marketName(meeting->market) + "股东账户投票");
    // Compares the code found in the meeting rather than the typed one, so a vote sent as "1" is a
    // duplicate of an earlier one sent as "1.00". The opinion is not compared, so a cast vote
    // cannot be changed.
    const auto same = [&](const Vote& v) { return v.secuid == secuid && v.votecode == meeting->votecode && v.proposal == proposal->code; };
    if (std::any_of(book.votes.begin(), book.votes.end(), same)) return refusal("该议案已经投票");
    // The checks above leave small values, so the narrowing to int loses nothing. The order number
    // is drawn only here, and a refused vote uses none up.
    Vote cast{match.customer->custid, secuid, meeting->votecode, proposal->code, int(opinion), int(relation),
              sharesHeld(*match.customer, secuid, meeting->stkcode), counter.nextOrderNumber(), demoDate()};
    book.votes.push_back(cast);
    return Reply::ok({accepted({{"ordersno", cast.ordersno}})});
}

// Selects by customer and not by account, so votes from all of the customer's shareholder accounts
// are listed together.
Reply votes(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const VoteBook& book = VoteBook::of(counter);
    RecordSet set;
    set.column("orderdate", FieldType::Unicode, "委托日期")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "投票代码")
        .column("orderprice", FieldType::Unicode, "议案编号")
        .column("opinion", FieldType::Unicode, "表决意见")
        .column("relation", FieldType::Unicode, "存在关系")
        .column("orderqty", FieldType::Unicode, "表决股数")
        .column("secuid", FieldType::Unicode, "股东代码")
        .column("ordersno", FieldType::Unicode, "委托序号");
    for (const auto& v : book.votes) {
        if (v.custid != match.customer->custid) continue;
        const Meeting* meeting = book.meeting(v.votecode);
        // The vote outlives a lookup that finds no meeting: the row then has an empty name instead
        // of being dropped.
        set.row({v.date, meeting ? meeting->stkname : "", v.votecode, v.proposal, opinionText(v.opinion),
                 v.relation == 1 ? "存在关系" : "不存在关系", std::to_string(v.shares), v.secuid, v.ordersno});
    }
    return Reply::ok({set});
}

// The statistics of one proposal over the votes of a date range by related
// parties ("haverelation" 0) or by the others (2).
Reply statistics(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const VoteBook& book = VoteBook::of(counter);
    const Meeting* meeting = book.meeting(value(call, "stkcode"));
    if (!meeting) return refusal("投票代码不存在");
    const Proposal* proposal = VoteBook::proposal(*meeting, value(call, "orderprice"));
    if (!proposal) return refusal("议案代码不存在");
    // The query's codes differ from those of a vote: "2" selects the unrelated, and everything
    // else, including "0", selects votes stored with relation 1.
    const int relation = value(call, "haverelation") == "2" ? 2 : 1;
    const DateRange range(call, "begindate", "enddate");
    // Indexed directly by opinion, so 1 to 3 are used and slot 0 stays zero. Votes of 300 and 200
    // shares for and 500 against give 500, 500 and 0, with 3 voters.
    std::int64_t shares[4] = {0, 0, 0, 0};
    std::int64_t voters = 0;
    for (const auto& v : book.votes) {
        if (v.votecode != meeting->votecode || v.proposal != proposal->code || v.relation != relation ||
            !range.holds(v.date))
            continue;
        shares[v.opinion] += v.shares;
        ++voters;
    }
    RecordSet set;
    set.column("stkcode", FieldType::Unicode, "投票代码")
        .column("orderprice", FieldType::Unicode, "议案编号")
        .column("proposalname", FieldType::Unicode, "议案名称")
        .column("agreeqty", FieldType::Unicode, "同意股数")
        .column("againstqty", FieldType::Unicode, "反对股数")
        .column("abstainqty", FieldType::Unicode, "弃权股数")
        .column("voters", FieldType::Unicode, "投票户数")
        .column("stkname", FieldType::Unicode, "证券名称");
    set.row({meeting->votecode, proposal->code, proposal->title, std::to_string(shares[1]), std::to_string(shares[2]),
             std::to_string(shares[3]), std::to_string(voters), meeting->stkname});
    return Reply::ok({set});
}

// Votes go to the vote functions, other calls to the handler before.
void installVoteFunction(Server& server, const std::shared_ptr<Counter>& counter, const char* sfunc,
                         bool (*isVote)(const Call&), Reply (*answer)(Counter&, const Call&)) {
    // Looked up before set puts the new handler under the same number, and captured by value so
    // that it stays callable. When there is none, every call goes to answer, whatever isVote says.
    const std::optional<Handler> earlier = server.handlers().find("500", sfunc);
    server.handlers().set("500", sfunc, [counter, earlier, isVote, answer](const Call& call) {
        if (earlier && !isVote(call)) return (*earlier)(call);
        return counter->with([&](Counter& c) { return answer(c, call); });
    });
}

// Presence alone decides: a field sent with an empty value still marks the call as a vote, and its
// content is checked later.
bool withRelation(const Call& call) {
    return call.envelope.value("haverelation").has_value();
}

// Either field is enough to send the call to the earlier handler.
bool withoutProduct(const Call& call) {
    return !call.envelope.value("action").has_value() && !call.envelope.value("ofcode").has_value();
}

} // namespace

// Run this after the handlers that share 212, 213 and 215 are installed, or their calls have
// nowhere to go on to. For 214 the test is always true, so an earlier handler there is replaced
// outright.
void installVoteHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    installVoteFunction(server, counter, "212", withoutProduct, proposals);
    installVoteFunction(server, counter, "213", withRelation, vote);
    installVoteFunction(server, counter, "214", [](const Call&) { return true; }, votes);
    installVoteFunction(server, counter, "215", withRelation, statistics);
}

} // namespace firmsim::counter
