// The record sets of the counter's replies in the order the trade pages
// read them, each carrying the fields the pages read by name. A page reads
// a field it does not find as an empty text, so a reply that drops or moves
// one shows nothing wrong on the server's side: these rows pin them.
#include <gtest/gtest.h>

#include "firmsim/Server.h"
#include "firmsim/counter/Counter.h"
#include "firmsim/counter/TradeCounter.h"

#include <string>
#include <vector>

using namespace firmsim;
using namespace firmsim::counter;

namespace {

// The session part of a request, put between the function numbers and a row's own pairs. The two
// sessions differ in customer and in logintype, 0 here and 1 for the margin account.
const std::string kOrdinary = "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111";
const std::string kMargin = "fundid=003020028888&custid=003088880002&orgid=0008&logintype=1&trdpwd=222222";

using Fields = std::vector<std::string>;

// One row of the table: the request to send and the least its reply must hold. More sets or fields
// than are named here do not fail the test.
struct Layout {
    const char* reply;
    // The pairs are appended straight to the session, so they are empty or start with "&".
    std::string mfunc, sfunc, pairs;
    // An empty entry keeps the place of a set that must be there but whose fields are not checked,
    // as the first set of the fund information does.
    std::vector<Fields> sets; // per set in order, the fields it must carry
    // Last and with a default, so that a row names a session only when it needs the margin one.
    const std::string* session = &kOrdinary;
};

// Builds the twenty names of the quote levels, the four of one level together: bj1, bl1, sj1, sl1,
// then bj2 and so on up to sl5.
Fields levelFields() {
    Fields fields;
    for (int n = 1; n <= 5; ++n)
        for (const char* side : {"bj", "bl", "sj", "sl"}) fields.push_back(side + std::to_string(n));
    return fields;
}

// Takes the first list by value and appends to that copy, so shared lists such as kFund stay as
// they are. kFund with ofavl gives tacode, nav, ofcode, ofname, ofavl.
Fields withFields(Fields fields, const Fields& more) {
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// Expected of the first set in the order-form rows for buying, selling, share transfer and ETFs
// alike, so a name added here is demanded of all four.
const Fields kStockInfo = {"market", "classid", "stkname", "price", "zrsp", "zdbz",
                           "zdf",    "zt",      "dt",      "num",   "fundavl", "precision"};
const Fields kFund = {"tacode", "nav", "ofcode", "ofname"};
// The risk questionnaire must carry these four; the permission survey must carry SURVEY_SN as
// well.
const Fields kSurvey = {"SURVEY_COL", "SURVEY_COL_TEXT", "SURVEY_CELL", "SURVEY_CELL_TEXT"};

// gtest builds the fixture once per test, not per row, so all rows of the table run on one
// counter. A row whose request changed the books would be felt by the rows after it.
class ReplyLayoutTest : public ::testing::Test {
protected:
    std::shared_ptr<Counter> counter = Counter::demo();
    Server server;

    void SetUp() override { installTradeCounter(server, counter); }

    // Sends the row's request straight to the handler registered for its two function numbers.
    // Where there is none, the reply comes back without sets, and the test then reports "0 sets"
    // against the number read, under the row's name.
    Reply call(const Layout& layout) {
        Envelope envelope;
        envelope.opened = parsePairs("TC_MFUNCNO=" + layout.mfunc + "&TC_SFUNCNO=" + layout.sfunc + "&" +
                                     *layout.session + layout.pairs);
        auto handler = server.handlers().find(layout.mfunc, layout.sfunc);
        return handler ? (*handler)(Call{envelope, 1, server}) : Reply{};
    }
};

// Compares whole names, so "~sex" and "sex" are two fields and the customer data has to carry
// both.
bool hasField(const RecordSet& set, const std::string& name) {
    for (const auto& column : set.columns())
        if (column.name == name) return true;
    return false;
}

} // namespace

TEST_F(ReplyLayoutTest, SetsComeInTheOrderThePagesReadWithTheFieldsTheyName) {
    // Some functions stand here more than once because the pairs change the reply. 150 and 151
    // must carry prodcode with market 0 but pdctcode for the cash-management product, and 41 must
    // give ofavl for fund 990201 but ofbal for 970001. The ranges run from 20000101 to 20991231,
    // so what is asked does not depend on the day the test runs. The ETF row sends fundid twice,
    // the session's and then an empty one, and still has to be answered. Only the last three rows
    // use the margin session.
    const std::vector<Layout> layouts = {
        // Order forms: the information set, then the quote set with the code
        // and exchange the panel asks its own quote with.
        {"stock information", "500", "4", "&bsflag=0B&stkcode=002111&price=",
         {kStockInfo, withFields(levelFields(), {"code", "exchid"})}},
        {"stock information, sell", "500", "5", "&bsflag=0S&stkcode=002111&price=",
         {kStockInfo, withFields(levelFields(), {"code", "exchid"})}},
        {"share-transfer stock information", "500", "4", "&bsflag=0B&stkcode=430518&price=",
         {kStockInfo, levelFields()}},
        {"ETF information", "500", "4", "&bsflag=0K&fundid=&stkcode=510010&price=",
         {kStockInfo, withFields(levelFields(), {"code", "exchid"})}},
        {"listed-fund conversion target", "500", "302", "&bsflag=k&fundid=&stkcode=510010&price=", {{"stkname"}}},
        {"maximum quantity", "500", "181", "&bsflag=0B&stkcode=002111&price=10.00", {{"maxstkqty"}}},
        {"new shares and their notice", "501", "45", "", {{"ZQDM", "ZQMC", "SGJG"}, {"content"}}},
        // Stock queries: today's lists carry their own time fields, a range's theirs.
        {"orders of today", "500", "8", "&position=poststr&count=9999&qryflag=1&poststr=",
         {{"poststr", "bsflag", "stkname", "stkcode", "~bsflag"}}},
        {"orders of a range", "500", "125", "&strdate=20000101&enddate=20991231&position=poststr&count=20&poststr=",
         {{"poststr", "stkname", "stkcode", "orderdate", "opertime", "~bsflag"}}},
        {"deals of today", "500", "9", "&position=poststr&count=9999&qryflag=1&poststr=",
         {{"poststr", "stkname", "stkcode", "trddate", "matchtime", "~bsflag"}}},
        {"deals of a range", "500", "10", "&strdate=20000101&enddate=20991231&position=poststr&count=20&poststr=",
         {{"poststr", "stkname", "stkcode", "bizdate", "matchtime", "~bsflag"}}},
        {"share-transfer quotes", "500", "130", "&qryrec=9999&qryflag=1&posstr=",
         {{"posstr", "bsflag", "stkname", "stkcode", "orderprice", "secuid", "stkavl", "seat", "promiseno"}}},
        // Open-end funds: the information reply's count comes first.
        {"fund information", "100", "24", "&trdid=240022&tacode=&moneytype=0&ofcode=990201",
         {{}, kFund, {"fundavl"}, {"errmsg"}}},
        {"fund by code", "500", "102", "&ofcodes=990201&count=1", {{}, kFund}},
        {"fund holding", "500", "41", "&ofcode=990201", {withFields(kFund, {"ofavl"})}},
        {"open fund orders", "500", "55", "&count=9999&qryflag=1&poststr=",
         {{"ofname", "ofcode", "orderdate", "opertime", "~trdid", "sno3"}}},
        {"investment plans", "500", "60", "&count=9999&qryflag=1&poststr=",
         {{"ofname", "ofcode", "sno3", "sendsn", "orderamt1", "~actionmode", "sendday", "~overkind", "begindate",
           "enddate", "orderdate"}}},
        {"open ETF subscriptions", "500", "231", "",
         {{"stkname", "stkcode", "secuid", "frzcode", "frzname", "~bsflag", "sno3", "sysdate"}}},
        // Contracts, surveys and agreements.
        {"fund e-contracts", "500", "245", "",
         {{"ofname", "ofcode", "tacode", "taname", "ectype", "ofstatus", "risklevel", "risktype", "iskh", "isqs"},
          {"type", "risklev", "dzhetype"}}},
        {"risk mismatch", "500", "244", "&ofcode=990301", {{"type"}, {"fxpys"}, {"khqrs"}}},
        {"contract documents", "500", "246", "&ofcode=990201", {{"title", "webaddr"}}},
        {"customer data", "500", "250", "",
         {{"idtype", "~idtype", "idno", "custname", "sex", "~sex", "postid", "addr", "mobileno", "telno", "email"},
          {"id", "name", "iterm", "iterm_name"}}},
        {"signed contracts", "500", "255", "&unlist=|fxjss|cpht|", {{"fundname1", "fundcode1", "fxjss", "cpht"}}},
        {"risk questionnaire", "500", "160", "", {kSurvey}},
        {"e-signature agreement", "500", "301", "", {{"type", "title", "content", "webaddr"}}},
        {"permissions", "500", "209", "", {{"rightname", "right", "rightshowfunc", "rightfunc"}}},
        {"permission agreements with a survey", "500", "210", "&rightcode=1&reqversion=1",
         {{"type", "title", "content", "webaddr"}, withFields(kSurvey, {"SURVEY_SN"})}},
        // Transfers between the customer's own accounts and with the banks.
        {"bank links", "500", "20", "",
         {{"bankcode", "bankname", "moneytype", "banktrantype", "fundpwdflag", "bankpwdflag", "fundid", "fundseq"}}},
        {"fund accounts", "500", "122", "", {{"moneytype", "fundid", "fundseq"}}},
        {"delivery notes", "500", "126", "&strdate=20000101&enddate=20991231&count=40&qryFlag=1&poststr=",
         {{"poststr", "stkname", "stkcode"}}},
        {"shareholder accounts", "500", "100", "", {{"market", "secuidtype"}}},
        {"order summary", "500", "228", "", {{"stkname", "stkcode", "~bsflag"}}},
        // The cash-management product (no market pair, or market 1).
        {"cash-management products", "500", "150", "",
         {{"pdctcode", "pdctname", "minqty", "gh_days", "lastrate", "autobuyflag", "contmaxdays", "market"}}},
        {"cash-management contracts", "500", "151", "&unlist=|autoflag|brkcontflag|&qrytype=3&market=1",
         {{"orderdate", "pdctcode", "pdctname", "matchqty", "matchamt", "lastrate", "matchcode"}}},
        {"cash-management orders today", "500", "154", "&position=poststr&market=1&count=9999&qryflag=1",
         {{"pdctname", "pdctcode", "orderdate", "opertime", "poststr"}}},
        {"cash-management deals today", "500", "156", "&position=poststr&market=1&count=9999&qryflag=1",
         {{"pdctname", "pdctcode", "trddate", "matchtime", "poststr"}}},
        {"cash-management deals of a range", "500", "157",
         "&strdate=20000101&enddate=20991231&position=poststr&market=1&count=50&qryflag=1",
         {{"pdctname", "pdctcode", "bizdate", "matchtime", "poststr"}}},
        {"cash-management booking log", "500", "218", "&begindate=20000101&enddate=20991231&market=1",
         {{"stkname", "stkcode"}}},
        {"pledged collateral", "500", "158", "&position=posstr&count=50&poststr=&market=1", {{"posstr"}}},
        {"notices", "500", "169", "&market=1", {{"info"}}},
        {"calculator", "500", "2001", "&type=dlqjsq", {{"webaddr"}}},
        // The repurchase product (market 0).
        {"repurchase rules", "100", "97", "&market=0", {{"info"}}},
        {"repurchase offers", "500", "150", "&market=0&stkcode=&reqversion=1",
         {{"prodname", "prodcode", "type", "stkcode", "gh_days", "lastrate1", "expectrate", "begindate",
           "autobuyflag", "market", "info"}}},
        {"repurchase funds", "500", "159", "&prodcode=HV0007&stkcode=205007&bsflag=1K&price=&secuid=&market=0",
         {{"num", "fundavl"}}},
        {"unexpired repurchase contracts", "500", "151", "&market=0&stkcode=&qrytype=",
         {{"prodname", "prodcode", "autoflag", "orderdate", "matchcode", "stkcode", "secuid", "market", "callrate1",
           "remainqty1", "lastrate1", "cancontqty"}}},
        {"repurchase orders", "500", "153", "&market=0", {{"prodname", "prodcode"}}},
        // Cash products.
        {"cash products held", "500", "215", "", {{"ofname", "ofcode"}}},
        {"cash product share", "500", "41", "&ofcode=970001", {{"ofbal"}}},
        {"cash withdrawal bookings", "500", "213", "&begindate=0&enddate=0&ofcode=&status=0",
         {{"ofname", "ofcode", "reservedate", "cptlamt", "~status", "occurdate", "sno"}}},
        {"cash products on offer", "500", "216", "&tacode=0&ofcode=&protype=3&qryflag=1&count=20&poststr=",
         {{"ofname", "ofcode", "poststr"}}},
        // Votes and the credit account.
        {"vote proposals", "500", "212", "", {{"stkname", "stkcode"}}},
        {"warrant information", "500", "205", "&stkcode=582114&market=", {{"warrantcode", "exerprice", "market"}}},
        {"debt", "600", "275", "&moneytype=0", {{"fundavl", "debt"}}, &kMargin},
        {"short-sellable securities", "500", "131", "&creditid=0&rzrq=1&market=&stkcode=", {{"stkcode", "stkname"}},
         &kMargin},
        {"open contracts", "500", "72", "&creditid=0&moneytype=0&rzrq=1", {{"stkcode", "stkname"}}, &kMargin},
    };
    // A row that fails is reported and left, and the loop goes on, so one run shows all the rows
    // that are broken.
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.reply);
        const Reply reply = call(layout);
        // A refusal is looked for first: its set could also fail the count or the field checks,
        // and the text in its first cell says more than a list of lacking fields.
        if (!reply.sets.empty() && reply.sets[0].info() == "error") {
            ADD_FAILURE() << "refused: " << std::get<std::string>(reply.sets[0].rows().at(0).at(0));
            continue;
        }
        // Has to come before the field loop, which indexes reply.sets by the row's positions. One
        // set received where two are expected gives "1 sets, 2 read".
        if (reply.sets.size() < layout.sets.size()) {
            ADD_FAILURE() << reply.sets.size() << " sets, " << layout.sets.size() << " read";
            continue;
        }
        // Sets are matched by position but fields by name anywhere in their set, so swapping two
        // sets can fail where moving a column does not. The rows of a set are not looked at, so an
        // empty list passes as long as its columns are there.
        for (std::size_t i = 0; i < layout.sets.size(); ++i)
            for (const std::string& field : layout.sets[i])
                EXPECT_TRUE(hasField(reply.sets[i], field)) << "set " << i << " lacks " << field;
    }
}
