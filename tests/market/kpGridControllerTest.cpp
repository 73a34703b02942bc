// The quote list screen against the demo server: the request of each kind
// of list, sorting, paging, style switching and watch-list editing.
#include "GridFirmsimSupport.h"
#include "OneByteAnswers.h"
#include "quote/RecordSetBuilder.h"
#include "support/ClientWait.h"

#include "market/RukRefreshTableHeaderView.h"
#include "market/kpGridController.h"
#include "market/kpGridNameView.h"
#include "market/kpGridPriceView.h"
#include "market/kpGridViewCell.h"
#include "market/kpShowGoodsController.h"
#include "quote/ZELRequest_Price.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/GlobalConfig.h"
#include "ui/Animation.h"
#include "ui/PickerView.h"
#include "ui/Renderer.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"

#include <set>

namespace {

using markettest::GridFirmsimTest;

class GridControllerTest : public GridFirmsimTest {
protected:
    std::shared_ptr<kpGridController> grid;
    std::shared_ptr<kpNavigationController> nav;

    void open(std::shared_ptr<kpGridController> g) {
        grid = std::move(g);
        nav = show(grid);
    }
    bool waitRows(std::size_t minimum = 1) {
        return waitFor([&] { return grid->bResponded() && grid->stockArray().size() >= minimum; });
    }
    bool waitAnswerAfter(std::size_t requests) {
        return testsupport::waitForAnswer([&] { return listRequests().size() > requests && !grid->reloading(); }) &&
               waitFor([&] { return grid->bResponded(); });
    }
    std::string sent(const char* key) {
        auto all = listRequests();
        if (all.empty()) return "<none>";
        return all.back().envelope.value(key).value_or("<absent>");
    }
    std::string rowName(int row) const {
        const auto& fields = *grid->stockArray()[std::size_t(row)]->fields;
        return fields[std::size_t(grid->startIndex() - 1)].value.value_or("");
    }
    // The server answers the next quote list's page with `body`.
    void answerPageWith(const std::vector<std::uint8_t>& body) {
        firmsim::Fault page(firmsim::FaultMode::Reshaped);
        page.reshape = [body](std::vector<std::uint8_t>& reply) { reply = body; };
        server.faults().add(firmsim::FaultPlan::Entry{page, "31000", "2", 1, false});
    }
    // Opens a quote list whose first page is answered with `body`; false
    // when its `rows` rows do not come.
    bool showsPage(const std::vector<std::uint8_t>& body, int rows) {
        answerPageWith(body);
        open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
        return waitRows(rows);
    }
    // Opens a quote list whose first page is answered with `body`, shows its
    // `rows` rows and scrolls them sideways: the screen then holds the
    // answer within a small multiple of its bytes.
    testing::AssertionResult showsPageWithinItsBytes(const std::vector<std::uint8_t>& body, int rows) {
        answerPageWith(body);
        phone->driver->renderer().render();
        const std::size_t before = quotetest::heldBytes();
        open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
        if (!waitRows(rows)) return testing::AssertionFailure() << "the rows did not come";
        phone->window->layoutTree();
        phone->driver->renderer().render();
        auto* container = grid->valueContainer();
        container->setContentOffset({container->bounds().width(), 0});
        phone->window->layoutTree();
        phone->driver->renderer().render();
        const std::size_t after = quotetest::heldBytes();
        const std::size_t held = after > before ? after - before : 0;
        if (held > markettest::kMostHeldTimes * body.size())
            return testing::AssertionFailure() << "held " << double(held) / double(body.size()) << " times the answer";
        return testing::AssertionSuccess();
    }
    void render(const std::string& name) {
        foundation::RunLoop::main().poll();
        phone->window->layoutIfNeeded();
        std::string error;
        EXPECT_TRUE(phone->driver->renderPng("/tmp/grid_" + name + ".png", &error)) << error;
    }
    // What the screen shows row by row: the name, and " --" when the row's
    // values are placeholders.
    std::vector<std::string> shownRows() {
        phone->window->layoutTree();
        std::vector<std::string> out;
        auto* table = grid->valueTable();
        for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
            const auto path = ui::IndexPath::indexPathForRow(r, 0);
            const kpGridNameView* name = nullptr;
            const kpGridPriceView* values = nullptr;
            if (auto* card = dynamic_cast<kpGridFashionPriceViewCell*>(table->cellForRowAtIndexPath(path))) {
                name = &card->nameView();
                values = &card->priceView();
            } else if (auto* cell = dynamic_cast<kpGridNameViewCell*>(grid->nameTable()->cellForRowAtIndexPath(path))) {
                name = &cell->nameView();
                if (auto* v = dynamic_cast<kpGridTraditionPriceViewCell*>(table->cellForRowAtIndexPath(path)))
                    values = &v->priceView();
            }
            if (!name || !values) {
                out.push_back("<no cell>");
                continue;
            }
            out.push_back(name->displayedText() + (values->basicPrice() ? "" : " --"));
        }
        return out;
    }
    // Lets the reply of a page move arrive and its end signal pass.
    bool finishPageMove() { return testsupport::waitForClient([&] { return !grid->reloading(); }, 10.0); }
    // Drags the value table past its top (dy < 0) or end and lets go.
    void pull(double beyond) {
        auto* table = grid->valueTable();
        const double h = table->bounds().height();
        const double H = std::max(table->contentSize().height, grid->valueContainer()->bounds().height());
        const double y = beyond < 0 ? beyond : H - h + beyond;
        table->setContentOffset({0, y});
        grid->scrollViewDidScroll(*table);
        grid->scrollViewDidEndDragging(*table, false);
    }
};

TEST_F(GridControllerTest, WatchListSendsItsStocksAndShowsTheirRows) {
    auto list = kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true);
    list->view();
    // Before the reply the stored entries show with placeholder titles.
    EXPECT_EQ(list->recvLines(), 2);
    ASSERT_EQ(list->orderTitles().size(), 4u);
    EXPECT_EQ(list->orderTitles()[0]->title(), "现价");
    EXPECT_FALSE(list->orderTitles()[0]->isOrder());
    open(list);
    ASSERT_TRUE(waitRows(2));
    EXPECT_EQ(sent("code"), "000001.2|399001.1");
    EXPECT_EQ(sent("count"), "2");
    EXPECT_EQ(sent("offset"), "<absent>");
    EXPECT_EQ(grid->recvLines(), 2);
    EXPECT_EQ(rowName(0), "上证指数");
    // The demo rows end with exchid and classid, both set aside by the link:
    // neither gets a column (the class codes used to show under "类别").
    EXPECT_EQ(grid->hideIndexs(), (std::vector<std::string>{"19", "20"}));
    EXPECT_EQ(grid->fieldsCount(), 19);
    ASSERT_EQ(grid->orderTitles().size(), 17u);
    for (const auto& title : grid->orderTitles()) {
        EXPECT_NE(title->title(), "类别");
        EXPECT_NE(title->title(), "市场");
    }
    render("watchlist_list");
}

// The watch list sorts on the device by a fixed table of field names per
// column number; the server's watch-list columns stand in that order, so
// every column sorts by the field it shows.
TEST_F(GridControllerTest, WatchListColumnsStandWhereTheLocalSortTableNamesThem) {
    const char* const table[] = {"zjcj", "zdf", "zhd", "cjsl", "cjje",  "hsl", "lb",  "zhf", "m5zdf",
                                 "zgcj", "zdcj", "jrkp", "zrsp", "syl", "wb",  "bj1", "sj1", "exchid"};
    open(kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true));
    ASSERT_TRUE(waitRows(2));
    const auto& fields = *grid->stockArray()[0]->fields;
    for (std::size_t column = 1; column <= std::size(table); ++column) {
        const std::size_t index = column + std::size_t(grid->startIndex()) - 1;
        ASSERT_LT(index, fields.size()) << column;
        EXPECT_EQ(fields[index].textId, table[column - 1]) << "column " << column;
    }
}

TEST_F(GridControllerTest, RecentListUsesTheWatchListLinkWithItsOwnStocks) {
    stockSelf seen("600100", 2, 0, std::string("华辰科技"));
    AddRecentStock(&seen);
    open(kpGridController::init(ZELRecentListMenuId, "最近浏览", 0, true, true));
    ASSERT_TRUE(waitRows(1));
    EXPECT_EQ(sent("code"), "600100.2");
    EXPECT_EQ(sent("count"), "1");
    EXPECT_EQ(rowName(0), "华辰科技");
    ASSERT_TRUE(waitFor([&] { return grid->keptMiniCharts() == 1; }));
    render("recent_graph");
}

TEST_F(GridControllerTest, ServerListSortsOnTheServerAndFlipsTheArrow) {
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    ASSERT_TRUE(waitRows(15));
    // The first request carries no sort of its own: the link's.
    EXPECT_EQ(sent("type"), "5");
    EXPECT_EQ(sent("direct"), "0");
    EXPECT_EQ(sent("offset"), "0");
    EXPECT_EQ(sent("count"), "15");
    render("ranking_list");

    struct Step {
        int column;
        const char* title;
        const char* direct;
    };
    // Column 3 is "zdf" (field id 5); a tap sorts up, a second tap down.
    for (const Step& step : {Step{3, "涨幅%↑", "1"}, Step{3, "涨幅%↓", "0"}, Step{1, "最新↑", "1"}}) {
        const std::size_t before = listRequests().size();
        OrderTitleView* title = nullptr;
        for (auto& t : grid->orderTitles())
            if (std::abs(t->tag()) == step.column) title = t.get();
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(title->isOrder());
        title->button().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        EXPECT_EQ(grid->offset(), 0);
        ASSERT_TRUE(waitAnswerAfter(before)) << step.title;
        EXPECT_EQ(sent("direct"), step.direct) << step.title;
        EXPECT_EQ(sent("offset"), "0");
        ASSERT_TRUE(waitFor([&] {
            for (auto& t : grid->orderTitles())
                if (t->title() == step.title) return t->isSelected();
            return false;
        })) << step.title;
    }
    EXPECT_EQ(sent("type"), "3");
}

// A tap on 最新 showed "最新↑" over the rows still in 涨幅 order, without a
// waiting sign, until the new order came. The list now waits for it under
// its sign; a new order that fails says so over an empty list, and comes
// with the next try: rows of the old order never stand under the new header.
// A new list, and the next group of a group set, wait the same way: no rows
// of the list shown before, and no empty grid without words.
TEST_F(GridControllerTest, ANewSortWaitsUnderItsSignAndNeverShowsTheOldOrder) {
    auto latest = [&](int row) {
        const auto& fields = *grid->stockArray()[std::size_t(row)]->fields;
        return std::stod(fields[std::size_t(grid->startIndex())].value.value_or("0"));
    };
    auto shownRows = [&] {
        phone->window->layoutIfNeeded();
        return grid->valueTable()->visibleCells().size() + grid->nameTable()->visibleCells().size();
    };
    auto tapLatest = [&] {
        OrderTitleView* title = nullptr;
        for (auto& t : grid->orderTitles())
            if (std::abs(t->tag()) == 1) title = t.get();
        ASSERT_NE(title, nullptr);
        title->button().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    };
    struct Step {
        const char* name;
        std::function<std::shared_ptr<kpGridController>()> make; // the list shown first
        std::function<void()> take; // null: the list itself is new
        const char* type;           // the sort the new question asks
        const char* direct;
    };
    const Step steps[] = {
        {"a new sort", [] { return kpGridController::init(21, "沪深A股涨幅", 0, false, true); }, tapLatest, "3", "1"},
        {"the next group", [] { return kpGridController::initWithGroups(PhlistMenuId, 0, 0); },
         [&] { grid->nextGroup(); }, "7", "0"},
        {"a new list", [] { return kpGridController::init(22, "沪深A股成交额", 0, false, true); }, nullptr, "7", "0"},
    };
    for (const Step& step : steps)
        for (const bool fails : {false, true}) {
            SCOPED_TRACE(std::string(step.name) + (fails ? ", failing" : ", held"));
            auto fault = [&] {
                std::shared_ptr<firmsim::Gate> gate;
                if (fails) {
                    firmsim::Fault fail(firmsim::FaultMode::Failure);
                    fail.status = 7;
                    server.faults().add(firmsim::FaultPlan::Entry{fail, "31000", "2", 4, false}); // with the kit's resends
                } else {
                    gate = holdNextReply("31000", "2");
                }
                return gate;
            };
            std::shared_ptr<firmsim::Gate> gate;
            const std::size_t before = listRequests().size();
            if (step.take) {
                open(step.make());
                ASSERT_TRUE(waitRows(15));
                ASSERT_GT(shownRows(), 0u);
                gate = fault();
                step.take();
            } else {
                gate = fault();
                open(step.make());
            }
            ASSERT_TRUE(waitFor([&] { return listRequests().size() > before + (step.take ? 1 : 0); }));
            EXPECT_EQ(sent("type"), step.type);
            EXPECT_EQ(sent("direct"), step.direct);
            EXPECT_EQ(shownRows(), 0u);
            if (fails) {
                ASSERT_TRUE(testsupport::waitForIdle());
                EXPECT_TRUE(grid->waitingSign().showsWords());
                EXPECT_EQ(shownRows(), 0u);
                ASSERT_TRUE(testsupport::waitForClient([&] { return !grid->stockArray().empty(); }, 10.0));
            } else {
                EXPECT_NE(grid->waitingOverlay(), nullptr);
                render(std::string("waits_") + std::to_string(&step - steps));
                gate->open();
                ASSERT_TRUE(waitRows(15));
            }
            ASSERT_TRUE(testsupport::waitForIdle());
            EXPECT_EQ(sent("type"), step.type);
            EXPECT_EQ(sent("direct"), step.direct);
            EXPECT_EQ(grid->waitingOverlay(), nullptr);
            EXPECT_FALSE(grid->waitingSign().showsWords());
            EXPECT_GT(shownRows(), 0u);
            if (&step == &steps[0]) { // the new order's rows
                for (int r = 1; r < int(grid->stockArray().size()); ++r)
                    EXPECT_LE(latest(r - 1), latest(r)) << r;
            }
            gate.reset();
            phone->window->setRootViewController(nullptr);
            nav.reset();
            grid.reset();
        }
}

// The answer of a sort or a page left behind used to fill the list under
// the new header: rows in 最新 order under 涨幅%↑, or page 2 of the old sort.
TEST_F(GridControllerTest, AnAnswerForASortOrPageLeftBehindIsNotShown) {
    auto tapTitle = [&](int column) {
        for (auto& t : grid->orderTitles())
            if (std::abs(t->tag()) == column) return t->button().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        ADD_FAILURE() << "no title " << column;
    };
    auto names = [&] {
        std::vector<std::string> out;
        for (int r = 0; r < int(grid->stockArray().size()); ++r)
            out.push_back(rowName(r));
        return out;
    };
    struct Case {
        const char* name;
        std::function<void()> leave; // the step whose answer is held
    };
    const Case cases[] = {{"another sort", [&] { tapTitle(1); }}, {"another page", [&] { pull(70); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
        ASSERT_TRUE(waitRows(15));
        auto gate = holdNextReply("31000", "2");
        std::size_t before = listRequests().size();
        c.leave();
        ASSERT_TRUE(waitFor([&] { return listRequests().size() > before; }));
        before = listRequests().size();
        tapTitle(3); // 涨幅%, ascending
        ASSERT_TRUE(waitFor([&] { return listRequests().size() > before; }));
        // Its answer is in; the one held stays queued.
        ASSERT_TRUE(waitFor([&] { return manager.requestQueue().size() == 1; }));
        const auto shown = names();
        ASSERT_EQ(shown.size(), 15u);

        gate->open();
        ASSERT_TRUE(testsupport::waitForIdle());
        ASSERT_TRUE(finishPageMove());
        EXPECT_EQ(names(), shown);
        EXPECT_EQ(grid->offset(), 0);
        EXPECT_EQ(grid->sordId(), 3);
        EXPECT_TRUE(grid->refreshHeaderView()->isHidden());
        gate.reset();
        nav.reset();
        grid.reset();
        phone->window->setRootViewController(nullptr);
    }
}

// A server may answer with a set of no columns that counts a record for
// each byte that follows: such records take no bytes and hold no cell. The
// list used to make a row of each (a million rows of nothing, hundreds of
// megabytes); it shows none.
TEST_F(GridControllerTest, AnAnswerOfAMillionRecordsWithoutColumnsShowsNoRows) {
    for (const bool watchList : {false, true}) {
        SCOPED_TRACE(watchList ? "the watch list" : "a ranking");
        firmsim::Fault columnless(firmsim::FaultMode::Reshaped);
        columnless.reshape = [](std::vector<std::uint8_t>& body) {
            body = RecordSetBuilder::columnless(1'000'000, 1'000'000);
        };
        server.faults().add(firmsim::FaultPlan::Entry{columnless, "31000", "2", 1, false});
        const std::size_t before = listRequests().size();
        open(watchList ? kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true)
                       : kpGridController::init(21, "沪深A股涨幅", 0, false, true));
        ASSERT_TRUE(waitFor([&] { return listRequests().size() > before && grid->bResponded(); }));
        ASSERT_TRUE(testsupport::waitForIdle());
        phone->window->layoutTree();
        EXPECT_TRUE(grid->stockArray().empty());
        EXPECT_EQ(grid->recvLines(), 0);
        EXPECT_TRUE(grid->valueTable()->visibleCells().empty());
        render(watchList ? "columnless_watchlist" : "columnless_ranking");
        phone->window->setRootViewController(nullptr);
        nav.reset();
        grid.reset();
    }
}

// The full watch list of 100 stocks, answered with 200 columns a row (some
// 80 KiB whose fields take 2 MiB), shows every stock with every column;
// exchid and classid, set aside by the link after the 64th column, end
// each row.
TEST_F(GridControllerTest, AFullWatchListOfTwoHundredColumnsShowsEveryStock) {
    for (int i = 0; WatchList().size() < 100; ++i)
        AddStockToList(std::to_string(600000 + i), 1, std::nullopt, true, false, false);
    using B = RecordSetBuilder;
    // The first stock's name: 300 bytes, shown whole.
    std::string longName;
    for (int i = 0; i < 25; ++i)
        longName += "演示股份";
    B rows;
    rows.column("code", B::Text).column("name", B::WText);
    for (int c = 2; c < 200; ++c) {
        const std::string name = c == 150 ? "exchid" : c == 151 ? "classid" : "f" + std::to_string(c);
        rows.column(name, c == 150 || c == 151 ? B::Int32 : B::Packed);
    }
    for (const stockSelf& stock : WatchList()) {
        std::vector<B::Cell> cells = {stock.strCode,
                                      &stock == &WatchList().front() ? longName : std::string("演示股份")};
        for (int c = 2; c < 200; ++c)
            cells.emplace_back(c == 150   ? std::int64_t{stock.market}
                               : c == 151 ? std::int64_t{1}
                                          : B::packed(1000 + c, 2));
        rows.row(cells);
    }
    firmsim::Fault wide(firmsim::FaultMode::Reshaped);
    wide.reshape = [body = B::body({rows})](std::vector<std::uint8_t>& reply) { reply = body; };
    server.faults().add(firmsim::FaultPlan::Entry{wide, "31000", "2", 1, false});
    open(kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true));
    ASSERT_TRUE(waitRows(100));
    EXPECT_EQ(sent("count"), "100");
    ASSERT_EQ(grid->stockArray().size(), 100u);
    EXPECT_EQ(grid->recvLines(), 100);
    EXPECT_EQ(grid->numberOfRowsInSection(*grid->valueTable(), 0), 100);
    std::set<std::string> shown, watched;
    for (const auto& row : grid->stockArray()) {
        ASSERT_EQ(row->fields->size(), 200u);
        EXPECT_EQ(row->fields->at(198).textId, "exchid");
        EXPECT_EQ(row->fields->at(199).textId, "classid");
        if (auto stock = row->toStockSelf())
            shown.insert(stock->strCode + "." + std::to_string(stock->market));
    }
    for (const stockSelf& stock : WatchList())
        watched.insert(stock.strCode + "." + std::to_string(stock.market));
    EXPECT_EQ(shown, watched);
    ASSERT_TRUE(testsupport::waitForIdle());
    phone->window->layoutTree();
    EXPECT_NE(phone->driver->findByText(longName), nullptr) << "the name of 300 bytes, whole";
}

// One row whose cells are each a text of 100,000 bytes: the columns were
// measured and the cells laid out and drawn with their whole texts (several
// hundred times the answer's bytes, held by the text layouts, and seconds
// on the main loop at the first scroll), the name column's row as tall as
// its name's thousands of wrapped lines. The row shows, its cells drawn
// from the starts of their texts that fill them; the name wraps in the
// lines of a screen's height; the list holds the answer within a small
// multiple of its bytes, scrolled across too.
TEST_F(GridControllerTest, ARowOfLongTextsIsShownWithinItsBytes) {
    using B = RecordSetBuilder;
    B rows;
    std::vector<B::Cell> cells;
    for (const char* name : {"code", "name", "zjcj", "zhd", "zdf", "zrsp", "jrkp", "zgcj", "zdcj", "cjsl", "cjje",
                             "exchid", "classid"}) {
        rows.column(name, B::Text);
        std::string text = name;
        while (text.size() < 100000)
            text += " Quorvel 600000";
        cells.emplace_back(text);
    }
    const std::string name = std::get<std::string>(cells[1]);
    rows.row(cells);
    const auto body = B::body({rows});
    ASSERT_TRUE(showsPageWithinItsBytes(body, 1));

    EXPECT_EQ(shownRows(), std::vector<std::string>{name});
    EXPECT_GT(grid->columnLayout().rowHeight(), 40);
    EXPECT_LE(grid->columnLayout().rowHeight(), Settings().screenHeight + 64);
    render("long_cells");
}

// A page whose every cell names one text of a mebibyte was refused for
// what its rows would hold as texts. The rows show, every cell the text,
// within a small multiple of the answer's bytes: each cell keeps only the
// start a screen shows, and the whole text is read from the answer when
// asked.
TEST_F(GridControllerTest, CellsNamingOneLongTextShowWithinTheAnswersBytes) {
    const std::vector<std::string> names = {"code", "name", "zjcj", "zhd", "zdf", "cjsl", "zrsp", "exchid", "classid"};
    const auto body = RecordSetBuilder::oneTextForAll(names, 15, 1u << 20, "600000 Quorvel ");
    ASSERT_TRUE(showsPageWithinItsBytes(body, 15));

    std::string text;
    while (text.size() < (1u << 20))
        text += "600000 Quorvel ";
    text.resize(1u << 20);
    for (const auto& row : grid->stockArray()) {
        ASSERT_TRUE(row && row->fields);
        const ZELField& zdf = *row->fieldNamed("zdf");
        EXPECT_EQ(zdf.value.view(), std::string_view(text).substr(0, ZELFieldValue::kShownBytes));
        EXPECT_EQ(row->fields->wholeValue(zdf), text);
    }
    const auto shown = shownRows();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), text);
    render("one_long_text");
}

// Rows that read their cells from the answer when asked (a column laid
// over the names' references) whose names are long texts from one offset
// of different lengths: each row shows its own name, as far as its length
// runs, not the first one read from that offset.
TEST_F(GridControllerTest, NamesFromOneOffsetOfDifferentLengthsShowEachItsOwn) {
    using B = RecordSetBuilder;
    std::string text;
    for (int i = 0; text.size() < 400; ++i)
        text += "Quorvel Holdings " + std::to_string(i) + " ";
    B::Bytes ext(text.begin(), text.end());
    std::vector<std::vector<B::RecordCell>> records;
    std::vector<std::string> names;
    for (int r = 0; r < 15; ++r) {
        const std::string code = std::to_string(600000 + r);
        const auto length = 100 + 17 * r;
        names.push_back(text.substr(0, std::size_t(length)));
        records.push_back({B::Reference{std::uint32_t(ext.size()), 6}, B::Reference{0, length}, std::int64_t{length},
                           std::int64_t{1}});
        ext.insert(ext.end(), code.begin(), code.end());
    }
    // "zjcj" lies over the name's length.
    const auto body = B::referring({{"code", B::Text, 0}, {"name", B::Text, 8}, {"zjcj", B::Int32, 12},
                                    {"exchid", B::Int32, 16}},
                                   records, ext);
    ASSERT_TRUE(showsPage(body, 15));
    // A name wraps in several lines: each row is shown scrolled into view,
    // the last first.
    auto* table = grid->valueTable();
    const double rowHeight = grid->columnLayout().rowHeight();
    for (int r = 14; r >= 0; --r) {
        table->setContentOffset({0, std::min(r * rowHeight, table->contentSize().height - table->bounds().height())});
        grid->scrollViewDidScroll(*table);
        const auto shown = shownRows();
        ASSERT_EQ(shown.size(), 15u);
        EXPECT_EQ(shown[std::size_t(r)], names[std::size_t(r)]) << r;
    }
    render("names_from_one_offset");
}

// A page whose rows end in 300,000 columns of a type the record sets do not
// know (each the empty text) was refused for what its rows would hold. The
// rows show, their known values in their places and the other columns
// blank, within a small multiple of the answer's bytes.
TEST_F(GridControllerTest, ColumnsOfAnUnknownTypeShowAsBlanksWithinTheAnswersBytes) {
    using B = RecordSetBuilder;
    B rows;
    const char* const known[] = {"code", "name", "zjcj", "zhd", "zdf", "exchid", "classid"};
    for (const char* name : known)
        rows.column(name, name == std::string("code") || name == std::string("name") ? B::Text : B::Int32);
    for (int c = 0; c < 300'000; ++c)
        rows.column("", B::Type(50));
    for (int r = 0; r < 15; ++r)
        rows.row({std::to_string(600000 + r), "Demo" + std::to_string(r), std::int64_t{1000 + r}, std::int64_t{-r},
                  std::int64_t{r}, std::int64_t{1}, std::int64_t{0}});
    const auto body = B::body({rows});
    ASSERT_TRUE(showsPageWithinItsBytes(body, 15));

    std::vector<std::string> names;
    for (int r = 0; r < 15; ++r) {
        names.push_back("Demo" + std::to_string(r));
        const ZELStock& row = *grid->stockArray()[std::size_t(r)];
        ASSERT_EQ(row.fields->size(), 300'007u);
        EXPECT_EQ(row.fields->at(2).value, std::to_string(1000 + r));
        EXPECT_EQ(row.fields->at(4).value, std::to_string(r));
        EXPECT_EQ(row.fields->at(5).value, "");
        EXPECT_EQ(row.fields->at(300'004).value, "");
        EXPECT_EQ(row.fields->at(300'005).textId, "exchid");
        EXPECT_EQ(row.fieldNamed("zdf")->value, std::to_string(r));
    }
    // The rows in view show their names (the others have no cell yet).
    EXPECT_EQ(grid->numberOfRowsInSection(*grid->valueTable(), 0), 15);
    const auto shown = shownRows();
    ASSERT_EQ(shown.size(), 15u);
    EXPECT_EQ(shown.front(), names.front());
    for (std::size_t r = 0; r < shown.size(); ++r)
        if (shown[r] != "<no cell>") EXPECT_EQ(shown[r], names[r]);
    grid->valueContainer()->setContentOffset({0, 0});
    render("unknown_columns");
}

TEST_F(GridControllerTest, PullingPagesDownAndUpWithRangeTexts) {
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    ASSERT_TRUE(waitRows(15));
    auto* upper = grid->refreshHeaderView();
    auto* lower = grid->refreshBottomView();
    ASSERT_TRUE(upper && lower);
    EXPECT_TRUE(upper->isHidden());
    EXPECT_FALSE(lower->isHidden());
    EXPECT_EQ(lower->lastUpdatedLabel().text(), "查看16-30条");

    // Dragging past the edge turns the view to "release", back inside to normal.
    auto* table = grid->valueTable();
    const double end = std::max(table->contentSize().height, grid->valueContainer()->bounds().height()) -
                       table->bounds().height();
    table->setContentOffset({0, end + 70});
    grid->scrollViewDidScroll(*table);
    EXPECT_EQ(lower->state(), RukRefreshTableHeaderView::Pulling);
    table->setContentOffset({0, end + 30});
    grid->scrollViewDidScroll(*table);
    EXPECT_EQ(lower->state(), RukRefreshTableHeaderView::Normal);

    std::size_t before = listRequests().size();
    pull(70);
    EXPECT_TRUE(grid->reloading());
    EXPECT_EQ(lower->state(), RukRefreshTableHeaderView::Loading);
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return listRequests().size() > before; }));
    EXPECT_EQ(sent("offset"), "15");
    ASSERT_TRUE(waitFor(
        [&] { return grid->stockArray().size() == 15 && grid->offset() == 15 && grid->bResponded(); }));
    ASSERT_TRUE(finishPageMove());
    EXPECT_FALSE(upper->isHidden());
    EXPECT_EQ(upper->lastUpdatedLabel().text(), "查看1-15条");
    EXPECT_EQ(lower->state(), RukRefreshTableHeaderView::Normal);

    before = listRequests().size();
    pull(-70);
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return listRequests().size() > before; }));
    EXPECT_EQ(sent("offset"), "0");
    EXPECT_EQ(grid->offset(), 0);
    ASSERT_TRUE(finishPageMove());
}

// The demo ranking holds exactly two pages: a pull past the second used to
// leave an empty list with its titles only.
TEST_F(GridControllerTest, APullPastTheLastPageKeepsTheLastPage) {
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    ASSERT_TRUE(waitRows(15));
    for (const char* offset : {"15", "30"}) {
        const std::size_t before = listRequests().size();
        pull(70);
        ASSERT_TRUE(grid->reloading()) << offset;
        ASSERT_TRUE(waitFor([&] { return listRequests().size() > before; }));
        EXPECT_EQ(sent("offset"), offset);
        ASSERT_TRUE(finishPageMove()) << offset;
    }
    EXPECT_EQ(grid->offset(), 15);
    EXPECT_EQ(grid->stockArray().size(), 15u);
    EXPECT_EQ(grid->valueTable()->numberOfRowsInSection(0), 15);
    // No further page is offered; the previous one still is.
    EXPECT_TRUE(grid->refreshBottomView()->isHidden());
    EXPECT_FALSE(grid->refreshHeaderView()->isHidden());
    EXPECT_EQ(grid->refreshHeaderView()->lastUpdatedLabel().text(), "查看1-15条");
}

TEST_F(GridControllerTest, WatchListNeverPages) {
    open(kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true));
    ASSERT_TRUE(waitRows(2));
    const std::size_t before = listRequests().size();
    pull(-70);
    pull(70);
    EXPECT_FALSE(grid->reloading());
    EXPECT_EQ(grid->offset(), 0);
    EXPECT_TRUE(manager.requestQueue().empty()); // nothing asked
    EXPECT_EQ(listRequests().size(), before);
}

TEST_F(GridControllerTest, ConstituentListSendsTheSectorListWithItsCode) {
    auto list = kpGridController::initWithGroupNames("半导体板块", 1, 1);
    list->setBkId(41);
    open(list);
    ASSERT_TRUE(waitRows(1));
    EXPECT_EQ(sent("market"), "1|2");
    EXPECT_EQ(sent("class"), "1");
    // Opened with sort 1: the first request carries no sort (no row told
    // the sort field yet), and the first reply sends nothing more (a request
    // it sent would hold the queue until answered, and be logged by then).
    ASSERT_TRUE(waitFor([&] { return manager.requestQueue().empty(); }));
    ASSERT_EQ(listRequests().size(), 1u);
    EXPECT_EQ(sent("type"), "5") << "the link's own order, not the sort field's id 3";
    render("sector_constituents");
}

TEST_F(GridControllerTest, ListOpenedWithASortSortsFromTheNextRefresh) {
    Settings().refreshInterval = 5;
    manager.setRefresh(std::string("1"));
    manager.setOpentime(std::string("00:00-23:59"));
    auto list = kpGridController::initWithGroupNames("半导体板块", 1, 1);
    list->setBkId(41);
    open(list);
    ASSERT_TRUE(waitRows(1));
    ASSERT_TRUE(waitFor([&] { return manager.requestQueue().empty(); }));
    ASSERT_EQ(listRequests().size(), 1u);
    phone->advance(5);
    ASSERT_TRUE(testsupport::waitForIdle());
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return listRequests().size() == 2 && manager.requestQueue().empty(); }));
    EXPECT_EQ(sent("type"), "3");
    EXPECT_EQ(sent("direct"), "1");
}

TEST_F(GridControllerTest, FundCompanyListAsksForItsFunds) {
    auto list = kpGridController::init(2, "演示基金管理公司", 0, false, false);
    list->setMenuType(2);
    open(list);
    ASSERT_TRUE(waitFor([&] { return grid && grid->stockArray().size() == 2; }));
    render("fund_company_list");
    auto funds = server.log().entriesFor("504", "37");
    ASSERT_FALSE(funds.empty());
    EXPECT_EQ(funds.back().envelope.value("count"), "15");
    // Fund rows do not open.
    grid->openRow(0);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(GridControllerTest, FundFilterSheetAsksTheListAgainFromItsFirstPage) {
    auto list = kpGridController::init(2, "演示基金管理公司", 0, false, false);
    list->setMenuType(2);
    open(list);
    ASSERT_TRUE(waitFor([&] { return grid->stockArray().size() == 2; }));
    grid->changeFund();
    auto modals = phone->driver->modals();
    ASSERT_FALSE(modals.empty());
    EXPECT_EQ(modals.back().title, "基金筛选");
    auto* picker = phone->driver->find<ui::PickerView>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 4);
    // The user turns the first wheel to its second row.
    picker->selectRow(1, 0, false);
    ASSERT_NE(picker->delegate(), nullptr);
    picker->delegate()->didSelectRow(*picker, 1, 0);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 5);
    const std::size_t before = server.log().entriesFor("504", "37").size();
    grid->fundFilterDone();
    EXPECT_EQ(grid->offset(), 0);
    EXPECT_EQ(grid->fundSheet(), nullptr);
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return server.log().entriesFor("504", "37").size() > before; }));
}

TEST_F(GridControllerTest, GroupSetOpensItsCurrentGroupOnFirstAppearance) {
    Settings().startupComplete = true;
    open(kpGridController::initWithGroups(PhlistMenuId, 1, 0));
    Settings().startupComplete = false;
    EXPECT_EQ(grid->currentGroupIndex(), 1);
    EXPECT_EQ(grid->groupId(), 22);
    ASSERT_TRUE(waitRows(15));
    EXPECT_EQ(sent("type"), "7");
}

TEST_F(GridControllerTest, BackButtonPopsAPushedList) {
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    auto second = kpGridController::init(22, "沪深A股成交额", 0, false, true);
    nav->pushViewController(second, false);
    foundation::RunLoop::main().poll();
    auto* back = dynamic_cast<ui::Button*>(second->titleBar()->viewWithTag(kpGridController::kLeftButtonTag));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->titleForState(ui::ControlState::Normal), "返回");
    second->backButtonTouched();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(GridControllerTest, OpeningARowAddsItToTheRecentListFirst) {
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    ASSERT_TRUE(waitRows(15));
    grid->setBkId(7);
    grid->openRow(3);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto* page = dynamic_cast<kpShowGoodsController*>(nav->viewControllers().back().get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->current(), 3);
    EXPECT_EQ(page->sGroup(), 7);
    EXPECT_EQ(page->stockArray().size(), 15u);
    ASSERT_EQ(RecentList().size(), 1u);
    EXPECT_EQ(RecentList().front().strCode, page->stock()->strCode);
    // The page draws its own title bar, whose "返回" leads back to the list.
    phone->window->layoutTree();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    auto* back = dynamic_cast<ui::Button*>(page->titleBar()->viewWithTag(kpShowGoodsController::kBackTag));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->currentTitle(), "返回");
    ASSERT_TRUE(phone->driver->tap(back));
    foundation::RunLoop::main().poll();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(nav->isNavigationBarHidden());
}

// The row tapped used to stay marked when the customer came back.
TEST_F(GridControllerTest, BackFromTheStockPageNoRowStaysMarked) {
    grid = kpGridController::init(21, "沪深A股涨幅", 0, false, true);
    nav = show(grid);
    ASSERT_TRUE(waitRows(15));
    phone->window->layoutTree();
    auto* cell = grid->nameTable()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(2, 0));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(phone->driver->tap(cell));
    foundation::RunLoop::main().poll();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto* page = dynamic_cast<kpShowGoodsController*>(nav->viewControllers().back().get());
    ASSERT_NE(page, nullptr);
    phone->window->layoutTree();
    ASSERT_TRUE(phone->driver->tap(page->titleBar()->viewWithTag(kpShowGoodsController::kBackTag)));
    foundation::RunLoop::main().poll();
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    phone->window->layoutTree();
    for (auto* table : {grid->nameTable(), grid->valueTable()}) {
        EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
        for (auto* visible : table->visibleCells()) EXPECT_FALSE(visible->isSelected());
    }
}

TEST_F(GridControllerTest, StyleButtonStoresTheSettingAndEveryListFollows) {
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    ASSERT_TRUE(waitRows(15));
    auto other = kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true);
    other->view();
    int posted = 0;
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, kUploadListTypeNotification, nullptr, [&](const foundation::Notification&) { ++posted; });
    auto* button =
        dynamic_cast<ui::Button*>(grid->titleBar()->viewWithTag(kpGridController::kStyleButtonTag));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), "图形");
    ASSERT_TRUE(phone->driver->tap(button));
    // The list slides in as graph style from the left.
    const auto* slide = ui::Animation::lastAnimation();
    ASSERT_NE(slide, nullptr);
    EXPECT_DOUBLE_EQ(slide->duration, 0.3);
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(grid->isFashionStyle());
    EXPECT_TRUE(other->isFashionStyle());
    EXPECT_TRUE(LoadStockListType());
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), "列表");
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    ASSERT_TRUE(waitFor([&] { return grid->keptMiniCharts() >= 5; }));
    render("ranking_graph");
}

TEST_F(GridControllerTest, EditButtonIsAPictureWithoutTitle) {
    open(kpGridController::init(ZxhqMenuId, "我的自选", 0, true, true));
    auto* edit = dynamic_cast<ui::Button*>(grid->titleBar()->viewWithTag(kpGridController::kLeftButtonTag));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->backgroundImageForState(ui::ControlState::Normal));
    EXPECT_FALSE(edit->titleForState(ui::ControlState::Normal));
    grid->editZxg();
    EXPECT_EQ(edit->titleForState(ui::ControlState::Normal), "完成");
    grid->editZxg();
    EXPECT_FALSE(edit->titleForState(ui::ControlState::Normal));
}

// On a slow line: the watch list still waits for its answer and draws its
// stored entries when the customer adds a stock from its page. The stock
// goes in at the front of the stored list, whose entries move; coming back,
// the list used to draw the entries where they had been (freed memory).
TEST_F(GridControllerTest, AStockAddedWhileTheListsAnswerIsLateIsDrawnWhenItComes) {
    auto first = holdNextReply("31000", "2");
    open(kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true));
    ASSERT_TRUE(waitFor([&] { return listRequests().size() == 1; }));
    render("late_waiting");

    auto page = kpShowGoodsController::initWithStock(
        std::make_shared<stockSelf>("600100", 2, 0, std::string("华辰科技")));
    nav->pushViewController(page, false);
    ASSERT_TRUE(waitFor([&] { return page->titleQuoteView()->quoteResult() != nullptr; }));
    phone->window->layoutTree();
    ASSERT_TRUE(phone->driver->tap(page->bottomButton(kpShowGoodsController::kWatchTag)));
    ASSERT_NE(phone->driver->findByText("添加自选成功!"), nullptr);
    ASSERT_TRUE(phone->driver->tapModalButton(0));
    auto second = holdNextReply("31000", "2");
    phone->window->layoutTree();
    ASSERT_TRUE(phone->driver->tap(page->titleBar()->viewWithTag(kpShowGoodsController::kBackTag)));
    page.reset();
    foundation::RunLoop::main().poll();
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    render("late_back");

    first->open();
    second->open();
    ASSERT_TRUE(waitRows(3));
    ASSERT_TRUE(testsupport::waitForIdle());
    render("late_answered");
    EXPECT_EQ(rowName(0), "华辰科技");
    ASSERT_NE(phone->driver->findByText("华辰科技"), nullptr);
}

TEST_F(GridControllerTest, WatchListEditingDeletesMovesAndReseeds) {
    AddStockToList("600100", 2, std::string("华辰科技"), true, false, false);
    open(kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true));
    ASSERT_TRUE(waitRows(3));
    grid->editZxg();
    EXPECT_TRUE(grid->bEditing());
    EXPECT_TRUE(grid->isFashionStyle());
    EXPECT_TRUE(grid->valueTable()->isEditing());
    EXPECT_FALSE(grid->zxgBar()->isHidden());
    render("watchlist_editing");

    // Upload and download only tell the tab bar.
    std::vector<std::string> posted;
    for (const char* name : {kUploadZxgNotification, kDownloadZxgNotification})
        foundation::NotificationCenter::defaultCenter().addObserver(
            this, name, nullptr, [&](const foundation::Notification& n) { posted.push_back(n.name); });
    grid->upLoadZxg();
    grid->downLoadZxg();
    EXPECT_EQ(posted, (std::vector<std::string>{kUploadZxgNotification, kDownloadZxgNotification}));
    foundation::NotificationCenter::defaultCenter().removeObserver(this);

    grid->moveRow(2, 0);
    EXPECT_EQ(WatchList().front().strCode, "600100");
    EXPECT_TRUE(grid->needSave());

    // The two indices alone cannot be deleted; with a third stock they can.
    int indexRow = -1;
    for (int i = 0; i < int(grid->stockArray().size()); ++i)
        if (grid->stockArray()[std::size_t(i)]->toStockSelf()->strCode == "000001") indexRow = i;
    ASSERT_GE(indexRow, 0);
    EXPECT_TRUE(grid->deleteRow(indexRow));
    EXPECT_EQ(WatchList().size(), 2u);
    int stockRow = -1;
    for (int i = 0; i < int(grid->stockArray().size()); ++i)
        if (grid->stockArray()[std::size_t(i)]->toStockSelf()->strCode == "600100") stockRow = i;
    ASSERT_GE(stockRow, 0);
    EXPECT_TRUE(grid->deleteRow(stockRow));
    ASSERT_EQ(WatchList().size(), 1u);
    EXPECT_FALSE(grid->deleteRow(0)); // 399001 alone
    // Deleting the last ordinary stock re-seeds the list.
    WatchList().clear();
    WatchList().push_back(stockSelf("600114", 2, 0, std::string("北岳能源")));
    grid->handlePriceReply(ZELResponse_Price{});
    EXPECT_TRUE(grid->deleteRow(0));
    ASSERT_EQ(WatchList().size(), 2u);
    EXPECT_EQ(WatchList()[0].goodsName, std::optional<std::string>("上证指数"));
    EXPECT_EQ(WatchList()[1].goodsName, std::optional<std::string>("深圳成指"));
    EXPECT_EQ(grid->recvLines(), 2);
    EXPECT_FALSE(grid->bResponded());

    // Leaving edit mode returns to list style and stores it.
    grid->editZxg();
    EXPECT_FALSE(grid->bEditing());
    EXPECT_FALSE(grid->isFashionStyle());
    EXPECT_EQ(Settings().stockListType, 2);
    EXPECT_TRUE(grid->zxgBar()->isHidden());
}

// Edits the phone could not store (the settings file cannot be written)
// are not kept as if they were: "完成" says why, and the list shows the
// stored entries again and asks for them; an upload of a list that could
// not be stored is not sent.
TEST_F(GridControllerTest, WatchListEditsThatCannotBeStoredSaySoAndShowTheStoredList) {
    using Names = std::vector<std::string>;
    WatchList() = {stockSelf("600100", 2, 0, std::string("华辰科技")), stockSelf("600114", 2, 0, std::string("江临银行")),
                   stockSelf("000001", 2, 0, std::string("上证指数"))};
    ASSERT_TRUE(SaveStockList(StockListWatch, "zxg"));
    open(kpGridController::init(ZxhqMenuId, "我的自选", 0, true, true));
    ASSERT_TRUE(waitRows(3));
    ASSERT_TRUE(testsupport::waitForIdle());
    const std::string words = "本机无法保存自选股（存储空间已满），请处理后重试";
    const std::string& path = foundation::UserDefaults::standard().path();
    int uploads = 0;
    foundation::NotificationCenter::defaultCenter().addObserver(this, kUploadZxgNotification, nullptr,
                                                                [&](const foundation::Notification&) { ++uploads; });

    grid->editZxg();
    ASSERT_TRUE(grid->deleteRow(1));
    EXPECT_EQ(shownRows(), (Names{"华辰科技", "上证指数"}));
    foundation::failFileWritesForTesting(path, 1);
    grid->upLoadZxg();
    EXPECT_EQ(uploads, 0) << "not sent";
    ASSERT_FALSE(phone->driver->modals().empty());
    EXPECT_EQ(phone->driver->modals().back().message, words);
    phone->driver->tapModalButton(0);
    ASSERT_TRUE(testsupport::waitForIdle()); // the stored list asked for and drawn
    EXPECT_EQ(shownRows(), (Names{"华辰科技", "江临银行", "上证指数"}));
    ASSERT_TRUE(grid->deleteRow(0)); // 华辰科技 goes
    auto next = holdNextReply("31000", "2");
    const std::size_t asked = listRequests().size();
    grid->editZxg(); // "完成"
    foundation::failFileWritesForTesting(path, 0);
    ASSERT_FALSE(phone->driver->modals().empty());
    EXPECT_EQ(phone->driver->modals().back().message, words);
    EXPECT_EQ(shownRows(), (Names{"华辰科技 --", "江临银行 --", "上证指数 --"})) << "the stored list";
    render("watchlist_not_stored");
    phone->driver->tapModalButton(0);
    EXPECT_TRUE(waitFor([&] { return listRequests().size() == asked + 1; }));
    next->open();
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(shownRows(), (Names{"华辰科技", "江临银行", "上证指数"}));
    EXPECT_EQ(listRequests().size(), asked + 1);
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(GridControllerTest, DownloadedWatchListIsRequestedAtOnce) {
    open(kpGridController::init(ZxhqMenuId, "我的自选", 0, true, true));
    ASSERT_TRUE(waitRows(2));
    // Each visible card asks for its mini chart.
    ASSERT_TRUE(waitFor([&] { return grid->keptMiniCharts() == 2; }));
    EXPECT_FALSE(grid->stockArray()[0]->simplekmins.value_or(ZELSimplekmins{}).empty());
    render("watchlist_graph");
    const std::size_t before = listRequests().size();
    foundation::NotificationCenter::defaultCenter().post(kUpdateZxgNotification);
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return listRequests().size() > before; }));
}

// The watch list draws an answer only for the stocks it shows now, in
// their order: one asked before the customer changed the list is dropped,
// and the list asks again for what it shows. A list whose stocks changed
// under it (a download, an add from a stock's page, a stock opened from the
// recently viewed list) shows its stored entries at once, values as
// placeholders, until its answer: it used to keep drawing the stocks it no
// longer held, for good when that answer failed. An unchanged list keeps
// its rows while it is refreshed.
TEST_F(GridControllerTest, AnAnswerAskedBeforeTheWatchListChangedIsNotDrawn) {
    auto names = [&] {
        std::vector<std::string> out;
        for (int r = 0; r < int(grid->stockArray().size()); ++r)
            out.push_back(rowName(r));
        return out;
    };
    auto screen = [&] { return shownRows(); };
    auto rowOf = [&](const char* code) {
        for (int i = 0; i < int(grid->stockArray().size()); ++i)
            if (grid->stockArray()[std::size_t(i)]->toStockSelf()->strCode == code) return i;
        return -1;
    };
    auto backFrom = [&](kpShowGoodsController& page) {
        phone->window->layoutTree();
        ASSERT_TRUE(phone->driver->tap(page.titleBar()->viewWithTag(kpShowGoodsController::kBackTag)));
        foundation::RunLoop::main().poll();
    };
    auto download = [&] {
        WatchList() = {stockSelf("600114", 2, 0, std::string("江临银行")),
                       stockSelf("600128", 2, 0, std::string("远川电气"))};
        foundation::NotificationCenter::defaultCenter().post(kUpdateZxgNotification);
    };
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void()> edit;
        Names meanwhile;   // what the screen shows until the list's answer (empty: not looked at)
        Names shown;       // the list after the edit, as its next answer draws it
        std::size_t asks;  // the list requests the edit makes itself
        bool changes = true;
        bool fails = false;   // the list's answer after the edit fails
        bool recent = false;  // the recently viewed list
    };
    const Case cases[] = {
        {"a delete", [&] { ASSERT_TRUE(grid->deleteRow(rowOf("600100"))); }, {"江临银行", "上证指数"},
         {"江临银行", "上证指数"}, 0},
        {"a move", [&] { grid->moveRow(2, 0); }, {}, {"上证指数", "华辰科技", "江临银行"}, 0}, // the table moves its row
        {"a download that changes the list", download, {"江临银行 --", "远川电气 --"}, {"江临银行", "远川电气"}, 1},
        {"a download whose answer fails", download, {"江临银行 --", "远川电气 --"}, {}, 1, true, true},
        {"an add from a stock's page",
         [&] {
             auto page = kpShowGoodsController::initWithStock(
                 std::make_shared<stockSelf>("600128", 2, 0, std::string("远川电气")));
             nav->pushViewController(page, false);
             ASSERT_TRUE(waitFor([&] { return page->titleQuoteView()->quoteResult() != nullptr; }));
             phone->window->layoutTree();
             ASSERT_TRUE(phone->driver->tap(page->bottomButton(kpShowGoodsController::kWatchTag)));
             ASSERT_TRUE(phone->driver->tapModalButton(0));
             backFrom(*page);
         },
         {"远川电气 --", "华辰科技 --", "江临银行 --", "上证指数 --"},
         {"远川电气", "华辰科技", "江临银行", "上证指数"},
         1}, // once it has appeared: it came back without rows
        {"three adds on the edit page",
         [&] {
             grid->editZxg();
             for (const char* code : {"600128", "600142", "600156"}) {
                 grid->listButtonPressed(); // "添加": the search, adding
                 phone->advance(0.2);
                 phone->window->layoutTree();
                 phone->driver->type(code);
                 ASSERT_TRUE(waitFor([&] { return grid->presentedViewController() == nullptr; })) << code;
                 foundation::RunLoop::main().poll();
             }
         },
         {"金穗农业 --", "海岚港务 --", "远川电气 --", "华辰科技 --", "江临银行 --", "上证指数 --"},
         {"金穗农业", "海岚港务", "远川电气", "华辰科技", "江临银行", "上证指数"},
         3}, // once back from each
        {"a stock opened from the recently viewed list",
         [&] {
             grid->openRow(2); // to the front of the list
             auto page = std::dynamic_pointer_cast<kpShowGoodsController>(nav->viewControllers().back());
             ASSERT_NE(page, nullptr);
             ASSERT_TRUE(waitFor([&] { return page->titleQuoteView()->quoteResult() != nullptr; }));
             backFrom(*page);
         },
         {"上证指数 --", "华辰科技 --", "江临银行 --"},
         {"上证指数", "华辰科技", "江临银行"},
         1, true, false, true},
        {"no change (control)", [] {}, {"华辰科技", "江临银行", "上证指数"}, {"华辰科技", "江临银行", "上证指数"}, 0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<stockSelf> stocks = {stockSelf("600100", 2, 0, std::string("华辰科技")),
                                               stockSelf("600114", 2, 0, std::string("江临银行")),
                                               stockSelf("000001", 2, 0, std::string("上证指数"))};
        (c.recent ? RecentList() : WatchList()) = stocks;
        open(c.recent ? kpGridController::init(ZELRecentListMenuId, "最近浏览", 0, false, true)
                      : kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true));
        ASSERT_TRUE(waitRows(3));
        ASSERT_TRUE(testsupport::waitForIdle());

        // A refresh goes out and its answer is held; the list changes
        // meanwhile, and what the list asks then is held too, or fails.
        auto late = holdNextReply("31000", "2");
        std::size_t asked = listRequests().size();
        grid->sendPackage();
        ASSERT_TRUE(waitFor([&] { return listRequests().size() > asked; }));
        const auto lateRequest = manager.requestQueue().back();
        auto next = std::make_shared<firmsim::Gate>();
        firmsim::Fault hold(c.fails ? firmsim::FaultMode::Failure : firmsim::FaultMode::Delay);
        if (!c.fails) hold.gate = next;
        server.faults().add(firmsim::FaultPlan::Entry{hold, "31000", "2", c.fails ? 4 : 8, false});
        asked = listRequests().size();
        c.edit();
        if (HasFatalFailure()) return;
        if (!c.meanwhile.empty()) EXPECT_EQ(screen(), c.meanwhile) << "at once";
        // A failed answer and the kit's three resends may come before the
        // late answer or after it.
        ASSERT_TRUE(waitFor([&] {
            const std::size_t n = listRequests().size();
            return c.fails ? n >= asked + c.asks : n == asked + c.asks;
        })) << listRequests().size() - asked;
        const bool reasks = c.changes && c.asks == 0;
        asked += c.asks;
        const auto edited = grid->stockArray();

        // The late answer arrives; a list left without a question under
        // way asks for what it shows.
        late->open();
        const auto& queue = manager.requestQueue();
        EXPECT_TRUE(waitFor([&] {
            return std::find(queue.begin(), queue.end(), lateRequest) == queue.end() &&
                   listRequests().size() == asked + (reasks ? 1 : 0) + (c.fails ? 3 : 0);
        })) << "asked again once";
        // A drawn answer makes new rows.
        EXPECT_EQ(grid->stockArray() != edited, !c.changes) << "drawn: " << (grid->stockArray() != edited);
        if (!c.meanwhile.empty()) EXPECT_EQ(screen(), c.meanwhile) << "after the late answer";
        if (c.fails) {
            // The failure says so over the entries, and brings back nothing.
            ASSERT_TRUE(testsupport::waitForIdle());
            EXPECT_TRUE(grid->waitingSign().showsWords());
            EXPECT_EQ(screen(), c.meanwhile) << "after the failure";
            EXPECT_EQ(grid->placeholderColumns(), int(grid->orderTitles().size())) << "\"--\" under every title";
            render("changed_list_failed");
        } else {
            if (&c == &cases[2]) render("downloaded_list_held");
            next->open();
            ASSERT_TRUE(testsupport::waitForIdle());
            EXPECT_EQ(names(), c.shown);
        }
        EXPECT_TRUE(grid->bResponded());
        server.faults().clear();
        late.reset();
        next.reset();
        nav.reset();
        grid.reset();
        phone->window->setRootViewController(nullptr);
    }
}

// The recently viewed list, too, draws an answer only for the stocks it
// holds now: one asked before a stock was viewed is dropped, and the list
// asks again for what it shows.
TEST_F(GridControllerTest, AnAnswerAskedBeforeTheRecentlyViewedListChangedIsNotDrawn) {
    stockSelf first("600100", 2, 0, std::string("华辰科技"));
    AddRecentStock(&first);
    open(kpGridController::init(ZELRecentListMenuId, "最近浏览", 0, false, true));
    ASSERT_TRUE(waitRows(1));
    ASSERT_TRUE(testsupport::waitForIdle());

    // A refresh goes out and its answer is held; a stock is viewed
    // meanwhile, and what the list asks then is held too.
    auto late = holdNextReply("31000", "2");
    std::size_t asked = listRequests().size();
    grid->sendPackage();
    ASSERT_TRUE(waitFor([&] { return listRequests().size() > asked; }));
    asked = listRequests().size();
    const auto lateRequest = manager.requestQueue().back();
    auto next = std::make_shared<firmsim::Gate>();
    firmsim::Fault hold(firmsim::FaultMode::Delay);
    hold.gate = next;
    server.faults().add(firmsim::FaultPlan::Entry{hold, "31000", "2", 2, false});
    stockSelf viewed("600114", 2, 0, std::string("江临银行"));
    AddRecentStock(&viewed);

    late->open();
    const auto& queue = manager.requestQueue();
    EXPECT_TRUE(waitFor([&] {
        return std::find(queue.begin(), queue.end(), lateRequest) == queue.end() &&
               listRequests().size() == asked + 1;
    })) << "asked again once";
    // The late answer (华辰科技 alone) is not drawn: the list shows its
    // stored entries, no answered row, until its own answer.
    EXPECT_TRUE(grid->stockArray().empty()) << "the late answer is not drawn";
    EXPECT_EQ(sent("code"), "600114.2|600100.2");
    next->open();
    ASSERT_TRUE(testsupport::waitForIdle());
    ASSERT_EQ(grid->stockArray().size(), 2u);
    EXPECT_EQ(rowName(0), "江临银行");
    EXPECT_EQ(rowName(1), "华辰科技");
    server.faults().clear();
}

// The customer's own lists under a failed answer: its words stand over the
// stored entries, for the recently viewed list as for the watch list; and
// when the stored list changes, the words go with the entries they told of,
// and the new entries wait under the sign for their own answer.
TEST_F(GridControllerTest, AFailedAnswersWordsStandOverTheStoredEntriesUntilTheListChanges) {
    using Names = std::vector<std::string>;
    const stockSelf yuanchuan("600128", 2, 0, std::string("远川电气"));
    const stockSelf hailan("600142", 2, 0, std::string("海岚港务"));
    for (const bool recent : {false, true}) {
        SCOPED_TRACE(recent ? "the recently viewed list" : "the watch list");
        auto& list = recent ? RecentList() : WatchList();
        list = {stockSelf("600100", 2, 0, std::string("华辰科技")), stockSelf("600114", 2, 0, std::string("江临银行"))};
        // A stock viewed, or added and the list told (as a download tells it).
        auto change = [&](const stockSelf& stock) {
            if (recent) {
                AddRecentStock(&stock);
                grid->sendPackage();
            } else {
                AddStockToList(stock.strCode, stock.market, stock.goodsName, true, false, true);
                foundation::NotificationCenter::defaultCenter().post(kUpdateZxgNotification);
            }
        };
        open(recent ? kpGridController::init(ZELRecentListMenuId, "最近浏览", 0, false, true)
                    : kpGridController::init(ZxhqMenuId, "我的自选", 0, false, true));
        ASSERT_TRUE(waitRows(2));
        ASSERT_TRUE(testsupport::waitForIdle());

        // The list changes, and its answer fails (the kit's three resends too).
        firmsim::Fault fail(firmsim::FaultMode::Failure);
        fail.status = 7;
        server.faults().add(firmsim::FaultPlan::Entry{fail, "31000", "2", 4, false});
        change(yuanchuan);
        ASSERT_TRUE(waitFor([&] { return grid->waitingSign().showsWords(); }));
        ASSERT_TRUE(testsupport::waitForIdle());
        const std::string words = grid->waitingSign().words();
        EXPECT_EQ(shownRows(), (Names{"远川电气 --", "华辰科技 --", "江临银行 --"})) << "the entries under the words";
        EXPECT_NE(phone->driver->findByText(words), nullptr);
        render(recent ? "recent_list_failed" : "watch_list_failed");

        // It changes again, its answer held: the words go at once.
        server.faults().clear();
        auto next = holdNextReply("31000", "2");
        change(hailan);
        EXPECT_FALSE(grid->waitingSign().showsWords());
        EXPECT_EQ(phone->driver->findByText(words), nullptr);
        EXPECT_TRUE(grid->waitingSign().isWaiting());
        EXPECT_EQ(shownRows(), (Names{"海岚港务 --", "远川电气 --", "华辰科技 --", "江临银行 --"}));
        next->open();
        ASSERT_TRUE(waitRows(4));
        EXPECT_EQ(shownRows(), (Names{"海岚港务", "远川电气", "华辰科技", "江临银行"}));
        server.faults().clear();
        next.reset();
        nav.reset();
        grid.reset();
        phone->window->setRootViewController(nullptr);
        list.clear();
    }
}

// A watch list may hold one code in two markets (000001 of Shanghai, the
// index, and of Shenzhen): a mini chart answer draws on its own market's
// row and card only, and stays with that row over the list's next answer.
TEST_F(GridControllerTest, AMiniChartAnswerDrawsOnItsOwnMarketsRowOnly) {
    WatchList() = {stockSelf("000001", 2, 0, std::string("上证指数")),
                   stockSelf("000001", 1, 0, std::string("平安银行"))};
    // The demo knows the index only: the list's answer names both.
    using B = RecordSetBuilder;
    B rows;
    rows.column("code", B::Text).column("name", B::WText).column("zjcj", B::Packed);
    rows.column("exchid", B::Int32).column("classid", B::Int32);
    rows.row({std::string("000001"), std::string("上证指数"), B::packed(321540, 2), std::int64_t{2},
              std::int64_t{2}});
    rows.row({std::string("000001"), std::string("平安银行"), B::packed(1150, 2), std::int64_t{1},
              std::int64_t{0}});
    firmsim::Fault both(firmsim::FaultMode::Reshaped);
    both.reshape = [body = B::body({rows})](std::vector<std::uint8_t>& reply) { reply = body; };
    server.faults().add(firmsim::FaultPlan::Entry{both, "31000", "2", -1, false});
    open(kpGridController::init(ZxhqMenuId, "我的自选", 0, true, true));
    ASSERT_TRUE(waitRows(2));
    ASSERT_TRUE(waitFor([&] { return grid->keptMiniCharts() == 1; })) << "the index's, from the demo";
    ASSERT_TRUE(testsupport::waitForIdle());
    auto rowOf = [&](std::int32_t market) -> std::shared_ptr<ZELStock> {
        for (const auto& row : grid->stockArray())
            if (auto stock = row->toStockSelf(); stock && stock->market == market) return row;
        return nullptr;
    };
    auto cardOf = [&](std::int32_t market) -> kpGridFashionPriceViewCell* {
        for (auto* cell : grid->valueTable()->visibleCells())
            if (auto* card = dynamic_cast<kpGridFashionPriceViewCell*>(cell);
                card && card->chartMarket() == market)
                return card;
        return nullptr;
    };
    auto points = [](const std::shared_ptr<ZELStock>& row) {
        return row ? row->simplekmins.value_or(ZELSimplekmins{}).size() : 0;
    };
    auto drawn = [](kpGridFashionPriceViewCell* card) {
        return card && card->chartView().minArray() ? card->chartView().minArray()->size() : 0;
    };
    ASSERT_TRUE(rowOf(1) && rowOf(2) && cardOf(1) && cardOf(2));
    ASSERT_GT(points(rowOf(2)), 3u);
    ASSERT_GT(drawn(cardOf(2)), 3u);
    EXPECT_EQ(points(rowOf(1)), 0u);

    // The Shenzhen stock's chart: three minutes.
    auto request = ZELRequest_Simplekmins::requestWithObserver(grid.get());
    request->strCode = "000001";
    request->market = 1;
    auto answer = ZELResponse_Simplekmins::make();
    answer->stock = std::make_shared<ZELStock>();
    answer->stock->simplekmins = ZELSimplekmins{
        {930, 1150, 1150, 100, 1140}, {931, 1151, 1150, 100, 1140}, {932, 1152, 1151, 100, 1140}};
    request->response = answer;
    grid->responds(*request);
    // Each row and card keeps its own market's chart.
    auto check = [&] {
        EXPECT_EQ(points(rowOf(1)), 3u);
        EXPECT_GT(points(rowOf(2)), 3u);
        EXPECT_EQ(drawn(cardOf(1)), 3u);
        EXPECT_GT(drawn(cardOf(2)), 3u);
    };
    check();
    EXPECT_EQ(grid->keptMiniCharts(), 2u);

    // The list's next answer, the index's chart asked again held: each row
    // takes its kept chart.
    const auto shown = grid->stockArray();
    auto charts = holdNextReply("31000", "100");
    grid->sendPackage();
    ASSERT_TRUE(waitFor([&] { return grid->stockArray() != shown; }));
    {
        SCOPED_TRACE("after the list's next answer");
        EXPECT_EQ(grid->keptMiniCharts(), 2u);
        check();
    }
    charts->open();
    ASSERT_TRUE(testsupport::waitForIdle());
    SCOPED_TRACE("after the charts asked again");
    check();
    server.faults().clear();
}

// A mini chart of a point per byte, zig-zagging: the card shows it whole,
// and the answer, the drawing and the list's next answer (the row taking
// the kept chart) leave the list holding less than 24 times its bytes.
TEST_F(GridControllerTest, AMiniChartOfAPointPerByteIsShownWholeWithinItsBound) {
    // The server's own charts stay out of the way.
    firmsim::Fault none(firmsim::FaultMode::NoReply);
    server.faults().add(firmsim::FaultPlan::Entry{none, "31000", "100", -1, false});
    open(kpGridController::init(ZxhqMenuId, "我的自选", 0, true, true));
    ASSERT_TRUE(waitRows(2));
    auto card = [&]() -> kpGridFashionPriceViewCell* {
        for (auto* cell : grid->valueTable()->visibleCells())
            if (auto* c = dynamic_cast<kpGridFashionPriceViewCell*>(cell); c && c->chartMarket() == 1) return c;
        return nullptr;
    };
    ASSERT_TRUE(card());
    const std::string code = card()->chartCode();

    using B = RecordSetBuilder;
    B head;
    head.column("precision", B::Int32).column("zrsp", B::Packed);
    head.row({std::int64_t{2}, B::packed(50, 2)});
    constexpr std::uint32_t kPoints = 1u << 20;
    std::vector<std::uint8_t> body = head.bytes();
    const std::size_t points = body.size() + 20;
    const auto set = markettest::oneByteRecords("", "zjcj", kPoints);
    body.insert(body.end(), set.begin(), set.end());
    for (std::uint32_t i = 0; i < kPoints; ++i)
        body[points + i] = std::uint8_t(i * 37 % 100);

    const std::size_t before = quotetest::heldBytes();
    {
        auto request = ZELRequest_Simplekmins::requestWithObserver(grid.get());
        request->strCode = code;
        request->market = 1;
        markettest::readInto(*request, body);
        grid->responds(*request);
    }
    phone->window->layoutTree();
    phone->driver->renderer().render();
    ASSERT_TRUE(card() && card()->chartView().minArray());
    EXPECT_EQ(card()->chartView().minArray()->size(), kPoints);
    const auto shown = grid->stockArray();
    grid->sendPackage();
    ASSERT_TRUE(waitFor([&] { return grid->stockArray() != shown; }));
    phone->window->layoutTree();
    phone->driver->renderer().render();
    const std::size_t after = quotetest::heldBytes();
    ASSERT_TRUE(card() && card()->chartView().minArray());
    EXPECT_EQ(card()->chartView().minArray()->size(), kPoints);
    const std::size_t held = after > before ? after - before : 0;
    // The row's points in 12 bytes each and the chart's copy in 8.
    EXPECT_LE(held, 24 * body.size()) << double(held) / double(body.size()) << " times";
    render("watchlist_long_mini_chart");
    server.faults().clear();
}

TEST_F(GridControllerTest, RefreshesWhileTheMarketIsOpenOnly) {
    Settings().refreshInterval = 5;
    manager.setRefresh(std::string("1"));
    manager.setOpentime(std::string("00:00-23:59"));
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    ASSERT_TRUE(waitRows(15));
    std::size_t before = listRequests().size();
    phone->advance(5);
    ASSERT_TRUE(testsupport::waitForIdle());
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return listRequests().size() > before; }));
    ASSERT_TRUE(waitFor([&] { return manager.requestQueue().empty(); }));

    // Outside trading hours the refresh already scheduled is the last one.
    manager.setRefresh(std::string("0"));
    phone->advance(5);
    ASSERT_TRUE(
        testsupport::waitForAnswer([&] { return listRequests().size() > before + 1 && manager.requestQueue().empty(); }));
    before = listRequests().size();
    for (int i = 0; i < 4; ++i) {
        phone->advance(5);
        // A refresh would be in the queue the moment its timer fired.
        EXPECT_TRUE(manager.requestQueue().empty()) << i;
    }
    EXPECT_EQ(listRequests().size(), before);
}

TEST_F(GridControllerTest, GroupArrowsSwitchListsAndWrap) {
    open(kpGridController::initWithGroups(PhlistMenuId, 0, 0));
    ASSERT_EQ(grid->groupNames(), (std::vector<std::string>{"沪深A股涨幅", "沪深A股成交额"}));
    EXPECT_EQ(grid->groupId(), 21);
    ASSERT_TRUE(waitRows(15));
    std::size_t before = listRequests().size();
    grid->nextGroup();
    EXPECT_EQ(grid->groupId(), 22);
    EXPECT_EQ(grid->groupName(), "沪深A股成交额");
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return listRequests().size() > before; }));
    EXPECT_EQ(sent("type"), "7");
    grid->nextGroup();
    EXPECT_EQ(grid->groupId(), 21);
    grid->prevGroup();
    EXPECT_EQ(grid->groupId(), 22);
    EXPECT_EQ(grid->offset(), 0);
}

// A failed list says so in place of its waiting sign, and is asked again
// no sooner than the refresh interval, in trading hours or not (outside
// them it used to be asked again a second later), and twice as late while
// it keeps failing; the rows, when they come, take the words' place.
TEST_F(GridControllerTest, AFailedListSaysSoAndIsAskedAgainAfterTheRefreshInterval) {
    struct Case {
        const char* name;
        std::int32_t menu;
        const char* title;
        const char* refresh;
        std::size_t rows;
    };
    for (const Case& c : {Case{"ranking list, outside trading hours", 21, "沪深A股涨幅", "0", 15},
                          Case{"watch list, outside trading hours", ZxhqMenuId, "我的自选", "0", 2},
                          Case{"watch list, in trading hours", ZxhqMenuId, "我的自选", "1", 2}}) {
        SCOPED_TRACE(c.name);
        manager.setRefresh(std::string(c.refresh));
        firmsim::Fault fail(firmsim::FaultMode::Failure);
        fail.status = 7;
        // The kit resends a failed reply three times: all four fail, and
        // the four of the asking after them.
        server.faults().add(firmsim::FaultPlan::Entry{fail, "31000", "2", 8, false});
        open(kpGridController::init(c.menu, c.title, 0, false, true));
        ASSERT_TRUE(waitFor([&] { return grid->bResponded(); }));
        EXPECT_TRUE(grid->stockArray().empty());
        EXPECT_TRUE(grid->waitingSign().showsWords());
        EXPECT_NE(phone->driver->findByText(grid->waitingSign().words()), nullptr);
        // Asked again after the refresh interval, then twice as late. The
        // pause runs from the moment the failure was handled, which is the
        // clock's reading here: the clock has stood still since. So the
        // clock is moved on to the very moment the next asking is due and no
        // further, and its failure too is handled at a known moment (moved
        // past it, the replies, which come in real time, may be read at the
        // asking's moment or at any timer's on the way).
        for (const double pace : {1.0, 2.0}) {
            SCOPED_TRACE(pace);
            ASSERT_TRUE(testsupport::waitForIdle());
            const std::size_t before = listRequests().size();
            const double due = foundation::RunLoop::main().now() + pace * RefreshIntervalSeconds();
            phone->advance(pace * RefreshIntervalSeconds() - 0.5);
            ASSERT_TRUE(testsupport::waitForIdle());
            EXPECT_EQ(listRequests().size(), before);
            phone->advance(due - foundation::RunLoop::main().now());
            ASSERT_TRUE(testsupport::waitForAnswer([&] { return listRequests().size() > before; }));
        }
        ASSERT_TRUE(waitRows(c.rows));
        EXPECT_FALSE(grid->waitingSign().showsWords());
        server.faults().clear();
        phone->window->setRootViewController(nullptr);
        nav.reset();
        grid.reset();
    }
}

TEST_F(GridControllerTest, LostReplyDoesNotStopTheRefresh) {
    open(kpGridController::init(21, "沪深A股涨幅", 0, false, true));
    ASSERT_TRUE(waitRows(15));
    firmsim::Fault drop(firmsim::FaultMode::NoReply);
    server.faults().add(drop);
    const std::size_t before = listRequests().size();
    // The refresh after the interval goes out; its reply is lost; the
    // watchdog sends again.
    for (int i = 0; i < 40 && listRequests().size() < before + 2; ++i) {
        phone->advance(1);
        foundation::RunLoop::main().runUntil([&] { return listRequests().size() >= before + 2; }, 0.05);
    }
    EXPECT_GE(listRequests().size(), before + 2);
}

} // namespace
