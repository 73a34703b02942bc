// Trading permissions. 500/209: the customer's permissions, each naming the
// request that fetches its agreements (500/210) and the one that grants it
// (500/211); a granted permission is withdrawn by the same request. 500/210
// answers the agreement pages of a permission: texts, a web page and a risk
// survey whose questions travel in a second record set. 500/161 takes the
// survey's answers and 500/175 grades them.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/web/WebDocuments.h"

#include <map>
#include <memory>

namespace firmsim::counter {

namespace {

// The two flags are independent: permission "3" can be granted without agreement pages, and "4"
// has neither pages nor a grant request.
struct Permission {
    std::string code;
    std::string name;
    bool agreements; // needs its agreement pages first
    bool grantable;  // has a grant request at all
};

// Built on the first call and not changed afterwards, so the pointers that permission() returns
// into it stay valid.
const std::vector<Permission>& permissions() {
    static const std::vector<Permission> list = {
        {"1", "退市整理板交易权限", true, true},
        {"2", "风险警示板交易权限", true, true},
        {"3", "创业板交易权限", false, true},
        {"4", "港股通交易权限", false, false}, // opened at the branch only
    };
    return list;
}

struct Survey {
    const char* col;
    const char* text;
    // The number of options may differ: the third question offers only A and C.
    std::vector<std::pair<const char*, const char*>> options; // cell, text; the cell's letter is its score
};

// The size of this list is also the answer count that answers() demands, so adding a question
// changes what a client must send.
const std::vector<Survey>& survey() {
    static const std::vector<Survey> questions = {
        {"1", "您的证券投资经验有多少年？", {{"A", "一年以内"}, {"B", "一至五年"}, {"C", "五年以上"}}},
        {"2", "您能承受的最大投资损失是多少？", {{"A", "本金的10%以内"}, {"B", "本金的10%至30%"}, {"C", "本金的30%以上"}}},
        {"3", "您是否了解退市整理期股票的风险？", {{"A", "不了解"}, {"C", "充分了解"}}},
    };
    return questions;
}

// Sent with each question row; answers() refuses a submission that does not return it.
constexpr const char* kSurveySn = "9001";

// What each customer holds and answered, by custid; used under the counter's lock.
struct PermissionBook {
    // By custid, then permission code. A missing entry means the same as false, not held.
    std::map<std::string, std::map<std::string, bool>> held;
    // The raw answer text of the last submission; it is not taken apart until grade() reads it.
    std::map<std::string, std::string> answers;
};

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

// Gives nullptr for an unknown code. Both callers answer that with the same refusal as for a
// permission that lacks the feature.
const Permission* permission(const std::string& code) {
    for (const auto& p : permissions())
        if (p.code == code) return &p;
    return nullptr;
}

Reply list(Counter& counter, PermissionBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    // A reference, because the lookups below may add entries; reading a permission for the first
    // time stores false.
    auto& held = book.held[match.customer->custid];
    RecordSet set;
    set.column("rightname", FieldType::Unicode, "权限名称")
        .column("right", FieldType::Unicode, "开通状态")
        .column("rightshowfunc", FieldType::Unicode)
        .column("rightfunc", FieldType::Unicode);
    for (const auto& p : permissions()) {
        // The client gets a ready parameter string, such as
        // "TC_MFUNCNO=500&TC_SFUNCNO=210&rightcode=1". An empty cell says that there is no such
        // request, so permission "4" has both cells empty.
        const std::string head = "TC_MFUNCNO=500&TC_SFUNCNO=";
        set.row({p.name, std::string(held[p.code] ? "1" : "0"),
                 p.agreements ? head + "210&rightcode=" + p.code : std::string(),
                 p.grantable ? head + "211&rightcode=" + p.code : std::string()});
    }
    return Reply::ok({set});
}

// Changes nothing in the book: reading the pages leaves no trace of it. Every permission with
// agreements gets the text page and the web page, in that order.
Reply agreements(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const Permission* p = permission(value(call, "rightcode"));
    if (!p || !p->agreements) return refusal("该权限无需签署协议");
    RecordSet pages;
    pages.column("type", FieldType::Unicode)
        .column("title", FieldType::Unicode)
        .column("content", FieldType::Unicode)
        .column("webaddr", FieldType::Unicode);
    pages.row({std::string("T"), p->name + "风险揭示书",
               "尊敬的投资者：\n" + p->name + "涉及的证券波动较大，可能出现较大亏损。请您仔细阅读本揭示书，"
               "充分了解相关风险后，审慎决定是否开通。本揭示书不能揭示全部风险。",
               std::string()});
    pages.row({std::string("W"), std::string(), std::string(), webDocumentAddress(call.server, kAgreementDocument)});
    RecordSet questions;
    // Only permission "1" includes the survey; "2" gets its pages in a single record set.
    if (p->code == "1") {
        // The survey's questions are in the reply's second set ("2", one-based).
        pages.row({std::string("answer"), std::string(), std::string(), std::string("2")});
        questions.column("SURVEY_SN", FieldType::Unicode)
            .column("SURVEY_COL", FieldType::Unicode)
            .column("SURVEY_COL_TEXT", FieldType::Unicode)
            .column("SURVEY_CELL", FieldType::Unicode)
            .column("SURVEY_CELL_TEXT", FieldType::Unicode);
        // One row per option with the question repeated, so the three questions make 3 + 3 + 2 = 8
        // rows, and a client has to group them by SURVEY_COL.
        for (const auto& q : survey())
            for (const auto& [cell, text] : q.options)
                questions.row({std::string(kSurveySn), std::string(q.col), std::string(q.text), std::string(cell),
                               std::string(text)});
        // The questions must stay second, because the "answer" page points at set "2".
        return Reply::ok({pages, questions});
    }
    return Reply::ok({pages});
}

Reply grant(Counter& counter, PermissionBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const Permission* p = permission(value(call, "rightcode"));
    if (!p || !p->grantable) return refusal("该权限请到营业部办理");
    // A code that was not seen before starts as false, so the first request grants it, the second
    // withdraws it and the third grants it again. The reply text is chosen after the flip and
    // names the new state.
    bool& held = book.held[match.customer->custid][p->code];
    held = !held;
    return Reply::ok({accepted({{"~msgok", (held ? "已开通" : "已取消") + p->name}})});
}

Reply answers(Counter& counter, PermissionBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    if (value(call, "survey_sn") != kSurveySn) return refusal("问卷编号不正确");
    const std::string ans = value(call, "ans");
    // The count is compared as text, so with three questions "3" is accepted and "03" is not.
    if (value(call, "count") != std::to_string(survey().size()) || ans.empty()) return refusal("答题数量不正确");
    // Replaces any earlier submission, so grade() works on the latest one.
    book.answers[match.customer->custid] = ans;
    return Reply::ok({accepted({{"~msgok", "答卷已提交"}})});
}

// Each answer scores by its option letter (A 1, B 3, C 5).
Reply grade(Counter& counter, PermissionBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    // Uses find, so that a customer who has not answered gets the refusal and not an empty answer
    // text with score 0.
    const auto found = book.answers.find(match.customer->custid);
    if (found == book.answers.end()) return refusal("尚未提交测评答卷");
    int score = 0;
    std::size_t start = 0;
    // Segments are separated by '|', one per answer. A trailing separator ends the loop without
    // adding an empty segment.
    while (start < found->second.size()) {
        const std::size_t end = found->second.find('|', start);
        // In the last segment end is npos; the length is then larger than what remains, and substr
        // stops at the end of the text.
        const std::string segment = found->second.substr(start, end - start);
        // 0,fundid, ,col,cell,flag,
        std::vector<std::string> items;
        std::size_t from = 0;
        // An item counts only when a comma follows it, so text after the last comma is dropped.
        // "0,id, ,3,C,1," gives six items, with "C" at index 4.
        for (std::size_t comma; (comma = segment.find(',', from)) != std::string::npos; from = comma + 1)
            items.push_back(segment.substr(from, comma - from));
        // Segments with fewer than five items add nothing, as there is no index 4 to read. A cell
        // other than B or C scores 1.
        if (items.size() >= 5) score += items[4] == "C" ? 5 : items[4] == "B" ? 3 : 1;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Answers A, A, C make 1 + 1 + 5 = 7 and just pass; A, A, B make 5 and do not.
    const bool low = score < 7;
    RecordSet set;
    set.column("isOK", FieldType::Unicode)
        .column("reason", FieldType::Unicode)
        .column("survey_score", FieldType::Unicode)
        .column("rating_lvl_name", FieldType::Unicode);
    // isOK is "1" for the low score and "0" for a pass, the reverse of what its name suggests. The
    // levels are below 7, 7 to 11, and 12 or more.
    set.row({std::string(low ? "1" : "0"), std::string(low ? "您的风险承受能力不足，暂不能开通该权限" : ""),
             std::to_string(score), std::string(low ? "保守型" : score < 12 ? "稳健型" : "积极型")});
    return Reply::ok({set});
}

} // namespace

void installPermissionHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    // Shared by the handlers that capture it: 209 shows what 211 switches, and 175 grades what 161
    // stored. The handler for 210 does without it, since the pages do not depend on the customer's
    // state.
    auto book = std::make_shared<PermissionBook>(); // guarded by the counter's lock
    server.handlers().set("500", "209", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return list(c, *book, call); });
    });
    server.handlers().set("500", "210", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return agreements(c, call); });
    });
    server.handlers().set("500", "211", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return grant(c, *book, call); });
    });
    server.handlers().set("500", "161", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return answers(c, *book, call); });
    });
    server.handlers().set("500", "175", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return grade(c, *book, call); });
    });
}

} // namespace firmsim::counter
