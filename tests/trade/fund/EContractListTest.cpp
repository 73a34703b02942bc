// The fund e-contract list and the signed-contract list against the demo
// counter: columns and hidden fields, what a tapped fund does by its state,
// the end of the wizard, and the documents of a signed contract.
#include "EContractOnFirmsim.h"

#include "firmsim/counter/CounterReplies.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/fund/econtract/EContractQueryView.h"
#include "trade/fund/econtract/EContractSignView.h"
#include "trade/products/JNPopupMenu.h"
#include "ui/HtmlPopupWindow.h"
#include "ui/WebView.h"

using econtracttest::EContractOnFirmsim;

namespace {

// Builds a record set whose fields are all text. The column's third argument is its title:
// "taname" gets "基金公司", other columns keep their field name, so one that a page failed to hide
// would turn up in the title bar as "fxjss" or the like. Each row must give its cells in the order
// of the names.
firmsim::RecordSet textSet(const std::vector<std::string>& names, const std::vector<std::vector<std::string>>& rows) {
    firmsim::RecordSet set;
    for (const auto& name : names) set.column(name, firmsim::FieldType::Unicode, name == "taname" ? "基金公司" : name);
    for (const auto& row : rows) {
        std::vector<firmsim::Cell> cells;
        for (const auto& text : row) cells.emplace_back(text);
        set.row(std::move(cells));
    }
    return set;
}

class EContractListTest : public EContractOnFirmsim {
protected:
    template <class Page>
    std::shared_ptr<Page> open(const char* mfunc, const char* sfunc) {
        // Counted before the page exists, so an answer to an earlier request of the same function
        // cannot end the wait below.
        const int before = answered(mfunc, sfunc);
        auto page = std::make_shared<Page>(pageFrame);
        phone.window->addSubview(page);
        page->prepareSomething();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(waitForAnswer([&] { return answered(mfunc, sfunc) > before; }));
        // The count tells that the counter answered, not that the page has drawn the rows; callers
        // still wait for the row count they need.
        phone.advance(0.5);
        phone.window->layoutIfNeeded();
        return page;
    }
};

TEST_F(EContractListTest, FundListShowsTheContractStateAndKeepsHiddenFields) {
    auto page = open<EContractSignView>("500", "245");
    ASSERT_TRUE(waitFor([&] { return page->table().rowCount() == 7; }));
    EXPECT_EQ(page->table().lockTitleBar()->titles().front(), "基金名称"); // name and code share the locked column
    EXPECT_EQ(page->table().titleBar().titles(),
              (std::vector<std::string>{"基金公司", "合同状态", "风险等级", "基金状态", "风险确认"}));
    const auto row = page->table().getRowData(0);
    ASSERT_TRUE(row);
    // The locked column takes two cells of a row, name at 0 and code at 1, under one title. The
    // other titles are thus shifted by two: "合同状态" is the second title of the bar and its text is
    // at 3.
    EXPECT_EQ(row->at(0), "岚峰成长混合");
    EXPECT_EQ(row->at(1), "990101");
    EXPECT_EQ(row->at(3), "未签署");
    const auto& record = page->ccDataArray()[0];
    // Looked up by field name in the page's own records, since these fields have no title. Only
    // their presence is checked, not their values.
    for (const char* hidden : {"isqs", "ofstatus", "iskh", "tacode", "ectype", "risklevel"})
        EXPECT_TRUE(record.count(hidden)) << hidden;
    EXPECT_EQ(page->riskType(), "1"); // no grade yet: the questionnaire first
    EXPECT_EQ(page->dzhetype(), "1");
    EXPECT_EQ(page->riskLevel(), "");
    shot("econtract-fund-list");
}

TEST_F(EContractListTest, ATappedFundActsByItsState) {
    // The three rows differ in "isqs" and "ofstatus": signed with status 2, signed with status 0,
    // and not signed. They leave out the agreement and questionnaire fields on purpose.
    const std::vector<std::string> names = {"ofname", "ofcode", "tacode", "taname", "ofstatus", "isqs", "iskh", "risktype"};
    server.handlers().setReply(
        "500", "245",
        firmsim::Reply::ok({textSet(names, {{"甲基金", "100001", "98", "岚峰基金", "2", "1", "1", "0"},
                                            {"乙基金", "100002", "98", "岚峰基金", "0", "1", "1", "0"},
                                            {"丙基金", "100003", "33", "鹭岑基金", "1", "", "0", "1"}})}));
    auto page = open<EContractSignView>("500", "245");
    ASSERT_TRUE(waitFor([&] { return page->table().rowCount() == 3; }));

    page->rowSelected(0); // signed, neither on offer nor open: no purchase offered
    EXPECT_EQ(alertTitled("温馨提示"), "您的电子合同已签署。");
    // Signed like the first fund, but with status 0, which brings the purchase question in place
    // of the plain notice.
    page->rowSelected(1);
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->tag(), EContractSignView::kSignedTag);
    EXPECT_EQ(modals.top()->buttons(), (std::vector<std::string>{"确认", "取消"}));
    EXPECT_EQ(modals.top()->message(), EContractSignView::kBuyQuestion);
    // Button 1 is "取消", so the question goes away without a purchase.
    modals.press(1);

    // Not signed: the wizard, whose record lacks what the reply did not carry.
    const auto record = page->wizardRecord(2);
    // The whole map is compared, so an extra key fails too. The reply's "risktype" arrives as
    // "riskinvest", while "riskexam" and "dzhetype" are absent, not empty.
    EXPECT_EQ(record, (EContractSignController::Record{{"ofcode", "100003"}, {"ofname", "丙基金"}, {"tacode", "33"},
                                                        {"taname", "鹭岑基金"}, {"iskh", "0"}, {"riskinvest", "1"}}));
    page->rowSelected(2); // no trade login here: nothing happens
    // Row 3 is one past the last of three rows. The index stays at 2 from the tap before, so a row
    // out of range does not replace the selection.
    page->rowSelected(3);
    EXPECT_EQ(page->m_nIndex(), 2);
    EXPECT_EQ(modals.top(), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // The wizard's end: completed offers the purchase ("取消" lists again),
    // closed lists again at once.
    const int before = answered("500", "245");
    // Called directly, as the wizard would through its delegate, so no wizard has to be pushed.
    // The count was taken once: the first new listing makes it before + 1, the second before + 2.
    page->EContractProcessComplete(true);
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->tag(), EContractSignView::kCompletedTag);
    shot("econtract-fund-list-buy");
    modals.press(1);
    EXPECT_TRUE(waitForAnswer([&] { return answered("500", "245") == before + 1; }));
    page->EContractProcessComplete(false);
    EXPECT_TRUE(waitForAnswer([&] { return answered("500", "245") == before + 2; }));
}

TEST_F(EContractListTest, ASignedContractShowsItsDocuments) {
    // The port is known only at run time, so the addresses are put together here. Their host is
    // the one the fixture enters as trusted.
    const std::string risk = "http://127.0.0.1:" + std::to_string(server.port()) + "/web/risk.html";
    const std::string contract = "http://127.0.0.1:" + std::to_string(server.port()) + "/web/contract.html";
    server.handlers().setReply(
        "500", "255",
        firmsim::Reply::ok({textSet({"fundname1", "fundcode1", "taname", "fxjss", "cpht"},
                                    {{"岚峰成长混合", "990101", "岚峰基金", risk, contract},
                                     {"鹭岑纯债A", "990202", "鹭岑基金", risk, ""}})}));
    auto page = open<EContractQueryView>("500", "255");
    ASSERT_TRUE(waitFor([&] { return page->table().rowCount() == 2; }));
    phone.window->layoutIfNeeded();
    // The document addresses came in the reply but give no column; the request names both in
    // "unlist".
    EXPECT_EQ(page->table().titleBar().titles(), std::vector<std::string>{"基金公司"});
    EXPECT_EQ(sent("500", "255", "unlist"), "|fxjss|cpht|");

    page->rowSelected(0);
    ASSERT_TRUE(page->popupMenu().isShowing());
    ASSERT_EQ(page->popupMenu().items().size(), 2u);
    EXPECT_EQ(page->popupMenu().items()[0]->title, "风险揭示书");
    EXPECT_EQ(page->popupMenu().items()[1]->width, 120);
    shot("econtract-query-menu");
    // Item 1 is the contract, so the window must show the second address and not the risk
    // disclosure's.
    page->popupMenu().items()[1]->performAction();
    page->popupMenu().dismiss();
    ASSERT_NE(page->documentWindow(), nullptr);
    EXPECT_EQ(page->documentWindow()->margin(), 0);
    EXPECT_EQ(page->documentWindow()->webView().url(), contract);
    EXPECT_TRUE(waitFor([&] { return !page->documentWindow()->webView().isLoading(); }));
    shot("econtract-query-contract");
    // The window must be gone before the next row is tried, or the null check below would find the
    // old one.
    page->documentWindow()->close();
    phone.advance(1);

    page->rowSelected(1);
    // Called without the menu; the document is taken from the row selected last, here the one with
    // an empty "cpht".
    page->clickCpht(); // no contract address: nothing
    EXPECT_EQ(page->documentWindow(), nullptr);
    page->clickFxjss();
    ASSERT_NE(page->documentWindow(), nullptr);
    EXPECT_EQ(page->documentWindow()->webView().url(), risk);
}

TEST_F(EContractListTest, ListErrorsAreShown) {
    // Set before the page opens, because opening it sends the list request.
    server.handlers().setReply("500", "245", firmsim::counter::refusal("系统维护中"));
    auto page = open<EContractSignView>("500", "245");
    EXPECT_EQ(alertTitled("错误提示"), "系统维护中");
    EXPECT_EQ(page->table().rowCount(), 0);
}

} // namespace
