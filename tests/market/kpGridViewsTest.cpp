// The quote list's row views, cells, column titles and local sort, without
// a server.
#include <gtest/gtest.h>

#include "DrawnInk.h"
#include "MarketTestSupport.h"
#include "market/OrderTitleView.h"
#include "market/kpGridController.h"
#include "market/kpGridNameView.h"
#include "market/kpGridPriceView.h"
#include "market/kpGridViewCell.h"
#include "market/kpMarketTabRoots.h"
#include "quote/ZELMenuTree.h"
#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"
#include "shell/WatchList.h"
#include "shell/kpTabRoots.h"

namespace {

// Builds one reply row with the code in field 0, the name in field 1 and the given values from
// field 2 on, so the first pair passed in becomes the first value column. The tests depend on
// these positions when they read a name back from field 1 or expect a hidden index.
std::shared_ptr<ZELStock> row(const std::string& code, const std::string& name,
                              std::vector<std::pair<std::string, std::string>> values,
                              bool descriptors = false) {
    auto stock = std::make_shared<ZELStock>();
    stock->fields.emplace();
    stock->fields->push_back({"code", code, false, 1});
    stock->fields->push_back({"name", name, false, 2});
    for (auto& [id, value] : values)
        stock->fields->push_back({id, value, true, 5});
    if (descriptors) {
        // Each descriptor takes its title from the field id with a "T" in front, so the column for
        // "zdf" is titled "Tzdf". In the replies below only the first row carries descriptors, and
        // the column titles of the whole list come from it.
        stock->fieldDes.emplace();
        for (const auto& f : *stock->fields)
            stock->fieldDes->push_back(TCRSField::TCRSFieldWithName(f.textId, "T" + f.textId.str(), 0));
    }
    return stock;
}

class GridViewsTest : public ::testing::Test {
protected:
    markettest::PhoneWindow phone;
    // Read while the fixture is constructed, before SetUp overwrites the global, so TearDown can
    // put the earlier id back.
    std::int32_t savedZxhq = ZxhqMenuId;
    void SetUp() override { ZxhqMenuId = 1; }
    void TearDown() override {
        ZxhqMenuId = savedZxhq;
        // The watch list is global and one test clears and refills it; without the reset its three
        // codes would still be there for the next test.
        ResetWatchListToSeeds();
    }
};

// Stands in for both delegates. Events are kept in arrival order with their kind, so a test can
// compare the entire sequence and notice an extra or a missing call.
struct Recorder : OrderTitleViewDelegate, TableViewCellTouchDelegate {
    int taps = 0;
    std::vector<std::pair<bool, bool>> events; // (selection?, state)
    void orderButtonDown(OrderTitleView&) override { ++taps; }
    void onCellSelected(kpGridViewCell&, bool s) override { events.push_back({true, s}); }
    void onCellHighlighted(kpGridViewCell&, bool h) override { events.push_back({false, h}); }
};

TEST_F(GridViewsTest, OrderTitleReactsOnlyWhenSortableAndMarksTheSortColumn) {
    Recorder recorder;
    auto title = ui::View::create<OrderTitleView>(gfx::Rect{0, 0, 80, 25});
    title->setDelegate(&recorder);
    title->setTitle("涨幅%↑");
    title->button().sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    EXPECT_EQ(recorder.taps, 0);
    title->setIsOrder(true);
    title->button().sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    EXPECT_EQ(recorder.taps, 0); // a finger landing may still drag
    title->button().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(recorder.taps, 1);

    // Selecting twice must leave a single image: two subviews are the button and the image, and a
    // third would mean the second call had added another.
    title->setSelected(true);
    title->setSelected(true);
    ASSERT_NE(title->selectionImage(), nullptr);
    EXPECT_EQ(title->subviews().size(), 2u); // the image once, behind the button
    // The mark is as wide as the title's text in font 1 plus 10, and ends at the right edge of the
    // 80 wide title. A text 40 wide would give a mark 50 wide starting at x = 30.
    const double w = SizeOfText(std::string("涨幅%↑"), 1).width + 10;
    EXPECT_EQ(title->selectionImage()->frame(), gfx::Rect(80 - w, 0, w, 25));
    title->setSelected(false);
    EXPECT_EQ(title->selectionImage(), nullptr);
    EXPECT_EQ(title->subviews().size(), 1u);
}

// Five calls give three events. Deselecting a new cell changes nothing, and neither does selecting
// one that is already selected; the selection, the highlight and its end are each reported once.
TEST_F(GridViewsTest, CellsReportOnlyRealStateChanges) {
    Recorder recorder;
    auto cell = std::make_shared<kpGridNameViewCell>();
    cell->setTouchDelegate(&recorder);
    cell->setSelected(false, false);
    cell->setSelected(true, false);
    cell->setSelected(true, false);
    cell->setHighlighted(true, false);
    cell->setHighlighted(false, false);
    EXPECT_EQ(recorder.events,
              (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}, {false, false}}));
    EXPECT_EQ(cell->reuseIdentifier(), "gridcell_name");
    EXPECT_EQ(cell->nameView().tag(), 101);
}

TEST_F(GridViewsTest, GraphCardPlacesItsViewsAndMakesRoomWhileEditing) {
    auto cell = std::make_shared<kpGridFashionPriceViewCell>();
    cell->setFrame({0, 0, 320, 56});
    cell->layoutSubviews();
    // Across the 320 wide card the chart runs from 78 to 158, the price from 161 to 297 after a
    // gap of 3, and the arrow from 297 to 317. Chart and price are 56 - 2 * 5 = 46 high, and the
    // arrow is centred at (56 - 20) / 2 = 18.
    EXPECT_EQ(cell->chartView().frame(), gfx::Rect(78, 5, 80, 46));
    EXPECT_EQ(cell->priceView().frame(), gfx::Rect(161, 5, 136, 46));
    EXPECT_EQ(cell->arrowView().frame(), gfx::Rect(297, 18, 20, 20));
    cell->setEditing(true, false);
    cell->layoutSubviews();
    // While editing, the chart and the arrow shrink to nothing, and the price moves left by the
    // chart's 80, from 161 to 81.
    EXPECT_EQ(cell->chartView().frame().size, gfx::Size(0, 0));
    EXPECT_EQ(cell->priceView().frame().x(), 81);
    EXPECT_EQ(cell->arrowView().frame().size, gfx::Size(0, 0));
}

TEST_F(GridViewsTest, ChangeChoosesBackgroundArrowAndBadge) {
    struct Case {
        std::optional<std::string> zdf;
        const char* background;
        const char* arrow;
        const char* badge;
    };
    // The sign of the change decides all three images together. A missing change is treated like
    // "0.00": the equal background, the grey badge and an empty arrow name.
    for (const Case& c : {Case{std::string("2.63"), "grid_rise.png", "uparrow.png", "1_redbk.png"},
                          Case{std::string("-0.10"), "grid_fall.png", "downarrow.png", "1_greenbk.png"},
                          Case{std::string("0.00"), "grid_equal.png", "", "1_graybk.png"},
                          Case{std::nullopt, "grid_equal.png", "", "1_graybk.png"}}) {
        EXPECT_STREQ(kpGridPriceView::fashionBackground(c.zdf), c.background);
        EXPECT_STREQ(kpGridPriceView::fashionArrow(c.zdf), c.arrow);
        EXPECT_STREQ(kpGridPriceView::zdfBadge(c.zdf), c.badge);
    }
}

// A card's price used to end on its arrow; an index's five digits ran
// against it.
TEST_F(GridViewsTest, ACardsPriceStandsClearOfTheArrowAndInsideTheCard) {
    // Half of the 136 wide price view plus 5 puts the arrow at x = 73, so a price has to end at 71
    // or before.
    const std::int32_t arrowX = 136 / 2 + 5; // the price view of a graph card
    for (const char* text : {"9.87", "3240.21", "13240.21", "2310.750"}) {
        const auto price = kpGridPriceView::fashionPrice(std::string(text), arrowX);
        EXPECT_LE(price.right, arrowX - 2) << text;
        // The price ends at price.right, so text wider than that would start left of x = 0 and be
        // cut off.
        EXPECT_LE(SizeOfText(std::string(text), price.font).width, price.right) << text;
    }
    // Only the short price is held to font 2; the longer ones may use another font as long as they
    // fit.
    EXPECT_EQ(kpGridPriceView::fashionPrice(std::string("9.87"), arrowX).font, 2);
}

TEST_F(GridViewsTest, LocalSortUnits) {
    // The unit has to count: 1.2亿 is 120,000,000 and 9000万 is 90,000,000, while the bare numbers
    // 1.2 and 9000 would sort the other way round.
    EXPECT_GT(kpGridController::localSortValue(std::string("1.2亿")),
              kpGridController::localSortValue(std::string("9000万")));
    EXPECT_DOUBLE_EQ(kpGridController::localSortValue(std::string("-2.75%")), -2.75);
}

TEST_F(GridViewsTest, WatchListSortsEveryReplyLocallyAndFlipsOnTap) {
    auto grid = kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true);
    grid->view();
    ZELResponse_Price reply;
    reply.stockArray = std::vector<std::shared_ptr<ZELStock>>{
        row("600100", "甲", {{"zjcj", "4.40"}, {"zdf", "-2.22"}}, true),
        row("600101", "乙", {{"zjcj", "14.40"}, {"zdf", "3.10"}}),
        row("600102", "丙", {{"zjcj", "9.40"}, {"zdf", "0.50"}}),
    };
    // The reply is handed straight to the controller, which takes the place of the server round
    // trip and makes the titles and rows available at once.
    grid->handlePriceReply(reply);
    ASSERT_EQ(grid->orderTitles().size(), 2u);
    // Every column of the watch list sorts, on the device.
    auto* zdfTitle = grid->orderTitles()[1].get();
    EXPECT_TRUE(zdfTitle->isOrder());
    grid->orderButtonDown(*zdfTitle);
    // The sort id is the column's place counted from 1 (zjcj is 1, zdf is 2), and its sign is the
    // direction. The first tap sorts upwards: -2.22, 0.50, 3.10, which reads 甲丙乙.
    EXPECT_EQ(grid->sordId(), 2);
    auto names = [&] {
        std::string out;
        for (const auto& r : grid->stockArray())
            out += *(*r->fields)[1].value;
        return out;
    };
    EXPECT_EQ(names(), "甲丙乙");
    EXPECT_EQ(grid->orderTitles()[1]->title(), "Tzdf↑");
    // The title is fetched again instead of reusing zdfTitle, because sorting makes the titles
    // anew and the earlier pointer may no longer be valid.
    grid->orderButtonDown(*grid->orderTitles()[1]);
    EXPECT_EQ(grid->sordId(), -2);
    EXPECT_EQ(names(), "乙丙甲");
    EXPECT_EQ(grid->orderTitles()[1]->title(), "Tzdf↓");
    // The title's tag carries the sign as well, so code that wants the column number from it must
    // take the absolute value.
    EXPECT_EQ(grid->orderTitles()[1]->tag(), -2);
    // The next reply comes back in the stored order and is sorted again.
    grid->handlePriceReply(reply);
    EXPECT_EQ(names(), "乙丙甲");
}

TEST_F(GridViewsTest, WatchListSortsByTheFieldItsColumnShows) {
    // The server may send the change before the change in percent: the
    // column titled by "zhd" sorts by "zhd", whatever its position.
    auto grid = kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true);
    grid->view();
    ZELResponse_Price reply;
    // The values are chosen so that each column gives a different upward order: zjcj 乙甲丙, zhd 丙乙甲,
    // zdf 丙甲乙. Sorting by a neighbouring field therefore shows up in the names.
    reply.stockArray = std::vector<std::shared_ptr<ZELStock>>{
        row("600100", "甲", {{"zjcj", "40.00"}, {"zhd", "2.00"}, {"zdf", "5.26"}}, true),
        row("600101", "乙", {{"zjcj", "10.00"}, {"zhd", "1.00"}, {"zdf", "11.11"}}),
        row("600102", "丙", {{"zjcj", "100.00"}, {"zhd", "-3.00"}, {"zdf", "-2.91"}}),
    };
    grid->handlePriceReply(reply);
    auto names = [&] {
        std::string out;
        for (const auto& r : grid->stockArray())
            out += *(*r->fields)[1].value;
        return out;
    };
    grid->orderButtonDown(*grid->orderTitles()[1]);
    EXPECT_EQ(grid->orderTitles()[1]->title(), "Tzhd↑");
    EXPECT_EQ(names(), "丙乙甲");
    // Tapping a different column starts upwards again instead of flipping the direction: -2.91,
    // 5.26, 11.11.
    grid->orderButtonDown(*grid->orderTitles()[2]);
    EXPECT_EQ(names(), "丙甲乙");
}

TEST_F(GridViewsTest, WatchListRootTakesGraphStyleOnlyForStoredStyleOne) {
    // The roots must be installed before TabRoots() is asked for a watch list, since this is what
    // makes it return the market's grid.
    InstallMarketTabRoots();
    struct Case {
        std::int32_t stored;
        bool graph;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        auto screen = TabRoots().watchList(ZxhqMenuId, "我的自选", 0, c.stored, 1);
        auto grid = std::dynamic_pointer_cast<kpGridController>(screen);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->isFashionStyle(), c.graph) << c.stored;
    }
}

TEST_F(GridViewsTest, MoveWhileSortedMovesTheShownStockInTheStoredList) {
    // The seeds are replaced by three known codes, so the stored order at the start is 0, 1, 2 by
    // last digit.
    WatchList().clear();
    for (const char* code : {"600100", "600101", "600102"})
        WatchList().push_back(stockSelf(code, 2, 0, std::nullopt));
    // The grid starts with sort id -2, so the first reply is already shown downwards by zdf, in an
    // order unlike the stored one.
    auto grid = kpGridController::init(ZxhqMenuId, "我的自选", -2, false, true);
    grid->view();
    ZELResponse_Price reply;
    reply.stockArray = std::vector<std::shared_ptr<ZELStock>>{
        row("600100.2", "甲", {{"zjcj", "4.40"}, {"zdf", "-2.22"}}, true),
        row("600101.2", "乙", {{"zjcj", "14.40"}, {"zdf", "3.10"}}),
        row("600102.2", "丙", {{"zjcj", "9.40"}, {"zdf", "0.50"}}),
    };
    grid->handlePriceReply(reply); // shown: 乙 丙 甲
    // Stored is 0 1 2 and shown is 1 2 0. Row 1 on screen is stock 2, and the row it lands on is
    // stock 1, at stored place 1, so stock 2 goes in there and the result is 0 2 1. Using the
    // screen's row numbers on the stored list would give 1 0 2 instead.
    grid->moveRow(1, 0);           // 丙 to the top, where 乙 stands in the stored list
    std::string stored;
    for (const auto& s : WatchList())
        stored += s.strCode.substr(5);
    EXPECT_EQ(stored, "021");
    EXPECT_TRUE(grid->needSave());
}

// A list row as ink: each value column shows its own field, right-aligned
// at the column's end, and the name cell shows the name and, below it, the
// code. Lists whose values start at field 2 keep the code and the name in
// fields 0 and 1; those whose values start at field 1 keep the name in
// field 0 and the code in a field of its own.
TEST_F(GridViewsTest, EachCellDrawsItsOwnFieldsInTheirPlaces) {
    using markettest::drawnOn;
    using markettest::inkIn;
    const std::vector<std::pair<std::string, std::string>> values = {
        {"hsl", "1.23"}, {"lb", "45.6"}, {"syl", "789"}};
    auto codeFirst = row("600100", "甲乙", values);
    auto nameFirst = std::make_shared<ZELStock>(*codeFirst);
    // Rotating by one turns code, name, hsl, lb, syl into name, hsl, lb, syl, code. The same stock
    // then serves both list layouts, and both must draw the same value columns.
    std::vector<ZELField> rotated(codeFirst->fields->begin(), codeFirst->fields->end());
    std::rotate(rotated.begin(), rotated.begin() + 1, rotated.end());
    nameFirst->fields = std::move(rotated);
    const struct {
        const char* list;
        std::shared_ptr<ZELStock> row;
        std::int32_t startIndex;
    } cases[] = {{"values from field 2", codeFirst, 2}, {"values from field 1", nameFirst, 1}};
    kpGridColumnLayout layout;
    // Three different widths make a value drawn against the wrong column's width land visibly
    // elsewhere. With the space of 16 the columns end at 56, 128 and 216.
    layout.fieldsWidths[0] = 40, layout.fieldsWidths[1] = 56, layout.fieldsWidths[2] = 72;
    layout.xSpace = 16;
    layout.nameWidth = 110;
    const double w = layout.columnsWidth(3), h = layout.rowHeight(), nameW = layout.nameWidth;
    ASSERT_EQ(h, 40);
    const double y = (h - 32) / 2;
    auto anyInk = [](const std::vector<float>& ink) {
        return std::any_of(ink.begin(), ink.end(), [](float v) { return v > 0.5f; });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        layout.startIndex = c.startIndex;
        // The count includes the fields before the first value: 5 for the code-first row and 4 for
        // the name-first one, whose code at index 4 thus stays outside the value columns.
        layout.fieldsCount = c.startIndex + 3;

        auto prices = ui::View::create<kpGridPriceView>(gfx::Rect{0, 0, w, h});
        prices->setGrid(layout);
        prices->setBasicPrice(c.row);
        const auto shown = drawnOn(w, h, [&](gfx::Context& ctx) { prices->drawRect(ctx, prices->bounds()); });
        const auto expected = drawnOn(w, h, [&](gfx::Context& ctx) {
            // DrawTextAt takes no context, so the scope makes ctx the current one while the
            // expected text is drawn.
            GraphicsContextScope scope(ctx);
            std::int32_t end = 0;
            for (std::size_t k = 0; k < values.size(); ++k) {
                end += layout.fieldsWidths[k] + layout.xSpace;
                DrawTextAt(values[k].second, end, 8, kAnchorRight, MyColor::rgbVolumn(), 18);
            }
        });
        // Two blank drawings would also compare equal, so the expected one must first be shown to
        // hold ink.
        ASSERT_TRUE(anyInk(inkIn(*expected, 0, w, 0, h)));
        EXPECT_TRUE(inkIn(*shown, 0, w, 0, h) == inkIn(*expected, 0, w, 0, h)) << "the value columns";

        auto name = ui::View::create<kpGridNameView>(gfx::Rect{0, 0, nameW, h});
        name->setGrid(layout);
        name->setBasicPrice(c.row);
        EXPECT_EQ(name->displayedText(), "甲乙");
        const auto shownName = drawnOn(nameW, h, [&](gfx::Context& ctx) { name->drawRect(ctx, name->bounds()); });
        const auto expectedName = drawnOn(nameW, h, [&](gfx::Context& ctx) {
            GraphicsContextScope scope(ctx);
            // With y = 4 and a cell 110 wide, the name-first list draws the name from x = 8 and
            // the code centred on 55 at y = 24. The other list centres both on 55, with the code
            // at y = 22.
            if (c.startIndex == 1) {
                DrawTextAt(std::string("甲乙"), 8, std::int32_t(y), 0, MyColor::rgbName(), 2);
                DrawTextAt(std::string("600100"), std::int32_t(nameW / 2), std::int32_t(y + 20), kAnchorHCenter,
                           MyColor::rgbText(), 1);
            } else {
                DrawTextAt(std::string("甲乙"), std::int32_t(nameW / 2), std::int32_t(y), kAnchorHCenter,
                           MyColor::rgbName(), 2);
                DrawTextAt(std::string("600100"), std::int32_t(nameW / 2), std::int32_t(y + 18), kAnchorHCenter,
                           MyColor::rgbText(), 1);
            }
        });
        ASSERT_TRUE(anyInk(inkIn(*expectedName, 0, nameW, 0, h)));
        EXPECT_TRUE(inkIn(*shownName, 0, nameW, 0, h) == inkIn(*expectedName, 0, nameW, 0, h)) << "the name cell";
    }
}

TEST_F(GridViewsTest, ExchidColumnIsHiddenAndLongNamesWrap) {
    auto grid = kpGridController::init(21, "列表", 0, false, true);
    grid->view();
    ZELResponse_Price reply;
    auto first = row("600100", "超长名称的演示股份有限公司集团", {{"zjcj", "4.40"}, {"exchid", "2"}}, true);
    reply.stockArray = std::vector<std::shared_ptr<ZELStock>>{
        first, row("600101", "乙", {{"zjcj", "1.00"}, {"exchid", "2"}})};
    grid->handlePriceReply(reply);
    // The code, the name and zjcj count as fields 0 to 2; exchid at index 3 is left out of the
    // count, listed as hidden and given no title.
    EXPECT_EQ(grid->fieldsCount(), 3);
    EXPECT_EQ(grid->hideIndexs(), std::vector<std::string>{"3"});
    EXPECT_EQ(grid->orderTitles().size(), 1u);
    // Integer division: 320 / 3 is 106, so the name column is 136 wide.
    EXPECT_EQ(grid->nameWidth(), 320 / 3 + 30);
    EXPECT_GT(grid->nameHeight(), 20);
}

TEST_F(GridViewsTest, AReplyWithoutRowsShowsNoneAndAFailureEmptiesOnlyAnEmptyList) {
    auto grid = kpGridController::init(21, "列表", 0, false, true);
    grid->view();
    ZELResponse_Price reply;
    reply.stockArray = std::vector<std::shared_ptr<ZELStock>>{row("600100", "甲", {{"zjcj", "4.40"}}, true)};
    grid->handlePriceReply(reply);
    EXPECT_EQ(grid->recvLines(), 1);
    grid->handleFailedPriceReply();
    EXPECT_EQ(grid->recvLines(), 1); // rows held stay
    // A reply that succeeds but holds no rows does clear the list, unlike the failure before it.
    grid->handlePriceReply(ZELResponse_Price{});
    EXPECT_EQ(grid->recvLines(), 0);
    // With no rows left, a failure now drops the columns and their descriptors too.
    grid->handleFailedPriceReply();
    EXPECT_EQ(grid->fieldsCount(), 0);
    EXPECT_TRUE(grid->fieldDescArray().empty());
}

} // namespace
