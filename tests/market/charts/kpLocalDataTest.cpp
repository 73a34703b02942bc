// The intraday cache: new minutes appended, the minute at the last time
// kept, header extremes, entries per stock, and a reply whose columns
// differ dropping the entry so that the whole day is asked for again.
#include "ChartTestSupport.h"

#include "market/charts/kpLocalData.h"

namespace charttest {
namespace {

using firmsim::FieldType;
using firmsim::RecordSet;

// Tests the store of intraday minutes, first as a single kpLocalData and then through its static
// list of entries by stock. A reply is merged into the entry's record set by time, and
// requestSince turns what is held into the starting point of the next request. This helper builds
// the replies: one row a minute from one HHMM time to another, all at one price, with the average
// column left out on request. A start later than the end gives a set with columns but no rows.
RecordSet minutes(int from, int to, double price, bool withAverage = true) {
    RecordSet set("hq.fs");
    set.column("hqtm", FieldType::Int32).column("zjcj", FieldType::Packed).column("cjsl", FieldType::Int64);
    if (withAverage) set.column("cjjj", FieldType::Packed);
    // Times are HHMM numbers, so the step after minute 59 adds 41: 959 becomes 1000.
    for (int t = from; t <= to; t = t % 100 == 59 ? t + 41 : t + 1) {
        std::vector<firmsim::Cell> row = {std::int64_t{t}, firmsim::packDecimal(price, 2), std::int64_t{100}};
        if (withAverage) row.push_back(firmsim::packDecimal(price, 2));
        set.row(std::move(row));
    }
    return set;
}

class kpLocalDataTest : public ::testing::Test {
protected:
    // The entries are static and outlive a test, so they are cleared or the next test would find
    // them.
    void TearDown() override { kpLocalData::clearEntries(); }
};

TEST_F(kpLocalDataTest, AppendsOnlyTheMinutesAfterTheLastOneHeld) {
    kpLocalData entry;
    EXPECT_EQ(entry.getLastTime(), 0);
    // 999999999 stands for no volume known yet, and the same number goes into a request when
    // nothing is held.
    EXPECT_EQ(entry.getMaxVolume(), 999999999);
    EXPECT_TRUE(entry.updataCurData(readSet(minutes(930, 1014, 10.00))));
    EXPECT_EQ(entry.getLastTime(), 1014);
    const int held = entry.getCurData()->rowsAffected();

    // 09:30 to 10:15 again, at another price: only 10:15 is new.
    EXPECT_TRUE(entry.updataCurData(readSet(minutes(930, 1015, 10.50))));
    ZELTCRS& set = *entry.getCurData();
    EXPECT_EQ(set.rowsAffected(), held + 1);
    EXPECT_EQ(entry.getLastTime(), 1015);
    ASSERT_TRUE(set.fetchLast());
    EXPECT_EQ(ZELColumnText(set, 1), "10.50");
    // Indexes start at 0, so held - 1 is the last row of the first reply. It must still read
    // 10.00: the repeated minutes at 10.50 are skipped, not written over the old ones.
    set.moveToIndex(held - 1);
    EXPECT_EQ(set.toIntWithFieldName("hqtm"), 1014);
    EXPECT_EQ(ZELColumnText(set, 1), "10.00");

    // No rows: nothing changes.
    EXPECT_TRUE(entry.updataCurData(readSet(minutes(1100, 1000, 1))));
    EXPECT_EQ(entry.getCurData()->rowsAffected(), held + 1);
}

TEST_F(kpLocalDataTest, AReplyWithOtherColumnsDropsTheEntryAndTheWholeDayIsAskedFor) {
    auto stock = stockSelf::stockSelfWithCode("600000", 1, 0, std::nullopt);
    auto entry = kpLocalData::makeEntry(stock);
    entry->updataCurData(readSet(minutes(930, 1000, 10.00)));
    entry->setMaxVolume(4200);
    // The next request starts from the last minute held and carries the largest volume, both read
    // from the stock's entry.
    EXPECT_EQ(kpLocalData::requestSince(*stock).time, 1000);
    EXPECT_EQ(kpLocalData::requestSince(*stock).maxVolume, 4200);

    RecordSet renamed = minutes(1000, 1005, 10.1);
    RecordSet other("hq.fs");
    // The names and their order match the held set and only the type of zjcj differs, so comparing
    // names alone would not catch this reply.
    other.column("hqtm", FieldType::Int32).column("zjcj", FieldType::Int32).column("cjsl", FieldType::Int64);
    other.column("cjjj", FieldType::Packed).row({std::int64_t{1001}, std::int64_t{10100}, std::int64_t{1},
                                                  firmsim::packDecimal(10.1, 2)});
    for (const RecordSet& changed : {minutes(1000, 1005, 10.1, false), other}) {
        auto again = kpLocalData::makeEntry(stock);
        again->updataCurData(readSet(minutes(930, 1000, 10.00)));
        // The mismatch makes the entry let go of its own record set and report false. Removing the
        // entry from the list is a separate step, done by dropEntry below.
        EXPECT_FALSE(again->updataCurData(readSet(changed)));
        EXPECT_FALSE(again->getCurData());
        kpLocalData::dropEntry(*stock);
        EXPECT_FALSE(kpLocalData::entryFor(*stock));
        // With no entry the request falls back to time 0 and the no-volume mark, which asks for
        // the day from its start.
        EXPECT_EQ(kpLocalData::requestSince(*stock).time, 0);
        EXPECT_EQ(kpLocalData::requestSince(*stock).maxVolume, 999999999);
    }
}

TEST_F(kpLocalDataTest, EntriesPerStockTheOlderOfTwoDroppedFirst) {
    auto a = stockSelf::stockSelfWithCode("000001", 1, 0, std::nullopt);
    auto b = stockSelf::stockSelfWithCode("000001", 2, 0, std::nullopt); // same code, other market
    auto c = stockSelf::stockSelfWithCode("600000", 2, 0, std::nullopt);
    kpLocalData::makeEntry(a);
    kpLocalData::makeEntry(b);
    EXPECT_TRUE(kpLocalData::entryFor(*a));
    EXPECT_NE(kpLocalData::entryFor(*a), kpLocalData::entryFor(*b));
    // Two entries are the limit, so a third pushes out the one made first.
    kpLocalData::makeEntry(c);
    EXPECT_FALSE(kpLocalData::entryFor(*a));
    EXPECT_TRUE(kpLocalData::entryFor(*b));
    EXPECT_TRUE(kpLocalData::entryFor(*c));
    EXPECT_FALSE(kpLocalData::entryFor(*a) && true);
    EXPECT_FALSE(kpLocalData().isEqualStock(nullptr));
}

TEST_F(kpLocalDataTest, VolumeAndHeaderKeepTheirExtremes) {
    kpLocalData entry;
    // A negative volume is ignored. The first real one replaces the mark although 800 is smaller
    // than 999999999; after that only a larger one counts, so 300 changes nothing.
    entry.setMaxVolume(-5);
    EXPECT_EQ(entry.getMaxVolume(), 999999999);
    entry.setMaxVolume(800);
    entry.setMaxVolume(300);
    EXPECT_EQ(entry.getMaxVolume(), 800);

    EXPECT_FALSE(entry.updataGoodsInfo(nullptr));
    EXPECT_TRUE(entry.updataGoodsInfo(kpLineGoodsInfo::initWithClose(10000, 10100, 9900, 10200, 1000, 2, 1)));
    EXPECT_TRUE(entry.updataGoodsInfo(kpLineGoodsInfo::initWithClose(10000, 10050, 9950, 10150, 1000, 2, 1)));
    // The arguments run close, price, low, high. The price is taken from the newest header, 9800,
    // while the high of 10200 stays from the first and the low falls to 9700 with this one.
    EXPECT_TRUE(entry.updataGoodsInfo(kpLineGoodsInfo::initWithClose(10000, 9800, 9700, 10100, 1000, 2, 1)));
    const auto& info = *entry.getGoodsInfo();
    EXPECT_EQ(info.price(), 9800);
    EXPECT_EQ(info.high(), 10200);
    EXPECT_EQ(info.low(), 9700);
    EXPECT_EQ(info.magnification(), 1000);
}

} // namespace
} // namespace charttest
