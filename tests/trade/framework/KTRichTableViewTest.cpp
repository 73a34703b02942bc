// The query grid: widths, styles, merging, two-line values, check marks
// beyond 200 rows, taps across the two tables, markers, sortable titles,
// and the paging pulls at their thresholds (driven by a finger).
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/Text.h"
#include "market/RukRefreshTableHeaderView.h"
#include "support/PhoneWindow.h"
#include "trade/framework/KTRichRowCell.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/framework/KTUICombobox.h"
#include "trade/support/GridRoom.h"
#include "trade/support/TextFit.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace {

// Width of one line in bold 16-point type, the figure the width tests expect of the grid. A text
// with line breaks has to be split by the caller, and the column's 10 points of padding are added
// there too.
double measured(const std::string& text) {
    return gfx::measureText(text, gfx::Font::boldSystem(16)).width;
}

// Fields 0 and 1 are the same in every row; from field 2 on the value is r * 10 + f, so row 2
// holds "22" in field 2. With two fields all rows are alike, and fewer than two cannot be had.
std::vector<std::vector<std::string>> rowsOf(int count, int fields) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < count; ++r) {
        std::vector<std::string> row{"华辰科技", "600100"};
        for (int f = 2; f < fields; ++f) row.push_back(std::to_string(r * 10 + f));
        rows.push_back(std::move(row));
    }
    return rows;
}

// What the grid's callbacks report, in order of arrival. Pulls are kept by kind, 1 for the pull up
// at the end of the rows and 0 for the pull down at the top; sorts are kept as field and type.
struct Events {
    std::vector<int> rows;
    std::vector<int> pulls;
    std::vector<std::pair<int, int>> sorts;
};

class KTRichTableViewTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    Events events;

    std::shared_ptr<KTRichTableView> makeGrid(int style, gfx::Rect frame = {0, 40, 320, 400}) {
        auto grid = ui::View::create<KTRichTableView>(frame, style);
        // The lambdas capture nothing and reach the fixture through the pointer handed over beside
        // them, which comes back as `e`. So `events` has to stay in place for as long as the grid
        // may call.
        grid->setSelectEvent([](void* e, int row) { static_cast<Events*>(e)->rows.push_back(row); }, &events);
        grid->setQueryEvent([](void* e, int kind) { static_cast<Events*>(e)->pulls.push_back(kind); }, &events);
        grid->setSortEvent(
            [](void* e, int field, int type) { static_cast<Events*>(e)->sorts.emplace_back(field, type); }, &events);
        phone.window->addSubview(grid);
        return grid;
    }
    // Lays out, moves the phone on by 1 and lays out again, so that layout asked for during that
    // step is also done before a test reads frames or cells.
    void settle() {
        phone.window->layoutIfNeeded();
        phone.advance(1);
        phone.window->layoutIfNeeded();
    }
    // One finger up (dy < 0) or down on the grid's scrolling table, slowly,
    // held at `via` before it ends at `to` (offsets from the start point).
    void pull(KTRichTableView& grid, double via, double to) {
        // x = 250 lies right of the locked column, which takes at most half of the 320 points, so
        // the finger lands on the scrolling table.
        const gfx::Point start = grid.convertPointTo({250, 200}, nullptr);
        phone.driver->touchDown(start);
        const double steps = 40;
        // Forty equal moves: a pull to -80 goes 2 points at a time.
        for (int i = 1; i <= steps; ++i) phone.driver->touchMove({start.x, start.y + via * i / steps});
        // The second move to the same place covers no distance, so the finger is at rest when it
        // lifts and the release is judged by position alone.
        phone.driver->touchMove({start.x, start.y + to});
        phone.driver->touchMove({start.x, start.y + to});
        phone.driver->touchUp({start.x, start.y + to});
        settle();
    }
};

} // namespace

TEST_F(KTRichTableViewTest, ColumnWidthsFollowTheWidestTextAndTheLockedColumnTheMergedTexts) {
    auto grid = makeGrid(KTRichTableView::kStyleLocked);
    // Merging puts fields 0 and 1, name and code, into the locked column. Of the four fields two
    // are left for the scrolling table, hence two column widths below.
    grid->setStockMerge();
    grid->fillWithData({"证券名称", "证券代码", "价格", "涨幅"},
                       {{"华辰科技", "600100", "10.50\n+2.94%", "1"}, {"北岳能源", "002111", "9.8", "12345"}});
    grid->reloadTableView();
    settle();
    const auto& widths = grid->columnWidths();
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_DOUBLE_EQ(widths[0], std::max(measured("10.50"), measured("+2.94%")) + 10); // the wider line
    EXPECT_DOUBLE_EQ(widths[1], std::max(measured("涨幅"), measured("12345")) + 10);
    // Only the title and the names enter the expected maximum, not the codes under them. The
    // locked column adds 8 points to the 10 that the other columns get.
    EXPECT_DOUBLE_EQ(grid->lockedWidth(),
                     std::max({measured("证券名称"), measured("华辰科技"), measured("北岳能源")}) + 10 + 8);
    // Fields narrower than the grid: the table takes the room beside the
    // locked column, and no marker shows.
    EXPECT_DOUBLE_EQ(grid->tableView().frame().width(), 320 - grid->lockedWidth());
    EXPECT_TRUE(grid->rightFlag().isHidden());
    EXPECT_TRUE(grid->leftFlag().isHidden());
    // Titles: the first over the locked column, the third on over the fields.
    EXPECT_EQ(grid->lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
    EXPECT_EQ(grid->titleBar().titles(), (std::vector<std::string>{"价格", "涨幅"}));

    // A cell counts fields from the first one of its own table: field 0 here is the price, field 2
    // of the row, while in the locked table 0 and 1 are the name and the code.
    auto* cell = dynamic_cast<KTRichRowCell*>(grid->tableView().cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->fieldText(0), "10.50");
    EXPECT_EQ(cell->fieldSecondLine(0), "+2.94%");
    auto* locked = dynamic_cast<KTRichRowCell*>(grid->lockTableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->fieldText(0), "北岳能源");
    EXPECT_EQ(locked->fieldText(1), "002111");
    EXPECT_NE(locked->fieldColor(0), locked->fieldColor(1)); // name in light blue over the white code
}

// Whatever the locked texts, the locked column takes at most half the grid:
// a longer text is cut to its column (a name over its code in one line each,
// a single value in two) and the figures keep the other half.
TEST_F(KTRichTableViewTest, ALockedTextPastHalfTheGridKeepsToHalfOfIt) {
    // Nineteen full-width characters at 16 points need roughly 300 points, far more than half of
    // either grid width below.
    const std::string longName = "汀澜中证全指证券公司指数分级证券投资基";
    const struct {
        const char* what;
        bool merge;
        bool marks;
        double width;
    } cases[] = {
        {"name over code", true, false, 320},
        {"one value", false, false, 320},
        {"check marks", true, true, 320},
        {"a narrower grid", true, false, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto grid = makeGrid(KTRichTableView::kStyleLocked, {0, 40, c.width, 400});
        if (c.merge) grid->setStockMerge();
        if (c.marks) grid->showMultSelected();
        std::vector<std::vector<std::string>> rows = {{"华辰科技", "600100", "10.50", "1"},
                                                      {longName, "600101", "9.80", "2"}};
        std::vector<std::string> titles = {"证券名称", "证券代码", "价格", "涨幅"};
        if (!c.merge) {
            // Without merging only one field is locked. The code would then count among the
            // figures, so it is taken out of the rows and the titles alike, which keeps both at
            // the same number of fields.
            for (auto& row : rows) row.erase(row.begin() + 1);
            titles.erase(titles.begin() + 1);
        }
        grid->fillWithData(titles, rows);
        grid->reloadTableView();
        settle();
        // 160 for the grid of 320 points and 125 for that of 250. The scroll view must start
        // exactly there and take the rest, so the two tables neither overlap nor leave a gap.
        const double half = std::floor(c.width / 2);
        EXPECT_EQ(grid->lockedWidth(), half);
        EXPECT_EQ(grid->scrollView().frame(), gfx::Rect(half, 0, c.width - half, 400));
        EXPECT_TRUE(tradetest::figuresShown(*grid, 1, *phone.window));
        auto* locked = dynamic_cast<KTRichRowCell*>(grid->lockTableView()->cellForRowAtIndexPath({0, 1}));
        ASSERT_NE(locked, nullptr);
        const ui::Label& name = *locked->fieldLabel(0);
        EXPECT_EQ(name.text(), longName);
        EXPECT_LE(name.frame().maxX(), half);
        EXPECT_EQ(name.numberOfLines(), c.merge ? 1 : 2);
        // Each case adds a grid of its own at the same place; the old one must leave the window or
        // the grids would lie on top of each other.
        grid->removeFromSuperview();
    }
}

TEST_F(KTRichTableViewTest, WidthsEqualTheWidestOfEveryTextMeasured) {
    // Mixed scripts and lengths: the grid skips texts that cannot be wider,
    // and must still find the widest.
    const std::vector<std::string> texts = {"1111", "8.88", "WWW", "iiiiiiii", "买入", "已撤单", "-12.5%", "Mm 3",
                                            "0", "", "中A1", "99999", "ǅǅ", "1\nWWWW"};
    std::vector<std::vector<std::string>> rows;
    // There are 14 texts, and neither 5 nor 3 shares a factor with 14, so each of the three
    // columns holds every text once, in its own order. The last text, with "WWWW" on its second
    // line, comes in row 13, row 11 and row 4, so a wide text is met both early and late.
    for (std::size_t i = 0; i < texts.size(); ++i)
        rows.push_back({"名", texts[i], texts[(i * 5) % texts.size()], texts[(i * 3 + 1) % texts.size()]});
    auto grid = makeGrid(KTRichTableView::kStylePlain);
    grid->fillWithData({"a", "b", "c", "d"}, rows);
    grid->reloadTableView();
    for (std::size_t f = 0; f < 4; ++f) {
        // The title counts towards the width as well; it is the single letter 'a' to 'd' of the
        // column.
        double widest = measured(std::string(1, char('a' + f))) + 10;
        for (const auto& row : rows) {
            std::size_t start = 0;
            // Measures line by line. For "1\nWWWW" (6 bytes) the first piece ends at 1, the next
            // runs from 2 to 6, and start = 7 ends the loop. Where no break is left, find gives
            // npos and min turns it into the size. The <= lets an empty text be measured once.
            while (start <= row[f].size()) {
                const std::size_t end = std::min(row[f].find('\n', start), row[f].size());
                widest = std::max(widest, measured(row[f].substr(start, end - start)) + 10);
                start = end + 1;
            }
        }
        EXPECT_DOUBLE_EQ(grid->columnWidths().at(f), widest) << f;
    }
}

TEST_F(KTRichTableViewTest, ALongColumnOfNumbersIsAsWideAsItsWidestNumber) {
    // Many numbers of a few places, then the widest: one of the same length
    // but other characters (a sign or a point where a digit stood), past
    // eight characters, or a second line.
    const std::vector<std::vector<std::string>> columns = {
        {"-1234", "12345"},
        {"12345", "-1234"},
        {"1.234", "12,34", "1234%", "12:34"},
        {"-1.5", "+1.5", "10/3", "1 23"},
        {"123456789.12", "-23456789.123", "-223456789.12"},
        {"7", "88", "1\n-22", "3\n+4444"},
    };
    // Enough rows that every text of a column is repeated many times before the next one appears.
    const int copies = 300;
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < copies; ++r) {
        std::vector<std::string> row;
        // Texts come in blocks, not in turn: with two texts, rows 0 to 149 hold the first and 150
        // to 299 the second; with four, each fills 75 rows. A wider text after a long run of
        // others must still be noticed.
        for (const auto& texts : columns) row.push_back(texts[std::size_t(r) * texts.size() / copies]);
        rows.push_back(std::move(row));
    }
    auto grid = makeGrid(KTRichTableView::kStylePlain);
    grid->fillWithData(std::vector<std::string>(columns.size(), "t"), rows);
    grid->reloadTableView();
    for (std::size_t f = 0; f < columns.size(); ++f) {
        double widest = measured("t") + 10;
        // Measures each different text once instead of all 300 rows, since the repeats cannot
        // change the maximum.
        for (const auto& text : columns[f]) {
            std::size_t start = 0;
            while (start <= text.size()) {
                const std::size_t end = std::min(text.find('\n', start), text.size());
                widest = std::max(widest, measured(text.substr(start, end - start)) + 10);
                start = end + 1;
            }
        }
        EXPECT_DOUBLE_EQ(grid->columnWidths().at(f), widest) << f;
    }
}

TEST_F(KTRichTableViewTest, PastTheMeasuringAllowanceAColumnIsStillAsWideAsItsWidestText) {
    // Long narrow texts spend the reload's measuring allowance before the
    // widest text (shorter, so it comes last) is reached: the column takes
    // that text's close bound, never narrower than it draws.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> texts;
    // A text is one letter, its number and 8180 times "i", a little under the 8192 bytes it is
    // counted as here. The loop ends once that count passes twice the allowance, so the real bytes
    // also lie well beyond it. The number makes every text different, so none can be answered from
    // an earlier one.
    for (int r = 0; texts.size() * 8192 <= 2 * KTRichTableView::kMeasuredBytesPerReload; ++r) {
        texts.push_back(std::string(1, char('A' + r % 26)) + std::to_string(r) + std::string(8180, 'i'));
        rows.push_back({texts.back()});
    }
    // "(j": a pair the font widens.
    std::string widest;
    while (widest.size() < 8000) widest += "(j";
    // 4000 pairs make 8000 bytes, fewer than the 8182 or more of the other texts, yet wider when
    // drawn because "i" is so narrow.
    texts.push_back(widest);
    rows.push_back({widest});
    auto grid = makeGrid(KTRichTableView::kStylePlain);
    grid->fillWithData({"t"}, rows);
    grid->reloadTableView();
    double measuredWidest = 0;
    for (const auto& text : texts) measuredWidest = std::max(measuredWidest, measured(text) + 10);
    // The lower limit is strict, since a narrower column would cut the text. Above it the bound
    // may be off by a tenth: for a measured 1000 points, 1000 to 1100 pass.
    EXPECT_GE(grid->columnWidths().at(0), measuredWidest);
    EXPECT_LE(grid->columnWidths().at(0), measuredWidest * 1.1);
}

TEST_F(KTRichTableViewTest, EmptyGridAndOneTableStyles) {
    auto empty = makeGrid(KTRichTableView::kStyleLocked);
    empty->fillWithData({"证券名称", "数量"}, {});
    empty->reloadTableView();
    settle();
    EXPECT_EQ(empty->tableView().numberOfRowsInSection(0), 0);
    // With no rows the width comes from the title alone. Nothing is merged here, so only the first
    // title is locked and width 0 belongs to the second.
    EXPECT_DOUBLE_EQ(empty->columnWidths().at(0), measured("数量") + 10);

    auto plain = makeGrid(KTRichTableView::kStylePlain, {0, 40, 320, 200});
    plain->showMultSelected();
    plain->fillWithData({"名称", "数量"}, {{"华辰科技", "100"}});
    plain->reloadTableView();
    settle();
    // The plain style has a single table: there is no locked table to ask for, and the title bar
    // carries every title, the first included.
    EXPECT_EQ(plain->lockTableView(), nullptr);
    EXPECT_EQ(plain->titleBar().titles(), (std::vector<std::string>{"名称", "数量"}));
    // Check marks widen the first field by their 30 points.
    EXPECT_DOUBLE_EQ(plain->columnWidths().at(0), measured("华辰科技") + 10 + 30);
}

TEST_F(KTRichTableViewTest, CheckMarksCoverEveryRowBeyondTwoHundred) {
    auto grid = makeGrid(KTRichTableView::kStyleLocked);
    grid->setStockMerge();
    grid->showMultSelected();
    grid->fillWithData({"证券名称", "证券代码", "数量"}, rowsOf(250, 3));
    grid->reloadTableView();
    settle();
    grid->setFlagAllSelected(true);
    // One flag per row of data, not per row on screen: most of the 250 rows have not been drawn
    // when all are marked.
    ASSERT_EQ(grid->getSelectedFlags().size(), 250u);
    EXPECT_TRUE(std::all_of(grid->getSelectedFlags().begin(), grid->getSelectedFlags().end(),
                            [](std::uint8_t f) { return f == 1; }));
    // Row 230: scrolled into view and tapped, its flag turns over.
    grid->tableView().scrollToRowAtIndexPath({0, 230}, ui::TableViewScrollPosition::Middle, false);
    settle();
    // The fields' table was scrolled but the cell is taken from the locked one, so this also needs
    // the locked table to have followed to row 230.
    auto* cell = grid->lockTableView()->cellForRowAtIndexPath({0, 230});
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(phone.driver->tap(cell));
    EXPECT_EQ(grid->getSelectedFlags()[230], 0);
    // The cell already on screen must show the new flag too, not just the list of flags.
    EXPECT_EQ(dynamic_cast<KTRichRowCell*>(cell)->checkFlag(), 0);
    EXPECT_EQ(events.rows, (std::vector<int>{230}));
    EXPECT_EQ(grid->getSelectedRowIndex(), 230);
    // A new fill brings a flag per new row, all clear.
    grid->fillWithData({"证券名称", "证券代码", "数量"}, rowsOf(3, 3));
    grid->reloadTableView();
    EXPECT_EQ(grid->getSelectedFlags(), (std::vector<std::uint8_t>{0, 0, 0}));
    // -1 stands for no selected row. The old choice, 230, would lie far outside the three new
    // rows.
    EXPECT_EQ(grid->getSelectedRowIndex(), -1);
}

TEST_F(KTRichTableViewTest, TapOnTheLockedColumnSelectsTheRowInBothTablesOnce) {
    auto grid = makeGrid(KTRichTableView::kStyleLocked);
    grid->fillWithData({"名称", "数量", "价格"}, rowsOf(5, 3));
    grid->reloadTableView();
    settle();
    ASSERT_TRUE(phone.driver->tap(grid->lockTableView()->cellForRowAtIndexPath({0, 2})));
    // Both tables hold row 2 and both end up selected, but the choice is reported once: passing it
    // on to the other table must not raise a second event.
    EXPECT_EQ(events.rows, (std::vector<int>{2}));
    EXPECT_EQ(grid->tableView().indexPathForSelectedRow(), (ui::IndexPath{0, 2}));
    EXPECT_EQ(grid->lockTableView()->indexPathForSelectedRow(), (ui::IndexPath{0, 2}));
    ASSERT_NE(grid->getSelectedCell(), nullptr);
    // The row comes back whole, with the locked field in front; "22" is 2 * 10 + 2.
    EXPECT_EQ(grid->getRowData(2), (std::vector<std::string>{"华辰科技", "600100", "22"}));
    // Five rows have the indices 0 to 4, so 5 is the first one outside and gives no row instead of
    // an empty one.
    EXPECT_EQ(grid->getRowData(5), std::nullopt);
}

TEST_F(KTRichTableViewTest, AlignmentsAreBoundedAndSplitBetweenTheTables) {
    auto grid = makeGrid(KTRichTableView::kStyleLocked);
    grid->setStockMerge();
    std::vector<std::uint8_t> many(150, 0); // more than the grid holds
    // The surplus values must be dropped, not written past what the grid keeps.
    grid->setTextAlignments(many.data(), int(many.size()));
    grid->fillWithData({"证券名称", "证券代码", "数量"}, rowsOf(1, 3));
    // Set after the fill but before the reload; these values replace the earlier ones.
    grid->setTextAlignments(std::vector<std::uint8_t>{0, 0, 1});
    grid->reloadTableView();
    settle();
    auto* cell = dynamic_cast<KTRichRowCell*>(grid->tableView().cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    // Alignments are numbered over all fields of a row. Fields 0 and 1 went to the locked column,
    // so the third value, 1 for centred, belongs to field 0 of the scrolling table.
    EXPECT_EQ(cell->fieldLabel(0)->textAlignment(), ui::TextAlignment::Center);
}

TEST_F(KTRichTableViewTest, MarkersShowWhereMoreFieldsLie) {
    auto grid = makeGrid(KTRichTableView::kStyleLocked);
    grid->setStockMerge();
    grid->fillWithData({"证券名称", "证券代码", "证券名称一", "证券名称二", "证券名称三", "证券名称四", "证券名称五"},
                       rowsOf(3, 7));
    grid->reloadTableView();
    settle();
    auto& scroller = grid->scrollView();
    // Without fields wider than their view there would be nowhere to scroll and neither marker
    // could be tested. Five titles of five characters take care of that.
    ASSERT_GT(scroller.contentSize().width, scroller.bounds().width());
    EXPECT_FALSE(grid->rightFlag().isHidden());
    EXPECT_TRUE(grid->leftFlag().isHidden());
    // No layout is run after the offset changes: the markers must be right as soon as the offset
    // is set.
    scroller.setContentOffset(scroller.maximumContentOffset());
    EXPECT_TRUE(grid->rightFlag().isHidden());
    EXPECT_FALSE(grid->leftFlag().isHidden());
    scroller.setContentOffset({0, 0});
    EXPECT_TRUE(grid->leftFlag().isHidden());
    EXPECT_FALSE(grid->rightFlag().isHidden());
}

TEST_F(KTRichTableViewTest, TheMoreColumnsMarkerStandsBesideTheTitleNotOnIt) {
    auto grid = makeGrid(KTRichTableView::kStyleLocked);
    grid->setStockMerge();
    grid->fillWithData({"证券名称", "证券代码", "冻结资金", "委托数量", "证券名称三", "证券名称四", "证券名称五"},
                       rowsOf(3, 7));
    grid->reloadTableView();
    settle();
    auto& bar = grid->titleBar();
    // A title fails when it begins left of the marker and reaches past the marker's left edge. For
    // a marker at 300, a title from 250 to 310 fails, while one ending at 300 or starting at 305
    // passes.
    auto titlesClearOf = [&](const gfx::Rect& marker) {
        for (int i = 0; i < bar.getFieldCount(); ++i) {
            const gfx::Rect title = bar.titleView(i)->frame();
            if (title.x() < marker.x() && title.maxX() > marker.x()) return false;
        }
        return true;
    };
    ASSERT_FALSE(grid->rightFlag().isHidden());
    EXPECT_TRUE(titlesClearOf(grid->rightFlag().frame()));
    // Scrolled a little, another title lies under the marker; at the end
    // there is none and every title has its full width again.
    auto& scroller = grid->scrollView();
    scroller.setContentOffset({37, 0});
    ASSERT_FALSE(grid->rightFlag().isHidden());
    EXPECT_TRUE(titlesClearOf(grid->rightFlag().frame()));
    scroller.setContentOffset(scroller.maximumContentOffset());
    ASSERT_TRUE(grid->rightFlag().isHidden());
    for (int i = 0; i < bar.getFieldCount(); ++i)
        EXPECT_EQ(bar.titleView(i)->frame().width(), bar.getWidths()[std::size_t(i)]) << i;
}

// The funds page's header with a six-digit balance: the title cut short by
// the marker keeps the gap before it, so "可用资金" and "冻结资金" do not run
// together, wherever the fields are scrolled to.
TEST_F(KTRichTableViewTest, TitlesBesideTheMarkerKeepTheirGap) {
    auto grid = makeGrid(KTRichTableView::kStyleLocked, {0, 0, 320, 370});
    grid->fillWithData({"币种", "资金余额", "可用资金", "冻结资金", "证券市值", "总资产", "资金账号"},
                       {{"人民币", "200000.00", "195000.00", "5000.00", "0.00", "200000.00", "10018888"}});
    const std::uint8_t alignments[] = {0, 2, 2, 2, 2, 2, 2};
    grid->setTextAlignments(alignments, 7);
    grid->reloadTableView();
    settle();
    auto& bar = grid->titleBar();
    auto& scroller = grid->scrollView();
    // At the end of the fields there is no marker, so a grid that cannot scroll would let the loop
    // below look at a single position only.
    ASSERT_GT(scroller.maximumContentOffset().x, 0);
    // Steps of 7 points are much smaller than a title, so the marker meets the titles near their
    // start, middle and end.
    for (double x = 0; x <= scroller.maximumContentOffset().x; x += 7) {
        SCOPED_TRACE("scrolled " + std::to_string(x));
        scroller.setContentOffset({x, 0});
        for (int i = 0; i + 1 < bar.getFieldCount(); ++i) {
            auto* left = dynamic_cast<ui::Label*>(bar.titleView(i));
            auto* right = dynamic_cast<ui::Label*>(bar.titleView(i + 1));
            ASSERT_TRUE(left && right);
            // A title that is hidden or cut to nothing draws no text, so there is no gap to
            // measure.
            if (right->isHidden() || right->frame().width() <= 0) continue;
            // Measured between the drawn texts, not the frames: if the left text ends at 190, the
            // right one may start at 200 but not at 199.
            EXPECT_GE(tradetest::drawnSpan(*right).first - tradetest::drawnSpan(*left).second, 10)
                << left->text() << right->text();
        }
        // Stops at the first offset that fails, so the picture shows that very position and is not
        // overwritten by later ones.
        if (::testing::Test::HasFailure()) {
            phone.driver->renderPng((std::filesystem::temp_directory_path() / "qv-grid-titles-gap.png").string());
            return;
        }
    }
}

TEST_F(KTRichTableViewTest, PullUpFiresAtSixtyFivePointsPastTheEnd) {
    auto grid = makeGrid(KTRichTableView::kStyleLocked);
    grid->setStockMerge();
    grid->showMoreStyle(1);
    grid->fillWithData({"证券名称", "证券代码", "数量"}, rowsOf(20, 3));
    grid->reloadTableView();
    settle();
    ASSERT_NE(grid->refreshBottomView(), nullptr);
    EXPECT_FALSE(grid->refreshBottomView()->isHidden());
    ui::TableView& table = grid->tableView();
    // Content of 1000 points in a table 400 high would give 600, the offset at which the last row
    // just touches the bottom.
    const double end = table.contentSize().height - table.bounds().height(); // y where y + B = C
    ASSERT_GT(end, 0);
    table.setContentOffset({0, end});
    settle();
    // A finger moves content up by the distance it goes up.
    pull(*grid, -64, -64); // short of the threshold
    EXPECT_TRUE(events.pulls.empty());
    // Starts from the end again, wherever the first pull left the table, so that the finger's
    // distance equals the distance past the end.
    table.setContentOffset({0, end});
    // The finger goes to 80 and comes back to 65 before lifting. 65 itself must still fire, and
    // once only, although the threshold was crossed on the way.
    pull(*grid, -80, -65); // beyond, then released at exactly C + 65
    EXPECT_EQ(events.pulls, (std::vector<int>{1}));
    EXPECT_EQ(grid->refreshBottomView()->state(), RukRefreshTableHeaderView::Normal);

    // No pull views, no paging.
    events.pulls.clear();
    grid->showMoreStyle(0);
    table.setContentOffset({0, end});
    // 120 points is nearly twice the threshold, so the silence can only come from the pull views
    // being switched off.
    pull(*grid, -120, -120);
    EXPECT_TRUE(events.pulls.empty());
}

TEST_F(KTRichTableViewTest, PullDownFiresOnlyPastSixtySixPoints) {
    auto grid = makeGrid(KTRichTableView::kStyleLocked);
    grid->showMoreStyle(2);
    grid->fillWithData({"名称", "数量"}, rowsOf(20, 2));
    grid->reloadTableView();
    settle();
    // The table rests at its top after the fill, so no offset has to be set first. 65 points stay
    // quiet and 66 fire, which sets this limit apart from the pull up, where 65 is enough.
    pull(*grid, 65, 65);
    EXPECT_TRUE(events.pulls.empty());
    pull(*grid, 66, 66);
    EXPECT_EQ(events.pulls, (std::vector<int>{0}));
}

TEST_F(KTRichTableViewTest, SortableTitlesCycleAndShowTheirArrow) {
    auto grid = makeGrid(KTRichTableView::kStyleLocked);
    grid->setTitleBarStyle(1);
    grid->fillWithData({"名称", "数量", "价格"}, rowsOf(2, 3));
    grid->reloadTableView();
    settle();
    // The bar counts titles without the locked one, so 1 is the price. With title style 1 the
    // titles are buttons; the gap test above, which sets no style, finds labels.
    auto* price = dynamic_cast<ui::Button*>(grid->titleBar().titleView(1));
    ASSERT_NE(price, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(phone.driver->tap(price));
    // The first tap gives type 2, the second type 1, the third 2 again: a title alternates between
    // the two and never returns to unsorted by its own taps.
    EXPECT_EQ(events.sorts, (std::vector<std::pair<int, int>>{{1, 2}, {1, 1}, {1, 2}}));
    EXPECT_EQ(price->currentTitle(), "价格↑");
    ASSERT_TRUE(phone.driver->tap(grid->titleBar().titleView(0)));
    // Only the title tapped last carries an arrow; a tap on another one takes it away here.
    EXPECT_EQ(price->currentTitle(), "价格");
    // An arrow already there is replaced, not followed by a second one, and type 0 just removes
    // it.
    EXPECT_EQ(KTRichTitleBar::addSortFlag("数量↓", 2), "数量↑");
    EXPECT_EQ(KTRichTitleBar::addSortFlag("数量↑", 0), "数量");
}

TEST_F(KTRichTableViewTest, ComboboxChoosesAndReportsOnlyNewChoices) {
    tradetest::TradeModalRecorder modals;
    struct Delegate : KTUIComboboxDelegate {
        std::vector<int> changes;
        void valueChange(int index) override { changes.push_back(index); }
    } delegate;
    auto box = ui::View::create<KTUICombobox>(gfx::Rect{20, 60, 200, 30});
    box->setDelegate(&delegate);
    phone.window->addSubview(box);
    box->showSelected();
    EXPECT_EQ(modals.count(), 0u); // nothing to choose from
    box->addText("深A 0011223344");
    // The first text added becomes the choice by itself. The delegate is not told, as its empty
    // list of changes shows further down.
    EXPECT_EQ(box->selected(), 0);
    EXPECT_EQ(box->currentTitle(), "深A 0011223344");
    box->addText("沪A A112233445");
    // Two texts allow 0 and 1; the values on either side, -1 and 2, must leave the choice as it
    // was.
    box->setSelected(-1);
    box->setSelected(2);
    EXPECT_EQ(box->selected(), 0);
    ASSERT_TRUE(phone.driver->tap(box.get()));
    ASSERT_NE(modals.topList(), nullptr);
    ASSERT_TRUE(modals.choose(0)); // the chosen one again
    EXPECT_TRUE(delegate.changes.empty());
    box->showSelected();
    ASSERT_TRUE(modals.choose(1));
    EXPECT_EQ(delegate.changes, (std::vector<int>{1}));
    EXPECT_EQ(box->currentTitle(), "沪A A112233445");
    // The delegate is a local of this test while the window holding the box belongs to the fixture
    // and goes later, so the pointer is cleared first.
    box->setDelegate(nullptr);
}

TEST_F(KTRichTableViewTest, ScreenshotOfAFilledGrid) {
    auto grid = makeGrid(KTRichTableView::kStyleLocked, {0, 20, 320, 460});
    grid->setStockMerge();
    grid->showMoreStyle(1);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<gfx::Color>> colors;
    const char* names[] = {"华辰科技", "北岳能源", "江临银行", "青禾医药", "远川电气", "明泰食品", "海岚港务", "云栖软件"};
    for (int i = 0; i < 8; ++i) {
        // False for 1, 4 and 7, so the picture has five buys and three sells to compare in colour.
        const bool buy = i % 3 != 1;
        // Adding 10 keeps the last part at two digits: codes run from 600110 to 600117 and prices
        // from 10.10 to 10.17. The time field has a line break, so the picture also shows a value
        // on two lines.
        rows.push_back({names[i], "6001" + std::to_string(10 + i), buy ? "买入" : "卖出", "10." + std::to_string(10 + i),
                        std::to_string((i + 1) * 100), "20261212\n0931" + std::to_string(10 + i), "已成", "100" + std::to_string(i)});
        // One colour per field in the same order as the texts, eight in each row; only the third,
        // buy or sell, differs from white.
        colors.push_back({gfx::Color::whiteColor(), gfx::Color::whiteColor(),
                          buy ? gfx::Color::rgb255(255, 60, 60) : gfx::Color::rgb255(0, 200, 80), gfx::Color::whiteColor(),
                          gfx::Color::whiteColor(), gfx::Color::whiteColor(), gfx::Color::whiteColor(), gfx::Color::whiteColor()});
    }
    grid->fillWithData({"证券名称", "证券代码", "操作", "委托价格", "委托数量", "委托时间", "状态", "委托编号"}, rows, colors);
    grid->setTextAlignments(std::vector<std::uint8_t>{0, 0, 2, 2, 2, 2, 2, 2});
    grid->reloadTableView();
    settle();
    const auto path = (std::filesystem::temp_directory_path() / "qv-query-grid.png").string();
    EXPECT_TRUE(phone.driver->renderPng(path));
    // The same rows with check marks, two of them marked (the cancel list).
    grid->showMultSelected();
    grid->reloadTableView();
    settle();
    // One row is tapped in the locked table and the other in the scrolling table: either side has
    // to turn the flag of its row.
    ASSERT_TRUE(phone.driver->tap(grid->lockTableView()->cellForRowAtIndexPath({0, 1})));
    ASSERT_TRUE(phone.driver->tap(grid->tableView().cellForRowAtIndexPath({0, 3})));
    EXPECT_EQ(grid->getSelectedFlags()[1], 1);
    EXPECT_EQ(grid->getSelectedFlags()[3], 1);
    // Draws the new marks before the picture is taken.
    settle();
    EXPECT_TRUE(phone.driver->renderPng((std::filesystem::temp_directory_path() / "qv-query-grid-marks.png").string()));
}
