#include "shell/WatchList.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"

#include <gtest/gtest.h>

#include <functional>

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
    // The watch list as the next start reads it from the settings file
    // (what is in memory only is lost, as in a process that ended).
    static std::vector<std::string> nextStart() {
        store().reload();
        WatchList().clear();
        LoadStockList(StockListWatch, "zxg");
        return codes(WatchList());
    }
};

// The settings file's writes fail from the n-th on while it lives (0: none).
class FailingWrites {
public:
    explicit FailingWrites(std::size_t nth) {
        foundation::failFileWritesForTesting(foundation::UserDefaults::standard().path(), nth);
    }
    ~FailingWrites() { foundation::failFileWritesForTesting(foundation::UserDefaults::standard().path(), 0); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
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

// A save of the watch list is one write of the settings file: cut short
// anywhere (the file's writes fail from the n-th on, as on a storage that
// fills, or in a process ended after the write before), the file holds the
// list as it was or as the change made it, its count agreeing with its
// records. A save that failed says so, with why, and puts the list in
// memory back as stored. The list used to be written count first, then a
// record at a time with a write after each: ended after the first write of
// an add, the file counted five records and held four, and the next start
// showed the two seeds.
TEST_F(WatchListTest, ASaveCutShortLeavesTheStoredListWhole) {
    const std::vector<stockSelf> four = {stockSelf("600100", 2, 0, std::string("华辰科技")),
                                         stockSelf("600142", 2, 0, std::string("北岳能源")),
                                         stockSelf("000001", 2, 0, std::string("上证指数")),
                                         stockSelf("399001", 1, 0, std::string("深圳成指"))};
    const std::vector<std::string> before = codes(four);
    struct Change {
        const char* name;
        std::function<void()> make;
        std::vector<std::string> after;
    };
    const Change changes[] = {
        {"an add at the front",
         [] { AddStockToList("600114", 2, std::string("江临银行"), true, false, true); },
         {"600114.2", "600100.2", "600142.2", "000001.2", "399001.1"}},
        {"a delete", [] { RemoveFromWatchList(stockSelf("600142", 2, 0)); },
         {"600100.2", "000001.2", "399001.1"}},
    };
    for (const auto& change : changes) {
        for (std::size_t n = 0; n <= 6; ++n) { // 0: nothing fails (the control)
            SCOPED_TRACE(std::string(change.name) + ", writes failing from the " + std::to_string(n) + "th");
            WatchList() = four;
            ASSERT_TRUE(SaveStockList(StockListWatch, "zxg"));
            change.make();
            bool saved = false;
            {
                FailingWrites failing(n);
                saved = SaveStockList(StockListWatch, "zxg");
            }
            EXPECT_EQ(saved, n != 1);
            const auto& stored = saved ? change.after : before;
            EXPECT_EQ(codes(WatchList()), stored) << "in memory";
            if (!saved) EXPECT_EQ(StockListNotSavedText(), "本机无法保存自选股（存储空间已满），请处理后重试");
            EXPECT_EQ(nextStart(), stored) << "in the file";
            EXPECT_EQ(store().integerForKey("zxg_countNewE"), std::int64_t(stored.size()))
                << "the count agrees with the records";
            clearStore("zxg");
            store().synchronize();
        }
    }
}

// A list in the oldest layout is read once: its count goes, and the list
// read is stored in the newest layout in the same write. A start ended
// before the next save finds it (it used to find the records without their
// count, and show the two seeds); a write that fails leaves the file as it
// was, to be read again.
TEST_F(WatchListTest, AListReadFromTheOldestLayoutOutlivesTheNextStart) {
    auto storeOldest = [] {
        store().setInteger("zxg_count", 2);
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i);
            store().setInteger("zxg_id" + n, i == 0 ? 600100 : 1);
            store().setInteger("zxg_idLen" + n, 6);
            store().setInteger("zxg_marketid" + n, 2);
            store().setString("zxg_name" + n, i == 0 ? "华辰科技" : "上证指数");
        }
        ASSERT_TRUE(store().synchronize());
    };
    const std::vector<std::string> list = {"600100.2", "000001.2"};
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the write fails" : "written");
        storeOldest();
        {
            FailingWrites failing(fails ? 1 : 0);
            EXPECT_EQ(nextStart(), list);
            foundation::RunLoop::main().poll(); // the store's own write after a change
        }
        EXPECT_EQ(store().objectForKey("zxg_count").has_value(), fails);
        EXPECT_EQ(nextStart(), list) << "the next start";
        clearStore("zxg");
        store().synchronize();
    }
}
