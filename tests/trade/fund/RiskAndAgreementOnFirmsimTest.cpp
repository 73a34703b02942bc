// The risk questionnaire, its grades and the e-signature agreement against
// the demo counter: the customer answers, reads the grade and signs once.
#include "trade/stock/StockOnFirmsim.h"

#include "firmsim/counter/CounterReplies.h"
#include "html/WebPolicy.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/fund/econtract/EContractPromiseQueryView.h"
#include "trade/fund/econtract/EContractPromiseSignView.h"
#include "trade/fund/econtract/FundRiskTestView.h"
#include "trade/fund/econtract/RiskTestQueryView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/WebView.h"

namespace {

// Walks the risk questionnaire and the signing agreement as the customer would, and checks both
// what a page shows and what the demo counter was sent. open() adds a page to the phone's window,
// lays it out and then calls prepareSomething(), so a test starts with the page on screen. Answers
// come in later, so the tests wait for a state, a row or a button before they read what depends on
// one. Prepared replies are set on the server before the page opens, so that its first request
// already meets them.
class RiskAndAgreementTest : public stocktest::StockOnFirmsim {
protected:
    template <class Page>
    std::shared_ptr<Page> open() {
        auto page = std::make_shared<Page>(pageFrame);
        phone.window->addSubview(page);
        phone.window->layoutIfNeeded();
        page->prepareSomething();
        return page;
    }
    std::string alertTitled(const std::string& title) {
        // Without the expected alert the result is a marker such as "<no 温馨提示>", which makes the
        // caller's comparison fail with the missing title in view. The message is copied before
        // button 0 is pressed, as the modal need not outlast the press.
        if (!waitFor([&] { return modals.top() && modals.top()->title() == title; })) return "<no " + title + ">";
        const std::string message = modals.top()->message();
        modals.press(0);
        return message;
    }
    std::string fundid() { return customer().mainFund().fundid; }
};

TEST_F(RiskAndAgreementTest, QuestionnaireAnswersAreGradedAndListed) {
    auto page = open<FundRiskTestView>();
    EXPECT_EQ(page->m_bState(), 0);
    EXPECT_EQ(answered("500", "160"), 0); // the introduction first
    shot("risk-test-intro");
    page->startTest();
    ASSERT_TRUE(waitFor([&] { return page->m_bState() == 1; }));
    ASSERT_EQ(page->dataArray().size(), 5u);
    EXPECT_EQ(page->dataArray()[4].options.size(), 4u);
    // The section is the question and row 0 its text; the options start at row 1. A row past the
    // last option reads as an empty string.
    EXPECT_EQ(page->getTextInIndexPath({0, 0}), "您的年龄是？");
    EXPECT_EQ(page->getTextInIndexPath({0, 1}), "60岁以上");
    EXPECT_EQ(page->getTextInIndexPath({0, 9}), "");

    // Unanswered questions 2 and 4: the first is named, nothing is sent.
    for (int q : {0, 2, 4}) page->chooseRow({q, 1});
    page->riskTestSubmit();
    EXPECT_EQ(alertTitled("温馨提示"), "第2道题未答,请完成答题后提交");
    EXPECT_EQ(answered("500", "161"), 0);

    // A second choice replaces the first.
    page->chooseRow({0, 2});
    page->chooseRow({0, 3});
    for (int q : {1, 3}) page->chooseRow({q, 3});
    page->chooseRow({4, 4});
    page->chooseRow({1, 0}); // the question's own row chooses nothing
    // Each entry is the chosen row less one. Section 0 went from row 2 to row 3 and holds 2,
    // section 2 keeps row 1 from the first attempt and holds 0, and section 4 took row 4 and holds
    // 3.
    EXPECT_EQ(page->selectIndexArray(), (std::vector<int>{2, 2, 0, 2, 3}));
    phone.window->layoutIfNeeded();
    shot("risk-test-questions");
    page->riskTestSubmit();
    EXPECT_EQ(alertTitled("温馨提示"), "风险测评已提交，请在风险测评查询菜单中查询结果！");
    EXPECT_EQ(page->m_bState(), 0);
    const std::string f = fundid();
    EXPECT_EQ(sent("500", "161", "count"), "5");
    // Each answer ends in '|'. Its fourth field is the question's number, the fifth the option's
    // letter (index 2 gives C, 0 gives A, 3 gives D) and the sixth its place: 0 for the first
    // question, 2 for the last, 1 for those between.
    EXPECT_EQ(sent("500", "161", "ans"),
              "0," + f + ", ,1,C,0,|0," + f + ", ,2,C,1,|0," + f + ", ,3,A,1,|0," + f + ", ,4,C,1,|0," + f +
                  ", ,5,D,2,|");

    // "接受" again shows the loaded questions, all answers cleared, no request.
    page->startTest();
    EXPECT_EQ(page->m_bState(), 1);
    EXPECT_EQ(page->selectIndexArray(), (std::vector<int>(5, -1)));
    EXPECT_EQ(answered("500", "160"), 1);

    auto query = open<RiskTestQueryView>();
    ASSERT_TRUE(waitFor([&] { return query->table().rowCount() == 1; }));
    const auto row = query->table().getRowData(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(3), "14"); // 3 + 3 + 1 + 3 + 4
    EXPECT_EQ(row->at(4), "激进型");
    EXPECT_EQ(sent("500", "162", "count"), "1000");
    shot("risk-test-query");
}

TEST_F(RiskAndAgreementTest, AnEmptyQuestionnaireSendsNoAnswers) {
    firmsim::RecordSet empty;
    for (const char* name : {"SURVEY_COL", "SURVEY_COL_TEXT", "SURVEY_CELL", "SURVEY_CELL_TEXT"})
        empty.column(name, firmsim::FieldType::Unicode);
    server.handlers().setReply("500", "160", firmsim::Reply::ok({empty}));
    auto page = open<FundRiskTestView>();
    page->startTest();
    ASSERT_TRUE(waitFor([&] { return page->m_bState() == 1; }));
    // With no question left open there is nothing for the page to stop at, so the request goes out
    // with count 0 and empty answers. The refusal leaves the page at state 1, where an accepted
    // submission puts it back to 0.
    page->riskTestSubmit();
    // The demo counter wants its five answers: its refusal is shown.
    EXPECT_EQ(alertTitled("错误提示"), "第1题未作答");
    EXPECT_EQ(sent("500", "161", "count"), "0");
    EXPECT_EQ(sent("500", "161", "ans"), "");
    EXPECT_EQ(page->m_bState(), 1);
}

TEST_F(RiskAndAgreementTest, TextAgreementIsSignedOnceAndListed) {
    auto page = open<EContractPromiseSignView>();
    ASSERT_TRUE(waitFor([&] { return page->acceptButton() != nullptr; }));
    EXPECT_EQ(page->_showType(), 0);
    ASSERT_NE(page->titleLabel(), nullptr);
    EXPECT_EQ(page->titleLabel()->text(), "电子签名约定书");
    EXPECT_EQ(page->acceptButton()->frame(), (gfx::Rect{110, 335, 100, 30}));
    EXPECT_EQ(page->viewWithTag(EContractPromiseSignView::kTextViewTag)->frame().y(),
              page->titleLabel()->frame().maxY() + 10);
    shot("econtract-promise-text");

    page->okClick();
    page->okClick(); // a second tap while the first is under way sends nothing
    EXPECT_EQ(alertTitled("温馨提示"), "电子签名约定书签署委托提交成功");
    EXPECT_FALSE(page->acceptButton()->isEnabled());
    // This third tap comes after the success, when the button is disabled. Advancing the loop and
    // waiting for idle give a stray request time to reach the counter, so the tally of one covers
    // all three taps.
    page->okClick();
    foundation::RunLoop::main().advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "217"), 1);

    auto query = open<EContractPromiseQueryView>();
    ASSERT_TRUE(waitFor([&] { return query->table().rowCount() == 1; }));
    EXPECT_EQ(query->table().getRowData(0)->at(1), "电子签名约定书");
    EXPECT_EQ(sent("500", "219", "ectype"), "3");
    shot("econtract-promise-query");
}

TEST_F(RiskAndAgreementTest, AFailedSigningLetsTheCustomerTryAgain) {
    server.handlers().setReply("500", "217", firmsim::counter::refusal("系统繁忙"));
    auto page = open<EContractPromiseSignView>();
    ASSERT_TRUE(waitFor([&] { return page->acceptButton() != nullptr; }));
    page->okClick();
    EXPECT_EQ(alertTitled("错误提示"), "系统繁忙");
    EXPECT_TRUE(page->acceptButton()->isEnabled());
}

TEST_F(RiskAndAgreementTest, AgreementLayoutFollowsTheReplyType) {
    struct Case {
        const char* type;
        std::string webaddr;
        bool web;
        bool button;
    };
    // The demo server is a trusted web host here, as the app's servers are.
    foundation::UserDefaults::standard().setString(html::WebPolicy::kTrustedWebHostsSetting, "127.0.0.1");
    const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/web/agreement.html";
    // Type W with an address brings up the web view and the button. W without an address and X
    // with one show neither, so the type and the address both count.
    for (const Case& c : {Case{"W", address, true, true}, Case{"W", "", false, false}, Case{"X", address, false, false}}) {
        SCOPED_TRACE(std::string(c.type) + " " + c.webaddr);
        firmsim::RecordSet set;
        for (const char* name : {"type", "title", "content", "webaddr"}) set.column(name, firmsim::FieldType::Unicode);
        set.row({std::string(c.type), std::string(), std::string(), c.webaddr});
        server.handlers().setReply("500", "301", firmsim::Reply::ok({set}));
        // The tally runs on across the cases, so each case waits for it to rise above its own
        // starting value.
        const int before = answered("500", "301");
        auto page = open<EContractPromiseSignView>();
        ASSERT_TRUE(waitForAnswer([&] { return answered("500", "301") > before; }));
        // A view that stays absent cannot be waited for. The loop is advanced after the answer so
        // that the page can take it in before the null checks.
        foundation::RunLoop::main().advance(1);
        EXPECT_EQ(page->webView() != nullptr, c.web);
        EXPECT_EQ(page->acceptButton() != nullptr, c.button);
        if (c.web) {
            ASSERT_NE(page->webView(), nullptr);
            EXPECT_EQ(page->_showType(), 1);
            EXPECT_EQ(page->webView()->frame(), (gfx::Rect{0, 0, 320, 330}));
            EXPECT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
            EXPECT_EQ(page->webView()->lastError(), "");
            shot("econtract-promise-web");
        }
        page->removeFromSuperview();
    }
    foundation::UserDefaults::standard().removeObjectForKey(html::WebPolicy::kTrustedWebHostsSetting);
}

} // namespace
