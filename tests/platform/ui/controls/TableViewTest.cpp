/*
 * Checks a table view against data sources that record what it asks and tells them: cell reuse,
 * selection, layout of sections, editing, moving rows and row animations. The tests keep to one
 * contract throughout: the source changes its own rows first, then the table is told by a reload,
 * an insert or a delete. Touches are sent in window coordinates, and most positions follow from
 * rows 44 points high in a table of 440. The fixtures build on each other, from a plain list to an
 * editable one and then to one with drawn motion on a clock the tests advance.
 */
#include "ui/TableView.h"

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "foundation/RunLoop.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "gfx/Surface.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/TableViewCellEditingControls.h"
#include "ui/TestDriver.h"

using namespace ui;

namespace {

// Rows of a plain list with counters of what the table asked.
struct Rows : TableViewDataSource, TableViewDelegate {
    // One entry per section, holding its number of rows. A test changes it before it tells the
    // table about the change.
    std::vector<int> sizes{100};
    int cellsMade = 0;
    int cellsAsked = 0;
    std::vector<std::string> calls;
    // A row set here replaces the one the user tapped; refuse is looked at first and wins over it.
    std::optional<IndexPath> redirect;
    bool refuse = false;

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sizes.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return sizes[static_cast<std::size_t>(s)]; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        ++cellsAsked;
        // A cell is built when the pool has none to offer, so cellsMade counts new cells while
        // cellsAsked counts requests.
        auto cell = t.dequeueReusableCellWithIdentifier("Row");
        if (!cell) {
            cell = View::create<TableViewCell>(TableViewCellStyle::Default, "Row");
            ++cellsMade;
        }
        // The text is set on reused cells too, since they still carry the text of the row they
        // showed before.
        cell->textLabel().setText("Row " + std::to_string(p.section) + "." + std::to_string(p.row));
        return cell;
    }
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath p) override {
        // Logged before the refusal is decided, so a refused tap leaves a "will" with no "did"
        // after it.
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
        // Lays out at once, so the tests find visible cells from their first line.
        table->layoutIfNeeded();
    }
    // The window is declared before rows and is therefore destroyed after it, with the table still
    // added to it. The table must drop its pointers to rows here.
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
    // Steps of 7 points leave rows cut at both edges: at offset 7 the table shows parts of rows 0
    // and 10, eleven rows in all. The last step is 3955, where row 99 is already in view.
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
    // A row that is off screen has no cell, and asking for it does not make one.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
}

TEST_F(TableFixture, TapSelectsThroughTheDelegateAndDeselectsTheOldRow) {
    // The taps at y 98 and y 230 fall in row 2 (88 to 132) and row 5 (220 to 264).
    uitest::tap(*window.window, {100, 44 * 2 + 10});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    uitest::tap(*window.window, {100, 44 * 5 + 10});
    // The old row is let go after the delegate has agreed to the new one, so a refusal can leave
    // the old selection untouched.
    EXPECT_EQ(rows.calls, (std::vector<std::string>{"will 2", "did 2", "will 5", "deselect 2", "did 5"}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 5})->isSelected());
}

TEST_F(TableFixture, WillSelectMayRedirectOrRefuse) {
    rows.redirect = IndexPath{0, 7};
    // The tap lands on row 0, but the row the delegate returned is the one selected.
    uitest::tap(*window.window, {100, 10});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 7}));
    rows.refuse = true;
    rows.calls.clear();
    uitest::tap(*window.window, {100, 100});
    // No "deselect" and no "did": a refused tap on row 2 stops after the question, and row 7 stays
    // selected.
    EXPECT_EQ(rows.calls, (std::vector<std::string>{"will 2"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 7}));
}

TEST_F(TableFixture, ADragScrollsAndSelectsNothing) {
    uitest::drag(*window.window, {100, 300}, {100, 100});
    EXPECT_TRUE(rows.calls.empty());
    EXPECT_GT(table->contentOffset().y, 150);
    // The finger came down on a row, so this makes sure no highlight was left behind when the
    // touch became a scroll.
    for (auto* c : table->visibleCells())
        EXPECT_FALSE(c->isHighlighted());
}

TEST_F(TableFixture, HighlightFollowsTheFingerOnARow) {
    // The highlight comes with the touch itself, on row 1 (44 to 88), before it is known to be a
    // tap; lifting exchanges it for the selection.
    uitest::Finger f(*window.window, {100, 50});
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isHighlighted());
    f.lift();
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isHighlighted());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
}

TEST_F(TableFixture, DeletingRowsKeepsTheSelectionOnItsRow) {
    table->selectRowAtIndexPath(IndexPath{0, 5}, false, TableViewScrollPosition::None);
    // The source already reports 98 rows when the table hears of the two that went. Both lay above
    // the selected row 5, which is now row 3.
    rows.sizes[0] = 98;
    table->deleteRowsAtIndexPaths({{0, 1}, {0, 2}}, TableViewRowAnimation::None);
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    rows.sizes[0] = 97;
    // Here the selected row itself goes, and the selection goes with it instead of passing to the
    // row that takes its index.
    table->deleteRowsAtIndexPaths({{0, 3}}, TableViewRowAnimation::None);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_EQ(table->numberOfRowsInSection(0), 97);
}

TEST_F(TableFixture, ReloadWithFewerRowsClampsOffsetAndDropsStaleSelection) {
    // Row 90 at the top means an offset of 90 * 44 = 3960, which is also the furthest the list
    // scrolls.
    table->scrollToRowAtIndexPath({0, 90}, TableViewScrollPosition::Top, false);
    table->selectRowAtIndexPath(IndexPath{0, 95}, false, TableViewScrollPosition::None);
    // Three rows are 132 points, less than the table's height, so the offset has nowhere to go but
    // 0, and row 95 no longer exists.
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
    // Header 0 takes 0 to 22, its two rows end at 110, header 1 ends at 132 and the rows of
    // section 1 start there.
    EXPECT_EQ(table->rectForHeaderInSection(1), (gfx::Rect{0, 22 + 88, 320, 22}));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (gfx::Rect{0, 132, 320, 44}));
    EXPECT_EQ(table->indexPathForRowAtPoint({5, 133}), (IndexPath{1, 0}));
    EXPECT_EQ(table->indexPathForRowAtPoint({5, 120}), std::nullopt); // on the header
    // The content is 264 points high, so this point lies below the last row.
    EXPECT_EQ(table->indexPathForRowAtPoint({5, 1000}), std::nullopt);
    // Out-of-range questions give empty answers.
    EXPECT_EQ(table->rectForRowAtIndexPath({5, 0}), gfx::Rect{});
    EXPECT_EQ(table->numberOfRowsInSection(-1), 0);
    // The source is a local that is gone before TearDown runs, so the table is handed back to the
    // fixture's rows first. Other tests here with a source of their own do the same.
    table->setDataSource(&rows);
    table->setDelegate(&rows);
}

TEST_F(TableFixture, APlainTablesTitlesFollowTheInsetAsWellAsTheOffset) {
    struct Titled : Rows {
        std::optional<std::string> titleForHeaderInSection(TableView&, int) override { return "Titles"; }
    } titled;
    table->setDataSource(&titled);
    table->setDelegate(&titled);
    table->reloadData();
    // The pointer is kept across both inset changes: the same header view has to move.
    const View* titles = table->headerViewForSection(0);
    ASSERT_NE(titles, nullptr);
    // A pull view above the rows takes 60 points; the titles stand below it.
    table->setContentInset({60, 0, 0, 0});
    table->setContentOffset({0, 0});
    EXPECT_EQ(titles->frame().y(), 60);
    // The pull view goes: the titles go back to the top with no scroll.
    table->setContentInset({});
    EXPECT_EQ(titles->frame().y(), 0);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
}

TEST_F(TableFixture, VariableRowHeightsFromTheDelegate) {
    struct Tall : Rows {
        // An empty answer falls back to the table's row height of 44. The rows are 20, 44 and 22
        // high, so row 2 starts at 64 and the content ends at 86.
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
        // The source removes the row from its count before it tells the table, so the two agree
        // when the table asks again.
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
    // Row 0 is turned down by canEditRowAtIndexPath, and row 9 further down because it does not
    // exist; neither reaches the source.
    EXPECT_FALSE(table->commitDeleteByUser({0, 0}));
    EXPECT_TRUE(table->commitDeleteByUser({0, 2}));
    EXPECT_FALSE(table->commitDeleteByUser({0, 9}));
    EXPECT_EQ(editable.deleted, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
}

namespace {

// Rows named by their labels that can be deleted and moved, as a watch list
// edits them.
struct EditableRows : Rows {
    // The names decide the number of rows in place of sizes, which still supplies the single
    // section.
    std::vector<std::string> names{"A", "B", "C", "D", "E"};
    std::vector<std::string> log;
    int numberOfRowsInSection(TableView&, int) override { return int(names.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("Row");
        if (!cell) cell = View::create<TableViewCell>(TableViewCellStyle::Default, "Row");
        cell->textLabel().setText(names[std::size_t(p.row)]);
        return cell;
    }
    bool canMoveRowAtIndexPath(TableView&, IndexPath) override { return true; }
    void commitEditingStyle(TableView& t, TableViewCellEditingStyle, IndexPath p) override {
        // The name is logged before it is erased, as afterwards the index belongs to the next row.
        log.push_back("delete " + names[std::size_t(p.row)]);
        names.erase(names.begin() + p.row);
        t.deleteRowsAtIndexPaths({p}, TableViewRowAnimation::None);
    }
    // The target index counts in the list with the moved row already taken out. Moving 0 to 2 in A
    // B C D E erases A, leaving B C D E, and inserts it at 2: B C A D E. The name is copied first
    // because the erase would destroy it.
    void moveRowAtIndexPath(TableView&, IndexPath from, IndexPath to) override {
        log.push_back("move " + std::to_string(from.row) + " " + std::to_string(to.row));
        auto name = names[std::size_t(from.row)];
        names.erase(names.begin() + from.row);
        names.insert(names.begin() + to.row, name);
    }
};

// The base class sets up the table with its plain rows, and SetUp then swaps in the editable ones
// and reloads. Its inherited TearDown clears the table's pointers before editable is destroyed.
struct EditingFixture : TableFixture {
    EditableRows editable;
    TestDriver driver{window.window.get()};
    void SetUp() override {
        TableFixture::SetUp();
        table->setDataSource(&editable);
        table->setDelegate(&editable);
        table->reloadData();
        table->setEditing(true);
        table->layoutIfNeeded();
    }
    // The pointer is dereferenced unchecked, so this works for rows on screen alone. Five rows
    // take 220 of the 440 points, so all of them are.
    TableViewCell& cell(int row) { return *table->cellForRowAtIndexPath({0, row}); }
    // Reads the labels from the cells and not from names, so it shows whether the table followed
    // the source.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (int r = 0; r < table->numberOfRowsInSection(0); ++r)
            out.push_back(cell(r).textLabel().text());
        return out;
    }
};

} // namespace

TEST_F(EditingFixture, TheDeleteMarkAsksToConfirmAndTheRedButtonDeletes) {
    ASSERT_NE(cell(1).editControl(), nullptr);
    EXPECT_FALSE(cell(1).editControl()->isHidden());
    // A red disc with a white bar across it.
    driver.renderer().render();
    const auto* mark = cell(1).editControl();
    const gfx::Point centre = mark->convertPointTo(mark->bounds().center(), nullptr);
    // Six points above the centre is on the disc but clear of the bar, so it reads red. The centre
    // lies on the white bar, where green is high as well.
    const gfx::Color disc = driver.renderer().surface().pixelAt({centre.x, centre.y - 6});
    EXPECT_GT(disc.r, 0.7);
    EXPECT_LT(disc.g, 0.3);
    EXPECT_GT(driver.renderer().surface().pixelAt(centre).g, 0.9);
    // The content moves right by at least the width of the mark, which would otherwise cover it.
    EXPECT_GE(cell(1).contentView().frame().x(), TableViewCellEditControl::kWidth);
    EXPECT_FALSE(cell(1).reorderControl()->isHidden());
    // The tap on the mark deletes nothing yet; it makes the row the one waiting for confirmation.
    ASSERT_TRUE(driver.tap(cell(1).editControl()));
    table->layoutIfNeeded();
    EXPECT_EQ(table->deleteConfirmationRow(), (IndexPath{0, 1}));
    Button* confirm = cell(1).deleteConfirmationButton();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->currentTitle(), "删除");
    EXPECT_TRUE(cell(1).reorderControl()->isHidden()); // the button takes the grip's place
    // A tap elsewhere takes the question back and deletes nothing.
    ASSERT_TRUE(driver.tap(&cell(3)));
    table->layoutIfNeeded();
    EXPECT_FALSE(table->deleteConfirmationRow());
    // The button from the earlier question still exists and is merely hidden, so the pointer may
    // be used here.
    EXPECT_TRUE(confirm->isHidden());
    EXPECT_TRUE(editable.log.empty());
    EXPECT_EQ(rows.calls, std::vector<std::string>{}); // no selection while editing
    // Asked again and confirmed: the row goes.
    ASSERT_TRUE(driver.tap(cell(1).editControl()));
    table->layoutIfNeeded();
    ASSERT_TRUE(driver.tap(cell(1).deleteConfirmationButton()));
    EXPECT_EQ(editable.log, std::vector<std::string>{"delete B"});
    // The source erased B and the table dropped its row, so the labels on screen match the names
    // again.
    EXPECT_EQ(shown(), (std::vector<std::string>{"A", "C", "D", "E"}));
    EXPECT_FALSE(table->deleteConfirmationRow());
    // Leaving editing hides every control.
    table->setEditing(false);
    table->layoutIfNeeded();
    EXPECT_TRUE(cell(0).editControl()->isHidden());
    EXPECT_TRUE(cell(0).reorderControl()->isHidden());
    EXPECT_EQ(cell(0).contentView().frame().x(), 0);
}

TEST_F(EditingFixture, TheGripMovesARowAndTheRowsItPassesMakeRoom) {
    // The centre of the first row's grip in window coordinates. It is a fixed point, so after the
    // move it lies on the grip of whichever row is first by then.
    const gfx::Point grip = cell(0).reorderControl()->convertPointTo(
        cell(0).reorderControl()->bounds().center(), nullptr);
    driver.touchDown(grip);
    driver.touchMove({grip.x, grip.y + 30});
    // The finger starts at y 22, the middle of row 0, and ends at 122, inside the third row's
    // place (88 to 132).
    driver.touchMove({grip.x, grip.y + 100}); // past B and C: it lands on C's place
    EXPECT_TRUE(table->isMovingRow());
    // The passed rows change their frames while the finger is down, but the source is not told
    // until the lift.
    EXPECT_EQ(cell(1).frame().y(), 0);  // B stepped up
    EXPECT_EQ(cell(2).frame().y(), 44); // and C
    EXPECT_EQ(table->contentOffset().y, 0); // the table itself did not scroll
    table->reloadData();                     // a refresh meanwhile keeps the move
    EXPECT_TRUE(table->isMovingRow());
    driver.touchUp({grip.x, grip.y + 100});
    // One call with the first and the final place; the rows passed on the way are not reported.
    EXPECT_EQ(editable.log, std::vector<std::string>{"move 0 2"});
    EXPECT_EQ(shown(), (std::vector<std::string>{"B", "C", "A", "D", "E"}));
    // Once dropped, the row is back at the level of the others and does not go on covering its
    // neighbours.
    EXPECT_EQ(cell(2).layer().zPosition(), 0);
    // A cancelled move and one that ends where it began move nothing.
    driver.touchDown(grip);
    // At y 82 the row has reached the second place, and the cancel has to undo that. The drag
    // after it ends at y 32, still within the first place.
    driver.touchMove({grip.x, grip.y + 60});
    driver.touchCancel();
    driver.drag(grip, {grip.x, grip.y + 10});
    EXPECT_EQ(editable.log.size(), 1u);
    EXPECT_EQ(shown(), (std::vector<std::string>{"B", "C", "A", "D", "E"}));
}

TEST(TableCellTest, TheDisclosureChevronLiesAboveTheCellsBackgroundPicture) {
    auto cell = View::create<TableViewCell>(TableViewCellStyle::Default, "c");
    cell->setBackgroundView(View::create<View>());
    cell->setSelectedBackgroundView(View::create<View>());
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    cell->layoutIfNeeded();
    const auto order = cell->subviewsInDrawingOrder();
    // Gives a view's place in the drawing order, where later means on top. A view that is not
    // found gets the size of the list, which makes the comparisons below fail.
    auto at = [&](const View* v) { return std::find(order.begin(), order.end(), v) - order.begin(); };
    // The view drawn last is taken to be the chevron, and the checks that follow confirm that it
    // lies above both backgrounds and the content.
    const View* mark = order.back();
    EXPECT_GT(at(mark), at(cell->backgroundView()));
    EXPECT_GT(at(mark), at(cell->selectedBackgroundView()));
    EXPECT_GT(at(mark), at(&cell->contentView()));
    // The content ends where the chevron begins, so long text cannot run beneath it.
    EXPECT_LE(cell->contentView().frame().maxX(), mark->frame().x());
}

TEST(GroupedTableTest, CellsKnowTheirPlaceInTheirSectionsRoundedBox) {
    uitest::TestWindow window;
    Rows rows;
    // One section with a single row and one with three cover all four positions in a box.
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
        // A grouped table sets its cells in from the edge, unlike the plain tables above, whose
        // rows start at x 0.
        EXPECT_EQ(cell->frame().x(), TableView::kGroupedInset);
        EXPECT_FALSE(cell->backgroundColor()); // painted as part of the box
    }
    // Rows is destroyed before the window the table was added to, so the table must not keep
    // pointing at it.
    table->setDataSource(nullptr);
}

namespace {

// Rows deleted and inserted with motion drawn, on the virtual clock.
struct RowMotionFixture : EditingFixture {
    foundation::RunLoop& loop = foundation::RunLoop::main();
    void SetUp() override {
        // Drawn motion is a setting shared by all animations, so it is switched on from a clean
        // state, before the table is built.
        Animation::resetForTesting();
        Animation::setDrawsMotion(true);
        EditingFixture::SetUp();
    }
    void TearDown() override {
        // The table lets go of its source first, then the animation state is reset so that later
        // tests do not inherit drawn motion.
        EditingFixture::TearDown();
        Animation::resetForTesting();
    }
    // The top edge of a row as drawn at this moment: its presented centre less half of 44. The
    // cell's frame, in contrast, holds the final place from the start.
    double drawnY(int row) { return Animation::presentation(cell(row)).center.y - 22; }
    // Pictures of deleted rows, fading ones too (their end alpha is 0).
    std::size_t pictures() { return driver.findAllByClass("SnapshotView", true).size(); }
};

} // namespace

TEST_F(RowMotionFixture, ADeletedRowFadesAndTheRowsBelowGlideUp) {
    // The source loses B before the table is told, as deleteRowsAtIndexPaths expects.
    editable.names.erase(editable.names.begin() + 1); // B
    table->deleteRowsAtIndexPaths({{0, 1}}, TableViewRowAnimation::Fade);
    EXPECT_EQ(shown(), (std::vector<std::string>{"A", "C", "D", "E"})); // the model at once
    EXPECT_EQ(cell(1).frame().y(), 44);
    // C's frame is already at 44, but it is drawn at its old 88 and glides from there.
    EXPECT_EQ(drawnY(1), 88); // C is drawn where it was
    ASSERT_EQ(pictures(), 1u);
    View* picture = driver.findByClass("SnapshotView", true);
    EXPECT_EQ(picture->frame().y(), 44); // B's picture in B's place

    // Half-way at half the time (the curve is symmetric).
    loop.advance(TableRowMotion::kDuration / 2);
    // C is half-way between 88 and 44, at 66, and E half-way between 176 and 132, at 154.
    EXPECT_NEAR(drawnY(1), 66, 0.5);
    EXPECT_NEAR(drawnY(3), 154, 0.5);
    EXPECT_NEAR(Animation::presentedAlpha(*picture), 0.5, 0.01);
    // While a row is drawn away from its frame, it takes no touches.
    EXPECT_TRUE(Animation::ignoresTouches(cell(1)));

    // The extra 0.02 seconds carry the clock safely past the end of the motion.
    loop.advance(TableRowMotion::kDuration / 2 + 0.02);
    EXPECT_EQ(drawnY(1), 44);
    EXPECT_EQ(pictures(), 0u); // the picture went, once
    // Nothing may stay registered once the motion is over, neither moving views nor callbacks
    // still to come.
    EXPECT_EQ(Animation::movingCount(), 0u);
    EXPECT_EQ(Animation::pendingCount(), 0u);
}

TEST_F(RowMotionFixture, InsertedRowsComeInAsTheirAnimationSays) {
    struct Case {
        TableViewRowAnimation animation;
        // The offset is measured from the resting centre, 160 in a 320-point row. A row from the
        // left starts a full width away, at -320, and is at -160 half-way.
        double halfX, halfAlpha; // where the new row is drawn half-way
    };
    const Case cases[] = {
        {TableViewRowAnimation::Left, -160, 1},
        {TableViewRowAnimation::Right, 160, 1},
        {TableViewRowAnimation::Fade, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.animation));
        // N takes the place at 88 and pushes C from there to 132, so C is drawn at 110 half-way.
        editable.names.insert(editable.names.begin() + 2, "N");
        table->insertRowsAtIndexPaths({{0, 2}}, c.animation);
        EXPECT_EQ(cell(2).textLabel().text(), "N");
        loop.advance(TableRowMotion::kDuration / 2);
        EXPECT_NEAR(Animation::presentation(cell(2)).center.x - 160, c.halfX, 0.5);
        EXPECT_NEAR(Animation::presentedAlpha(cell(2)), c.halfAlpha, 0.01);
        EXPECT_NEAR(drawnY(3), 110, 0.5); // C makes room, half-way down
        loop.advance(TableRowMotion::kDuration / 2 + 0.02);
        EXPECT_EQ(Animation::movingCount(), 0u);
        EXPECT_EQ(Animation::presentation(cell(2)).center.x, 160);
        // Takes N out again without animation, so the next case starts from the same five rows
        // with nothing moving.
        editable.names.erase(editable.names.begin() + 2);
        table->deleteRowsAtIndexPaths({{0, 2}}, TableViewRowAnimation::None);
        EXPECT_EQ(Animation::movingCount(), 0u) << "no animation moves nothing";
    }
}
