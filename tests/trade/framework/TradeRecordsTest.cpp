// A reply's records kept as they came: fields read by name (the last field
// of a name, as a map of the record's fields holds it), rows picked in an
// order of the page's own, and replies that give no record.
#include <gtest/gtest.h>

#include "trade/framework/TradeRecords.h"
#include "trade/support/RecordSetBuilder.h"

using tradetest::recordSet;

TEST(TradeRecordsTest, FieldsReadByTheirLastNameAndRowsOutOfRangeReadEmpty) {
    const TradeRecords records(recordSet({"code", "name", "qty:int", "code"},
                                         {{"600000", "浦发银行", "100", "600001"}, {"000001", "平安银行", "-5", ""}}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.field(0, "code"), "600001");
    EXPECT_EQ(records.field(1, "code"), "");
    EXPECT_EQ(records.field(1, "qty"), "-5");
    EXPECT_EQ(records.find(0, "missing"), std::nullopt);
    EXPECT_EQ(records.find(2, "name"), std::nullopt);
    EXPECT_EQ(records[0], (TradeRecords::Record{{"code", "600001"}, {"name", "浦发银行"}, {"qty", "100"}}));
    EXPECT_TRUE(records.record(2).empty());
    EXPECT_EQ(records.column("name").all(), (std::vector<std::string>{"浦发银行", "平安银行"}));
    EXPECT_EQ(records.column("missing").all(), (std::vector<std::string>{"", ""}));
}

TEST(TradeRecordsTest, PickedRowsKeepTheirOrderAndReadTheirOwnRecords) {
    const TradeRecords all(recordSet({"fundid"}, {{"F0"}, {"F1"}, {"F2"}, {"F3"}}));
    const TradeRecords picked = all.only({3, 0, 9, 2}); // 9 is no row
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_EQ(picked.column("fundid").all(), (std::vector<std::string>{"F3", "F0", "F2"}));
    // Picked again: rows of the picked list, not of the set.
    const TradeRecords again = picked.only({2, 0});
    EXPECT_EQ(again.column("fundid").all(), (std::vector<std::string>{"F2", "F3"}));
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all.only({}).size(), 0u);
}

TEST(TradeRecordsTest, RepliesWithoutRecordsGiveNone) {
    EXPECT_TRUE(TradeRecords().empty());
    EXPECT_TRUE(TradeRecords(nullptr).empty());
    EXPECT_TRUE(TradeRecords::of({}, 0).empty());
    EXPECT_TRUE(TradeRecords(recordSet({"code"}, {})).empty());
    EXPECT_TRUE(TradeRecords(recordSet({}, {{}, {}})).empty()); // records without a cell
    EXPECT_EQ(TradeRecords().field(0, "code"), "");
    EXPECT_EQ(TradeRecords().at(0), nullptr);
}

// A list shows, and tells records apart by, the start of a long text: its
// first 16 KiB to a whole character; a field read for a request is whole.
TEST(TradeRecordsTest, AListReadsTheStartOfALongText) {
    std::string name;
    while (name.size() < 100000) name += "华辰科技";
    const TradeRecords records(recordSet({"name", "wide:utf16"}, {{name, name}, {"浦发", "浦发"}}));
    for (const char* field : {"name", "wide"}) {
        SCOPED_TRACE(field);
        const std::string shown = records.shortField(0, field);
        EXPECT_LE(shown.size(), TradeRecords::kShortTextBytes);
        EXPECT_GE(shown.size() + 3, TradeRecords::kShortTextBytes);
        EXPECT_EQ(name.compare(0, shown.size(), shown), 0);
        EXPECT_EQ(records.column(field)[0], shown);
        EXPECT_EQ(records.shortField(1, field), "浦发");
        EXPECT_EQ(records.field(0, field), name);
    }
}
