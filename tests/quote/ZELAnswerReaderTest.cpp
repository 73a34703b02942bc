#include "HeldBytes.h"
#include "OneByteRecords.h"
#include "QuoteTestState.h"
#include "RecordSetBuilder.h"

#include "AllocationCounter.h"
#include "kit/ZELHTTPResponse.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELRecordCells.h"
#include "quote/ZELRequest_Price.h"
#include "quote/ZELRequestsConfig.h"
#include "quote/ZELRequestsInfo.h"
#include "quote/ZELRequestsQuote.h"

using B = RecordSetBuilder;

namespace {

class AnswerReaderTest : public QuoteStateTest {
protected:
    static ZELTCRS::List sets(std::initializer_list<RecordSetBuilder> builders) {
        auto list = ZELTCRS::buildMuTableTCRSWithData(B::body(builders));
        return list ? *list : ZELTCRS::List{};
    }
    template <class T>
    static std::shared_ptr<T> as(const std::shared_ptr<ZELBaseResponse>& r) {
        auto typed = std::dynamic_pointer_cast<T>(r);
        EXPECT_TRUE(typed);
        return typed;
    }
    static std::string value(const ZELStock& s, std::size_t i) {
        return s.fields->at(i).value.value_or("<none>");
    }
};

} // namespace

TEST_F(AnswerReaderTest, ErrorSetGivesFailedResultWhateverTheRequest) {
    auto body = sets({B("error").column("msg", B::WText).row({std::string("代码不存在")})});
    for (std::shared_ptr<ZELBaseRequest> r :
         {std::shared_ptr<ZELBaseRequest>(ZELRequest_Search::requestWithObserver(nullptr, "1")),
          std::shared_ptr<ZELBaseRequest>(ZELRequest_StockReports::requestWithObserver(nullptr, "1"))}) {
        auto result = ZELReadAnswer(*r, body);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->bsucess);
        EXPECT_EQ(result->error, "代码不存在");
    }
}

TEST_F(AnswerReaderTest, QuoteListRowsCarrySortDataAndHiddenColumnsGoLast) {
    ZELMenuTree::shared().loadMenuRecords(
        {menu(3, -1, "px?type=1&field=11|12|13|14&unlist=zjcj|exchid|classid")});
    setParams({{"sort", "11^13^"}});
    auto request = ZELRequest_Price::requestWithObserver(nullptr, 3);
    request->makeURL();
    auto body = sets({B().column("exchid", B::Int32)
                          .column("code", B::Text)
                          .column("zjcj", B::Packed)
                          .column("classid", B::Int32)
                          .column("name", B::Text)
                          .row({std::int64_t{1}, std::string("600000"), B::packed(1035, 2), std::int64_t{0},
                                std::string("PFYH")})
                          .row({std::int64_t{2}, std::string("000001"), B::packed(99, 2), std::int64_t{2},
                                std::string("SZZS")})});
    auto result = as<ZELResponse_Price>(ZELReadAnswer(*request, body));
    ASSERT_TRUE(result->stockArray);
    ASSERT_EQ(result->stockArray->size(), 2u);
    const ZELStock& first = *result->stockArray->front();
    ASSERT_EQ(first.fields->size(), 4u); // zjcj is hidden and dropped
    EXPECT_EQ(first.fields->at(0).textId, "code");
    EXPECT_EQ(first.fields->at(0).sortId, 12);
    EXPECT_FALSE(first.fields->at(0).bsort);
    EXPECT_EQ(first.fields->at(1).textId, "name");
    EXPECT_EQ(first.fields->at(1).sortId, 0); // fifth column: no field id
    EXPECT_EQ(first.fields->at(2).textId, "exchid");
    EXPECT_TRUE(first.fields->at(2).bsort);
    EXPECT_EQ(first.fields->at(3).textId, "classid");
    ASSERT_TRUE(first.fieldDes);
    EXPECT_EQ(first.fieldDes->size(), 5u);
    EXPECT_FALSE(result->stockArray->back()->fieldDes && !result->stockArray->back()->fieldDes->empty());
    auto stock = result->stockArray->back()->toStockSelf();
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->strCode, "000001");
    EXPECT_EQ(stock->market, 2);
    EXPECT_EQ(stock->classID, 2);
}

TEST_F(AnswerReaderTest, SearchRowsUseDecimalTextsForPackedColumns) {
    auto request = ZELRequest_Search::requestWithObserver(nullptr, "600");
    auto result = as<ZELResponse_Price>(
        ZELReadAnswer(*request, sets({B().column("code", B::Text)
                                          .column("zjcj", B::Packed)
                                          .row({std::string("600000.1"), B::packed(1035, 2)})})));
    ASSERT_TRUE(result->stockArray);
    EXPECT_EQ(value(*result->stockArray->front(), 1), "10.35");
    EXPECT_FALSE(result->stockArray->front()->fieldDes);
    auto empty = as<ZELResponse_Price>(ZELReadAnswer(*request, sets({B().column("code", B::Text)})));
    EXPECT_FALSE(empty->stockArray);
}

TEST_F(AnswerReaderTest, ToStockSelf) {
    struct Case {
        std::vector<ZELField> fields;
        std::optional<std::string> code;
        std::int32_t market;
    };
    const Case cases[] = {
        {{{"code", "600000.1"}, {"name", "浦发银行"}}, "600000", 1},
        {{{"code", "BK0001"}, {"exchid", "99"}}, "0001", 99},
        {{{"code", "BK0001.99"}, {"name", "半导体板块"}}, "0001", 99},
        {{{"code", "000001"}}, std::nullopt, 0},
        {{{"code", "000001"}, {"market", "0"}}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        ZELStock row;
        row.fields = c.fields;
        auto stock = row.toStockSelf();
        EXPECT_EQ(stock != nullptr, c.code.has_value());
        if (stock) {
            EXPECT_EQ(stock->strCode, *c.code);
            EXPECT_EQ(stock->market, c.market);
        }
    }
}

TEST_F(AnswerReaderTest, MiniIntradayMagnification) {
    auto request = ZELRequest_Simplekmins::requestWithObserver(nullptr);
    auto withPrecision = as<ZELResponse_Simplekmins>(
        ZELReadAnswer(*request, sets({B().column("precision", B::Int32)
                                          .column("zrsp", B::Text)
                                          .row({std::int64_t{2}, std::string("10.5")}),
                                      B().column("hqtm", B::Int32)
                                          .column("zjcj", B::Text)
                                          .row({std::int64_t{931}, std::string("10.55")})})));
    ASSERT_TRUE(withPrecision->stock);
    ASSERT_TRUE(withPrecision->stock->simplekmins);
    const auto& point = withPrecision->stock->simplekmins->front();
    EXPECT_EQ(point.magnification, 1000);
    EXPECT_EQ(point.closeValue, 10500);
    EXPECT_EQ(point.priceValue, 10550);
    EXPECT_EQ(point.avgPriceValue, point.priceValue);
    EXPECT_EQ(point.time, 931);

    // Without "precision" the scale is 10000; a single set is read without points.
    auto plain = as<ZELResponse_Simplekmins>(
        ZELReadAnswer(*request, sets({B().column("zrsp", B::Text).row({std::string("2")})})));
    ASSERT_TRUE(plain->stock);
    EXPECT_FALSE(plain->stock->simplekmins);
}

TEST_F(AnswerReaderTest, KlineSetsAreOrderedBaseFirst) {
    auto request = ZELRequest_kline::requestWithObserver(nullptr);
    auto result = as<ZELResponse_kline>(
        ZELReadAnswer(*request, sets({B("ind.MACD").column("a", B::Int32), B("hq.zx").column("b", B::Int32),
                                      B("hq.kxbase").column("c", B::Int32)})));
    ASSERT_EQ(result->zelSet.size(), 3u);
    EXPECT_EQ(*result->zelSet[0]->RecordsetInfo(), "hq.kxbase");
    EXPECT_EQ(*result->zelSet[1]->RecordsetInfo(), "hq.zx");
    EXPECT_EQ(*result->zelSet[2]->RecordsetInfo(), "ind.MACD");
}

TEST_F(AnswerReaderTest, InfoListDictionaries) {
    InfolistMenuId = 40;
    auto news = ZELRequest_News::requestWithObserver(nullptr, 40, 1, 12);
    auto body = sets({B().column("title", B::Text)
                          .column("pid", B::Int32)
                          .column("pdate", B::Text)
                          .column("digest", B::Text)
                          .row({std::string("t1"), std::int64_t{11}, std::string("d1"), std::string("s1")})
                          .row({std::string("t2"), std::int64_t{12}, std::string("d2"), std::string("s2")})
                          .row({std::string("t3"), std::int64_t{13}, std::string("d3"), std::string("s3")})});
    auto result = as<ZELResponse_News>(ZELReadAnswer(*news, body));
    ASSERT_EQ(result->infolistArray.size(), 3u);
    EXPECT_EQ(result->infolistArray[2].text("title"), "t3");
    EXPECT_EQ(result->infolistArray[2].text("id"), "13");
    EXPECT_EQ(result->infolistArray[2].text("Date"), "d3");
    EXPECT_EQ(result->infolistArray[2].text("sum"), "s3");

    // The favourite answers are told apart before the news list.
    auto add = ZELRequest_News_AddFavorited::requestWithObserver(nullptr, "1", "t", "x");
    auto added = as<ZELResponse_News_AddFavorited>(
        ZELReadAnswer(*add, sets({B().column("ER_Int", B::Int32).row({std::int64_t{1}})})));
    EXPECT_EQ(added->infolistArray.at(0).text("fkey"), "1");
}

TEST_F(AnswerReaderTest, ResearchAnswerKinds) {
    auto request = ZELRequest_StockReports::requestWithObserver(nullptr, "600000");
    auto list = ZELReadAnswer(
        *request, sets({B("get GongSiYanJiuSuLan").column("title", B::Text).row({std::string("r")})}));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZELResponse_StockReports>(list));
    auto text = ZELReadAnswer(*request, sets({B().column("ptitle", B::Text).row({std::string("r")})}));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZELResponse_StockReportsNews>(text));
}

TEST_F(AnswerReaderTest, InformationMineAndF10) {
    auto request = ZELRequest_F10_XXLD_Content::requestWithObserver(nullptr, "600000", 1, "9", "d");
    auto mine =
        as<ZELResponse_XXLD>(ZELReadAnswer(*request, sets({B("get xxld")
                                                               .column("title", B::Text)
                                                               .column("id", B::Int32)
                                                               .row({std::string("a"), std::int64_t{5}})})));
    EXPECT_EQ(mine->infolistArray.at(0).text("Zt"), "a");
    EXPECT_EQ(mine->infolistArray.at(0).text("id"), "5");
    auto f10 = as<ZELResponse_F10>(
        ZELReadAnswer(*request, sets({B().column("content", B::WText).row({std::string("公司")})})));
    EXPECT_EQ(f10->infoContent.at(0).text("nr"), "公司");
}

TEST_F(AnswerReaderTest, DiagnosisDetailKinds) {
    auto request = ZELRequest_StockZhenduan::requestWithObserver(nullptr, "600000");
    auto result = as<ZELResponse_StockZhenduanDetailed>(
        ZELReadAnswer(*request, sets({B("get GeGuZhenDuan")
                                          .column("CXLX", B::Text)
                                          .column("TPNR", B::Block)
                                          .row({std::string("10302"), B::Bytes{1, 2, 3}})
                                          .row({std::string("10203"), B::Bytes{}})
                                          .row({std::string("10204"), B::Bytes{4}})})));
    ASSERT_EQ(result->infolistArray.size(), 3u);
    EXPECT_EQ(result->infolistArray[0].text("itype"), "2");
    EXPECT_EQ(result->infolistArray[1].text("itype"), "1");
    EXPECT_EQ(result->infolistArray[2].text("itype"), "0");
    EXPECT_EQ(result->infolistArray[0].bytes("imgdata"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(ZELReadAnswer(*request, sets({B("other").column("x", B::Int32)})));
}

TEST_F(AnswerReaderTest, TicksNeedThePreviousClose) {
    auto request = ZELRequest_StockCJMX::requestWithObserver(nullptr, "600000", 1, 20, 0);
    // Each field of a tick row comes from its own column, wherever it stands.
    auto ticks = B().column("tcount", B::Int32)
                     .column("cjsl", B::Int32)
                     .column("direct", B::Int32)
                     .column("zjcj", B::Packed)
                     .column("fbtm", B::Int32)
                     .row({std::int64_t{4}, std::int64_t{300}, std::int64_t{2}, B::packed(1035, 2),
                           std::int64_t{931}});
    auto without = as<ZELResponse_StockCJMX>(
        ZELReadAnswer(*request, sets({B().column("code", B::Text).row({std::string("600000")}), ticks})));
    EXPECT_FALSE(without->fieldArray);
    EXPECT_EQ(without->zelArray.size(), 1u);

    auto with = as<ZELResponse_StockCJMX>(
        ZELReadAnswer(*request, sets({B().column("zrsp", B::Packed).row({B::packed(1020, 2)}), ticks,
                                      B("x").column("y", B::Int32)})));
    ASSERT_TRUE(with->fieldArray);
    const ZELStock& row = *with->fieldArray->front();
    ASSERT_EQ(row.fields->size(), 6u);
    const char* const names[] = {"fbtm", "zjcj", "cjsl", "direct", "tcount", "zrsp"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(row.fields->at(i).textId, names[i]);
    EXPECT_EQ(value(row, 0), "09:31");
    EXPECT_EQ(value(row, 1), "10.35");
    EXPECT_EQ(value(row, 2), "300");
    EXPECT_EQ(value(row, 3), "2");
    EXPECT_EQ(value(row, 4), "4");
    EXPECT_EQ(value(row, 5), "10.20");
    EXPECT_EQ(with->zelArray.size(), 2u); // sets 0 and 2
}

TEST_F(AnswerReaderTest, WatchListTransfer) {
    std::optional<std::vector<stockSelf>> replaced;
    ZELShellBridge::shared().replaceWatchList = [&](const std::vector<stockSelf>& s) { replaced = s; };
    auto download = ZELRequest_DownLoad::requestWithObserver(nullptr);
    auto ok = ZELReadAnswer(
        *download,
        sets({B().column("ER_String", B::Text).row({std::string("zxg=600000.1|000001.2|nodot|")})}));
    EXPECT_TRUE(ok->bsucess);
    ASSERT_TRUE(replaced);
    ASSERT_EQ(replaced->size(), 2u);
    EXPECT_EQ((*replaced)[1].strCode, "000001");
    EXPECT_EQ((*replaced)[1].market, 2);

    replaced.reset();
    auto empty = ZELReadAnswer(*download, sets({B().column("ER_String", B::Text).row({std::string("")})}));
    EXPECT_FALSE(empty->bsucess);
    EXPECT_FALSE(replaced);

    auto upload = ZELRequest_UpLoad::requestWithObserver(nullptr);
    EXPECT_TRUE(
        ZELReadAnswer(*upload, sets({B().column("ER_String", B::Text).row({std::string("OK")})}))->bsucess);
    EXPECT_FALSE(
        ZELReadAnswer(*upload, sets({B().column("ER_String", B::Text).row({std::string("ok")})}))->bsucess);
}

namespace {

// Counts of the objects of a result (rows, entries, points) for the tables
// over the readers.
std::size_t rowsOf(const ZELBaseResponse& r) {
    auto* price = dynamic_cast<const ZELResponse_Price*>(&r);
    return price && price->stockArray ? price->stockArray->size() : 0;
}
std::size_t entriesOf(const ZELBaseResponse& r) {
    if (auto* f10 = dynamic_cast<const ZELResponse_F10*>(&r)) return f10->infoContent.size();
    if (auto* list = dynamic_cast<const ZELResponse_List*>(&r))
        return list->mainTitles ? list->mainTitles->size() : 0;
    return dynamic_cast<const ZELInfoListResponse&>(r).infolistArray.size();
}
std::size_t pointsOf(const ZELBaseResponse& r) {
    auto& mins = dynamic_cast<const ZELResponse_Simplekmins&>(r);
    return mins.stock && mins.stock->simplekmins ? mins.stock->simplekmins->size() : 0;
}
std::size_t ticksOf(const ZELBaseResponse& r) {
    auto& ticks = dynamic_cast<const ZELResponse_StockCJMX&>(r);
    return ticks.fieldArray ? ticks.fieldArray->size() : 0;
}

} // namespace

// A set without columns may count a record for each byte that follows its
// count: such records take no bytes and hold no cell. Each reader that makes
// an object per record made one of each (hundreds of bytes for one byte of
// answer); none makes any now.
TEST_F(AnswerReaderTest, RecordsWithoutCellsGiveNoObjects) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "px?type=1&field=11|12")});
    InfolistMenuId = 40;
    const auto columnless = *ZELTCRS::buildMuTableTCRSWithData(B::columnless(100'000, 100'000));
    ASSERT_EQ(columnless.front()->rowsAffected(), 100'000);
    auto withClose = sets({B().column("zrsp", B::Packed).row({B::packed(1020, 2)})});
    withClose.push_back(columnless.front());
    auto columnlessHead = columnless;
    columnlessHead.push_back(sets({B().column("hqtm", B::Int32).row({std::int64_t{931}})}).front());
    struct Case {
        const char* answer;
        std::shared_ptr<ZELBaseRequest> request;
        ZELTCRS::List sets;
        std::function<std::size_t(const ZELBaseResponse&)> objects;
    };
    const Case cases[] = {
        {"quote list", ZELRequest_Price::requestWithObserver(nullptr, 3), columnless, rowsOf},
        {"search", ZELRequest_Search::requestWithObserver(nullptr, "600"), columnless, rowsOf},
        {"news list", ZELRequest_News::requestWithObserver(nullptr, 40, 1, 12), columnless, entriesOf},
        {"news favourites", ZELRequest_News_Favorited::requestWithObserver(nullptr), columnless, entriesOf},
        {"favourite added", ZELRequest_News_AddFavorited::requestWithObserver(nullptr, "1", "t", "x"),
         columnless, entriesOf},
        {"stock news", ZELRequest_StockNews::requestWithObserver(nullptr, 20, "600000"), columnless,
         entriesOf},
        {"research text", ZELRequest_StockReportsNews::requestWithObserver(nullptr, 26, "9"), columnless,
         entriesOf},
        {"F10", ZELRequest_F10_XXLD_Content::requestWithObserver(nullptr, "600000", 1, "9", "d"), columnless,
         entriesOf},
        {"column titles", ZELRequest_List::requestWithObserver(nullptr, 40), columnless, entriesOf},
        // A head without columns gives no stock (nor its points).
        {"mini intraday head", ZELRequest_Simplekmins::requestWithObserver(nullptr), columnlessHead,
         [](const ZELBaseResponse& r) {
             return dynamic_cast<const ZELResponse_Simplekmins&>(r).stock ? std::size_t(1) : 0;
         }},
        {"mini intraday points", ZELRequest_Simplekmins::requestWithObserver(nullptr), withClose, pointsOf},
        {"ticks", ZELRequest_StockCJMX::requestWithObserver(nullptr, "600000", 1, 20, 0), withClose, ticksOf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        if (auto* price = dynamic_cast<ZELRequest_Price*>(c.request.get())) price->makeURL();
        auto result = ZELReadAnswer(*c.request, c.sets);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->bsucess);
        EXPECT_EQ(c.objects(*result), 0u);
    }
}

// The largest answers a server sends are read whole, whatever their objects
// take beside their bytes (a quote field some 80 bytes against 4 on the
// wire): every row, every column, every point.
TEST_F(AnswerReaderTest, TheLargestAnswersAServerSendsAreReadWhole) {
    // The watch list: 100 stocks of 200 columns; the link sets exchid and
    // classid aside, and they stand after the 64th column.
    std::string fields = "field=1";
    for (int c = 2; c <= 30; ++c)
        fields += "|" + std::to_string(c);
    ZELMenuTree::shared().loadMenuRecords(
        {menu(3, -1, "zxhq?type=1&" + fields + "&unlist=x|exchid|classid")});
    auto watch = ZELRequest_Price::requestWithObserver(nullptr, 3);
    // The first stock's name: 300 bytes.
    std::string longName;
    for (int i = 0; i < 25; ++i)
        longName += "演示股份";
    B quotes;
    quotes.column("code", B::Text).column("name", B::WText);
    for (int c = 2; c < 200; ++c) {
        const std::string name = c == 150 ? "exchid" : c == 151 ? "classid" : "f" + std::to_string(c);
        quotes.column(name, c == 150 || c == 151 || c % 2 ? B::Int32 : B::Packed);
    }
    for (int r = 0; r < 100; ++r) {
        std::vector<B::Cell> cells = {std::to_string(600000 + r),
                                      r == 0 ? longName : std::string("演示股份")};
        for (int c = 2; c < 200; ++c)
            cells.emplace_back(c == 150   ? std::int64_t{1}
                               : c == 151 ? std::int64_t{2}
                                          : B::packed(1000 + c, 2));
        quotes.row(cells);
        watch->stockArray.emplace_back(std::to_string(600000 + r), 1, 0);
    }
    watch->count = 100;
    watch->makeURL();

    // A mini chart: a head of 300 columns, "precision" and "zrsp" last, and
    // a day of minutes.
    B head, minutes;
    std::vector<B::Cell> headCells;
    for (int c = 0; c < 298; ++c) {
        head.column("h" + std::to_string(c), B::Int32);
        headCells.emplace_back(std::int64_t{c});
    }
    head.column("precision", B::Int32).column("zrsp", B::Packed);
    headCells.emplace_back(std::int64_t{2});
    headCells.emplace_back(B::packed(1050, 2));
    minutes.column("hqtm", B::Int32).column("zjcj", B::Packed).column("cjsl", B::Int64);
    for (int m = 0; m < 242; ++m)
        minutes.row({std::int64_t{930 + m}, B::packed(1040 + m % 20, 2), std::int64_t{100}});

    // A search: 100 rows.
    B found;
    found.column("code", B::Text).column("name", B::WText).column("py", B::Text).column("exchid", B::Int32);
    for (int r = 0; r < 100; ++r)
        found.row(
            {std::to_string(600000 + r), std::string("演示股份"), std::string("YSGF"), std::int64_t{1}});

    // News: 20 pages of 12 entries with a summary of 300 characters; an F10
    // page and a research text of 100,000 characters each.
    InfolistMenuId = 40;
    B news;
    news.column("title", B::WText)
        .column("pid", B::Int32)
        .column("pdate", B::Text)
        .column("digest", B::WText);
    for (int r = 0; r < 240; ++r)
        news.row(
            {std::string(30, 'T'), std::int64_t{r}, std::string("2024-01-02 09:30"), std::string(300, 'S')});
    std::string page;
    for (int i = 0; i < 100'000 / 4; ++i)
        page += "公司概况";
    B f10, research;
    f10.column("content", B::WText).row({page});
    research.column("ptitle", B::WText).column("psummurize", B::WText).row({std::string("研报"), page});

    struct Case {
        const char* answer;
        std::shared_ptr<ZELBaseRequest> request;
        ZELTCRS::List sets;
        std::function<std::size_t(const ZELBaseResponse&)> objects;
        std::size_t whole;
    };
    const Case cases[] = {
        {"watch list", watch, sets({quotes}), rowsOf, 100},
        {"mini chart", ZELRequest_Simplekmins::requestWithObserver(nullptr),
         sets({head.row(headCells), minutes}), pointsOf, 242},
        {"search", ZELRequest_Search::requestWithObserver(nullptr, "600"), sets({found}), rowsOf, 100},
        {"news list", ZELRequest_News::requestWithObserver(nullptr, 40, 1, 240), sets({news}), entriesOf,
         240},
        {"F10", ZELRequest_F10_XXLD_Content::requestWithObserver(nullptr, "600000", 1, "9", "d"), sets({f10}),
         entriesOf, 1},
        {"research text", ZELRequest_StockReportsNews::requestWithObserver(nullptr, 26, "9"),
         sets({research}), entriesOf, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        auto result = ZELReadAnswer(*c.request, c.sets);
        ASSERT_TRUE(result);
        ASSERT_TRUE(result->bsucess);
        EXPECT_EQ(c.objects(*result), c.whole);
    }

    // Every row of the watch list keeps its 200 columns, exchid and classid
    // at its end.
    auto list = as<ZELResponse_Price>(ZELReadAnswer(*watch, cases[0].sets));
    for (const auto& row : *list->stockArray) {
        ASSERT_EQ(row->fields->size(), 200u);
        EXPECT_EQ(row->fields->at(198).textId, "exchid");
        EXPECT_EQ(row->fields->at(199).textId, "classid");
        EXPECT_EQ(value(*row, 199), "2");
    }
    EXPECT_EQ(list->stockArray->front()->fieldDes->size(), 200u);
    EXPECT_EQ(value(*list->stockArray->front(), 1), longName) << "a text of 300 bytes";
    EXPECT_EQ(list->stockArray->back()->toStockSelf()->market, 1);
    // The chart's head keeps its columns; its scale comes from the last two.
    auto chart = as<ZELResponse_Simplekmins>(ZELReadAnswer(*cases[1].request, cases[1].sets));
    EXPECT_EQ(chart->stock->fields->size(), 300u);
    EXPECT_EQ(chart->stock->simplekmins->front().magnification, 1000);
    EXPECT_EQ(chart->stock->simplekmins->front().closeValue, 10500);
    // Texts are kept whole.
    auto f10Page = as<ZELResponse_F10>(ZELReadAnswer(*cases[4].request, cases[4].sets));
    EXPECT_EQ(f10Page->infoContent.front().text("nr"), page);
}

// A watch list of 100 stocks of 1,000 columns (code, name, three prices,
// 4-byte columns, exchid and classid among them), some 400 KB, reads whole:
// a field holds some 80 bytes against 4 on the wire.
TEST_F(AnswerReaderTest, AWatchListOfAThousandColumnsReadsWhole) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "zxhq?type=1&field=1|2|3&unlist=x|exchid|classid")});
    auto watch = ZELRequest_Price::requestWithObserver(nullptr, 3);
    B quotes;
    quotes.column("code", B::Text).column("name", B::WText);
    for (const char* p : {"zjcj", "zrsp", "zhd"})
        quotes.column(p, B::Packed);
    for (int c = 5; c < 1000; ++c)
        quotes.column(c == 500 ? "exchid" : c == 501 ? "classid" : "f" + std::to_string(c), B::Int32);
    for (int r = 0; r < 100; ++r) {
        std::vector<B::Cell> cells = {std::to_string(600000 + r), std::string("演示股份")};
        for (int c = 2; c < 5; ++c)
            cells.emplace_back(B::packed(1000 + c, 2));
        for (int c = 5; c < 1000; ++c)
            cells.emplace_back(std::int64_t{c == 500 ? 1 : c == 501 ? 2 : c});
        quotes.row(cells);
        watch->stockArray.emplace_back(std::to_string(600000 + r), 1, 0);
    }
    watch->count = 100;
    watch->makeURL();

    auto list = as<ZELResponse_Price>(ZELReadAnswer(*watch, sets({quotes})));
    ASSERT_TRUE(list && list->stockArray);
    ASSERT_EQ(list->stockArray->size(), 100u);
    for (const auto& row : *list->stockArray) {
        ASSERT_EQ(row->fields->size(), 1000u);
        EXPECT_EQ(row->fields->at(998).textId, "exchid");
        EXPECT_EQ(row->fields->at(999).textId, "classid");
        EXPECT_EQ(value(*row, 500), "502"); // the column after them moved up
        EXPECT_EQ(value(*row, 997), "999");
    }
    EXPECT_EQ(list->stockArray->back()->toStockSelf()->strCode, "600099");
}

// The most cells of each width that a reply of the largest size carries to
// a list of 100 rows read whole: columns of 1-, 2-, 4- and 8-byte numbers,
// as many as fit in 8 MiB.
TEST_F(AnswerReaderTest, EveryCellWidthAtItsLargestCountReadsWhole) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "px?type=1&field=1")});
    auto request = ZELRequest_Price::requestWithObserver(nullptr, 3);
    request->count = 100;
    request->makeURL();
    struct Case {
        std::int32_t type;
        std::uint32_t width;
        const char* value; // of a cell whose every byte is 1
    };
    const Case cases[] = {
        {1, 1, "1"}, {3, 2, "257"}, {4, 4, "16843009"}, {7, 8, "7.748604185489348e-304"}};
    const std::size_t replyLimit = ZELReplyLimits{}.maxBodyBytes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each column: a descriptor, an unnamed entry in the text area and
        // 100 cells; 19 bytes of counts and lengths.
        const std::uint32_t columns = std::uint32_t((replyLimit - 19) / (12 + 2 + 100 * c.width));
        std::vector<B::Layout> layout;
        for (std::uint32_t i = 0; i < columns; ++i)
            layout.push_back({c.type, c.width, i * c.width});
        const auto body = B::laidOut(layout, 100, 1);
        ASSERT_LE(body.size(), replyLimit);
        ASSERT_GT(body.size() + 12 + 2 + 100 * c.width, replyLimit); // a column more would not fit
        layout.clear();

        auto result = ZELReadAnswer(*request, *ZELTCRS::buildMuTableTCRSWithData(body), body);
        ASSERT_TRUE(result->bsucess) << result->error.value_or("");
        auto rows = as<ZELResponse_Price>(result);
        ASSERT_EQ(rows->stockArray->size(), 100u);
        for (const auto& row : *rows->stockArray)
            ASSERT_EQ(row->fields->size(), columns);
        EXPECT_EQ(value(*rows->stockArray->back(), columns - 1), c.value);
    }
}

namespace {

using quotetest::oneByteRecords;

// What an answer of `body` leaves held once read (its record sets split,
// its result kept in `result`).
std::size_t heldByReading(ZELBaseRequest& request, const B::Bytes& body,
                          std::shared_ptr<ZELBaseResponse>& result) {
    const std::size_t before = quotetest::heldBytes();
    {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        result = sets ? ZELReadAnswer(request, *sets, body) : nullptr;
    }
    const std::size_t after = quotetest::heldBytes();
    return after > before ? after - before : 0;
}

} // namespace

// An answer of one 8-bit column, a record per byte, builds the most entries
// per byte. Each reader of entries built a dictionary of up to seven keys
// per record, some 500 bytes per byte of answer; the entries are read whole
// and held within 32 times the answer's bytes, and a news page keeps the
// entries it asked for.
TEST_F(AnswerReaderTest, EntriesOfOneByteRecordsAreHeldWithinTheirMultiple) {
    InfolistMenuId = 40;
    constexpr std::uint32_t kRecords = 256 * 1024;
    auto mine = ZELRequest_F10_XXLD_Content::requestWithObserver(nullptr, "600000", 1, "9", "d");
    auto diagnosis = ZELRequest_StockZhenduan::requestWithObserver(nullptr, "600000");
    struct Case {
        const char* answer;
        std::shared_ptr<ZELBaseRequest> request;
        std::string info, column, key, value;
        std::size_t entries;
    };
    const Case cases[] = {
        {"news page", ZELRequest_News::requestWithObserver(nullptr, 40, 1, 24), "", "pid", "id", "7", 24},
        {"news favourites", ZELRequest_News_Favorited::requestWithObserver(nullptr), "", "zixunid", "id", "7",
         100},
        {"favourite added", ZELRequest_News_AddFavorited::requestWithObserver(nullptr, "1", "t", "x"), "",
         "ER_Int", "fkey", "7", kRecords},
        {"stock news", ZELRequest_StockNews::requestWithObserver(nullptr, 20, "600000"), "", "pid", "Guid",
         "7", kRecords},
        {"F10", mine, "", "content", "nr", "7", kRecords},
        {"information mines", mine, "get xxld", "time", "time", "7", kRecords},
        {"research list", ZELRequest_StockReports::requestWithObserver(nullptr, "600000"),
         "get GongSiYanJiuSuLan", "pid", "id", "7", kRecords},
        {"research text", ZELRequest_StockReportsNews::requestWithObserver(nullptr, 26, "9"), "", "isSc",
         "flag", "7", kRecords},
        {"diagnosis scores", diagnosis, "get GeGuZhenDuanDeFen", "zhdf", "z", "7", kRecords},
        {"diagnosis pictures", diagnosis, "get GeGuZhenDuan", "CXLX", "itype", "0", kRecords},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto body = oneByteRecords(c.info, c.column, kRecords);
        std::shared_ptr<ZELBaseResponse> result;
        const std::size_t held = heldByReading(*c.request, body, result);
        ASSERT_TRUE(result);
        ASSERT_TRUE(result->bsucess);
        const auto* f10 = dynamic_cast<const ZELResponse_F10*>(result.get());
        const ZELInfoList& entries =
            f10 ? f10->infoContent : dynamic_cast<const ZELInfoListResponse&>(*result).infolistArray;
        EXPECT_EQ(entries.size(), c.entries);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().text(c.key), c.value);
        EXPECT_LE(held, 32 * body.size()) << held / body.size() << " times the answer";
    }
}

// Records whose cells all name one long text (a shape only a faulty server
// sends) made each entry a copy of it; the entries read it from the answer
// when asked, and hold none of it. The answer's texts are made as far as
// its allowance goes: the first entries read show the text whole, the
// others its start marked cut, each the same every time.
TEST_F(AnswerReaderTest, EntriesNamingOneTextShareIt) {
    auto request = ZELRequest_StockReportsNews::requestWithObserver(nullptr, 26, "9");
    const auto body = B::oneTextForAll("psummurize", 65, 100'000);
    std::shared_ptr<ZELBaseResponse> result;
    const std::size_t held = heldByReading(*request, body, result);
    auto texts = as<ZELResponse_StockReportsNews>(result);
    ASSERT_TRUE(texts);
    ASSERT_EQ(texts->infolistArray.size(), 65u);
    const std::string text(100'000, 'a');
    std::size_t whole = 0;
    for (const auto& entry : texts->infolistArray) {
        const std::string shown = entry.text("Content");
        ASSERT_TRUE(shown == entry.text("Content")) << "read again";
        if (shown == text) {
            ++whole;
            continue;
        }
        const std::string mark = ZELTCRSTexts::kCutMark;
        ASSERT_GE(shown.size(), ZELTCRSTextAllowance::kShortText + mark.size());
        EXPECT_TRUE(shown == text.substr(0, shown.size() - mark.size()) + mark);
    }
    EXPECT_EQ(whole, (ZELTCRSTextAllowance::kPerByte * body.size() + ZELTCRSTextAllowance::kFloor) / text.size());
    EXPECT_LE(held, 2 * body.size());
}

// A page holds the rows it asked for, each whole however many columns the
// answer has.
TEST_F(AnswerReaderTest, APageHoldsItsRowsWhole) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "px?type=1&field=11")});
    auto page = ZELRequest_Price::requestWithObserver(nullptr, 3);
    page->count = 15;
    page->makeURL();
    B many;
    many.column("code", B::Text);
    for (int r = 0; r < 40; ++r)
        many.row({std::to_string(600000 + r) + ".1"});
    auto rows = as<ZELResponse_Price>(ZELReadAnswer(*page, sets({many})));
    ASSERT_TRUE(rows->stockArray);
    EXPECT_EQ(rows->stockArray->size(), 15u);

    // 40 rows of 20,000 columns: 3.3 MiB of answer, 24 MiB of fields read.
    B wide;
    std::vector<B::Cell> cells;
    for (int c = 0; c < 20'000; ++c) {
        wide.column("c" + std::to_string(c), B::Int32);
        cells.emplace_back(std::int64_t{c});
    }
    for (int r = 0; r < 40; ++r)
        wide.row(cells);
    auto read = as<ZELResponse_Price>(ZELReadAnswer(*page, sets({wide})));
    ASSERT_TRUE(read && read->stockArray);
    ASSERT_EQ(read->stockArray->size(), 15u);
    EXPECT_EQ(read->stockArray->back()->fields->size(), 20'000u);
    EXPECT_EQ(value(*read->stockArray->back(), 19'999), "19999");
}

// Cells laid over one another, or all naming one long text, would build
// more than the answer's bytes as kept texts: the rows are read whole all
// the same, each field as a row of an ordinary shape reads it, within a
// small multiple of the answer's bytes while every field is read.
TEST_F(AnswerReaderTest, RowsOutgrowingTheirBytesAreReadWholeWithinThem) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "px?type=1&field=1")});
    auto request = ZELRequest_Price::requestWithObserver(nullptr, 3);
    request->count = 100;
    request->makeURL();
    std::vector<B::Layout> overlaid;
    for (std::uint32_t c = 0; c < 10'000; ++c)
        overlaid.push_back({4, 4, 0}); // every column on the record's 4 bytes
    struct Case {
        const char* shape;
        B::Bytes body;
        std::size_t fields;
        std::string value; // of every field
        const char* name;
    };
    const Case cases[] = {
        {"columns laid over one another", B::laidOut(overlaid, 100, 1), 10'000, "16843009", ""},
        {"every cell naming one text", B::oneTextForAll("name", 100, 100'000), 1, std::string(100'000, 'a'),
         "name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        std::shared_ptr<ZELBaseResponse> result;
        const std::size_t before = quotetest::heldBytes();
        {
            auto sets = ZELTCRS::buildMuTableTCRSWithData(c.body);
            result = ZELReadAnswer(*request, *sets, c.body);
        }
        ASSERT_TRUE(result && result->bsucess) << (result ? result->error.value_or("") : "no result");
        auto rows = as<ZELResponse_Price>(result);
        ASSERT_TRUE(rows && rows->stockArray);
        ASSERT_EQ(rows->stockArray->size(), 100u);
        ASSERT_TRUE(rows->stockArray->front()->fieldDes);
        EXPECT_EQ(rows->stockArray->front()->fieldDes->size(), c.fields);
        for (const auto& row : *rows->stockArray) {
            ASSERT_EQ(row->fields->size(), c.fields);
            for (std::size_t i : {std::size_t(0), c.fields / 2, c.fields - 1}) {
                EXPECT_EQ((*row->fields)[i].textId, c.name);
                ASSERT_EQ(row->fields->wholeValue((*row->fields)[i]), c.value) << i;
            }
            EXPECT_EQ(row->fieldNamed(c.name), &(*row->fields)[0]);
        }
        // A long text kept as far as a screen shows it.
        for (const ZELField& f : *rows->stockArray->back()->fields)
            ASSERT_EQ(f.value.view(), std::string_view(c.value).substr(0, ZELFieldValue::kShownBytes));
        const std::size_t held = quotetest::heldBytes() - before;
        EXPECT_LE(held, 64 * c.body.size()) << held / c.body.size() << " times the answer";

        // The search reads such rows whole too.
        auto search = ZELRequest_Search::requestWithObserver(nullptr, "600");
        auto found = as<ZELResponse_Price>(ZELReadAnswer(*search, *ZELTCRS::buildMuTableTCRSWithData(c.body), c.body));
        ASSERT_TRUE(found && found->stockArray);
        ASSERT_EQ(found->stockArray->size(), 100u);
        const ZELFields& last = *found->stockArray->back()->fields;
        EXPECT_EQ(last.wholeValue(last[c.fields - 1]), c.value);
    }
}

// A text runs for the length its cell declares or to its first zero byte,
// whichever is shorter. Texts of a few bytes each declaring a length that
// runs 400,000 bytes or 3 MB on were priced at their declared lengths and
// refused (the search found nothing, the quote list said "非法数据", the mini
// chart's head stayed empty). Each reader reads them as their exact-length
// controls, and holds them in a small multiple of their bytes.
TEST_F(AnswerReaderTest, TextsEndedByAZeroByteReadAsFarAsItWhateverTheyDeclare) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "px?type=1&field=1")});
    auto page = ZELRequest_Price::requestWithObserver(nullptr, 3);
    page->count = 15;
    page->makeURL();
    auto watch = ZELRequest_Price::requestWithObserver(nullptr, 3);
    watch->count = 20;
    watch->makeURL();
    auto search = ZELRequest_Search::requestWithObserver(nullptr, "600");
    auto chart = ZELRequest_Simplekmins::requestWithObserver(nullptr);
    struct Case {
        const char* answer;
        std::shared_ptr<ZELBaseRequest> request;
        std::int32_t declared;
    };
    const Case cases[] = {
        {"search", search, 400'000}, {"quote list", page, 400'000}, {"watch list", watch, 3'000'000},
        {"mini chart's head", chart, 3'000'000}};
    for (const auto& c : cases)
        for (const std::int32_t declared : {0, c.declared}) {
            SCOPED_TRACE(std::string(c.answer) + (declared ? ", declared long" : ", exact"));
            auto body = B::zeroEndedTexts(20, declared);
            if (c.request == chart) {
                // The chart's points after its head.
                B points;
                points.column("hqtm", B::Int32).column("zjcj", B::Packed).row({std::int64_t{931}, B::packed(1040, 2)});
                const auto more = points.bytes();
                body.insert(body.end(), more.begin(), more.end());
            }
            std::shared_ptr<ZELBaseResponse> result;
            const std::size_t held = heldByReading(*c.request, body, result);
            ASSERT_TRUE(result && result->bsucess) << (result ? result->error.value_or("") : "no result");
            std::vector<std::shared_ptr<ZELStock>> rows;
            if (auto head = std::dynamic_pointer_cast<ZELResponse_Simplekmins>(result)) {
                ASSERT_TRUE(head->stock && head->stock->simplekmins);
                EXPECT_EQ(head->stock->simplekmins->front().closeValue, 10500);
                rows = {head->stock};
            } else {
                rows = *as<ZELResponse_Price>(result)->stockArray;
            }
            const std::size_t expected = c.request == chart ? 1 : c.request == page ? 15 : 20;
            ASSERT_EQ(rows.size(), expected);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                EXPECT_EQ(rows[r]->fieldNamed("code")->value, std::to_string(600000 + r));
                EXPECT_EQ(rows[r]->fieldNamed("name")->value, "Demo" + std::to_string(1000 + r));
                ASSERT_TRUE(rows[r]->toStockSelf());
                EXPECT_EQ(rows[r]->toStockSelf()->strCode, std::to_string(600000 + r));
            }
            // Besides the rows' own, whatever their texts declare.
            EXPECT_LE(held, 2 * body.size() + (64 << 10)) << double(held) / double(body.size()) << " times the answer";
        }
}

// A row keeps no more of a text than a screen shows: 20 rows whose names
// are different 3 MB stretches of one text were refused, for each stretch
// priced whole. Each row keeps its stretch's start; the stretch is read
// whole from the answer when it is asked (the stock added to a list).
TEST_F(AnswerReaderTest, NamesOfLongStretchesOfOneTextKeepTheirStartAndAreReadWholeWhenAsked) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "px?type=1&field=1")});
    auto watch = ZELRequest_Price::requestWithObserver(nullptr, 3);
    watch->count = 20;
    watch->makeURL();
    constexpr std::uint32_t kText = 3'000'000, kStep = 1'000;
    const auto body = B::namesOfStretches(20, kText, kStep);
    const B::Bytes letters = B::lettersText(kText + 20 * kStep);
    const std::string text(letters.begin(), letters.end());
    std::shared_ptr<ZELBaseResponse> result;
    const std::size_t held = heldByReading(*watch, body, result);
    ASSERT_TRUE(result && result->bsucess) << (result ? result->error.value_or("") : "no result");
    const auto& rows = *as<ZELResponse_Price>(result)->stockArray;
    ASSERT_EQ(rows.size(), 20u);
    for (std::uint32_t r = 0; r < 20; ++r) {
        const ZELField& name = *rows[r]->fieldNamed("name");
        ASSERT_TRUE(name.value.cut());
        const std::string_view start = name.value.view();
        EXPECT_EQ(start.size(), ZELFieldValue::kShownBytes);
        EXPECT_EQ(start, std::string_view(text).substr(r * kStep, start.size()));
        if (r % 7 == 0) {
            EXPECT_EQ(rows[r]->fields->wholeValue(name).view(), std::string_view(text).substr(r * kStep, kText));
            EXPECT_EQ(rows[r]->toStockSelf()->goodsName->size(), kText);
        }
    }
    EXPECT_EQ(rows.back()->toStockSelf()->strCode, "600019");
    // The rows keep the answer's bytes, for the whole names, and their starts.
    EXPECT_LE(held, 2 * body.size()) << double(held) / double(body.size()) << " times the answer";
}

// Cells that each name another long stretch of one text: 100 rows of 30
// columns, every cell naming the text from its own place to its end, would
// hold some 3,000 times the text as kept texts, and some 400 times as starts
// a screen shows. The answer was refused. The rows read their cells from
// the answer when asked, each long stretch decoded once as far as the
// answer's bytes allow, and read whole when asked; every field read, the
// answer is held within the reader's multiple.
TEST_F(AnswerReaderTest, CellsNamingManyStretchesOfOneTextAreReadWithinTheAnswersBytes) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "px?type=1&field=1")});
    auto request = ZELRequest_Price::requestWithObserver(nullptr, 3);
    request->count = 100;
    request->makeURL();
    constexpr std::uint32_t kColumns = 30, kRecords = 100, kText = 100'000;
    const auto body = B::cellsOfStretches(kRecords, kColumns, kText);
    const B::Bytes letters = B::lettersText(kText);
    const std::string text(letters.begin(), letters.end());

    const std::size_t before = quotetest::heldBytes();
    std::shared_ptr<ZELBaseResponse> result;
    {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        result = ZELReadAnswer(*request, *sets, body);
    }
    ASSERT_TRUE(result && result->bsucess) << (result ? result->error.value_or("") : "no result");
    const auto& rows = *as<ZELResponse_Price>(result)->stockArray;
    ASSERT_EQ(rows.size(), kRecords);
    for (std::uint32_t r = 0; r < kRecords; ++r)
        for (std::uint32_t c = 0; c < kColumns; ++c) {
            const std::string_view stretch = std::string_view(text).substr(r * kColumns + c);
            const std::string_view start = (*rows[r]->fields)[c].value.view();
            ASSERT_GE(start.size(), std::size_t(ZELRecordCells::kLongText));
            ASSERT_EQ(start, stretch.substr(0, start.size()));
        }
    const std::size_t held = quotetest::heldBytes() - before;
    EXPECT_LE(held, ZELAnswerCosts::mostHeld(body.size())) << held / body.size() << " times the answer";
    EXPECT_EQ(rows[42]->fields->wholeValue((*rows[42]->fields)[17]).view(),
              std::string_view(text).substr(42 * kColumns + 17));
}

// Rows that read their cells from the answer share the texts' part of its
// allowance among the long texts their cells name, each decoded once by its
// type, offset and length. Cells that name one offset with different
// lengths are different texts: counted as one, each would keep twice its
// share, and what the texts keep would pass the part. 100 rows of 12 cells,
// two texts at each of 600 offsets: what the rows keep of their texts,
// every field read, stays within the texts' part.
TEST_F(AnswerReaderTest, TextsAtOneOffsetOfDifferentLengthsShareTheTextsPart) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "px?type=1&field=1")});
    auto request = ZELRequest_Price::requestWithObserver(nullptr, 3);
    constexpr std::uint32_t kRecords = 100, kColumns = 12, kText = 20'000;
    request->count = kRecords;
    request->makeURL();
    std::vector<B::Placed> placed;
    for (std::uint32_t c = 0; c < kColumns; ++c)
        placed.push_back({"a", B::Text, 8 * c});
    std::vector<std::vector<B::RecordCell>> cells(kRecords);
    for (std::uint32_t r = 0; r < kRecords; ++r)
        for (std::uint32_t c = 0; c < kColumns; ++c) {
            const std::uint32_t k = r * kColumns + c, offset = k / 2;
            cells[r].push_back(B::Reference{offset, std::int32_t(kText - offset - k % 2)});
        }
    const auto body = B::referring(placed, cells, B::lettersText(kText));
    const B::Bytes letters = B::lettersText(kText);
    const std::string_view text(reinterpret_cast<const char*>(letters.data()), letters.size());

    std::shared_ptr<ZELBaseResponse> result;
    const std::size_t before = quotetest::heldBytes();
    {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        result = ZELReadAnswer(*request, *sets, body);
    }
    ASSERT_TRUE(result && result->bsucess) << (result ? result->error.value_or("") : "no result");
    const auto& rows = *as<ZELResponse_Price>(result)->stockArray;
    ASSERT_EQ(rows.size(), kRecords);
    // Each text once: what it keeps beyond the first bytes of its cell.
    std::size_t kept = 0;
    for (std::uint32_t r = 0; r < kRecords; ++r)
        for (std::uint32_t c = 0; c < kColumns; ++c) {
            const std::string_view start = (*rows[r]->fields)[c].value.view();
            const std::uint32_t k = r * kColumns + c;
            ASSERT_GE(start.size(), std::size_t(ZELRecordCells::kLongText));
            ASSERT_EQ(start, text.substr(k / 2, start.size()));
            kept += start.size() - std::min(start.size(), ZELAnswerCosts::kCellText);
        }
    const std::size_t held = quotetest::heldBytes() - before;
    EXPECT_LE(kept, ZELAnswerCosts::kTextsPerByte * body.size() + ZELAnswerCosts::kFloor)
        << kept / body.size() << " times the answer";
    EXPECT_LE(held, ZELAnswerCosts::mostHeld(body.size())) << held / body.size() << " times the answer";
    EXPECT_EQ(rows[57]->fields->wholeValue((*rows[57]->fields)[5]).view(),
              text.substr((57 * kColumns + 5) / 2, kText - (57 * kColumns + 5) / 2 - 1));
}

// Runs of columns named and sorted alike (unnamed columns, as a rule) share
// their column's field across a list's rows: every position still shows its
// own cell under its own name, a blank of the same name stays blank, and a
// row changed is changed alone.
TEST_F(AnswerReaderTest, RunsOfColumnsNamedAlikeKeepEachCellInItsPlace) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "px?type=1&field=1")});
    auto request = ZELRequest_Price::requestWithObserver(nullptr, 3);
    request->count = 100;
    request->makeURL();
    B set;
    set.column("a", B::Int32)
        .column("a", B::Int32)
        .column("a", B::Type(50))
        .column("a", B::Int32)
        .column("", B::Int32)
        .column("", B::Int32)
        .column("b", B::Int32);
    for (std::int64_t r = 0; r < 3; ++r)
        set.row({10 + r, 20 + r, std::int64_t{0}, 30 + r, 40 + r, 50 + r, 60 + r});
    auto result = as<ZELResponse_Price>(ZELReadAnswer(*request, sets({set})));
    ASSERT_TRUE(result && result->stockArray);
    ASSERT_EQ(result->stockArray->size(), 3u);
    const char* names[] = {"a", "a", "a", "a", "", "", "b"};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const ZELStock& row = *(*result->stockArray)[std::size_t(r)];
        const std::string values[] = {std::to_string(10 + r), std::to_string(20 + r), "",
                                      std::to_string(30 + r), std::to_string(40 + r), std::to_string(50 + r),
                                      std::to_string(60 + r)};
        ASSERT_EQ(row.fields->size(), std::size(names));
        for (std::size_t i = 0; i < std::size(names); ++i) {
            EXPECT_EQ((*row.fields)[i].textId, names[i]) << i;
            EXPECT_EQ((*row.fields)[i].value, values[i]) << i;
        }
        EXPECT_EQ(row.fieldNamed("a"), &(*row.fields)[0]);
        EXPECT_EQ(row.fields->lastNamed("a"), &(*row.fields)[3]);
        EXPECT_EQ(row.fieldNamed(""), &(*row.fields)[4]);
    }
    ZELStock& first = *result->stockArray->front();
    first.fields->edit(1).value = "x";
    EXPECT_EQ((*first.fields)[0].value, "10");
    EXPECT_EQ((*first.fields)[1].value, "x");
    EXPECT_EQ((*first.fields)[3].value, "30");
    EXPECT_EQ((*result->stockArray->back()->fields)[1].value, "22");
    EXPECT_EQ((*result->stockArray->back()->fields)[1].textId, "a");
}

// A column of a type the record sets do not know reads as the empty text in
// every record: a list's rows show it so, in its place, and are found by
// their names as before, however many such columns an answer has.
TEST_F(AnswerReaderTest, ColumnsOfAnUnknownTypeReadAsEmptyTexts) {
    ZELMenuTree::shared().loadMenuRecords(
        {menu(3, -1, "px?type=1&field=11|12|13|14|15|16|17|18&unlist=zjcj|exchid|classid")});
    setParams({{"sort", "11^12^"}});
    auto request = ZELRequest_Price::requestWithObserver(nullptr, 3);
    request->count = 100;
    request->makeURL();
    const auto unknown = B::Type(50);
    B set;
    set.column("exchid", B::Int32)
        .column("u", unknown)
        .column("code", B::Text)
        .column("zjcj", B::Packed)
        .column("", unknown)
        .column("name", B::Text)
        .column("u", unknown)
        .column("classid", B::Int32);
    for (int r = 0; r < 3; ++r)
        set.row({std::int64_t{1}, std::int64_t{0}, std::to_string(600000 + r), B::packed(1035, 2),
                 std::int64_t{0}, std::string("N") + char('a' + r), std::int64_t{0}, std::int64_t{2}});
    auto result = as<ZELResponse_Price>(ZELReadAnswer(*request, sets({set})));
    ASSERT_TRUE(result && result->stockArray);
    ASSERT_EQ(result->stockArray->size(), 3u);
    struct Place {
        const char* name;
        const char* value;
        bool bsort;
        std::int32_t sortId;
    };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const ZELStock& row = *(*result->stockArray)[std::size_t(r)];
        const std::string code = std::to_string(600000 + r), name = std::string("N") + char('a' + r);
        const Place places[] = {{"u", "", true, 12},        {"code", code.c_str(), false, 13},
                                {"", "", false, 15},        {"name", name.c_str(), false, 16},
                                {"u", "", false, 17},       {"exchid", "1", true, 11},
                                {"classid", "2", false, 18}};
        ASSERT_EQ(row.fields->size(), std::size(places));
        std::size_t at = 0;
        for (const ZELField& f : *row.fields) {
            const Place& p = places[at++];
            EXPECT_EQ(f.textId, p.name) << at;
            EXPECT_EQ(f.value, p.value) << at;
            EXPECT_EQ(f.bsort, p.bsort) << at;
            EXPECT_EQ(f.sortId, p.sortId) << at;
        }
        EXPECT_EQ(row.fieldNamed("u"), &(*row.fields)[0]);
        EXPECT_EQ(row.fieldNamed(""), &(*row.fields)[2]);
        EXPECT_EQ(row.fieldNamed("name"), &(*row.fields)[3]);
        EXPECT_EQ(row.fieldNamed("classid"), &(*row.fields)[6]);
        EXPECT_EQ(row.fieldNamed("zjcj"), nullptr);
        EXPECT_EQ(row.fields->lastNamed("u"), &(*row.fields)[4]);
        EXPECT_EQ(row.fields->lastNamed("code"), &(*row.fields)[1]);
        EXPECT_EQ(row.toStockSelf()->strCode, code);
    }
    // A row changed is changed alone.
    ZELStock& first = *result->stockArray->front();
    first.fields->edit(0).value = "x";
    first.fields->push_back({"more", "y"});
    EXPECT_EQ(first.fields->front().value, "x");
    EXPECT_EQ(first.fields->back().value, "y");
    EXPECT_EQ(first.fieldNamed("name")->value, "Na");
    EXPECT_EQ(result->stockArray->back()->fields->front().value, "");
    EXPECT_EQ(result->stockArray->back()->fields->size(), 7u);

    // 100 rows of 10,000 such columns and one 8-bit integer: each row whole.
    std::vector<B::Layout> columns(10'000, B::Layout{200, 0, 0}); // a type without width
    columns.push_back({1, 1, 0});
    const auto body = B::laidOut(columns, 100, 7);
    std::shared_ptr<ZELBaseResponse> read;
    const std::size_t held = heldByReading(*request, body, read);
    auto rows = as<ZELResponse_Price>(read);
    ASSERT_TRUE(rows && rows->stockArray);
    ASSERT_EQ(rows->stockArray->size(), 100u);
    for (const auto& row : *rows->stockArray) {
        ASSERT_EQ(row->fields->size(), 10'001u);
        EXPECT_EQ((*row->fields)[9'999].value, "");
        EXPECT_EQ(row->fields->back().value, "7");
    }
    EXPECT_LE(held, 32 * body.size()) << held / body.size() << " times the answer";
}

// A row read from an answer keeps its cells' texts and makes a field when
// it is read: it finds its fields as a list of the same fields does, by
// position, by name (first, last, in any case) and by a set of names in
// order, and gives the same stock; a copy reads alike and changes alone.
TEST_F(AnswerReaderTest, ARowFindsItsFieldsAsAListOfThemDoes) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "px?type=1&field=1&unlist=exchid")});
    auto request = ZELRequest_Price::requestWithObserver(nullptr, 3);
    request->count = 100;
    request->makeURL();
    B set;
    set.column("exchid", B::Int32)
        .column("Code", B::Text)
        .column("code", B::Text)
        .column("ZJCJ", B::Packed)
        .column("market", B::Int32)
        .column("zjcj", B::Packed)
        .column("u", B::Type(50))
        .column("code", B::Text)
        .column("Name", B::Text)
        .column("", B::Int32)
        .column("name", B::Text);
    set.row({std::int64_t{1}, std::string("X1"), std::string("600000.2"), B::packed(1035, 2), std::int64_t{3},
             B::packed(1036, 2), std::int64_t{0}, std::string("600001"), std::string("Ab"), std::int64_t{-5},
             std::string("浦发银行")});
    auto result = as<ZELResponse_Price>(ZELReadAnswer(*request, sets({set})));
    ASSERT_TRUE(result && result->stockArray && result->stockArray->size() == 1);
    const ZELStock& row = *result->stockArray->front();
    ASSERT_TRUE(row.fields->sharesTable());
    ZELStock list;
    list.fields = ZELFields(std::vector<ZELField>(row.fields->begin(), row.fields->end()));
    ASSERT_FALSE(list.fields->sharesTable());
    ASSERT_EQ(list.fields->size(), 11u);
    EXPECT_EQ(value(list, 8), "-5");
    EXPECT_EQ(list.fields->back().textId, "exchid");

    // Where a lookup lands: its position, or -1 for none.
    auto at = [](const ZELStock& s, const ZELField* f) {
        for (std::size_t i = 0; i < s.fields->size(); ++i)
            if (f == &(*s.fields)[i]) return int(i);
        return f ? -2 : -1;
    };
    for (const char* name : {"code", "Code", "CODE", "zjcj", "ZJCJ", "Zjcj", "name", "NAME", "", "u", "U",
                             "exchid", "market", "none", "cod"}) {
        SCOPED_TRACE(name);
        for (const ZELStock* s : {&row, static_cast<const ZELStock*>(&list)}) {
            EXPECT_EQ(at(*s, s->fields->named(name)), at(list, list.fields->named(name)));
            EXPECT_EQ(at(*s, s->fields->lastNamed(name)), at(list, list.fields->lastNamed(name)));
            EXPECT_EQ(at(*s, s->fields->namedIgnoringCase(name)), at(list, list.fields->namedIgnoringCase(name)));
        }
    }
    EXPECT_EQ(at(row, row.fields->namedIgnoringCase("CODE")), 0);
    EXPECT_EQ(at(row, row.fields->namedIgnoringCase("zjcj")), 2);
    auto visited = [&](const ZELStock& s, std::initializer_list<std::string_view> names) {
        std::vector<int> order;
        s.fields->forEachNamed(names, [&](const ZELField& f) { order.push_back(at(s, &f)); });
        return order;
    };
    EXPECT_EQ(visited(row, {"name", "code", "exchid", "code"}), (std::vector<int>{1, 6, 9, 10}));
    EXPECT_EQ(visited(list, {"name", "code", "exchid", "code"}), (std::vector<int>{1, 6, 9, 10}));
    EXPECT_EQ(visited(row, {"none"}), std::vector<int>{});
    // The last code names no market: the market column's, then exchid's.
    const auto stock = row.toStockSelf();
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->strCode, "600001");
    EXPECT_EQ(stock->market, 1);
    EXPECT_EQ(list.toStockSelf()->strCode, "600001");
    EXPECT_EQ(list.toStockSelf()->market, 1);

    // A field stays where it is while the row lives unchanged; a copy reads
    // alike and changes alone.
    const ZELField* price = row.fieldNamed("zjcj");
    for (std::size_t i = 0; i < row.fields->size(); ++i)
        (void)(*row.fields)[i];
    EXPECT_EQ(price, row.fieldNamed("zjcj"));
    EXPECT_EQ(price->value, "10.36");
    ZELStock copy;
    copy.fields = *row.fields;
    copy.fields->edit(4).value = "changed";
    EXPECT_EQ(value(copy, 4), "changed");
    EXPECT_EQ(value(row, 4), "10.36");
    EXPECT_EQ(value(copy, 3), "3");
    EXPECT_EQ(price->value, "10.36");
}

namespace {

// A set of `records` records of 1-byte integer columns named as given (""
// for an unnamed column), every cell `fill`.
B::Bytes int8Columns(const std::vector<std::string>& names, std::uint32_t records, std::uint8_t fill) {
    auto put32 = [](B::Bytes& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    };
    B::Bytes out;
    put32(out, std::uint32_t(names.size()));
    for (std::uint32_t c = 0; c < names.size(); ++c) {
        put32(out, 1);
        put32(out, 1);
        put32(out, c);
    }
    put32(out, records);
    out.resize(out.size() + std::size_t(records) * names.size(), fill);
    B::Bytes text = {'0', 0, 0};
    for (const auto& name : names) {
        text.insert(text.end(), name.begin(), name.end());
        text.push_back(0);
        text.push_back(0);
    }
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, 0);
    return out;
}

} // namespace

// Each reader keeps an answer in a small multiple of its bytes, also for the
// shape that builds the most per byte, and reads it whole: a quote row's
// cell takes its text and 4 bytes (its column's name and sort data shared
// by the rows), a mini chart's point its time and price, and a title its
// text and 4 bytes. Only the ticks asked for are built: the ticks keep the
// sets they carry, and the body those read from.
TEST_F(AnswerReaderTest, EachReaderHoldsAnAnswerInASmallMultipleOfItsBytes) {
    ZELMenuTree::shared().loadMenuRecords({menu(3, -1, "zxhq?type=1&field=1|2|3&unlist=x|exchid|classid")});
    auto watch = ZELRequest_Price::requestWithObserver(nullptr, 3);
    watch->count = 100;
    watch->makeURL();
    constexpr std::size_t kBytes = 1 << 20;
    // 100 rows of as many unnamed 1-byte columns as fit in 1 MiB: a column
    // takes its descriptor, two bytes of names and its 100 cells.
    const auto columns = std::uint32_t((kBytes - 64) / (12 + 2 + 100));
    const auto wide = int8Columns(std::vector<std::string>(columns), 100, 1);
    // A chart's or the ticks' head, and a record of one 1-byte cell per byte
    // left.
    B head;
    head.column("precision", B::Int32).column("zrsp", B::Packed).row({std::int64_t{2}, B::packed(1050, 2)});
    auto headed = [&](const char* column, std::uint8_t fill) {
        auto body = head.bytes();
        const auto set = int8Columns({column}, std::uint32_t(kBytes - body.size() - 64), fill);
        body.insert(body.end(), set.begin(), set.end());
        return body;
    };
    const auto records = int8Columns({"F_SNAME"}, std::uint32_t(kBytes - 64), 0x80); // each "-128"
    struct Case {
        const char* answer;
        std::shared_ptr<ZELBaseRequest> request;
        B::Bytes body;
        std::function<std::size_t(const ZELBaseResponse&)> objects;
        std::size_t whole;
        std::size_t multiple;
    };
    const Case cases[] = {
        // A cell in 4 bytes and its text, besides the sets' own.
        {"watch list", watch, wide, rowsOf, 100, 8},
        {"search", ZELRequest_Search::requestWithObserver(nullptr, "600"), wide, rowsOf, 100, 8},
        // A point in 12 bytes: its time and price.
        {"mini chart points", ZELRequest_Simplekmins::requestWithObserver(nullptr), headed("zjcj", 1),
         pointsOf, kBytes - head.bytes().size() - 64, 12},
        {"column titles", ZELRequest_List::requestWithObserver(nullptr, 40), records, entriesOf, kBytes - 64,
         8},
        {"ticks", ZELRequest_StockCJMX::requestWithObserver(nullptr, "600000", 1, 20, 0), headed("zjcj", 1),
         ticksOf, 20, 2},
    };
    // Besides: the result and a row's or a chart's head.
    constexpr double kOwn = 64 << 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_LE(c.body.size(), kBytes);
        const double before = double(benchsupport::bytesInUse());
        benchsupport::resetPeakBytes();
        std::shared_ptr<ZELBaseResponse> result;
        {
            auto sets = ZELTCRS::buildMuTableTCRSWithData(c.body);
            ASSERT_TRUE(sets);
            result = ZELReadAnswer(*c.request, *sets, c.body);
        }
        const double held = double(benchsupport::bytesInUse()) - before;
        const double peak = double(benchsupport::peakBytes()) - before;
        ASSERT_TRUE(result && result->bsucess) << (result ? result->error.value_or("") : "no result");
        EXPECT_EQ(c.objects(*result), c.whole);
        const double most = double(c.multiple * c.body.size()) + kOwn;
        EXPECT_LE(held, most) << held / double(c.body.size()) << " times the answer";
        EXPECT_LE(peak, 2 * most) << peak / double(c.body.size()) << " times the answer";
    }
    // What was read reads as the answer.
    auto titles =
        as<ZELResponse_List>(ZELReadAnswer(*cases[3].request, *ZELTCRS::buildMuTableTCRSWithData(records)));
    EXPECT_EQ(titles->mainTitles->back(), "-128");
    auto rows = as<ZELResponse_Price>(ZELReadAnswer(*watch, *ZELTCRS::buildMuTableTCRSWithData(wide)));
    EXPECT_EQ(rows->stockArray->back()->fields->size(), columns);
    EXPECT_EQ(value(*rows->stockArray->back(), columns - 1), "1");
}

// A mini chart's points read straight from their records (a price of one
// byte scaled once for each of its values, the points without a time
// column at time 0) are what their cells read: a price times the scale.
TEST_F(AnswerReaderTest, MiniChartPointsReadStraightFromTheirRecordsAsTheirCells) {
    auto request = ZELRequest_Simplekmins::requestWithObserver(nullptr);
    B head;
    head.column("precision", B::Int32).column("zrsp", B::Packed).row({std::int64_t{2}, B::packed(1050, 2)});
    B packed;
    packed.column("hqtm", B::Int32).column("zjcj", B::Packed);
    packed.row({std::int64_t{931}, B::packed(1055, 2)}).row({std::int64_t{932}, B::packed(-3, 0)});
    struct Case {
        const char* points;
        B::Bytes set;
        std::vector<std::pair<std::int32_t, std::int64_t>> read; // time, price
    };
    const Case cases[] = {
        {"1-byte prices, no time", int8Columns({"zjcj"}, 3, 0xfd), {{0, -3000}, {0, -3000}, {0, -3000}}},
        {"1-byte times and prices", int8Columns({"hqtm", "zjcj"}, 2, 5), {{5, 5000}, {5, 5000}}},
        {"packed prices", packed.bytes(), {{931, 10550}, {932, -3000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        auto body = head.bytes();
        body.insert(body.end(), c.set.begin(), c.set.end());
        auto chart = as<ZELResponse_Simplekmins>(ZELReadAnswer(*request, *ZELTCRS::buildMuTableTCRSWithData(body)));
        ASSERT_TRUE(chart && chart->stock && chart->stock->simplekmins);
        const ZELSimplekmins& points = *chart->stock->simplekmins;
        ASSERT_EQ(points.size(), c.read.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].time, c.read[i].first) << i;
            EXPECT_EQ(points[i].priceValue, c.read[i].second) << i;
            EXPECT_EQ(points[i].avgPriceValue, c.read[i].second) << i;
            EXPECT_EQ(points[i].closeValue, 10500);
        }
    }
}
