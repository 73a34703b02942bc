// The risk assessment and the electronic-signature agreement. 500/160: the
// risk questionnaire, one record per option; 500/161: the answers ("count"
// and "ans"), graded at once by the options' scores; 500/162: the grades
// given so far, newest first. 500/301: the agreement to sign (a text for
// ordinary customers, the web page for credit ones); 500/217: signs it;
// 500/219: the signed agreements.
//
// 500/161 is shared with the trading-permission survey, whose answers name
// their questionnaire ("survey_sn"): those go on to the handler that was
// installed before this one.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/FundBook.h"
#include "firmsim/counter/RiskBook.h"
#include "firmsim/counter/StockOrders.h"
#include "firmsim/web/WebDocuments.h"

#include <map>
#include <memory>

namespace firmsim::counter {

namespace {

// Runs the risk questionnaire and the signing of the agreement on a RiskBook kept with the
// counter. Submitted answers are parsed, scored against the fixed questionnaire and stored as the
// newest grade, and the resulting level also sets the tolerance in the customer's fund book.
// Signing adds one signature per customer, which the signature list then shows. The handlers reach
// the book through RiskBook::of inside counter->with, and the installer keeps the previous 500/161
// handler for answers that belong to another survey.
struct Question {
    const char* col;
    const char* text;
    std::vector<std::pair<const char*, const char*>> options; // cell, text; cell "A" scores 1, "B" 2, ...
};

const std::vector<Question>& questionnaire() {
    // The cells of a question must run from "A" upwards without gaps, because the score is
    // computed from the letter. New options or questions also shift the totals that levelOf
    // divides into levels.
    static const std::vector<Question> questions = {
        {"1", "您的年龄是？", {{"A", "60岁以上"}, {"B", "46至60岁"}, {"C", "18至45岁"}}},
        {"2", "您的证券投资经验有多少年？", {{"A", "没有经验"}, {"B", "一至五年"}, {"C", "五年以上"}}},
        {"3", "您用于投资的资金占家庭金融资产的比例是？", {{"A", "50%以上"}, {"B", "20%至50%"}, {"C", "20%以下"}}},
        {"4", "您的投资目标是？", {{"A", "保本，收益稳定"}, {"B", "资产稳健增长"}, {"C", "追求较高收益，可承担较大波动"}}},
        {"5", "如果您的投资在一个月内下跌20%，您会？",
         {{"A", "全部卖出"}, {"B", "卖出一部分"}, {"C", "继续持有"}, {"D", "逢低买入"}}},
    };
    return questions;
}

std::string value(const Call& call, const char* name) { return call.envelope.value(name).value_or(""); }

// The five questions give 5 to 16 points: 5 to 7 is the lowest level, 8 to 10 the second, 11 to 13
// the third and 14 to 16 the highest. RiskBook::toleranceOf compares these same strings, so a
// changed name must be changed there too.
const char* levelOf(int score) {
    return score < 8 ? "保守型" : score < 11 ? "稳健型" : score < 14 ? "积极型" : "激进型";
}

Reply questions(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    set.column("SURVEY_COL", FieldType::Unicode)
        .column("SURVEY_COL_TEXT", FieldType::Unicode)
        .column("SURVEY_CELL", FieldType::Unicode)
        .column("SURVEY_CELL_TEXT", FieldType::Unicode);
    // Repeats the question's number and text in each of its option rows, which makes 16 rows: four
    // questions with three options and one with four.
    for (const auto& q : questionnaire())
        for (const auto& [cell, text] : q.options)
            set.row({std::string(q.col), std::string(q.text), std::string(cell), std::string(text)});
    return Reply::ok({set});
}

// Splits "0,F, ,col,cell,flag,|..." into (col, cell) pairs; nothing when malformed.
std::optional<std::map<std::string, std::string>> readAnswers(const std::string& ans) {
    // Keyed by question, so a question answered twice keeps its last answer. Empty input gives an
    // empty map, not a failure.
    std::map<std::string, std::string> answers;
    std::size_t start = 0;
    while (start < ans.size()) {
        const std::size_t end = ans.find('|', start);
        // Each segment must be closed by "|", the last one included; a tail without it makes the
        // whole text malformed.
        if (end == std::string::npos) return std::nullopt;
        std::vector<std::string> items;
        const std::string segment = ans.substr(start, end - start);
        // Collects the pieces that end in a comma, so "0,F, ,1,B,x," gives six items, with "1" at
        // index 3 and "B" at index 4. Text after the last comma is ignored.
        for (std::size_t from = 0, comma; (comma = segment.find(',', from)) != std::string::npos; from = comma + 1)
            items.push_back(segment.substr(from, comma - from));
        if (items.size() != 6) return std::nullopt;
        answers[items[3]] = items[4];
        start = end + 1;
    }
    return answers;
}

Reply answers(Counter& counter, RiskBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const auto read = readAnswers(value(call, "ans"));
    // The count is compared with the number of different questions, so a repeated question counts
    // once.
    if (!read || value(call, "count") != std::to_string(read->size())) return refusal("答卷格式不正确");
    int score = 0;
    for (const auto& q : questionnaire()) {
        // Goes through the questionnaire and not the answers: a question left out is refused by
        // number, while an answer to an unknown question adds no points.
        const auto found = read->find(q.col);
        if (found == read->end()) return refusal(std::string("第") + q.col + "题未作答");
        const auto option = std::find_if(q.options.begin(), q.options.end(),
                                         [&](const auto& o) { return found->second == o.first; });
        if (option == q.options.end()) return refusal(std::string("第") + q.col + "题的答案无效");
        // The cell matched a listed option, so it has a first letter: "A" adds 1 and "D" adds 4.
        // Five times "B" makes 10, the second level, which toleranceOf turns into 3.
        score += 1 + (found->second[0] - 'A');
    }
    // Inserting at the front keeps the newest grade first, the order in which 500/162 sends them.
    // Nothing has been stored before this point, so refused answers leave the earlier grades in
    // force.
    book.grades[match.customer->custid].insert(book.grades[match.customer->custid].begin(),
                                               RiskGrade{demoDate(), demoTime(), score, levelOf(score)});
    // The fund book's tolerance follows the newest grade (fund orders warn by it).
    FundBook::of(counter).of(*match.customer).riskLevel = RiskBook::toleranceOf(levelOf(score));
    return Reply::ok({accepted({{"~msgok", "风险测评已提交"}})});
}

Reply grades(Counter& counter, RiskBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    set.column("custid", FieldType::Unicode, "客户代码")
        .column("surveydate", FieldType::Unicode, "测评日期")
        .column("surveytime", FieldType::Unicode, "测评时间")
        .column("score", FieldType::Unicode, "测评得分")
        .column("risklevel", FieldType::Unicode, "风险等级")
        .column("enddate", FieldType::Unicode, "有效截止日期");
    // The lookup creates an empty list for a customer who was never graded, and the reply then has
    // columns but no rows.
    for (const auto& g : book.grades[match.customer->custid]) {
        // Adds two to the year and keeps the rest of the text. It relies on the date starting with
        // a four-digit year, since stoi throws on text that isn't a number.
        const std::string end = std::to_string(std::stoi(g.date.substr(0, 4)) + 2) + g.date.substr(4);
        set.row({match.customer->custid, g.date, g.time, std::to_string(g.score), g.level, end});
    }
    return Reply::ok({set});
}

Reply agreement(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    set.column("type", FieldType::Unicode)
        .column("title", FieldType::Unicode)
        .column("content", FieldType::Unicode)
        .column("webaddr", FieldType::Unicode);
    // Margin customers get type "W" with the page address and no text; the others get type "T"
    // with title and text and an empty address.
    if (match.customer->margin)
        set.row({std::string("W"), std::string(), std::string(), webDocumentAddress(call.server, kAgreementDocument)});
    else
        set.row({std::string("T"), std::string("电子签名约定书"),
                 std::string("甲方（投资者）与乙方（证券公司）就甲方使用电子签名方式签署相关协议、合同等事宜，"
                             "约定如下：\n一、甲方以交易密码登录后所作的电子签名，与在纸质文件上签字盖章具有同等法律效力。\n"
                             "二、甲方应妥善保管交易密码，凡使用甲方密码进行的操作均视为甲方本人所为。\n"
                             "三、乙方应保存甲方签署的电子合同及相关记录，保存期限不少于二十年。\n"
                             "四、本约定书自甲方点击“我接受”之日起生效。"),
                 std::string()});
    return Reply::ok({set});
}

Reply sign(Counter& counter, RiskBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    auto& signatures = book.signatures[match.customer->custid];
    // Allows one signature per customer; a second request is refused before a number is used.
    if (!signatures.empty()) return refusal("您已签署电子签名约定书，无需重复签署");
    // The counter is shared by all customers and starts at 3001, so the first signature gets
    // "3001" and the next customer's "3002".
    signatures.push_back({demoDate(), demoTime(), std::to_string(book.nextSno++)});
    return Reply::ok({accepted({{"~msgok", "电子签名约定书签署成功"}})});
}

Reply signatures(Counter& counter, RiskBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    set.column("sno", FieldType::Unicode, "签署编号")
        .column("ectype", FieldType::Unicode, "合同类型")
        .column("signdate", FieldType::Unicode, "签署日期")
        .column("signtime", FieldType::Unicode, "签署时间")
        .column("status", FieldType::Unicode, "状态");
    // Another "ectype", or none, still succeeds but returns an empty list.
    if (value(call, "ectype") == "3")
        for (const auto& s : book.signatures[match.customer->custid])
            set.row({s.sno, std::string("电子签名约定书"), s.date, s.time, std::string("已签署")});
    return Reply::ok({set});
}

} // namespace

// Maps the names levelOf produces to 2 up to 5. Any other text, an empty one included, falls to 1,
// the lowest tolerance.
std::int32_t RiskBook::toleranceOf(const std::string& level) {
    if (level == "保守型") return 2;
    if (level == "稳健型") return 3;
    if (level == "积极型") return 4;
    if (level == "激进型") return 5;
    return 1;
}

// The slot holds the book without its type, so the cast is right only while the key "risk" is used
// for nothing but a RiskBook. Later calls return the same object.
RiskBook& RiskBook::of(Counter& counter) {
    auto& slot = counter.sideBooks()["risk"];
    if (!slot) slot = std::make_shared<RiskBook>();
    return *static_cast<RiskBook*>(slot.get());
}

void installRiskSurveyHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "160", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return questions(c, call); });
    });
    // Must be read before the set below replaces it, and the handler it should find must already
    // be installed when this function runs.
    const std::optional<Handler> earlier = server.handlers().find("500", "161");
    server.handlers().set("500", "161", [counter, earlier](const Call& call) {
        // The presence of "survey_sn" decides, even if it is empty. The earlier handler is called
        // outside counter->with, so locking is left to it; without one, the answers are graded
        // here.
        if (earlier && call.envelope.value("survey_sn")) return (*earlier)(call);
        return counter->with([&](Counter& c) { return answers(c, RiskBook::of(c), call); });
    });
    server.handlers().set("500", "162", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return grades(c, RiskBook::of(c), call); });
    });
    server.handlers().set("500", "301", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return agreement(c, call); });
    });
    server.handlers().set("500", "217", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return sign(c, RiskBook::of(c), call); });
    });
    server.handlers().set("500", "219", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return signatures(c, RiskBook::of(c), call); });
    });
}

} // namespace firmsim::counter
