// The two-table JSON quote grid: the six kinds' columns from JSON rows,
// pages fetched over HTTP from the demo server, paging by pulling, sorting
// the fund list, stepping kinds, widths and the linked tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "support/ClientWait.h"
#include "MarketTestSupport.h"
#include "firmsim/Server.h"
#include "market/RukRefreshTableHeaderView.h"
#include "market/kpSimpleGridController.h"
#include "market/kpSimpleGridNameView.h"
#include "gfx/Text.h"
#include "shell/DrawingFunctions.h"

namespace markettest {
namespace {

// Runs a demo server and a phone window around the grid under test. The tests reach the grid in
// two ways: show() lets it fetch from the server, while a direct handleCMSPackage() call feeds it
// a body with no request in between.
class SimpleGridTest : public ::testing::Test {
protected:
    // The options have to be complete before the server is constructed, so a lambda called on the
    // spot builds them inside the member initializer.
    firmsim::Server server{[] {
        firmsim::Options options;
        options.demo = true;
        return options;
    }()};
    std::unique_ptr<PhoneWindow> phone;
    std::shared_ptr<kpSimpleGridController> grid;
    std::vector<std::string> requested;

    void SetUp() override {
        std::string error;
        // A failed start ends SetUp here and the test body is skipped, but TearDown still runs,
        // with phone null.
        ASSERT_TRUE(server.start(&error)) << error;
        phone = std::make_unique<PhoneWindow>();
    }
    void TearDown() override {
        // The window gives up the controller first, then the fixture drops its own reference, then
        // the window goes. The server stops last, so it outlives the grid that fetches from it.
        if (phone) phone->window->setRootViewController(nullptr);
        grid.reset();
        phone.reset();
        server.stop();
    }
    std::string base() { return "http://127.0.0.1:" + std::to_string(server.port()); }
    static bool waitFor(const std::function<bool()>& done) { return testsupport::waitUntil(done); }
    static std::vector<std::string> kinds() {
        return {"沪深行情", "港股行情", "美股行情", "期货行情", "集合理财", "基金净值"};
    }
    // Replaces the grid with a new one of the given kind, an index into kinds(). A timed-out wait
    // returns from show() alone, not from the calling test, which then goes on with a grid that
    // has no rows.
    void show(std::int32_t kind, bool wait = true) {
        grid = std::make_shared<kpSimpleGridController>(kinds(), kind);
        // Has to come before the grid becomes the root controller: nothing later in show() asks
        // for rows, so the first fetch starts from showing and laying out the view.
        grid->setBaseURL(base());
        phone->window->setRootViewController(grid);
        phone->window->layoutTree();
        if (wait) {
            ASSERT_TRUE(waitFor([&] { return !grid->jsonArray().empty(); }));
        }
        // Lays out again now that the rows are in, so that cells and frames read by a test belong
        // to them.
        phone->window->layoutTree();
    }
    // Serves a futures list of `rows` rows, pulls through it twice and
    // checks the pages asked and the rows shown.
    void pageThroughTwice(int rows);
    // Drags the name table up past its end by `beyond` points and lets go.
    void pullUp(double beyond) {
        ui::TableView* table = grid->tableViewName();
        // A list shorter than the table is pulled from the table's own bottom edge. With bounds of
        // 400, content of 1200 and 65 beyond, the offset is 865; with content of 100 it is 65.
        const double end = std::max(table->contentSize().height, table->bounds().height());
        table->setContentOffset({0, end - table->bounds().height() + beyond});
        // Setting an offset from code is no drag, so the end of the drag is reported by hand;
        // false means that no deceleration follows.
        grid->scrollViewDidEndDragging(*table, false);
    }
    // Reads the name from the view tagged 100 in the first cell. A missing cell or view gives an
    // empty string, so the comparison fails instead of a null pointer being read.
    std::string firstName() {
        auto* cell = grid->tableViewName()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0));
        auto* view = cell ? dynamic_cast<kpSimpleGridNameView*>(cell->contentView().viewWithTag(100)) : nullptr;
        return view ? view->nameStr().value_or("") : "";
    }
};

TEST_F(SimpleGridTest, EachKindShowsItsColumnsFromJsonRows) {
    struct Case {
        std::int32_t kind;
        const char* row;
        std::size_t columns;
        const char* name;
        // Empty for kinds 1 and 3, whose rows carry no code; the controller's codeKey() must then
        // be empty too.
        std::optional<std::string> code;
        const char* firstKey;
        const char* firstShown;
    } cases[] = {
        {0, R"({"codename":"腾讯控股","code":"00700","newprice":"402.60","preclose":"400.00","savg":"1"})", 9,
         "腾讯控股", "00700", "newprice", "402.60"},
        {1, R"({"name":"道琼斯","kpj":"39001.2","zdf":"0.52","time":"16:00"})", 9, "道琼斯", std::nullopt, "kpj",
         "39001.2"},
        {2, R"({"codename":"苹果","code":"AAPL","newprice":"191.20","volum":"100"})", 5, "苹果", "AAPL", "newprice",
         "191.20"},
        {3, R"({"pz":"沪铜","jgy":"2701","zjs":"68500"})", 13, "沪铜", std::nullopt, "jgy", "2701"},
        {4, R"({"n":"演示集合1号","c":"A001","j":"1.0234","l":"1.2234","t":"2026-12-11"})", 3, "演示集合1号", "A001",
         "j", "1.0234"},
        {5, R"({"n":"演示成长混合","c":"160100","d":"1.2345","zdf":"1.01"})", 5, "演示成长混合", "160100", "d",
         "1.2345"},
    };
    for (const auto& c : cases) {
        kpSimpleGridController page(c.kind);
        page.setBaseURL("http://0.0.0.0:9");
        // Wrapped in brackets because the controller takes an array of rows. This is an ASSERT
        // since the checks below index row 0.
        ASSERT_TRUE(page.handleCMSPackage(std::string("[") + c.row + "]")) << c.kind;
        EXPECT_EQ(page.fieldsName().size(), c.columns) << c.kind;
        EXPECT_EQ(page.keyArray().size(), c.columns) << c.kind;
        EXPECT_EQ(page.jsonArray()[0][page.nameKey()].stringValue(), c.name);
        EXPECT_EQ(page.codeKey().has_value(), c.code.has_value()) << c.kind;
        if (c.code) {
            EXPECT_EQ(page.jsonArray()[0][*page.codeKey()].stringValue(), *c.code);
        }
        EXPECT_EQ(page.keyArray()[0], c.firstKey);
        EXPECT_EQ(kpSimpleGridPriceView::shownValue(page.keyArray()[0], page.jsonArray()[0]).text, c.firstShown);
        // Futures (3) and funds (5) are the kinds with a page path.
        EXPECT_EQ(page.pagePath().has_value(), c.kind == 3 || c.kind == 5) << c.kind;
    }
    EXPECT_EQ(kpSimpleGridController(4).groupName(), "集合理财");
}

TEST_F(SimpleGridTest, BodiesThatAreNoRowsKeepTheRowsShown) {
    kpSimpleGridController page(3);
    page.setBaseURL("http://0.0.0.0:9");
    ASSERT_TRUE(page.handleCMSPackage(R"([{"pz":"沪铜","count":"12"},{"pz":"黄金","count":"12"}])"));
    // The total comes from the rows' "count", given as a string, and not from the number of rows
    // held: 12 against 2.
    EXPECT_EQ(page.total(), 12);
    // In turn: empty, not JSON, an object instead of an array, a cut-off array, an array without
    // rows, and an array whose elements are not objects. The result of the call is left unchecked
    // here; what counts is that the two rows stay.
    for (const char* body : {"", "not json", R"({"pz":"沪铜"})", "[1,2", "[]", "[3, \"x\"]"}) {
        page.saveArray();
        page.handleCMSPackage(body);
        EXPECT_EQ(page.jsonArray().size(), 2u) << body;
    }
    // A row nesting far deeper than any page is refused whole (it would
    // otherwise be read by recursion as deep as the nesting).
    for (const std::size_t depth : {std::size_t(kpSimpleGridController::kMaxJsonDepth), std::size_t(200000)}) {
        const std::string body = R"([{"pz":"深","x":)" + std::string(depth, '[') + std::string(depth, ']') + "}]";
        page.saveArray();
        EXPECT_FALSE(page.handleCMSPackage(body)) << depth;
        EXPECT_EQ(page.jsonArray().size(), 2u) << depth;
    }
    // Eight inner levels make ten in all, which is accepted. The new row takes first place, so the
    // refusals before it have not blocked later bodies.
    const std::string nested = R"([{"pz":"浅","x":)" + std::string(8, '[') + std::string(8, ']') + "}]";
    ASSERT_TRUE(page.handleCMSPackage(nested));
    EXPECT_EQ(page.jsonArray()[0]["pz"].stringValue(), "浅");
}

TEST_F(SimpleGridTest, FuturesPageByPullingAndStartAgainAfterTheLast) {
    show(3);
    EXPECT_EQ(grid->recvLines(), 30);
    EXPECT_EQ(grid->total(), 45);
    ASSERT_NE(grid->refreshBottomView(), nullptr);
    // The label announces the next page: rows 31 to 60, cut to the total of 45.
    EXPECT_EQ(grid->refreshBottomView()->lastUpdatedLabel().text(), "查看31-45条（共45条）");

    pullUp(kpSimpleGridController::kPullDistance - 1);
    EXPECT_FALSE(grid->reloading()) << "short of the distance nothing loads";
    pullUp(kpSimpleGridController::kPullDistance + 5);
    EXPECT_TRUE(grid->reloading());
    // The page number moves on at the pull itself, before the reply; the rows follow later, hence
    // the wait.
    EXPECT_EQ(grid->page(), 2);
    ASSERT_TRUE(waitFor([&] { return grid->recvLines() == 45; }));
    // Index 30 is the first row of the second page, so the page was appended behind the first
    // thirty.
    EXPECT_EQ(grid->jsonArray()[30]["pz"].stringValue(), "白银");
    // Moves the phone's clock on so that the reloading state can end; the next pull starts from
    // rest.
    phone->advance(3.5);
    EXPECT_FALSE(grid->reloading());

    // Past the last page the first page replaces the rows.
    pullUp(kpSimpleGridController::kPullDistance + 5);
    EXPECT_EQ(grid->page(), 1);
    ASSERT_TRUE(waitFor([&] { return grid->recvLines() == 30; }));
    EXPECT_EQ(grid->jsonArray()[0]["pz"].stringValue(), "沪铜");
}

// Sixty futures make two whole pages: a pull past the second asks for no
// third page but starts again at the first, which replaces the rows; the
// second page joins the first, every row once. Thirty-one make a second page
// of one row, asked on the first round as on every other. Twice round, as a
// list that started again counts its pages afresh.
TEST_F(SimpleGridTest, AListOfWholePagesStartsAgainAfterItsLastPage) {
    for (const int rows : {60, 31}) {
        SCOPED_TRACE(rows);
        pageThroughTwice(rows);
    }
}

void SimpleGridTest::pageThroughTwice(int kRows) {
    struct Asked {
        std::mutex mutex;
        std::vector<int> pages;
    };
    // Shared, because the handler stays with the server after this function returns. The mutex is
    // there because requests may be answered on another thread than the test's.
    auto asked = std::make_shared<Asked>();
    server.web().set("/cy/QQ/QQQH.aspx", [asked, kRows](const firmsim::WebRequest& request) {
        auto param = [&](const char* key) {
            const auto it = request.params.find(key);
            // A missing parameter counts as 0, which yields an empty page.
            return it == request.params.end() ? 0 : std::atoi(it->second.c_str());
        };
        const int index = param("index"), size = param("size");
        {
            std::lock_guard lock(asked->mutex);
            asked->pages.push_back(index);
        }
        std::string body;
        // Pages count from 1. For 31 rows and a size of 30, page 2 runs from index 30 up to 31, a
        // single row; for 60 rows, a page 3 would start and end at 60 and be empty.
        const int end = std::min(kRows, index * size);
        // The last row of each page alone carries "count", so the total has to be found there.
        for (int i = std::max(0, (index - 1) * size); i < end; ++i)
            body += std::string(body.empty() ? "" : ",") + R"({"pz":"品种)" + std::to_string(i + 1) + "\"" +
                    (i == end - 1 ? R"(,"count":")" + std::to_string(kRows) + "\"" : "") + "}";
        return std::optional<firmsim::WebReply>(
            firmsim::WebReply::text("[" + body + "]", "application/json; charset=utf-8"));
    });
    auto names = [&] {
        std::vector<std::string> shown;
        for (const auto& row : grid->jsonArray())
            shown.push_back(row["pz"].stringValue());
        return shown;
    };
    auto firstRows = [](int count) {
        std::vector<std::string> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back("品种" + std::to_string(i));
        return rows;
    };
    show(3);
    ASSERT_EQ(grid->total(), kRows);
    ASSERT_EQ(names(), firstRows(30));
    // The page expected after each pull. Page 2 joins the first and brings the list to kRows; page
    // 1 replaces it and brings it back to 30.
    for (const int page : {2, 1, 2, 1}) {
        SCOPED_TRACE(page);
        pullUp(kpSimpleGridController::kPullDistance + 5);
        ASSERT_TRUE(grid->reloading());
        ASSERT_EQ(grid->page(), page);
        const int rows = page == 2 ? kRows : 30;
        ASSERT_TRUE(waitFor([&] { return grid->recvLines() == rows; })) << page;
        EXPECT_EQ(names(), firstRows(rows)) << page;
        phone->advance(3.5);
        ASSERT_FALSE(grid->reloading());
    }
    std::lock_guard lock(asked->mutex);
    // The leading 1 is the fetch made by show(), the other four are the pulls. A request for page
    // 3 or a repeated one would show up here.
    EXPECT_EQ(asked->pages, (std::vector<int>{1, 2, 1, 2, 1}));
}

TEST_F(SimpleGridTest, FundsSortByATappedColumn) {
    show(5);
    ASSERT_EQ(grid->orderButtons().size(), 5u);
    // The values are strings in the JSON, so they are compared as numbers.
    auto nav = [](const foundation::Value& row) { return std::stod(row["d"].stringValue()); };
    EXPECT_LE(nav(grid->jsonArray()[0]), nav(grid->jsonArray()[1]));
    EXPECT_EQ(grid->orderButtons()[0]->currentTitle(), "单位净值↑");

    // The sort id is the column counted from 1, negative when falling. The list starts at 1, so
    // tapping column 1 turns it to -1; column 4 starts rising at 4 and turns to -4. Tapping column
    // 5 changes nothing.
    struct Step {
        int button;
        std::int16_t sort;
        const char* title;
    } steps[] = {{1, -1, "单位净值↓"}, {4, 4, "涨跌幅↑"}, {4, -4, "涨跌幅↓"}, {5, -4, "涨跌幅↓"}};
    for (const auto& s : steps) {
        auto* button = grid->orderButtons()[std::size_t(s.button - 1)].get();
        // A column may lie outside the visible part of the value block, where a tap would not
        // reach it.
        grid->scrollViewPrice()->scrollRectToVisible(button->frame(), false);
        phone->driver->tap(button);
        EXPECT_EQ(grid->sordId(), s.sort) << s.button;
        // Looks up the sorted column, not the tapped one: in the last step button 5 is tapped, but
        // the arrow stays on column 4.
        EXPECT_EQ(grid->orderButtons()[std::size_t(std::abs(s.sort) - 1)]->currentTitle(), s.title);
        ASSERT_TRUE(waitFor([&] { return grid->jsonArray().size() == 30; }));
    }
    const auto& rows = grid->jsonArray();
    EXPECT_GE(std::stod(rows[0]["zdf"].stringValue()), std::stod(rows[1]["zdf"].stringValue()));
    // The arrow has left the first column's title now that another column sorts.
    EXPECT_EQ(grid->orderButtons()[0]->currentTitle(), "单位净值");

    // Only the fund list sorts.
    show(3);
    EXPECT_FALSE(grid->orderButtons()[0]->isEnabled());
}

TEST_F(SimpleGridTest, ArrowsStepThroughTheKinds) {
    show(3);
    struct Step {
        bool right;
        // The kinds form a ring: right from 5 leads to 0, and left from 0 leads back to 5. Each
        // step also rebuilds the column buttons and resets page and sort to 1.
        std::int32_t kind;
    } steps[] = {{true, 4}, {true, 5}, {true, 0}, {false, 5}, {false, 4}};
    for (const auto& s : steps) {
        phone->driver->tap(grid->arrowButton(s.right));
        EXPECT_EQ(grid->market(), s.kind);
        EXPECT_EQ(grid->groupName(), kinds()[std::size_t(s.kind)]);
        EXPECT_EQ(grid->orderButtons().size(), grid->fieldsName().size());
        EXPECT_EQ(grid->page(), 1);
        EXPECT_EQ(grid->sordId(), 1);
    }
    ASSERT_TRUE(waitFor([&] { return grid->recvLines() > 0; })) << "the fund list came for kind 4";

    // Without titles both arrows are off.
    auto single = std::make_shared<kpSimpleGridController>(5);
    single->setBaseURL(base());
    phone->window->setRootViewController(single);
    EXPECT_FALSE(single->arrowButton(true)->isEnabled());
    EXPECT_FALSE(single->arrowButton(false)->isEnabled());
}

TEST_F(SimpleGridTest, NarrowColumnsSpreadAndTheTablesScrollTogether) {
    show(5);
    grid->handleCMSPackage(R"([{"n":"演示集合1号","c":"A001","j":"1.02","l":"1.22","t":"12-11","count":"1"}])");
    grid->navBtnTouchDown(*grid->arrowButton(false));
    ASSERT_EQ(grid->market(), 4);
    // Fed by hand so that the widths below rest on known values.
    grid->handleCMSPackage(R"([{"n":"演示集合1号","c":"A001","j":"1.02","l":"1.22","t":"12-11","count":"1"}])");
    // Three columns are narrower than the screen: the gaps grow to fill it.
    std::int32_t sum = 0;
    for (auto w : grid->fieldsWidths()) sum += w;
    EXPECT_GT(grid->xSpace(), 16);
    // Three columns and three gaps fill what the name column leaves of the 320 points; the
    // tolerance leaves room for rounding.
    EXPECT_NEAR(sum + 3 * grid->xSpace(), 320 - grid->nameWidth(), 3);
    const gfx::Rect second = grid->orderButtons()[1]->frame();
    // The button reaches 16 points into the gap before its column. With a first width of 50, a gap
    // of 30 and a second width of 40, it runs from 94 to 150.
    EXPECT_EQ(second.x(), grid->fieldsWidths()[0] + grid->xSpace() + grid->xSpace() - 16);
    EXPECT_EQ(second.width(), grid->fieldsWidths()[1] + 16);

    // Futures have thirteen columns: the value block scrolls sideways.
    show(3);
    // The two offsets differ, so each direction of the link has to move the other table for its
    // check to pass.
    grid->tableViewName()->setContentOffset({0, 200});
    EXPECT_EQ(grid->tableViewPrice()->contentOffset().y, 200);
    grid->tableViewPrice()->setContentOffset({0, 80});
    EXPECT_EQ(grid->tableViewName()->contentOffset().y, 80);
    EXPECT_EQ(grid->xSpace(), 16);
    EXPECT_GT(grid->scrollViewPrice()->contentSize().width, grid->scrollViewPrice()->bounds().width());
}

// A name wider than half the screen keeps to a column of half the screen
// (ending in "…"): the values keep the other half. Short names keep the
// column their width gives.
TEST_F(SimpleGridTest, ALongNameLeavesTheValuesHalfTheScreen) {
    show(5);
    const auto font = FontForType(1);
    ASSERT_TRUE(font);
    grid->handleCMSPackage(R"([{"n":"演示成长混合增强","c":"160100","d":"1.2345","count":"1"}])");
    // The column is as wide as the measured name, rounded up, but at least 75 points.
    EXPECT_EQ(grid->nameWidth(), std::max(75.0, std::ceil(gfx::measureText("演示成长混合增强", *font).width)));
    const double H = grid->view()->bounds().height();
    // The value block starts where the name column ends, 36 points below the top, and takes the
    // remaining width and height.
    EXPECT_EQ(grid->scrollViewPrice()->frame(), gfx::Rect(grid->nameWidth(), 36, 320 - grid->nameWidth(), H - 36));
    std::string name;
    for (int i = 0; i < 600; ++i) name += "汀";
    grid->handleCMSPackage(R"([{"n":")" + name + R"(","c":"160100","d":"1.2345","count":"1"}])");
    EXPECT_EQ(grid->nameWidth(), 160);
    EXPECT_EQ(grid->scrollViewPrice()->frame(), gfx::Rect(160, 36, 160, H - 36));
    // The cell still holds the full name; the shortening concerns the drawing alone.
    EXPECT_EQ(firstName(), name);
    auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    // Lays out with the new column widths before the picture is taken.
    phone->window->layoutTree();
    EXPECT_TRUE(phone->driver->renderPng((dir / "simple-grid-long-name.png").string()));
}

TEST_F(SimpleGridTest, Shot) {
    auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    // One kind whose columns scroll sideways and one that sorts. The test checks that the pictures
    // can be written, not what they show.
    for (std::int32_t kind : {3, 5}) {
        show(kind);
        phone->advance(1);
        phone->window->layoutTree();
        std::string error;
        EXPECT_TRUE(phone->driver->renderPng((dir / ("simple-grid-" + std::to_string(kind) + ".png")).string(), &error))
            << error;
    }
}

} // namespace
} // namespace markettest
