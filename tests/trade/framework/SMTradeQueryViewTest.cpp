// The list-page base: the recipe's titles, hidden fields and side colours,
// paging from the last row's position, and failures that keep the rows.
#include <gtest/gtest.h>

#include <cstring>

#include "ExamplePages.h"
#include "gfx/Text.h"
#include "quote/HeldBytes.h"
#include "shell/MyColor.h"
#include "trade/framework/KTRichRowCell.h"
#include "ui/TableView.h"
#include "market/RukRefreshTableHeaderView.h"
#include "quote/RecordSetBuilder.h"
#include "support/PhoneWindow.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/TradeModalRecorder.h"

namespace {

// Builds the records first to first + count - 1, with positions counted from 1 and order numbers
// from 1000. ordersSet(20, 7) therefore gives positions 21 to 27 and orders 1020 to 1026, which
// continues a first page of 20. Even records buy, odd ones sell.
std::shared_ptr<ZELTCRS> ordersSet(int first, int count) {
    std::vector<std::vector<std::string>> rows;
    for (int i = first; i < first + count; ++i)
        rows.push_back({std::to_string(i + 1), "华辰科技", "600100", i % 2 ? "S" : "B", i % 2 ? "卖出" : "买入",
                        "4.53", "100", std::to_string(1000 + i)});
    return tradetest::recordSet({"poststr", "stkname", "stkcode", "bsflag", "~bsflag", "orderprice", "orderqty",
                                 "ordersno"},
                                rows);
}

// The pages build their requests from the shared login data, so each test sets it anew and clears
// it afterwards.
class SMTradeQueryViewTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::FakeTradeNetwork net;
    tradetest::TradeModalRecorder modals;

    void SetUp() override {
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString("fundid=001210018888&trdpwd=111111", {});
    }
    void TearDown() override { TradeDataBase::sharedInstance().resetForTesting(); }
};

} // namespace

TEST_F(SMTradeQueryViewTest, FullPagesOfferTheNextPageFromTheLastPosition) {
    auto page = std::make_shared<ExampleOrdersQuery>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(page);
    const auto* first = net.last("QueryRequestWTQuery");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tries, 3u);
    // The first page is asked with an empty position; later pages pass on the position of the last
    // row received.
    EXPECT_EQ(first->value("poststr"), "");
    EXPECT_EQ(first->value("count"), "20");
    // Twenty records answer a request for twenty. A full page may have more behind it, so the view
    // for loading more is shown.
    ASSERT_TRUE(net.reply("QueryRequestWTQuery", {ordersSet(0, 20)}));
    EXPECT_EQ(page->rowCount(), 20);
    auto& grid = page->grid();
    // The shown fields' descriptions (none in this reply), after the hidden ones went.
    EXPECT_EQ(grid.titleBar().titles(), (std::vector<std::string>(4, "")));
    ASSERT_NE(grid.refreshBottomView(), nullptr);
    EXPECT_FALSE(grid.refreshBottomView()->isHidden());
    EXPECT_EQ(page->lastPoststr(), "20");

    page->queryMoreType(0); // a pull-down asks nothing
    EXPECT_EQ(net.count("QueryRequestWTQuery"), 1u);
    page->queryMoreType(1);
    EXPECT_EQ(net.last("QueryRequestWTQuery")->value("poststr"), "20");
    // Seven records are fewer than the twenty asked for, so this is the last page and the loading
    // view disappears. The rows are appended, giving 20 + 7 = 27.
    ASSERT_TRUE(net.reply("QueryRequestWTQuery", {ordersSet(20, 7)}));
    EXPECT_EQ(page->rowCount(), 27);
    EXPECT_EQ(grid.rowCount(), 27);
    EXPECT_TRUE(grid.refreshBottomView()->isHidden());
    // Rows are counted across both pages: row 26 is the seventh record of the second one, order
    // 1000 + 26.
    EXPECT_EQ(page->record(26).at("ordersno"), "1026");
    // A row past the end gives an empty record instead of failing.
    EXPECT_EQ(page->record(27).size(), 0u);

    // An error set keeps the rows; a new query starts from the top.
    page->queryMoreType(1);
    // The failure is reported in an alert while the 27 rows remain, so a failed further page costs
    // the customer nothing already loaded.
    ASSERT_TRUE(net.replyError("QueryRequestWTQuery", "系统忙"));
    EXPECT_EQ(modals.last()->title(), "错误提示");
    EXPECT_EQ(page->rowCount(), 27);
    // Starts over with an empty position, and its reply replaces the rows instead of being
    // appended to them.
    page->prepareSomething();
    EXPECT_EQ(net.last("QueryRequestWTQuery")->value("poststr"), "");
    ASSERT_TRUE(net.reply("QueryRequestWTQuery", {ordersSet(0, 0)}));
    EXPECT_EQ(page->rowCount(), 0);
    EXPECT_EQ(grid.rowCount(), 0);
    // An answer without records still brings its columns, so the heading of the locked column
    // remains above the empty list.
    EXPECT_EQ(grid.lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
}

TEST_F(SMTradeQueryViewTest, CheckMarkedRowsAndTheirRecords) {
    struct CancelList : SMTradeQueryView {
        // The last argument leaves 30 free above the grid, which the test finds again as the
        // grid's y.
        explicit CancelList(const gfx::Rect& frame) : SMTradeQueryView(frame, "QueryCancelReq", ExampleOrdersQuery::recipe(), 30) {
            // Selection is switched on before the query goes out, so the rows are set up for it
            // when the reply arrives.
            setMultiSelect();
            prepareSomething();
        }
        // Ignores the paging flag: with a count of 9999 and an empty position, each request asks
        // for the whole list from the top.
        TradeRequestText queryText(bool) override {
            return TradeRequestText().functions(500, 121).session().pair("count", 9999).pair("poststr", "");
        }
    };
    auto page = std::make_shared<CancelList>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(page);
    EXPECT_DOUBLE_EQ(page->grid().frame().y(), 30);
    ASSERT_TRUE(net.reply("QueryCancelReq", {ordersSet(0, 230)}));
    page->grid().setFlagAllSelected(true);
    // All 230 rows are marked, far more than fit in a view 370 high, so the marks belong to the
    // rows and not to the cells on screen.
    EXPECT_EQ(page->markedRows().size(), 230u);
    page->grid().setFlagAllSelected(false);
    EXPECT_TRUE(page->markedRows().empty());
}

// A set without columns may count a record for each byte that follows its
// count: such records hold no cell, and the list shows no row for them.
TEST_F(SMTradeQueryViewTest, RecordsWithoutCellsGiveNoRows) {
    auto page = std::make_shared<ExampleOrdersQuery>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(page);
    const auto body = RecordSetBuilder::columnless(1000000, 1000000 + 8);
    const auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
    ASSERT_TRUE(sets);
    // The parsed set does claim a million records, so the zeros below are the page's decision and
    // not the result of an empty answer.
    ASSERT_EQ(sets->front()->rowsAffected(), 1000000);
    ASSERT_TRUE(net.reply("QueryRequestWTQuery", *sets));
    EXPECT_EQ(page->rowCount(), 0);
    EXPECT_EQ(page->grid().rowCount(), 0);
}

namespace {

// An orders answer of `rows` records: poststr, stkname, stkcode and
// ~bsflag (the side) as texts, then `narrow` unnamed 1-byte integer columns, record
// r's column c holding the byte r * 31 + c.
std::vector<std::uint8_t> wideOrders(int first, int rows, int narrow) {
    // Writes the answer in its binary order: column count, three numbers for each column, row
    // count, the rows of equal length, then the names and the long texts, each block preceded by
    // its size. The texts are collected in ext while the rows are written, because the rows only
    // point into it.
    std::vector<std::uint8_t> out, ext;
    auto put32 = [](std::vector<std::uint8_t>& to, std::uint32_t v) {
        // Lowest byte first.
        for (int i = 0; i < 4; ++i) to.push_back(std::uint8_t(v >> (8 * i)));
    };
    put32(out, std::uint32_t(4 + narrow));
    // The side as UTF-16 text, the others 8-bit.
    for (std::uint32_t c = 0; c < 4; ++c)
        for (std::uint32_t v : {c == 3 ? 101u : 9u, 8u, 8 * c}) put32(out, v);
    // The four text columns take 8 bytes each in a row, an offset and a length, so the first
    // narrow column starts at byte 32 and each further one a byte later.
    for (int c = 0; c < narrow; ++c)
        for (std::uint32_t v : {1u, 1u, std::uint32_t(32 + c)}) put32(out, v);
    put32(out, std::uint32_t(rows));
    for (int r = first; r < first + rows; ++r) {
        // 卖出 or 买入 in UTF-16LE.
        const std::string side = r % 2 ? std::string("\x56\x53\xFA\x51", 4) : std::string("\x70\x4E\x65\x51", 4);
        for (const std::string& text : {std::to_string(r + 1), std::string("Demo"), std::to_string(600000 + r), side}) {
            // The offset is the size of ext before the text is added; taken after the insertion it
            // would point behind the text.
            put32(out, std::uint32_t(ext.size()));
            put32(out, std::uint32_t(text.size()));
            ext.insert(ext.end(), text.begin(), text.end());
        }
        // The sum is cut to one byte: record 9 in column 0 gives 279, stored as 23.
        for (int c = 0; c < narrow; ++c) out.push_back(std::uint8_t(r * 31 + c));
    }
    std::vector<std::uint8_t> text = {'0', 0, 0};
    for (const char* name : {"poststr", "stkname", "stkcode", "~bsflag"}) {
        text.insert(text.end(), name, name + std::strlen(name));
        text.insert(text.end(), {0, 0});
    }
    // Unnamed columns still need their two closing zero bytes each, or the names would no longer
    // match the column count.
    text.resize(text.size() + 2 * std::size_t(narrow), 0);
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, std::uint32_t(ext.size()));
    out.insert(out.end(), ext.begin(), ext.end());
    return out;
}

} // namespace

// A list of many rows of many narrow cells keeps them as the answer's
// bytes: its texts, colours and fields are those of the answer, also after
// a further page, and the list holds a small multiple of its bytes.
TEST_F(SMTradeQueryViewTest, AWideAnswerIsShownFromItsOwnBytes) {
    auto page = std::make_shared<ExampleOrdersQuery>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(page);
    phone.window->layoutIfNeeded();
    constexpr int kRows = 2000, kNarrow = 100;
    const auto body = std::make_shared<const std::vector<std::uint8_t>>(wideOrders(0, kRows, kNarrow));
    // Measured after the body exists, so the answer's own bytes are not part of the difference
    // taken below.
    const std::size_t before = quotetest::heldBytes();
    {
        const auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        ASSERT_TRUE(sets);
        ASSERT_TRUE(net.reply("QueryRequestWTQuery", *sets));
    }
    phone.window->layoutIfNeeded();
    // The local sets are gone by now, so what is counted is what the page itself keeps, including
    // the cells laid out just before.
    const std::size_t held = quotetest::heldBytes() - before;
    EXPECT_LE(held, 64 * body->size()) << held / body->size() << " times the answer";

    auto& grid = page->grid();
    ASSERT_EQ(page->rowCount(), kRows);
    ASSERT_EQ(grid.rowCount(), kRows);
    EXPECT_EQ(page->lastPoststr(), std::to_string(kRows));
    // Compares one row in three places: the locked column, the scrolling cells and the page's own
    // record. Both cells must exist, so the table is scrolled to the later rows before they are
    // checked.
    auto expectRow = [&](int row) {
        SCOPED_TRACE(row);
        auto* locked = dynamic_cast<KTRichRowCell*>(grid.lockTableView()->cellForRowAtIndexPath({0, row}));
        auto* cells = dynamic_cast<KTRichRowCell*>(grid.tableView().cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(locked && cells);
        EXPECT_EQ(locked->fieldText(1), std::to_string(600000 + row));
        // The side is the first scrolling field and the narrow columns follow it, which is why
        // they are read at 1 + c.
        ASSERT_EQ(cells->fieldCount(), 1 + kNarrow);
        EXPECT_EQ(cells->fieldText(0), row % 2 ? "卖出" : "买入");
        EXPECT_EQ(cells->fieldColor(0), row % 2 ? MyColor::rgbFall() : MyColor::rgbRise());
        for (int c : {0, 1, 57, kNarrow - 1}) {
            // The bytes are shown as signed numbers: row 4 in column 57 holds 4 * 31 + 57 = 181,
            // which reads as -75.
            EXPECT_EQ(cells->fieldText(1 + c), std::to_string(std::int8_t(row * 31 + c)));
            EXPECT_EQ(cells->fieldColor(1 + c), gfx::Color::whiteColor());
        }
        EXPECT_EQ(page->record(row).at("stkcode"), std::to_string(600000 + row));
        EXPECT_EQ(page->record(row).at("poststr"), std::to_string(row + 1));
    };
    expectRow(0);
    // Each column as wide as its widest text.
    ASSERT_EQ(grid.columnWidths().size(), std::size_t(1 + kNarrow));
    for (int c : {0, kNarrow - 1}) {
        double widest = 0;
        for (int r = 0; r < kRows; ++r)
            widest = std::max(widest,
                              gfx::measureText(std::to_string(std::int8_t(r * 31 + c)), gfx::Font::boldSystem(16)).width);
        // The width is taken over all 2000 rows, not just the visible ones, with 10 added to the
        // widest text.
        EXPECT_DOUBLE_EQ(grid.columnWidths()[std::size_t(1 + c)], widest + 10);
    }

    // The last rows, then a further page after them.
    ui::TableView& table = grid.tableView();
    // The content's height less the visible height is the lowest offset, which brings the last
    // rows into view.
    table.setContentOffset({0, table.contentSize().height - table.bounds().height()});
    phone.window->layoutIfNeeded();
    expectRow(kRows - 1);
    page->queryMoreType(1);
    EXPECT_EQ(net.last("QueryRequestWTQuery")->value("poststr"), std::to_string(kRows));
    {
        // The seven records continue at 2000, so their positions run from 2001 to 2007.
        const auto more = ZELTCRS::buildMuTableTCRSWithData(wideOrders(kRows, 7, kNarrow));
        ASSERT_TRUE(more);
        ASSERT_TRUE(net.reply("QueryRequestWTQuery", *more));
    }
    phone.window->layoutIfNeeded();
    ASSERT_EQ(grid.rowCount(), kRows + 7);
    // Computed again, because seven more rows have made the content higher.
    table.setContentOffset({0, table.contentSize().height - table.bounds().height()});
    phone.window->layoutIfNeeded();
    // Row 2006 comes from the second answer and row 1999 from the first. Checking both in one view
    // shows that each row still finds the bytes of its own answer.
    expectRow(kRows + 6);
    expectRow(kRows - 1);
    EXPECT_EQ(page->lastPoststr(), std::to_string(kRows + 7));
}
