/*
 * Drives the two-pane record table through a simulated phone window and checks what a user would
 * see and touch. Test records go into one shared row list; the table reads that list, sizes rows
 * from the records, and draws the first column in the title pane and the remaining columns in the
 * field pane. The fixture builds the table, then each test changes rows, offsets, selection or
 * paging and compares both panes. Two plain tests check the records alone, covering their measured
 * height and their text by column id.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MarketTestSupport.h"
#include "market/IntentFieldView.h"
#include "market/IntentQuotedRecord.h"
#include "market/KTUITableView.h"
#include "market/ResearchFieldView.h"
#include "market/ResearchTitleView.h"
#include "market/RukRefreshTableHeaderView.h"
#include "market/StockResearchRecord.h"

namespace {

std::shared_ptr<StockResearchRecord> report(std::string title, std::string level, std::string source = "中信证券") {
    auto r = std::make_shared<StockResearchRecord>();
    r->rid = "1";
    r->title = std::move(title);
    r->date = "2026-12-01";
    r->level = std::move(level);
    r->source = std::move(source);
    return r;
}

// The widths add up to 320, the width of the table frame, so the field pane gets exactly the 107
// left over by the title column. The last number in each entry is the column id. Ids 14 and 17
// have no plain text in valToText for a research record.
std::vector<KTUITableViewField> researchColumns() {
    return {{213, "标题", false, 0, 14}, {107, "机构评级", false, 0, 17}};
}

TEST(ResearchRecordTest, HeightComesFromTheWrappedTitleAndIsKept) {
    markettest::PhoneWindow phone;
    StockResearchRecord none;
    EXPECT_EQ(none.calcHeight(), 30);
    auto shortOne = report("短", "买入");
    auto longOne = report("贵州茅台年报点评：高端酒龙头地位稳固，业绩持续超预期，渠道改革成效显著，维持买入评级", "买入");
    const double h1 = shortOne->calcHeight();
    const double h2 = longOne->calcHeight();
    EXPECT_GT(h1, 30);
    EXPECT_GT(h2, h1);
    // The title wraps at two thirds of 320 less 12, about 201.3 points. Short titles and long
    // titles share that width, so only the number of wrapped lines drives the height, and a fixed
    // 30 is added to it.
    EXPECT_DOUBLE_EQ(longOne->textSize().width, 320.0 / 3 * 2 - 12);
    EXPECT_DOUBLE_EQ(h1, shortOne->textSize().height + 30);
    shortOne->title = std::string(200, 'y');
    EXPECT_EQ(shortOne->calcHeight(), h1); // cached
}

TEST(ResearchRecordTest, ColumnTextsByIdForBothKinds) {
    auto r = report("t", "增持", "国泰君安");
    IntentQuotedRecord q;
    EXPECT_EQ(q.valToText(3), "0");
    q.orderID = "A1";
    q.sname = "某某股份";
    q.volume = 1500;
    q.cbs = 'B';
    q.bsName = "买入";
    q.refTime = "10:00";
    // An empty optional means the record kind has no text for that id, which differs from an empty
    // string. Ids 15 and 16 belong to research records only, while 0, 2, 3, 7 and 13 belong to
    // quotes only. Id 6 stays empty for a quote even though cbs is set; the direction text comes
    // from bsName under id 7.
    struct Case {
        int id;
        std::optional<std::string> research, intent;
    } cases[] = {{0, {}, "A1"},  {2, {}, "某某股份"},     {3, {}, "1500"}, {6, {}, {}},
                 {7, {}, "买入"}, {13, {}, "10:00"},      {14, {}, {}},    {15, "增持", {}},
                 {16, "国泰君安", {}}, {17, {}, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(r->valToText(c.id), c.research) << c.id;
        EXPECT_EQ(q.valToText(c.id), c.intent) << c.id;
    }
}

class KTUITableViewTest : public ::testing::Test {
protected:
    markettest::PhoneWindow phone;
    std::shared_ptr<KTUITableView> table;
    // Shared with the table, so a test can replace an element here later and see it after an
    // update without calling setData again.
    std::shared_ptr<KTUITableRecords> rows = std::make_shared<KTUITableRecords>();
    struct Taps : KTUITableViewDelegate {
        std::vector<std::pair<ui::TableView*, int>> seen;
        void tableViewDidSelectRow(KTUITableView&, ui::TableView& pane, ui::IndexPath p) override {
            seen.emplace_back(&pane, p.row);
        }
    } taps;

    // Fill rows before calling this, because the update that builds the visible rows runs inside
    // it. A test that changes rows afterwards has to repeat UpdateTableView and layoutTree itself.
    void make(std::vector<KTUITableViewField> columns, gfx::Rect frame = {0, 20, 320, 400}) {
        table = ui::View::create<KTUITableView>(frame, std::move(columns));
        table->setDelegate(&taps);
        table->setData(rows);
        phone.window->addSubview(table);
        phone.window->layoutTree();
        table->UpdateTableView();
        phone.window->layoutTree();
    }
    // Ratings repeat every five rows, so rows 0 to 4 show each rating once and row 5 starts again
    // with the first.
    void fillReports(int n) {
        const char* levels[] = {"买入", "卖出", "增持", "推荐", "中性"};
        for (int i = 0; i < n; ++i)
            rows->push_back(report("研究报告第" + std::to_string(i + 1) + "篇：行业景气度回升，公司盈利能力改善",
                                   levels[i % 5]));
    }
    // Gives null when the pane has no cell for the row or the cell is of another type. Callers
    // that dereference the result directly depend on the row having a live cell.
    KTUIBaseTableViewCell* cell(ui::TableView& pane, int row) {
        return dynamic_cast<KTUIBaseTableViewCell*>(pane.cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0)));
    }
    // The row rectangle is in content coordinates, so the scroll offset is subtracted to get a
    // point in the visible pane. A row centred at 500 with the pane scrolled by 120 is tapped at
    // 380.
    void tapRow(ui::TableView& pane, int row) {
        const gfx::Rect r = pane.rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0));
        phone.driver->tapAt(&pane, {r.midX() - pane.contentOffset().x, r.midY() - pane.contentOffset().y});
    }
};

TEST_F(KTUITableViewTest, NoRecordsStillShowsBothHeaderBars) {
    table = ui::View::create<KTUITableView>(gfx::Rect{0, 20, 320, 400}, researchColumns());
    phone.window->addSubview(table);
    phone.window->layoutTree();
    table->UpdateTableView();
    EXPECT_EQ(table->tableViewTitle().numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->tableViewTitle().headerViewForSection(0), &table->bkViewTitle());
    EXPECT_EQ(table->tableViewField().headerViewForSection(0), &table->bkViewField());
    // The first column heads the title pane, so only the second of the two columns gets a button.
    ASSERT_EQ(table->headerButtons().size(), 1u);
    EXPECT_EQ(table->headerButtons()[0]->currentTitle(), "机构评级");
    EXPECT_FALSE(table->headerButtons()[0]->isEnabled());
}

TEST_F(KTUITableViewTest, OneColumnLeavesTheRightPaneEmpty) {
    // A single column of 320 uses up the whole frame, leaving a width of 0 for the field pane and
    // nothing to scroll to.
    make({{320, "标题", false, 0, 14}});
    EXPECT_TRUE(table->headerButtons().empty());
    EXPECT_EQ(table->tableViewField().frame().width(), 0);
    EXPECT_TRUE(table->rightArrow().isHidden());
}

TEST_F(KTUITableViewTest, ResearchRowsFollowTheirTitleHeightAndLevelColours) {
    fillReports(5);
    make(researchColumns());
    auto& first = std::get<1>((*rows)[0]);
    // The row height is the measured height rounded down to a whole number.
    EXPECT_EQ(table->tableViewTitle().rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0)).height(),
              std::floor(first->calcHeight()));
    // Same order as the ratings in fillReports, so index i pairs row i with its colour.
    const gfx::Color expected[] = {gfx::Color::red(), gfx::Color::green(), gfx::Color::yellow(),
                                   gfx::Color::white(192 / 255.0), gfx::Color::whiteColor()};
    for (int i = 0; i < 5; ++i) {
        auto* c = cell(table->tableViewField(), i);
        ASSERT_NE(c, nullptr) << i;
        auto* view = dynamic_cast<ResearchFieldView*>(c->contentView().viewWithTag(KTUITableView::kRowViewTag));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->level().textColor(), expected[i]) << i;
        auto* title = dynamic_cast<ResearchTitleView*>(
            cell(table->tableViewTitle(), i)->contentView().viewWithTag(KTUITableView::kRowViewTag));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->time().text(), "2026-12-01");
    }
    // A reused row that showed "买入" turns white for an unknown rating.
    (*rows)[0] = report("另一篇", "观望");
    // The record was swapped for a new one instead of edited because a record keeps its first
    // measured height, and a new title on the old one would leave the row at its former size.
    table->UpdateTableView();
    phone.window->layoutTree();
    auto* view = dynamic_cast<ResearchFieldView*>(
        cell(table->tableViewField(), 0)->contentView().viewWithTag(KTUITableView::kRowViewTag));
    EXPECT_EQ(view->level().text(), "观望");
    EXPECT_EQ(view->level().textColor(), gfx::Color::whiteColor());
}

TEST_F(KTUITableViewTest, ATapSelectsTheRowInBothPanesAndTellsTheOwnerOnce) {
    fillReports(6);
    make(researchColumns());
    // The steps switch panes so that selection has to carry over in both directions, and each
    // later step also proves that the previous row was deselected.
    struct Step {
        bool titlePane;
        int row;
    } steps[] = {{true, 1}, {false, 3}, {true, 0}};
    for (const auto& s : steps) {
        taps.seen.clear();
        ui::TableView& pane = s.titlePane ? table->tableViewTitle() : table->tableViewField();
        tapRow(pane, s.row);
        ASSERT_EQ(taps.seen.size(), 1u) << s.row;
        // The owner hears about the pane that was touched, and mirroring the selection into the
        // other pane must not produce a second call.
        EXPECT_EQ(taps.seen[0].first, &pane);
        EXPECT_EQ(taps.seen[0].second, s.row);
        EXPECT_EQ(table->selectedRow(), std::uint32_t(s.row));
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(cell(table->tableViewTitle(), r)->isSelected(), r == s.row) << r;
            EXPECT_EQ(cell(table->tableViewField(), r)->isSelected(), r == s.row) << r;
        }
    }
}

TEST_F(KTUITableViewTest, AHighlightShowsInTheOtherPane) {
    fillReports(3);
    make(researchColumns());
    cell(table->tableViewTitle(), 2)->setHighlighted(true, true);
    EXPECT_TRUE(cell(table->tableViewField(), 2)->isHighlighted());
    // Cleared from the opposite pane to the one that set it, so the mirroring is checked both
    // ways.
    cell(table->tableViewField(), 2)->setHighlighted(false, true);
    EXPECT_FALSE(cell(table->tableViewTitle(), 2)->isHighlighted());
}

TEST_F(KTUITableViewTest, ThePanesScrollTogether) {
    // Twenty rows of at least 30 points make 600 or more, so within a 400 point frame the offsets
    // 120 and 40 are both reachable.
    fillReports(20);
    make(researchColumns());
    table->tableViewField().setContentOffset({0, 120});
    EXPECT_EQ(table->tableViewTitle().contentOffset().y, 120);
    table->tableViewTitle().setContentOffset({0, 40});
    EXPECT_EQ(table->tableViewField().contentOffset().y, 40);
}

TEST_F(KTUITableViewTest, IntentionQuotesDrawTheirColumnsFromTheRecord) {
    for (int i = 0; i < 4; ++i) {
        auto q = std::make_shared<IntentQuotedRecord>();
        q->sname = "样本股份";
        q->scode = "83000" + std::to_string(i);
        q->volume = 1000 * (i + 1);
        q->price = "3.25";
        q->bsName = i % 2 ? "卖出" : "买入";
        rows->push_back(q);
    }
    make({{100, "名称", false, 0, 2}, {90, "数量", false, 4, 3}, {90, "价格", false, 4, 4}, {90, "方向", false, 4, 7}});
    EXPECT_EQ(table->tableViewTitle().rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0)).height(), 40);
    // The three columns after the first give 3 x 90 = 270, while the frame leaves 320 - 100 = 220
    // for them. The largest horizontal offset is therefore 50, where the right arrow has to
    // disappear and the left one appear.
    EXPECT_EQ(table->horscrollView().contentSize().width, 270);
    EXPECT_FALSE(table->rightArrow().isHidden());
    table->horscrollView().setContentOffset({50, 0});
    EXPECT_TRUE(table->rightArrow().isHidden());
    EXPECT_FALSE(table->leftArrow().isHidden());
    table->horscrollView().setContentOffset({0, 0});
    EXPECT_TRUE(table->leftArrow().isHidden());
    auto* c = cell(table->tableViewField(), 1);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(dynamic_cast<IntentFieldView*>(c->contentView().viewWithTag(KTUITableView::kRowViewTag)), nullptr);
}

TEST_F(KTUITableViewTest, PullingStartsALoadOnlyWithPagingOn) {
    fillReports(20);
    make(researchColumns());
    auto& pane = table->tableViewField();
    // The field pane starts 213 points from the left, after the title column, so its middle in
    // window coordinates is half its own width plus 213.
    const gfx::Point mid{pane.bounds().width() / 2 + 213, 300};
    // Without paging a pull past the end adds no footer and no inset.
    phone.driver->drag({mid.x, 100}, {mid.x, 400}, 10);
    EXPECT_FALSE(table->reloading());
    // The finger moved down from 100 to 400 with the pane at its top, so the top inset is the one
    // this drag could have changed.
    EXPECT_EQ(pane.contentInset().top, 0);
    EXPECT_EQ(table->refreshBottomView(), nullptr);

    table->setBmoreLoading(true);
    ASSERT_NE(table->refreshBottomView(), nullptr);
    EXPECT_EQ(table->refreshBottomView()->lastUpdatedLabel().text(), "查看31-61条");
    // Jumps to the last regular offset, content height less visible height, so that the upward
    // drag that follows pulls beyond the end of the rows.
    pane.setContentOffset({0, pane.contentSize().height - pane.bounds().height()});
    phone.driver->drag({mid.x, 400}, {mid.x, 200}, 10);
    EXPECT_TRUE(table->reloading());
    // While loading, the pane keeps 60 points of extra space at the bottom, which must be given
    // back once the load ends.
    EXPECT_EQ(pane.contentInset().bottom, 60);
    EXPECT_EQ(table->refreshBottomView()->state(), RukRefreshTableHeaderView::Loading);
    table->reloadTableViewDataSource();
    // The loading state ends with the passage of time, so the clock has to be moved on before the
    // flag, the inset and the footer state are checked.
    phone.advance(3.1);
    EXPECT_FALSE(table->reloading());
    EXPECT_EQ(pane.contentInset().bottom, 0);
    EXPECT_EQ(table->refreshBottomView()->state(), RukRefreshTableHeaderView::Normal);
    table->setBmoreLoading(false);
    EXPECT_EQ(table->refreshBottomView(), nullptr);
}

TEST_F(KTUITableViewTest, Shot) {
    fillReports(8);
    make(researchColumns(), {0, 20, 320, 460});
    cell(table->tableViewTitle(), 1)->setSelected(true, true);
    auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    std::string error;
    // Only checks that the image could be written, without comparing its contents; the renderer's
    // message is printed on failure.
    EXPECT_TRUE(phone.driver->renderPng((dir / "record-table.png").string(), &error)) << error;
}

} // namespace
