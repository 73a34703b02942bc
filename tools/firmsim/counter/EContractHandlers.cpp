// Fund e-contracts on the demo fund book. 500/245: the funds sold under an
// electronic contract with the customer's state for each (signed, fund
// account at the company, risk confirmation due) and, in a second set, what
// the signing wizard must do first (questionnaire, e-signature agreement);
// 500/244: the customer's risk level against a fund's; 500/246: a fund's
// contract documents; 500/248: signs a fund's contract; 500/255: the signed
// contracts; 500/250: the customer's identity and contact data with the
// statement delivery choices; 500/251: opens a fund account at a fund
// company (its values arrive percent-escaped).
#include "firmsim/Server.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/FundBook.h"
#include "firmsim/counter/RiskBook.h"
#include "firmsim/counter/StockOrders.h"
#include "firmsim/web/WebDocuments.h"
#include "foundation/Text.h"

#include <algorithm>
#include <map>
#include <optional>

namespace firmsim::counter {

namespace {

// One signature. The product is kept by code only, and its names are looked up again when the
// contracts are listed.
struct SignedContract {
    std::string ofcode;
    std::string date;
    std::string time;
    std::string sno;
};

// The defaults are what a customer sees before any data is stored, as the first lookup in the
// contacts map creates such an entry. The two delivery defaults must be codes that exist in the
// choice lists below. The struct is also filled by position, so the field order matters.
struct Contact {
    std::string addr = "上海市浦东新区世纪大道100号";
    std::string postid = "200120";
    std::string mobileno = "13800138000";
    std::string telno = "021-68881234";
    std::string email = "client@example.com";
    std::string delivertype = "1";
    std::string deliverway = "1";
};

// Signed contracts and contact data by custid; used under the counter's lock.
struct ContractBook {
    std::map<std::string, std::vector<SignedContract>> contracts;
    std::map<std::string, Contact> contacts;
    // The next contract number. It is shared by all customers of the counter and only goes up, so
    // the first signature gets 8001, the second 8002.
    int nextSno = 8001;

    // Creates the book on first use and keeps it with the counter, so signatures last as long as
    // the counter does. The slot does not record its type for the cast: nothing but a ContractBook
    // may be stored under this key.
    static ContractBook& of(Counter& counter) {
        auto& slot = counter.sideBooks()["econtracts"];
        if (!slot) slot = std::make_shared<ContractBook>();
        return *static_cast<ContractBook*>(slot.get());
    }
    // Not const because looking up a customer without contracts adds an empty list. The pointer
    // goes into a vector and is no longer valid after the next push_back; the callers here only
    // test it for null.
    const SignedContract* signedFor(const std::string& custid, const std::string& ofcode) {
        for (const auto& c : contracts[custid])
            if (c.ofcode == ofcode) return &c;
        return nullptr;
    }
};

// Code and text pairs. customerData offers them to the client and openAccount accepts only these
// codes, so one list serves both.
const std::vector<std::pair<const char*, const char*>> kDeliverTimes = {
    {"1", "按月寄送"}, {"2", "按季寄送"}, {"3", "按年寄送"}};
const std::vector<std::pair<const char*, const char*>> kDeliverWays = {
    {"1", "电子邮件"}, {"2", "邮寄"}, {"3", "短信"}};

// True when the customer has an account at the fund company. Accounts belong to companies, not
// funds, so one covers all funds with the same tacode.
bool hasTaAccount(CustomerFunds& funds, const std::string& tacode) {
    return std::any_of(funds.taAccounts.begin(), funds.taAccounts.end(),
                       [&](const FundAccountAtTa& a) { return a.tacode == tacode; });
}

// The level the customer may buy up to: the newest grade's, else the fund book's.
std::int32_t toleranceOf(Counter& counter, Customer& customer) {
    // The front entry is taken as the newest grade. Operator[] leaves an empty list for an
    // ungraded customer, which then falls through to the level in the fund book.
    const auto& grades = RiskBook::of(counter).grades[customer.custid];
    if (!grades.empty()) return RiskBook::toleranceOf(grades.front().level);
    return FundBook::of(counter).of(customer).riskLevel;
}

// An offer period takes precedence, whatever openForPurchase says. The codes are "1" in offer, "0"
// open for purchase and "2" purchase suspended; fundList turns the same codes into text.
std::string statusOf(const FundProduct& fund) {
    if (fund.inOffer) return "1";
    return fund.openForPurchase ? "0" : "2";
}

// Joins the products with three books: the signed contracts, the customer's fund accounts and the
// risk grades. The reply carries two sets in a fixed order, the fund list first and the wizard's
// state second.
Reply fundList(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    Customer& customer = *match.customer;
    FundBook& funds = FundBook::of(counter);
    CustomerFunds& mine = funds.of(customer);
    ContractBook& contracts = ContractBook::of(counter);
    RiskBook& risk = RiskBook::of(counter);
    const std::int32_t tolerance = toleranceOf(counter, customer);

    RecordSet list;
    // Columns starting with "~" hold the text to show, and the same name without it holds the
    // code: "~isqs" says signed or unsigned, "isqs" is "1" or "0".
    list.column("ofname", FieldType::Unicode, "基金名称")
        .column("ofcode", FieldType::Unicode, "基金代码")
        .column("tacode", FieldType::Unicode, "基金公司代码")
        .column("taname", FieldType::Unicode, "基金公司")
        .column("~isqs", FieldType::Unicode, "合同状态")
        .column("~risklevel", FieldType::Unicode, "风险等级")
        .column("~ofstatus", FieldType::Unicode, "基金状态")
        .column("ectype", FieldType::Unicode, "合同类型")
        .column("ofstatus", FieldType::Unicode, "状态代码")
        .column("risklevel", FieldType::Unicode, "风险代码")
        .column("risktype", FieldType::Unicode, "风险确认")
        .column("iskh", FieldType::Unicode, "开户标志")
        .column("isqs", FieldType::Unicode, "签署标志");
    for (const auto& fund : funds.products) {
        const bool isSigned = contracts.signedFor(customer.custid, fund.ofcode) != nullptr;
        const std::string status = statusOf(fund);
        // Values follow the column order above. The risk confirmation is due only when the fund's
        // level is above the tolerance: with tolerance 3 a level 4 fund gives "1", a level 3 fund
        // "0". riskMatch draws the line at the same place, so the two must change together.
        list.row({fund.ofname, fund.ofcode, fund.tacode, fund.taname, std::string(isSigned ? "已签署" : "未签署"),
                  std::string(riskName(fund.riskLevel)),
                  std::string(status == "1" ? "认购期" : status == "0" ? "开放申购" : "暂停申购"), std::string("1"),
                  status, std::to_string(fund.riskLevel), std::string(fund.riskLevel > tolerance ? "1" : "0"),
                  std::string(hasTaAccount(mine, fund.tacode) ? "1" : "0"), std::string(isSigned ? "1" : "0")});
    }
    // Here "1" means the step is still to be done: type for the questionnaire when there is no
    // grade, dzhetype for the agreement when there is no signature. The level is empty for an
    // ungraded customer.
    const auto& grades = risk.grades[customer.custid];
    RecordSet state;
    state.column("type", FieldType::Unicode)
        .column("dzhetype", FieldType::Unicode)
        .column("risklev", FieldType::Unicode);
    state.row({std::string(grades.empty() ? "1" : "0"), std::string(risk.signatures[customer.custid].empty() ? "1" : "0"),
               grades.empty() ? std::string() : grades.front().level});
    return Reply::ok({list, state});
}

// Answers with one set when the fund is within the tolerance and with three when it is above: the
// type, the warning text and the confirmation text. The check changes nothing and does not itself
// stop a later signing.
Reply riskMatch(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const FundProduct* fund = FundBook::of(counter).product(value(call, "ofcode"));
    if (!fund) return refusal("基金代码不存在");
    const std::int32_t tolerance = toleranceOf(counter, *match.customer);
    // Equal levels count as a match, so a level 3 fund needs no warning at tolerance 3.
    if (fund->riskLevel <= tolerance) return Reply::ok({textRow({{"type", "0"}})});
    return Reply::ok(
        {textRow({{"type", "1"}}),
         unicodeRow({{"fxpys", std::string("风险提示：") + fund->ofname + "的风险等级为" + riskName(fund->riskLevel) +
                                "，高于您的风险承受能力（" + riskName(tolerance) +
                                "），投资该基金可能给您带来超出承受能力的损失。\n\n"}}),
         unicodeRow({{"khqrs", "客户确认：本人已阅读上述风险提示，充分了解该基金的风险，自愿购买该基金，"
                            "并自行承担投资风险。"}})});
}

// The fund code is only checked for existence; the two documents are the same for every fund.
// Their addresses are built from the server that took the call.
Reply documents(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    if (!FundBook::of(counter).product(value(call, "ofcode"))) return refusal("基金代码不存在");
    RecordSet set;
    set.column("title", FieldType::Unicode).column("webaddr", FieldType::Unicode);
    set.row({std::string("基金投资风险揭示书"), webDocumentAddress(call.server, kRiskDisclosureDocument)});
    set.row({std::string("基金合同"), webDocumentAddress(call.server, kContractDocument)});
    return Reply::ok({set});
}

// Checks run from the fund to the parameters, the fund account and an earlier signature, and each
// failure has its own message. The fund code arrives as "fundcode" here, not as "ofcode".
Reply signContract(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    Customer& customer = *match.customer;
    FundBook& funds = FundBook::of(counter);
    const FundProduct* fund = funds.product(value(call, "fundcode"));
    if (!fund) return refusal("基金代码不存在");
    // The client has to state both the signing action and that the risk notice was accepted; any
    // other values end the call.
    if (value(call, "action") != "A" || value(call, "signrisknotic") != "1") return refusal("签署参数不正确");
    // A contract needs an account at the fund's company first, which openAccount creates.
    if (!hasTaAccount(funds.of(customer), fund->tacode)) return refusal("请先开立" + fund->taname + "基金账户");
    ContractBook& contracts = ContractBook::of(counter);
    // Keeps one contract per customer and fund. A repeated call is refused and does not get a
    // second number.
    if (contracts.signedFor(customer.custid, fund->ofcode)) return refusal("该基金电子合同已签署");
    // The number is drawn only after every check has passed, so refused calls use none up.
    const std::string sno = std::to_string(contracts.nextSno++);
    contracts.contracts[customer.custid].push_back({fund->ofcode, demoDate(), demoTime(), sno});
    return Reply::ok({accepted({{"sno", sno}})});
}

Reply signedContracts(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    FundBook& funds = FundBook::of(counter);
    RecordSet set;
    set.column("fundname1", FieldType::Unicode, "基金名称")
        .column("fundcode1", FieldType::Unicode, "基金代码")
        .column("taname", FieldType::Unicode, "基金公司")
        .column("signdate", FieldType::Unicode, "签署日期")
        .column("signtime", FieldType::Unicode, "签署时间")
        .column("sno", FieldType::Unicode, "合同编号")
        .column("fxjss", FieldType::Unicode, "风险揭示书")
        .column("cpht", FieldType::Unicode, "电子合同");
    // Operator[] gives an empty list for a customer who has signed nothing, and the reply is then
    // the columns without rows.
    for (const auto& c : ContractBook::of(counter).contracts[match.customer->custid]) {
        const FundProduct* fund = funds.product(c.ofcode);
        // Names come from the product list, so a contract whose fund is not found there is
        // skipped; the null pointer would otherwise be read below.
        if (!fund) continue;
        set.row({fund->ofname, fund->ofcode, fund->taname, c.date, c.time, c.sno,
                 webDocumentAddress(call.server, kRiskDisclosureDocument),
                 webDocumentAddress(call.server, kContractDocument)});
    }
    return Reply::ok({set});
}

// Builds an 18-character demo number from a fixed start and the last four characters of the
// custid, or "0000" when the custid is shorter. customerData shows it and openAccount compares
// against it, so both must go through this function.
std::string idNumberOf(const Customer& customer) {
    const std::string& id = customer.custid;
    return "31010119850612" + (id.size() >= 4 ? id.substr(id.size() - 4) : std::string("0000"));
}

Reply customerData(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const Customer& customer = *match.customer;
    // The first query creates the entry with its default values. Later queries see what
    // openAccount stored there.
    const Contact& contact = ContractBook::of(counter).contacts[customer.custid];
    // The demo data has no sex field, so the margin flag decides: the ordinary customer is shown
    // as male, the margin customer as female.
    const bool male = !customer.margin;
    RecordSet person = unicodeRow({{"idtype", "0"},
                                {"~idtype", "身份证"},
                                {"idno", idNumberOf(customer)},
                                {"custname", customer.name},
                                {"sex", male ? "1" : "0"},
                                {"~sex", male ? "男" : "女"},
                                {"postid", contact.postid},
                                {"addr", contact.addr},
                                {"mobileno", contact.mobileno},
                                {"telno", contact.telno},
                                {"email", contact.email}});
    // One set carries both choice lists, one row per option. The id column names the field an
    // option belongs to, the last two columns its code and text.
    RecordSet choices;
    choices.column("id", FieldType::Unicode)
        .column("name", FieldType::Unicode)
        .column("iterm", FieldType::Unicode)
        .column("iterm_name", FieldType::Unicode);
    for (const auto& [code, name] : kDeliverTimes)
        choices.row({std::string("delivertype"), std::string("对帐单寄送时间"), std::string(code), std::string(name)});
    for (const auto& [code, name] : kDeliverWays)
        choices.row({std::string("deliverway"), std::string("对帐单寄送方式"), std::string(code), std::string(name)});
    return Reply::ok({person, choices});
}

// Compares by content, since code is a std::string; an empty or unknown code is not found.
bool isChoice(const std::vector<std::pair<const char*, const char*>>& list, const std::string& code) {
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return code == entry.first; });
}

// All refusals come before the first write to the account list or the contact data, so a refused
// call leaves both as they were.
Reply openAccount(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    Customer& customer = *match.customer;
    std::map<std::string, std::string> in;
    // Every field is unescaped before any is checked, as the comparisons below need plain text.
    // One field that cannot be unescaped refuses the whole call.
    for (const char* name : {"tacode", "acctype", "idtype", "idno", "sex", "addr", "postid", "telno", "fax", "email",
                             "name", "delivertype", "deliverway"}) {
        const auto plain = foundation::text::percentUnescape(value(call, name));
        if (!plain) return refusal("开户资料格式不正确");
        in[name] = *plain;
    }
    FundBook& funds = FundBook::of(counter);
    // Companies have no list of their own; one exists if at least one product carries its tacode.
    // The product found also supplies the company name for the message below.
    const auto company = std::find_if(funds.products.begin(), funds.products.end(),
                                      [&](const FundProduct& p) { return p.tacode == in["tacode"]; });
    if (company == funds.products.end()) return refusal("基金公司不存在");
    // Name and id number must equal what customerData reports, character for character.
    if (in["name"] != customer.name || in["idno"] != idNumberOf(customer)) return refusal("开户资料与客户资料不符");
    // All five fields are required, the fax number included.
    for (const char* name : {"addr", "postid", "telno", "fax", "email"})
        if (in[name].empty()) return refusal("开户资料不完整");
    if (!isChoice(kDeliverTimes, in["delivertype"]) || !isChoice(kDeliverWays, in["deliverway"]))
        return refusal("对帐单寄送选项不正确");
    CustomerFunds& mine = funds.of(customer);
    // Allows one account per company, so a customer cannot open a second at the same tacode.
    if (hasTaAccount(mine, in["tacode"])) return refusal("您已开立" + company->taname + "基金账户");
    // The account number is the company code, "00" and the last eight characters of the custid:
    // "98" with custid 001288880001 gives 980088880001. A custid of eight characters or fewer is
    // used whole. One account per company keeps the number unique for a customer.
    const std::string ofacct = in["tacode"] + "00" + customer.custid.substr(customer.custid.size() > 8 ? customer.custid.size() - 8 : 0);
    mine.taAccounts.push_back({in["tacode"], ofacct, demoDate()});
    Contact& contact = ContractBook::of(counter).contacts[customer.custid];
    contact = {in["addr"], in["postid"], in["telno"], in["fax"], in["email"], in["delivertype"], in["deliverway"]};
    return Reply::ok({accepted({{"sno", ofacct}})});
}

} // namespace

// The functions take no lock themselves. answerWith runs them under the counter's lock, which the
// shared contract and contact maps rely on.
void installEContractHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    answerWith(server, counter, "500", "245", fundList);
    answerWith(server, counter, "500", "244", riskMatch);
    answerWith(server, counter, "500", "246", documents);
    answerWith(server, counter, "500", "248", signContract);
    answerWith(server, counter, "500", "255", signedContracts);
    answerWith(server, counter, "500", "250", customerData);
    answerWith(server, counter, "500", "251", openAccount);
}

} // namespace firmsim::counter
