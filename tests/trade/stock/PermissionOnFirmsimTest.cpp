// The trading-permission list against the demo counter: switches, the
// agreement overlay with its text, web and survey pages, grants and
// declines, and the replies that must not grant.
#include "StockOnFirmsim.h"
#include "html/WebPolicy.h"
#include "quote/HeldBytes.h"
#include "quote/RecordSetBuilder.h"
#include "trade/stock/DelistingPermissionHtmlView.h"
#include "trade/stock/DelistingPermissionRiskView.h"
#include "trade/stock/DelistingPermissionTextView.h"
#include "trade/stock/DelistingPermissionView.h"
#include "trade/support/RecordSetBuilder.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Switch.h"

namespace {

// The fixture drives one permission list page and the agreement overlay it raises. A test opens
// the page, clicks a row, and then alternates between waiting for an agreement page and answering
// it. The accessors dereference whatever the overlay shows at that moment, so a successful
// waitForPage() has to come before accept() or risk().
class PermissionTest : public stocktest::StockOnFirmsim {
protected:
    std::shared_ptr<DelistingPermissionView> page;

    void SetUp() override {
        StockOnFirmsim::SetUp();
        // The web agreement is served by the local test server, so its host has to be on the list
        // before the page loads. An empty list makes the same load fail, which the retry test
        // uses.
        html::WebPolicy::setHostSource([] { return std::vector<std::string>{"127.0.0.1"}; });
    }
    void TearDown() override {
        // The host source is set through a static call and is not owned by the fixture, so it is
        // taken back here; otherwise the next test would inherit it.
        html::WebPolicy::setHostSource(nullptr);
        StockOnFirmsim::TearDown();
    }

    // The rows arrive with a reply, so four rows are the sign that the list is ready. A failed
    // ASSERT leaves this helper only, and the calling test goes on.
    void openPage() {
        page = std::make_shared<DelistingPermissionView>(pageFrame);
        phone.window->addSubview(page);
        ASSERT_TRUE(waitFor([&] { return page->permissionArray().size() == 4; }));
        phone.window->layoutIfNeeded();
    }
    // Counts what the server logged for one function since the test's server began, so a flow run
    // twice adds up. Zero is how the tests show that a request never went out.
    std::size_t count(const char* sfunc) { return server.log().entriesFor("500", sfunc).size(); }
    // Reads the row from the page's current array on each call, so a wait can watch the value
    // change after a reload. The index is unchecked: the row must exist.
    std::string right(int row) { return page->permissionArray()[std::size_t(row)].at("right"); }
    // Recognises the page by the dynamic type of the view shown, not by its data. "T" is the text
    // page, "W" the web page, and any other string means the survey. While no page is shown the
    // wait simply goes on.
    bool waitForPage(const char* type) {
        return waitFor([&] {
            auto* shown = page->delistingView();
            if (!shown) return false;
            if (std::string(type) == "T") return dynamic_cast<DelistingPermissionTextView*>(shown) != nullptr;
            if (std::string(type) == "W") return dynamic_cast<DelistingPermissionHtmlView*>(shown) != nullptr;
            return dynamic_cast<DelistingPermissionRiskView*>(shown) != nullptr;
        });
    }
    void accept() { page->delistingView()->okClick(); }
    // Waits until the alert on top has this title and then presses its first button. The title is
    // added to the failure text, since several alerts in a flow are closed through here.
    void closeAlert(const char* title) {
        ASSERT_TRUE(waitFor([&] { return modals.top() && modals.top()->title() == title; })) << title;
        modals.press(0);
    }
    // Returns the message of the alert and leaves the alert open, so the caller still has to press
    // a button. On a timeout it returns "<no title>", which makes the caller's comparison fail
    // with a readable text.
    std::string alertTitledAfter(const std::string& title) {
        if (!waitFor([&] { return modals.top() && modals.top()->title() == title; })) return "<no " + title + ">";
        return modals.top()->message();
    }
    DelistingPermissionRiskView& risk() { return *dynamic_cast<DelistingPermissionRiskView*>(page->delistingView()); }
};

TEST_F(PermissionTest, TextWebAndSurveyPagesThenTheGrant) {
    openPage();
    EXPECT_EQ(page->permissionArray()[0].at("rightname"), "退市整理板交易权限");
    EXPECT_EQ(right(0), "0");
    shot("permission-list");

    page->PermissionClick(0);
    ASSERT_TRUE(waitForPage("T"));
    EXPECT_EQ(sent("500", "210", "reqversion"), "1");
    EXPECT_EQ(sent("500", "210", "rightcode"), "1"); // the counter's own request head
    // The three agreements are walked in order: text, web, survey. The grant request follows only
    // after the last one.
    ASSERT_EQ(page->showAgreementArray().size(), 3u);
    auto& text = *dynamic_cast<DelistingPermissionTextView*>(page->delistingView());
    EXPECT_EQ(text.titleLabel().text(), "退市整理板交易权限风险揭示书");
    phone.advance(0.5);
    shot("permission-text");
    accept();

    // The web page: accepted only once it has loaded.
    ASSERT_TRUE(waitForPage("W"));
    auto* web = dynamic_cast<DelistingPermissionHtmlView*>(page->delistingView());
    ASSERT_NE(web, nullptr);
    // A fast load may be in already; until it is, the page cannot be accepted
    // (a page that never loads stays so: AWebAgreementThatFailsToLoadOffersARetry).
    EXPECT_EQ(web->okButton().isEnabled(), web->isLoaded());
    // The page loads off the main thread: wait on the real clock.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return web->isLoaded(); }, 30));
    EXPECT_TRUE(web->okButton().isEnabled());
    shot("permission-web");
    accept();

    ASSERT_TRUE(waitForPage("answer"));
    auto& survey = risk();
    // One selection slot exists for each question, before anything is chosen.
    ASSERT_EQ(survey.selectIndexArray().size(), 3u);
    survey.choose(0, 2);
    survey.choose(1, 0);
    survey.choose(1, 2); // a second choice replaces the first
    survey.okClick();
    // Questions are indexed from 0 but named from 1 in the message: index 2 has no choice yet, so
    // the text speaks of question 3. The check is local, which is why the alert is read without
    // waiting.
    EXPECT_EQ(modals.top()->message(), "第3道题未答,请完成答题后提交");
    modals.press(0);
    EXPECT_EQ(count("161"), 0u);
    survey.choose(2, 1);
    shot("permission-survey");
    survey.okClick();
    EXPECT_EQ(alertTitledAfter("测评结果"), "内容：您本次测评的得分为：15，评级级别为：积极型");
    // One record for each question, closed by "|". The fourth field numbers the questions from 1
    // and the sixth from 0. Question 2 was chosen twice but has a single record, so the replaced
    // choice is not sent.
    EXPECT_EQ(sent("500", "161", "ans"), "0,001210018888, ,1,C,0,|0,001210018888, ,2,C,1,|0,001210018888, ,3,C,2,|");
    EXPECT_EQ(sent("500", "161", "count"), "3");
    EXPECT_EQ(sent("500", "175", "survey_sn"), "9001");
    EXPECT_EQ(sent("500", "175", "cust_agmt_type"), "L");
    modals.press(0);

    // The last page accepted: the grant, its message, a fresh list.
    closeAlert("温馨提示");
    EXPECT_EQ(sent("500", "211", "rightcode"), "1");
    // The row turns to "1" only when the reloaded list arrives, so the value is waited for and not
    // read at once.
    ASSERT_TRUE(waitFor([&] { return right(0) == "1"; }));
    EXPECT_EQ(page->agreementView(), nullptr);
}

TEST_F(PermissionTest, SwitchesWithoutAgreementsGrantAtOnceOrSendNothing) {
    openPage();
    page->PermissionClick(2); // only a grant request
    closeAlert("温馨提示");
    EXPECT_EQ(page->agreementView(), nullptr);
    ASSERT_TRUE(waitFor([&] { return right(2) == "1"; }));
    EXPECT_EQ(count("210"), 0u);

    // The size of the whole log is compared, not the count of one function, so a request of any
    // kind would fail the test.
    const auto before = server.log().size();
    page->PermissionClick(3); // neither request
    page->PermissionClick(9); // beyond the list
    // Gives a request that starts late the time to reach the log before the sizes are compared.
    phone.advance(0.5);
    EXPECT_EQ(server.log().size(), before);
}

// The three cases share one page and one server log. Each must leave no overlay behind, because
// the next one starts again with a click on the same row, and the grant count at the end covers
// them all.
TEST_F(PermissionTest, DecliningAnyPageEndsTheFlowWithoutAGrant) {
    openPage();
    struct Case {
        const char* what;
        std::function<void()> decline;
    };
    const Case cases[] = {
        {"cancel on the text page", [&] { page->delistingView()->cancelClick(); }},
        {"cancel on the web page",
         [&] {
             accept();
             ASSERT_TRUE(waitForPage("W"));
             page->delistingView()->cancelClick();
         }},
        {"a low survey grade",
         [&] {
             accept();
             ASSERT_TRUE(waitForPage("W"));
             // Reports the web page as accepted directly. Its OK button stays disabled until the
             // page has loaded, and this case is about the survey, not the load.
             page->delistingView()->complete(true);
             ASSERT_TRUE(waitForPage("answer"));
             // Takes the first option of every question. The answers are complete and are
             // submitted, but the grade they earn is too low for the permission.
             for (int q = 0; q < 3; ++q) risk().choose(q, 0);
             risk().okClick();
             EXPECT_EQ(alertTitledAfter("测评结果"), "您的风险承受能力不足，暂不能开通该权限");
             modals.press(0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An alert left by the case before could satisfy a wait in this one.
        modals.clear();
        page->PermissionClick(0);
        ASSERT_TRUE(waitForPage("T"));
        c.decline();
        EXPECT_EQ(page->agreementView(), nullptr);
        phone.advance(0.5);
    }
    EXPECT_EQ(count("211"), 0u);
    EXPECT_EQ(right(0), "0");
}

TEST_F(PermissionTest, AGradeWithoutARecordOrAFailedGrantIsNoGrant) {
    // The reply succeeds and has the "isOK" column but no row. The page must not take a successful
    // call for a passed grade when there is no record to read it from.
    server.handlers().set("500", "175", [](const firmsim::Call&) {
        return firmsim::Reply::ok({firmsim::RecordSet().column("isOK", firmsim::FieldType::Unicode)});
    });
    openPage();
    page->PermissionClick(0);
    ASSERT_TRUE(waitForPage("T"));
    accept();
    ASSERT_TRUE(waitForPage("W"));
    page->delistingView()->complete(true);
    ASSERT_TRUE(waitForPage("answer"));
    // The same choices pass in the second half of this test, so here the missing record alone
    // stops the grant.
    for (int q = 0; q < 3; ++q) risk().choose(q, 2);
    risk().okClick();
    EXPECT_EQ(alertTitledAfter("错误提示"), "未取得测评结果,请稍后重试");
    modals.press(0);
    EXPECT_EQ(page->agreementView(), nullptr);
    EXPECT_EQ(count("211"), 0u);

    // A refused grant keeps the overlay on its last page, to accept again or decline.
    books = firmsim::installTradeCounter(server, books);
    // This has to follow the new installation of the counter. That installation brings back the
    // normal "175" answer, as the grade alert below shows, and only the grant itself is then made
    // to fail.
    server.handlers().set("500", "211", [](const firmsim::Call&) {
        // The call is answered as ok and the error lies in the record set, so the page has to look
        // inside the reply to see the refusal.
        return firmsim::Reply::ok({firmsim::RecordSet::error("系统繁忙")});
    });
    page->PermissionClick(0);
    ASSERT_TRUE(waitForPage("T"));
    accept();
    ASSERT_TRUE(waitForPage("W"));
    page->delistingView()->complete(true);
    ASSERT_TRUE(waitForPage("answer"));
    for (int q = 0; q < 3; ++q) risk().choose(q, 2);
    risk().okClick();
    closeAlert("测评结果");
    EXPECT_EQ(alertTitledAfter("错误提示"), "系统繁忙");
    EXPECT_NE(page->agreementView(), nullptr);
    EXPECT_NE(dynamic_cast<DelistingPermissionRiskView*>(page->delistingView()), nullptr);
    EXPECT_EQ(right(0), "0");
}

TEST_F(PermissionTest, AgreementRepliesAreReadByTheirRules) {
    auto pages = tradetest::recordSet({"type", "title", "content", "webaddr"},
                                      {{"T", "甲", "正文", ""}, {"answer", "", "", "2"}, {"answer", "", "", "1"},
                                       {"answer", "", "", "9"}, {"W", "", "", "http://x/a.html"}});
    // Rows with the same SURVEY_COL form one question. Rows 1 and 3 are both "q1", which gives it
    // options A and B, while row 2 opens "q2". Row 3 opens no question, so its number 7 is not
    // kept.
    auto survey = tradetest::recordSet({"SURVEY_SN", "SURVEY_COL", "SURVEY_COL_TEXT", "SURVEY_CELL", "SURVEY_CELL_TEXT"},
                                       {{"5", "q1", "一", "A", "是"}, {"6", "q2", "二", "A", "是"}, {"7", "q1", "", "B", "否"}});
    // The order of the sets matters: a survey page names its set by a position counted from 1, so
    // "2" in webaddr means the second set here. On a "W" page the same column holds the address.
    const auto read = DelistingPermissionView::readAgreements({pages, survey});
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].content(), "正文");
    ASSERT_TRUE(read[1].survey);
    ASSERT_EQ(read[1].survey->questions.size(), 2u);
    EXPECT_EQ(read[1].survey->questions.at(0).options.size(), 2u);
    EXPECT_EQ(read[1].survey->sn, "6"); // the record that opened the last question
    EXPECT_FALSE(read[2].survey); // "1" names the pages' own set
    EXPECT_FALSE(read[3].survey); // beyond the reply
    EXPECT_EQ(read[4].webaddr(), "http://x/a.html");

    struct Case {
        const char* text;
        bool question;
        double height;
    };
    // Each pair sits on both sides of the line break. A question holds 16 characters in one line
    // of height 30 and an option 15; one more character adds a second line, 22 higher.
    const Case cases[] = {{"一二三四五六七八九十一二三四五六", true, 30}, {"一二三四五六七八九十一二三四五六七", true, 52},
                          {"一二三四五六七八九十一二三四五", false, 30}, {"一二三四五六七八九十一二三四五六", false, 52}};
    for (const auto& c : cases) EXPECT_EQ(DelistingPermissionRiskView::labelHeight(c.text, c.question), c.height) << c.text;
}

// A reply's pages may all name one long text and one survey: the pages read
// cost the reply's bytes, not pages × text or pages × survey, and still
// show each text whole and each survey as the counter sent it.
TEST(PermissionAgreementsTest, PagesNamingOneTextAndOneSurveyCostTheReplysBytes) {
    using B = RecordSetBuilder;
    constexpr std::uint32_t kPages = 200, kQuestions = 500;
    constexpr std::size_t kContent = std::size_t(256) << 10;
    // These eight bytes serve all the short cells: "answer" at 0, "T" at 6 and "2" at 7. The long
    // text starts at 8.
    const std::string heads = "answerT2";
    B::Bytes ext(heads.begin(), heads.end());
    for (std::size_t i = 0; i < kContent; ++i) ext.push_back(std::uint8_t('a' + i % 26));
    const B::Reference answer{0, 6}, text{6, 1}, two{7, 1}, content{8, std::int32_t(kContent)}, none{0, 0};
    std::vector<std::vector<B::RecordCell>> records;
    // Makes 400 records. The even ones are text pages whose title and content both point at the
    // long text; the odd ones are survey pages naming set 2. That is 600 references to 256 KiB, so
    // a copy for each would take 150 MiB.
    for (std::uint32_t p = 0; p < 2 * kPages; ++p)
        records.push_back(p % 2 ? std::vector<B::RecordCell>{answer, none, content, two}
                                : std::vector<B::RecordCell>{text, content, content, none});
    B survey;
    for (const char* name : {"SURVEY_SN", "SURVEY_COL", "SURVEY_COL_TEXT", "SURVEY_CELL", "SURVEY_CELL_TEXT"})
        survey.column(name, B::WText);
    // The option loop is the outer one, so the two options of a question lie 500 rows apart and
    // cannot be joined by looking at neighbours. Rows 0 to 499 open the questions; rows 500 to 999
    // only add to them.
    for (std::uint32_t option = 0; option < 2; ++option)
        for (std::uint32_t q = 0; q < kQuestions; ++q) {
            const std::string n = std::to_string(q);
            survey.row({std::to_string(option * kQuestions + q), "c" + n, "第" + n + "题", option ? "B" : "A",
                        option ? "否" : "是"});
        }
    auto body = B::referring({{"type", B::Text, 0}, {"title", B::Text, 8}, {"content", B::Text, 16},
                              {"webaddr", B::Text, 24}},
                             records, ext);
    const auto more = survey.bytes();
    // The survey's bytes follow those of the pages, which makes it the second set, the one the "2"
    // cells name.
    body.insert(body.end(), more.begin(), more.end());
    const auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
    ASSERT_TRUE(sets && sets->size() == 2);

    // Taken after the sets are parsed, so the difference counts only what reading the agreements
    // adds. The result must still be alive when the second figure is taken.
    const std::size_t before = quotetest::heldBytes();
    const auto read = DelistingPermissionView::readAgreements(*sets);
    const std::size_t held = quotetest::heldBytes() - before;
    EXPECT_LE(held, 4 * body.size()) << held / body.size() << " times the reply";

    ASSERT_EQ(read.size(), 2u * kPages);
    const std::string whole(ext.begin() + 8, ext.end());
    // Samples the first and last page of each kind: 0 and 398 are text pages, 1 and 399 survey
    // pages.
    for (std::uint32_t p : {0u, 1u, 2 * kPages - 2, 2 * kPages - 1}) {
        SCOPED_TRACE(p);
        const auto& page = read[p];
        if (p % 2 == 0) {
            EXPECT_EQ(page.type(), "T");
            EXPECT_EQ(page.title(), whole);
            EXPECT_EQ(page.content(), whole);
            EXPECT_FALSE(page.survey);
            continue;
        }
        EXPECT_EQ(page.type(), "answer");
        ASSERT_TRUE(page.survey);
        const auto& questions = page.survey->questions;
        ASSERT_EQ(questions.size(), kQuestions);
        for (std::uint32_t q : {0u, 1u, kQuestions - 1}) {
            EXPECT_EQ(questions[q].col, "c" + std::to_string(q));
            ASSERT_EQ(questions[q].options.size(), 2u);
            EXPECT_EQ(questions[q].options[1].cellText, "否");
        }
        // Row 499 opened the last question, so its number stays, although the rows run on to 999.
        EXPECT_EQ(page.survey->sn, std::to_string(kQuestions - 1));
    }
}

} // namespace

namespace {

// Keeps every outcome in order, so a test can check how often the view reported as well as what it
// reported.
class AgreementDelegate : public DelistingPermissionDelegate {
public:
    std::vector<bool> outcomes;
    void delistingPermission(DelistingPermissionBaseView&, bool complete) override { outcomes.push_back(complete); }
};

TEST_F(PermissionTest, AWebAgreementThatFailsToLoadOffersARetry) {
    html::WebPolicy::setHostSource([] { return std::vector<std::string>{}; });
    AgreementDelegate delegate;
    // The view stands alone here, without the permission page, so its outcomes reach the recording
    // delegate directly.
    auto web = std::make_shared<DelistingPermissionHtmlView>(pageFrame);
    web->setDelistingDelegate(&delegate);
    phone.window->addSubview(web);
    web->setUrl("http://127.0.0.1:" + std::to_string(server.port()) + "/web/calculator.html");
    ASSERT_TRUE(waitFor([&] { return modals.top() != nullptr; }));
    EXPECT_EQ(modals.top()->message(), DelistingPermissionHtmlView::kLoadFailedText);
    EXPECT_EQ(modals.top()->buttons(), (std::vector<std::string>{"重试", "取消"}));
    EXPECT_FALSE(web->okButton().isEnabled());
    shot("permission-web-failed");
    // The network is back: the retry loads the page and the agreement can be accepted.
    html::WebPolicy::setHostSource([] { return std::vector<std::string>{"127.0.0.1"}; });
    ASSERT_TRUE(modals.press("重试"));
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return web->isLoaded(); }, 30));
    EXPECT_TRUE(web->okButton().isEnabled());
    // Neither the failed load nor the successful retry counts as an answer; the customer has not
    // decided yet.
    EXPECT_TRUE(delegate.outcomes.empty());
    // A failure the customer does not retry declines the agreement.
    html::WebPolicy::setHostSource([] { return std::vector<std::string>{}; });
    // The wait below only asks for an alert of any kind, so no earlier one may remain.
    modals.clear();
    web->setUrl("http://127.0.0.1:" + std::to_string(server.port()) + "/web/calculator.html");
    ASSERT_TRUE(waitFor([&] { return modals.top() != nullptr; }));
    ASSERT_TRUE(modals.press("取消"));
    EXPECT_EQ(delegate.outcomes, std::vector<bool>{false});
    // The window still holds the view after this test's locals are gone, so the view must let go
    // of the delegate on the stack.
    web->setDelistingDelegate(nullptr);
}

} // namespace
