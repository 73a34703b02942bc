#include "ui/TableView.h"

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "ui/Label.h"

using namespace ui;

namespace {

// Rows of a plain list with counters of what the table asked.
struct Rows : TableViewDataSource, TableViewDelegate {
    std::vector<int> sizes{100};
    int cellsMade = 0;
    int cellsAsked = 0;
    std::vector<std::string> calls;
    std::optional<IndexPath> redirect;
    bool refuse = false;

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sizes.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return sizes[static_cast<std::size_t>(s)]; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        ++cellsAsked;
        auto cell = t.dequeueReusableCellWithIdentifier("Row");
        if (!cell) {
            cell = View::create<TableViewCell>(TableViewCellStyle::Default, "Row");
            ++cellsMade;
        }
        cell->textLabel().setText("Row " + std::to_string(p.section) + "." + std::to_string(p.row));
        return cell;
    }
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath p) override {
        calls.push_back("will " + std::to_string(p.row));
        if (refuse) return std::nullopt;
        return redirect.value_or(p);
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath p) override {
        calls.push_back("did " + std::to_string(p.row));
    }
    void didDeselectRowAtIndexPath(TableView&, IndexPath p) override {
        calls.push_back("deselect " + std::to_string(p.row));
    }
};

struct TableFixture : ::testing::Test {
    uitest::TestWindow window;
    Rows rows;
    std::shared_ptr<TableView> table = View::create<TableView>(gfx::Rect{0, 0, 320, 440});
    void SetUp() override {
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window->addSubview(table);
        table->layoutIfNeeded();
    }
    void TearDown() override {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
};

} // namespace

TEST_F(TableFixture, ShowsOnlyTheRowsOnScreenAndReusesCellsWhileScrolling) {
    // 440 points of 44-point rows: ten rows.
    EXPECT_EQ(table->visibleCells().size(), 10u);
    EXPECT_EQ(rows.cellsMade, 10);
    EXPECT_EQ(table->contentSize().height, 4400);
    for (double y = 0; y <= 4400 - 440; y += 7)
        table->setContentOffset({0, y});
    // Half-visible rows add at most one cell; scrolling the whole list made
    // no more.
    EXPECT_LE(rows.cellsMade, 11);
    EXPECT_LE(table->cellPoolSize(), 11u);
    const auto visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back(), (IndexPath{0, 99}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 99})->textLabel().text(), "Row 0.99");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
}

TEST_F(TableFixture, TapSelectsThroughTheDelegateAndDeselectsTheOldRow) {
    uitest::tap(*window.window, {100, 44 * 2 + 10});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    uitest::tap(*window.window, {100, 44 * 5 + 10});
    EXPECT_EQ(rows.calls, (std::vector<std::string>{"will 2", "did 2", "will 5", "deselect 2", "did 5"}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 5})->isSelected());
}

TEST_F(TableFixture, WillSelectMayRedirectOrRefuse) {
    rows.redirect = IndexPath{0, 7};
    uitest::tap(*window.window, {100, 10});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 7}));
    rows.refuse = true;
    rows.calls.clear();
    uitest::tap(*window.window, {100, 100});
    EXPECT_EQ(rows.calls, (std::vector<std::string>{"will 2"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 7}));
}

TEST_F(TableFixture, ADragScrollsAndSelectsNothing) {
    uitest::drag(*window.window, {100, 300}, {100, 100});
    EXPECT_TRUE(rows.calls.empty());
    EXPECT_GT(table->contentOffset().y, 150);
    for (auto* c : table->visibleCells())
        EXPECT_FALSE(c->isHighlighted());
}

TEST_F(TableFixture, HighlightFollowsTheFingerOnARow) {
    uitest::Finger f(*window.window, {100, 50});
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isHighlighted());
    f.lift();
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isHighlighted());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
}

TEST_F(TableFixture, DeletingRowsKeepsTheSelectionOnItsRow) {
    table->selectRowAtIndexPath(IndexPath{0, 5}, false, TableViewScrollPosition::None);
    rows.sizes[0] = 98;
    table->deleteRowsAtIndexPaths({{0, 1}, {0, 2}}, TableViewRowAnimation::None);
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    rows.sizes[0] = 97;
    table->deleteRowsAtIndexPaths({{0, 3}}, TableViewRowAnimation::None);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_EQ(table->numberOfRowsInSection(0), 97);
}

TEST_F(TableFixture, ReloadWithFewerRowsClampsOffsetAndDropsStaleSelection) {
    table->scrollToRowAtIndexPath({0, 90}, TableViewScrollPosition::Top, false);
    table->selectRowAtIndexPath(IndexPath{0, 95}, false, TableViewScrollPosition::None);
    rows.sizes = {3};
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_EQ(table->visibleCells().size(), 3u);
}

TEST_F(TableFixture, SectionsHaveHeadersAndRowsAreFoundByPoint) {
    struct Titled : Rows {
        std::optional<std::string> titleForHeaderInSection(TableView&, int s) override {
            return "Section " + std::to_string(s);
        }
    } titled;
    titled.sizes = {2, 3};
    table->setDataSource(&titled);
    table->setDelegate(&titled);
    table->reloadData();
    EXPECT_EQ(table->rectForHeaderInSection(1), (gfx::Rect{0, 22 + 88, 320, 22}));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (gfx::Rect{0, 132, 320, 44}));
    EXPECT_EQ(table->indexPathForRowAtPoint({5, 133}), (IndexPath{1, 0}));
    EXPECT_EQ(table->indexPathForRowAtPoint({5, 120}), std::nullopt); // on the header
    EXPECT_EQ(table->indexPathForRowAtPoint({5, 1000}), std::nullopt);
    // Out-of-range questions give empty answers.
    EXPECT_EQ(table->rectForRowAtIndexPath({5, 0}), gfx::Rect{});
    EXPECT_EQ(table->numberOfRowsInSection(-1), 0);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
}

TEST_F(TableFixture, VariableRowHeightsFromTheDelegate) {
    struct Tall : Rows {
        std::optional<double> heightForRowAtIndexPath(TableView&, IndexPath p) override {
            if (p.row == 1) return std::nullopt; // the table's own
            return 20.0 + p.row;
        }
    } tall;
    tall.sizes = {3};
    table->setDataSource(&tall);
    table->setDelegate(&tall);
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), (gfx::Rect{0, 20 + 44, 320, 22}));
    EXPECT_EQ(table->contentSize().height, 86);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
}

TEST_F(TableFixture, EditingDeleteGoesToTheDataSourceOnlyWhenAllowed) {
    struct Editable : Rows {
        std::vector<IndexPath> deleted;
        bool canEditRowAtIndexPath(TableView&, IndexPath p) override { return p.row != 0; }
        void commitEditingStyle(TableView& t, TableViewCellEditingStyle, IndexPath p) override {
            deleted.push_back(p);
            --sizes[0];
            t.deleteRowsAtIndexPaths({p}, TableViewRowAnimation::Fade);
        }
    } editable;
    editable.sizes = {4};
    table->setDataSource(&editable);
    table->setDelegate(&editable);
    table->reloadData();
    EXPECT_FALSE(table->commitDeleteByUser({0, 1})); // not editing
    table->setEditing(true);
    EXPECT_TRUE(table->visibleCells().front()->isEditing());
    EXPECT_FALSE(table->commitDeleteByUser({0, 0}));
    EXPECT_TRUE(table->commitDeleteByUser({0, 2}));
    EXPECT_FALSE(table->commitDeleteByUser({0, 9}));
    EXPECT_EQ(editable.deleted, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
}

TEST(GroupedTableTest, CellsKnowTheirPlaceInTheirSectionsRoundedBox) {
    uitest::TestWindow window;
    Rows rows;
    rows.sizes = {1, 3};
    auto table = View::create<TableView>(gfx::Rect{0, 0, 320, 440}, TableViewStyle::Grouped);
    table->setDataSource(&rows);
    window->addSubview(table);
    table->layoutIfNeeded();
    using P = TableViewCellGroupPosition;
    const std::vector<std::pair<IndexPath, P>> want{
        {{0, 0}, P::Single}, {{1, 0}, P::Top}, {{1, 1}, P::Middle}, {{1, 2}, P::Bottom}};
    for (const auto& [path, position] : want) {
        TableViewCell* cell = table->cellForRowAtIndexPath(path);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->groupPosition(), position);
        EXPECT_EQ(cell->frame().x(), TableView::kGroupedInset);
        EXPECT_FALSE(cell->backgroundColor()); // painted as part of the box
    }
    table->setDataSource(nullptr);
}
