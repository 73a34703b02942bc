#include "shell/WatchList.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"

#include <gtest/gtest.h>

namespace {

class WatchListTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearStore("zxg");
        WatchList().clear();
        RecentList().clear();
    }
    void TearDown() override { clearStore("zxg"); }

    static foundation::UserDefaults& store() { return foundation::UserDefaults::standard(); }
    static void clearStore(const std::string& p) {
        for (const char* suffix : {"_countNewE", "_countE", "_count"})
            store().removeObjectForKey(p + suffix);
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i);
            for (const char* key : {"_dataNewE", "_dataE", "_id", "_idLen", "_marketid", "_name"})
                store().removeObjectForKey(p + key + n);
        }
    }
    static std::vector<std::string> codes(const std::vector<stockSelf>& list) {
        std::vector<std::string> out;
        for (const auto& s : list)
            out.push_back(s.strCode + "." + std::to_string(s.market));
        return out;
    }
    static void putSealed(const std::string& key, const std::vector<std::uint8_t>& plain) {
        store().setData(key, *ZELEncryptLocalData(plain));
    }
};

} // namespace

TEST_F(WatchListTest, SameCodeInTwoMarketsAndRemovalByMarket) {
    AddStockToList("000001", 2, std::string("上证指数"), true, false, false);
    AddStockToList("000001", 1, std::string("平安银行"), true, false, false);
    AddStockToList("000001", 2, std::nullopt, true, false,
                   true); // already there: no change, also at the front
    EXPECT_EQ(codes(WatchList()), (std::vector<std::string>{"000001.2", "000001.1"}));
    EXPECT_TRUE(RemoveFromWatchList(stockSelf("000001", 1, 0)));
    EXPECT_EQ(codes(WatchList()), (std::vector<std::string>{"000001.2"}));
    EXPECT_FALSE(RemoveFromWatchList(stockSelf("000001", 1, 0)));
    EXPECT_TRUE(IsInWatchList("000001", 2));
    EXPECT_FALSE(IsInWatchList("000001", 1));
}

TEST_F(WatchListTest, Limits) {
    for (int i = 0; i < 101; ++i)
        AddStockToList(std::to_string(600000 + i), 1, std::nullopt, true, false, false);
    EXPECT_EQ(WatchList().size(), 100u);
    for (int i = 0; i < 30; ++i)
        AddStockToList(std::to_string(i), 1, std::nullopt, false, true, true);
    ASSERT_EQ(RecentList().size(), 30u);
    EXPECT_EQ(RecentList().back().strCode, "0");
    AddStockToList("0", 2, std::nullopt, false, true, true); // same code, another market: moves to the front
    EXPECT_EQ(RecentList().size(), 30u);
    EXPECT_EQ(RecentList().front().strCode, "0");
    EXPECT_EQ(RecentList().front().market, 2);
    AddRecentStock(nullptr);
    EXPECT_EQ(RecentList().size(), 30u);
}

TEST_F(WatchListTest, RecentListKeepsOneEntryPerCode) {
    AddStockToList("600000", 1, std::nullopt, false, true, true);
    AddStockToList("000001", 2, std::nullopt, false, true, true);
    AddStockToList("600000", 2, std::nullopt, false, true, true);
    const stockSelf again("000001", 1, 0);
    AddRecentStock(&again);
    EXPECT_EQ(codes(RecentList()), (std::vector<std::string>{"000001.1", "600000.2"}));
}

TEST_F(WatchListTest, SaveAndLoadNewestLayout) {
    AddStockToList("600000", 1, std::string("浦发银行"), true, false, false);
    AddStockToList("0001", 99, std::string("板块"), true, false, false);
    SaveStockList(StockListWatch, "zxg");
    // Records are sealed: the name is not in the clear.
    auto record = store().dataForKey("zxg_dataNewE0");
    ASSERT_TRUE(record);
    EXPECT_EQ(std::string(record->begin(), record->end()).find("600000"), std::string::npos);
    WatchList().clear();
    EXPECT_EQ(LoadStockList(StockListWatch, "zxg"), 2);
    EXPECT_EQ(codes(WatchList()), (std::vector<std::string>{"600000.1", "0001.99"}));
    EXPECT_EQ(WatchList()[0].goodsName, "浦发银行");
}

TEST_F(WatchListTest, DamagedRecordResetsToSeeds) {
    store().setInteger("zxg_countNewE", 3);
    putSealed("zxg_dataNewE0", StockListRecord(stockSelf("600000", 1, 0, std::string("a"))));
    store().setData("zxg_dataNewE1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    putSealed("zxg_dataNewE2", StockListRecord(stockSelf("600001", 1, 0, std::string("b"))));
    EXPECT_EQ(LoadStockList(StockListWatch, "zxg"), 2);
    EXPECT_EQ(codes(WatchList()), (std::vector<std::string>{"000001.2", "399001.1"}));
    EXPECT_EQ(WatchList()[0].goodsName, "上证指数");
}

TEST_F(WatchListTest, TruncatedRecordIsSkippedNotOverread) {
    auto record = StockListRecord(stockSelf("600000", 1, 0, std::string("name")));
    record.resize(record.size() - 2);
    EXPECT_FALSE(ParseStockListRecord(record));
    EXPECT_FALSE(ParseStockListRecord({0xff, 0xff}));
}

TEST_F(WatchListTest, MiddleLayout) {
    std::vector<std::uint8_t> plain = {1, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 1, 0, 'A'};
    store().setInteger("zxg_countE", 1);
    putSealed("zxg_dataE0", plain);
    EXPECT_EQ(LoadStockList(StockListWatch, "zxg"), 1);
    EXPECT_EQ(codes(WatchList()), (std::vector<std::string>{"000001.2"}));
}

TEST_F(WatchListTest, OldestLayoutLosesOnlyItsCount) {
    store().setInteger("zxg_count", 1);
    store().setInteger("zxg_id0", 1);
    store().setInteger("zxg_idLen0", 6);
    store().setInteger("zxg_marketid0", 2);
    store().setString("zxg_name0", "上证指数");
    EXPECT_EQ(LoadStockList(StockListWatch, "zxg"), 1);
    EXPECT_EQ(codes(WatchList()), (std::vector<std::string>{"000001.2"}));
    EXPECT_FALSE(store().objectForKey("zxg_count"));
    EXPECT_TRUE(store().objectForKey("zxg_name0"));
    SaveStockList(StockListWatch, "zxg");
    EXPECT_EQ(store().integerForKey("zxg_countNewE"), 1);
}

// A damaged stored count (2^40 here) costs no more than the records stored:
// the launch does not hang, and the outcome is the one the count mismatch
// always gave.
TEST_F(WatchListTest, DamagedCountsCostOnlyTheRecordsThere) {
    constexpr std::int64_t kHuge = std::int64_t{1} << 40;
    store().setInteger("zxg_countNewE", kHuge);
    putSealed("zxg_dataNewE0", StockListRecord(stockSelf("600000", 1, 0, std::string("a"))));
    putSealed("zxg_dataNewE1", StockListRecord(stockSelf("600001", 1, 0, std::string("b"))));
    store().setData("zxg_dataNewE01", {1}); // not a position
    EXPECT_EQ(LoadStockList(StockListWatch, "zxg"), 2);
    EXPECT_EQ(codes(WatchList()), (std::vector<std::string>{"000001.2", "399001.1"}));
    store().removeObjectForKey("zxg_dataNewE01");
    clearStore("zxg");

    store().setInteger("zxg_countE", kHuge);
    putSealed("zxg_dataE0", {1, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 1, 0, 'A'});
    WatchList().clear();
    EXPECT_EQ(LoadStockList(StockListWatch, "zxg"), 2);
    EXPECT_EQ(codes(WatchList()), (std::vector<std::string>{"000001.2", "399001.1"}));
    clearStore("zxg");

    // The oldest layout answers its count, held to the int range.
    store().setInteger("zxg_count", kHuge);
    store().setInteger("zxg_id2", 600000);
    store().setInteger("zxg_idLen2", 6);
    store().setInteger("zxg_marketid2", 1);
    WatchList().clear();
    EXPECT_EQ(LoadStockList(StockListWatch, "zxg"), INT32_MAX);
    EXPECT_EQ(codes(WatchList()), (std::vector<std::string>{"600000.1"}));

    // Records past a sound count are not read.
    clearStore("zxg");
    store().setInteger("zxg_countNewE", 1);
    putSealed("zxg_dataNewE0", StockListRecord(stockSelf("600000", 1, 0, std::string("a"))));
    putSealed("zxg_dataNewE3", StockListRecord(stockSelf("600003", 1, 0, std::string("d"))));
    WatchList().clear();
    EXPECT_EQ(LoadStockList(StockListWatch, "zxg"), 1);
    EXPECT_EQ(codes(WatchList()), (std::vector<std::string>{"600000.1"}));
}

TEST_F(WatchListTest, CodeDigits) {
    const std::tuple<std::int64_t, std::int64_t, const char*> cases[] = {
        {1, 6, "000001"}, {1, 3, "001"}, {12, 5, "00012"}, {1, 2, "1"}, {1, 7, "1"}, {600000, 6, "600000"}};
    for (const auto& [n, d, text] : cases)
        EXPECT_EQ(FormatCodeDigits(n, d), text);
}
