#include "QuoteTestState.h"
#include "RecordSetBuilder.h"

#include "quote/ZELAnswerReader.h"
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
    auto ticks = B().column("fbtm", B::Int32)
                     .column("zjcj", B::Packed)
                     .column("cjsl", B::Int32)
                     .column("direct", B::Int32)
                     .column("tcount", B::Int32)
                     .row({std::int64_t{931}, B::packed(1035, 2), std::int64_t{300}, std::int64_t{1},
                           std::int64_t{4}});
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
    EXPECT_EQ(value(row, 0), "09:31");
    EXPECT_EQ(value(row, 1), "10.35");
    EXPECT_EQ(row.fields->at(5).textId, "zrsp");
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
    struct Case {
        const char* answer;
        std::shared_ptr<ZELBaseRequest> request;
        ZELTCRS::List sets;
        std::function<std::size_t(const ZELBaseResponse&)> objects;
    };
    auto rows = [](const ZELBaseResponse& r) {
        auto& price = dynamic_cast<const ZELResponse_Price&>(r);
        return price.stockArray ? price.stockArray->size() : 0;
    };
    auto entries = [](const ZELBaseResponse& r) {
        if (auto* f10 = dynamic_cast<const ZELResponse_F10*>(&r)) return f10->infoContent.size();
        return dynamic_cast<const ZELResponse_News&>(r).infolistArray.size();
    };
    const Case cases[] = {
        {"quote list", ZELRequest_Price::requestWithObserver(nullptr, 3), columnless, rows},
        {"search", ZELRequest_Search::requestWithObserver(nullptr, "600"), columnless, rows},
        {"news list", ZELRequest_News::requestWithObserver(nullptr, 40, 1, 12), columnless, entries},
        {"F10", ZELRequest_F10_XXLD_Content::requestWithObserver(nullptr, "600000", 1, "9", "d"), columnless,
         entries},
        {"column titles", ZELRequest_List::requestWithObserver(nullptr, 40), columnless,
         [](const ZELBaseResponse& r) {
             auto& list = dynamic_cast<const ZELResponse_List&>(r);
             return list.mainTitles ? list.mainTitles->size() : 0;
         }},
        {"mini intraday points", ZELRequest_Simplekmins::requestWithObserver(nullptr), withClose,
         [](const ZELBaseResponse& r) {
             auto& mins = dynamic_cast<const ZELResponse_Simplekmins&>(r);
             return mins.stock && mins.stock->simplekmins ? mins.stock->simplekmins->size() : 0;
         }},
        {"ticks", ZELRequest_StockCJMX::requestWithObserver(nullptr, "600000", 1, 20, 0), withClose,
         [](const ZELBaseResponse& r) {
             auto& ticks = dynamic_cast<const ZELResponse_StockCJMX&>(r);
             return ticks.fieldArray ? ticks.fieldArray->size() : 0;
         }},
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

// What an answer builds stays in proportion to its bytes: a page holds the
// rows it asked for, a row what a list can show, and records whose cells
// all name one long text build no more than twice the answer's bytes and a
// mebibyte (each used to copy the text: 2000 records of 64 KiB made 128 MiB
// of a 80 KiB answer).
TEST_F(AnswerReaderTest, WhatAnAnswerBuildsStaysInProportionToItsBytes) {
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
    // A row keeps its first 64 fields, and 255 bytes of a text.
    B wide;
    std::vector<B::Cell> cells = {std::string(1000, 'n')};
    wide.column("name", B::Text);
    for (int c = 1; c < 100; ++c) {
        wide.column("c" + std::to_string(c), B::Int32);
        cells.emplace_back(std::int64_t{c});
    }
    auto widest = as<ZELResponse_Price>(ZELReadAnswer(*page, sets({wide.row(cells)})));
    ASSERT_TRUE(widest->stockArray);
    const ZELStock& row = *widest->stockArray->front();
    ASSERT_EQ(row.fields->size(), 64u);
    EXPECT_EQ(row.fieldDes->size(), 64u);
    EXPECT_EQ(value(row, 0), std::string(255, 'n'));
    EXPECT_EQ(value(row, 63), "63");

    InfolistMenuId = 40;
    const auto body = B::oneTextForAll("title", 2000, 64 * 1024);
    auto news = as<ZELResponse_News>(ZELReadAnswer(*ZELRequest_News::requestWithObserver(nullptr, 40, 1, 12),
                                                   *ZELTCRS::buildMuTableTCRSWithData(body)));
    ASSERT_FALSE(news->infolistArray.empty());
    EXPECT_EQ(news->infolistArray.front().text("title").size(), 64u * 1024);
    std::size_t held = 0;
    for (const auto& entry : news->infolistArray)
        held += entry.byteSize();
    EXPECT_LE(held, 2 * body.size() + (std::size_t(1) << 20));
}
