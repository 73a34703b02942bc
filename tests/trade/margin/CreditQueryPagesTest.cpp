// The credit account's query pages against the demo counter: the assets
// list of captions and values, and the contract and securities grids with
// their exact requests and hidden columns.
#include "support/ClientWait.h"
#include "MarginOnFirmsim.h"

#include "foundation/Date.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/margin/SMQueryBDView.h"
#include "trade/margin/SMQueryCreditView.h"
#include "trade/margin/SMQueryDBPView.h"
#include "trade/margin/SMQueryHadPCView.h"
#include "trade/margin/SMQueryPCView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace {

using margintest::MarginOnFirmsim;
using firmsim::RecordSet;
using firmsim::FieldType;

// Opens the credit account's query pages and compares their requests, titles and cells with the
// demo counter's data. The assets page turns one record on its side, into parallel lists of
// captions and values, and asks when built; the other pages are grids that are started with
// prepareSomething(). Tests that need special data change the reply or the books before the page
// is opened. Dates are counted back from now, with kDay as a day in seconds.
constexpr double kDay = 86400;

std::int32_t dayBefore(int days) {
    return foundation::text::intValue(
        UISelectDateView::dateText(foundation::Date::now().addingTimeInterval(-kDay * days)));
}

bool has(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

class CreditQueryPagesTest : public MarginOnFirmsim {
protected:
    template <class Page>
    std::shared_ptr<Page> open() {
        auto page = std::make_shared<Page>(pageFrame);
        phone.window->addSubview(page);
        phone.window->layoutIfNeeded();
        return page;
    }
    // Asks the page for the cell directly, in section 0, and finds the label by its tag. A missing
    // tag or a view that is no label gives "<no label>", so the comparison fails with a readable
    // value; the cell itself has to exist.
    std::string cellText(SMQueryCreditView& page, int row, int tag) {
        auto cell = page.cellForRowAtIndexPath(page.m_tableView(), {0, row});
        auto* label = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(tag));
        return label ? label->text() : "<no label>";
    }
};

TEST_F(CreditQueryPagesTest, CreditAssetsShowCaptionsBesideTheirValues) {
    auto page = open<SMQueryCreditView>();
    ASSERT_TRUE(waitFor([&] { return !page->m_titleArray().empty(); }));
    EXPECT_EQ(sent("600", "74", "moneytype"), "0");
    const auto& titles = page->m_titleArray();
    ASSERT_EQ(titles.size(), page->m_valueArray().size());
    EXPECT_EQ(page->numberOfRowsInSection(page->m_tableView(), 0), int(titles.size()));
    // The demo customer owes 15000 of financing on a 500000 line.
    const auto at = [&](const std::string& title) {
        const auto it = std::find(titles.begin(), titles.end(), title);
        return it == titles.end() ? std::string("<none>") : page->m_valueArray()[std::size_t(it - titles.begin())];
    };
    EXPECT_EQ(at("融资额度"), "500000.00");
    EXPECT_EQ(at("融资负债"), "15000.00");
    EXPECT_EQ(at("可用融资额度"), "485000.00");
    EXPECT_EQ(cellText(*page, 0, SMQueryCreditView::kCaptionTag), titles[0]);
    EXPECT_EQ(cellText(*page, 0, SMQueryCreditView::kValueTag), page->m_valueArray()[0]);
    shot("margin-credit-assets");
}

TEST_F(CreditQueryPagesTest, CreditAssetsTakeTheFirstRecordAndKeepCaptionsWithout) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> values;
    };
    const std::vector<Case> cases = {
        {"two records", {{"1.00", "2.00"}, {"3.00", "4.00"}}, {"1.00", "2.00"}},
        {"no record", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler runs later, when the page asks, and keeps its own copy of the rows. The
        // second column has no caption, which has to come out as an empty title and not be
        // skipped.
        server.handlers().set("600", "74", [rows = c.rows](const firmsim::Call&) {
            RecordSet set;
            set.column("fundbal", FieldType::Unicode, "资金余额").column("nodesc", FieldType::Unicode);
            for (const auto& row : rows) set.row({row[0], row[1]});
            return firmsim::Reply::ok({set});
        });
        auto page = open<SMQueryCreditView>();
        ASSERT_TRUE(waitFor([&] { return !page->m_titleArray().empty(); }));
        EXPECT_EQ(page->m_titleArray(), (std::vector<std::string>{"资金余额", ""}));
        EXPECT_EQ(page->m_valueArray(), c.values);
        // Without a record the captions stay while the value list is empty, so the page must
        // answer a row beyond that list with blank text.
        EXPECT_EQ(cellText(*page, 1, SMQueryCreditView::kValueTag), c.values.empty() ? "" : c.values[1]);
        page->removeFromSuperview();
    }
}

TEST_F(CreditQueryPagesTest, GridPagesSendTheirRequestAndHideTheirColumns) {
    struct Case {
        // Each entry builds its own page type and hands it back as SMTradeQueryView, so one loop
        // can check them all.
        std::function<std::shared_ptr<SMTradeQueryView>()> open;
        const char* mfunc;
        const char* sfunc;
        std::vector<std::pair<const char*, const char*>> pairs;
        std::vector<std::string> shown, hidden;
    };
    const std::vector<Case> cases = {
        {[&] { return open<SMQueryBDView>(); }, "500", "77",
         {{"creditid", "0"}, {"rzrq", "1"}, {"position", "poststr"}, {"count", "9999"}, {"qryflag", "1"},
          {"poststr", ""}},
         {"交易市场", "融券状态"}, {"定位串"}},
        {[&] { return open<SMQueryDBPView>(); }, "500", "78", {{"creditid", "0"}, {"rzrq", "1"}, {"count", "9999"}},
         {"交易市场", "折算率"}, {}},
        {[&] { return open<SMQueryPCView>(); }, "500", "72", {{"creditid", "0"}, {"moneytype", "0"}, {"rzrq", "1"}},
         {"合约编号", "未还金额"}, {"市场", "合约状态"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mfunc) + "/" + c.sfunc);
        auto page = c.open();
        foundation::RunLoop::main().advance(1);
        ASSERT_TRUE(testsupport::waitForIdle());
        // Each case has its own function number, so the tally can be compared with zero. Advancing
        // the loop first lets a timed request go out and be counted.
        EXPECT_EQ(answered(c.mfunc, c.sfunc), 0); // the sub-menu asks
        page->prepareSomething();
        ASSERT_TRUE(waitFor([&] { return page->rowCount() > 0; }));
        for (const auto& [name, value] : c.pairs) EXPECT_EQ(sent(c.mfunc, c.sfunc, name), value) << name;
        ASSERT_NE(page->grid().lockTitleBar(), nullptr);
        EXPECT_EQ(page->grid().lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
        const auto& titles = page->grid().titleBar().titles();
        for (const auto& title : c.shown) EXPECT_TRUE(has(titles, title)) << title;
        for (const auto& title : c.hidden) EXPECT_FALSE(has(titles, title)) << title;
        // The stock code stays in the row as its second cell, whatever the title bars show.
        EXPECT_EQ(page->grid().getRowData(0)->at(1), page->record(0).at("stkcode"));
        shot(std::string("margin-credit-") + c.sfunc);
        page->removeFromSuperview();
    }
}

TEST_F(CreditQueryPagesTest, ClosedContractsOfTheLastWeekThenOfANewRange) {
    books->with([](firmsim::counter::Counter& c) {
        for (auto& customer : c.customers()) {
            if (!customer.margin) continue;
            auto& contracts = customer.credit.contracts;
            for (int days : {2, 20}) {
                // Each copy takes the first contract's data under a new number, 80002 or 800020,
                // and is fully repaid because the repaid amount equals the amount. Two days ago
                // falls in the default week; twenty days ago does not.
                firmsim::counter::CreditContract closed = contracts.front();
                closed.sno = "8000" + std::to_string(days);
                closed.opendate = std::to_string(dayBefore(days));
                closed.repaidAmount = closed.amount;
                contracts.push_back(closed);
            }
        }
    });
    auto page = open<SMQueryHadPCView>();
    page->prepareSomething();
    ASSERT_TRUE(waitForAnswer([&] { return answered("600", "72") == 1; }));
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 1; }));
    EXPECT_EQ(sent("600", "72", "strdate"), std::to_string(dayBefore(7)));
    EXPECT_EQ(sent("600", "72", "enddate"), std::to_string(UISelectDateView::todayNumber()));
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"rzrq", "1"}, {"creditid", "0"}, {"moneytype", "0"}, {"lifestatus", "1"}, {"count", "1000"}})
        EXPECT_EQ(sent("600", "72", name), value) << name;
    EXPECT_EQ(page->record(0).at("sno"), "80002");
    EXPECT_FALSE(has(page->grid().titleBar().titles(), "合约状态"));

    const auto now = foundation::Date::now();
    // From 30 to 10 days ago takes in the contract of day 20 and leaves out that of day 2.
    page->dateBar().setStartDate(now.addingTimeInterval(-kDay * 30), now.addingTimeInterval(-kDay * 10));
    page->dateBar().queryData();
    ASSERT_TRUE(waitForAnswer([&] { return answered("600", "72") == 2; }));
    // Both ranges give a single row, so the row count alone would be met by the old one; the
    // contract number shows that the new reply is in.
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 1 && page->record(0).at("sno") == "800020"; }));
    shot("margin-closed-contracts");
}

} // namespace
