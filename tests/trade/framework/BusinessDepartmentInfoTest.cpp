#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/AppHome.h"
#include "foundation/UserDefaults.h"
#include "quote/RecordSetBuilder.h"
#include "trade/framework/BusinessDepartmentInfo.h"
#include "trade/support/RecordSetBuilder.h"

namespace {

class BranchListTest : public ::testing::Test {
protected:
    BusinessDepartmentInfo& info = BusinessDepartmentInfo::sharedInstance();
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    void reset() {
        std::error_code ignored;
        std::filesystem::remove(foundation::AppHome::documentsFile(BusinessDepartmentInfo::kCacheFileName), ignored);
        foundation::UserDefaults::standard().removeObjectForKey(BusinessDepartmentInfo::kAnnouncedVersionKey);
        info.reloadForTesting();
    }
    static std::shared_ptr<ZELTCRS> rows(const std::vector<std::vector<std::string>>& cells) {
        return tradetest::recordSet({"eb_area_id:int", "area_name", "org_code:int", "prefix_code:int", "org_name"},
                                    cells);
    }
};

} // namespace

TEST_F(BranchListTest, RowsGroupByArea) {
    auto areas = BusinessDepartmentInfo::areasFromRecordSet(*rows({{"5", "上海", "8", "12", "浦东"},
                                                                   {"5", "上海", "9", "13", "徐汇"},
                                                                   {"7", "北京", "20", "30", "西城"}}));
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].areaId, 5);
    EXPECT_EQ(areas[0].areaName, "上海");
    EXPECT_EQ(areas[0].orgList, (std::vector<BranchOffice>{{8, 12, "浦东营业部"}, {9, 13, "徐汇营业部"}}));
    EXPECT_EQ(areas[1].orgList, (std::vector<BranchOffice>{{20, 30, "西城营业部"}}));

    auto split = BusinessDepartmentInfo::areasFromRecordSet(
        *rows({{"5", "上海", "8", "12", "浦东"}, {"7", "北京", "20", "30", "西城"}, {"5", "上海", "9", "13", "徐汇"}}));
    EXPECT_EQ(split.size(), 3u) << "an area that comes back starts a new entry";
}

TEST_F(BranchListTest, VersionDecidesTheUpdate) {
    EXPECT_FALSE(info.isNeedUpdate(std::nullopt));
    EXPECT_FALSE(info.isNeedUpdate(""));
    EXPECT_TRUE(info.isNeedUpdate("1"));
    EXPECT_FALSE(info.isNeedUpdateForAnnouncedVersion()) << "nothing announced";
    foundation::UserDefaults::standard().setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "3");
    EXPECT_TRUE(info.isNeedUpdateForAnnouncedVersion());
    info.readBranchListReply(ZELTCRS::List{rows({{"5", "上海", "8", "12", "浦东"}})});
    EXPECT_EQ(info.getVersion(), "3");
    EXPECT_FALSE(info.isNeedUpdate("3"));
    EXPECT_FALSE(info.isNeedUpdateForAnnouncedVersion());

    foundation::UserDefaults::standard().setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "4");
    info.readBranchListReply(ZELTCRS::List{rows({})});
    EXPECT_EQ(info.getVersion(), "4");
    EXPECT_TRUE(info.getArray().empty()) << "a reply without rows empties the cache";
}

// A list whose reply came cut (its names, its texts or its rows in the area
// the body ended before) is not kept under the announced version, in the run
// or in the file: the next login asks for it again. Bytes after a whole list
// that form no set (a set cut in its header, a lone column count) end the
// reply: the list is kept.
TEST_F(BranchListTest, AListThatCameCutIsNotKept) {
    using B = RecordSetBuilder;
    B list;
    list.column("eb_area_id", B::Int32)
        .column("area_name", B::Text)
        .column("org_code", B::Int32)
        .column("prefix_code", B::Int32)
        .column("org_name", B::Text)
        .row({std::int64_t{5}, std::string("SH"), std::int64_t{8}, std::int64_t{12}, std::string("PD")});
    const auto whole = list.bytes();
    const auto areas = B::areasOf(whole, 0);
    const std::pair<const char*, B::Bytes> cuts[] = {
        {"in its texts", B::Bytes(whole.begin(), whole.end() - 2)},
        {"before its texts", B::Bytes(whole.begin(), whole.begin() + long(areas.extWord + 2))},
        {"in its names", B::Bytes(whole.begin(), whole.begin() + long(areas.extWord - 2))},
        {"in its rows", B::Bytes(whole.begin(), whole.begin() + long(areas.textWord - 3))},
    };
    foundation::UserDefaults::standard().setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "3");
    for (const auto& [name, body] : cuts) {
        SCOPED_TRACE(name);
        const auto reply = ZELTCRS::splitBody(body);
        ASSERT_TRUE(reply);
        info.readBranchListReply(reply);
        EXPECT_EQ(info.getVersion(), "");
        EXPECT_TRUE(info.getArray().empty());
        EXPECT_TRUE(info.isNeedUpdateForAnnouncedVersion());
        info.reloadForTesting();
        EXPECT_TRUE(info.isNeedUpdateForAnnouncedVersion()) << "at the next start";
    }
    auto followedByACutSet = whole;
    followedByACutSet.insert(followedByACutSet.end(), whole.begin(), whole.begin() + 12);
    auto followedByAColumnCount = whole;
    followedByAColumnCount.insert(followedByAColumnCount.end(), {1, 0, 0, 0});
    const std::pair<const char*, B::Bytes> kept[] = {
        {"whole", whole},
        {"whole, then a set cut in its descriptors", followedByACutSet},
        {"whole, then 01 00 00 00", followedByAColumnCount},
    };
    for (const auto& [name, body] : kept) {
        SCOPED_TRACE(name);
        reset();
        foundation::UserDefaults::standard().setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "3");
        info.readBranchListReply(ZELTCRS::splitBody(body));
        EXPECT_EQ(info.getVersion(), "3");
        ASSERT_EQ(info.getArray().size(), 1u);
        EXPECT_EQ(info.getArray()[0].orgList.at(0).orgName, "PD营业部");
        info.reloadForTesting();
        EXPECT_FALSE(info.isNeedUpdateForAnnouncedVersion()) << "at the next start";
        ASSERT_EQ(info.getArray().size(), 1u);
    }
}

TEST_F(BranchListTest, CacheFileRoundTrip) {
    const std::vector<BranchArea> areas{{5, "上海", {{8, 12, "浦东营业部"}, {9, 13, "徐汇营业部"}}},
                                        {7, "北京", {{20, 30, "西城营业部"}}}};
    info.setNewVersion("2", areas);
    info.setNewVersion(std::nullopt, areas);
    info.setNewVersion("9", std::nullopt);
    info.setVersion("scratch");
    info.reloadForTesting();
    EXPECT_EQ(info.getVersion(), "2");
    EXPECT_EQ(info.getArray(), areas);
}

// A list whose cache would be larger than the cache's reader takes (names
// are the server's texts, of any length) is kept for the run only: the file
// keeps the list before under its own version, so the next start shows that
// list and its login asks for the new one again.
TEST_F(BranchListTest, AListLargerThanItsCacheTakesIsKeptForTheRunOnly) {
    const std::vector<BranchArea> before{{5, "上海", {{8, 12, "浦东营业部"}}}};
    info.setNewVersion("1", before);
    // Names that differ, so no writer can keep one copy of many.
    std::vector<BranchArea> large;
    for (std::int32_t n = 0; n < 9; ++n)
        large.push_back({n, std::string(1u << 20, static_cast<char>('a' + n)),
                         {{n, n, std::string(1u << 20, static_cast<char>('A' + n))}}});
    info.setNewVersion("2", large);
    EXPECT_EQ(info.getArray(), large) << "for the run";
    const auto path = foundation::AppHome::documentsFile(BusinessDepartmentInfo::kCacheFileName);
    EXPECT_LE(std::filesystem::file_size(path), BusinessDepartmentInfo::kMaxCacheBytes);

    info.reloadForTesting();
    EXPECT_EQ(info.getVersion(), "1");
    EXPECT_EQ(info.getArray(), before);
    EXPECT_TRUE(info.isNeedUpdate(std::string("2")));
}

TEST_F(BranchListTest, DamagedCacheLeavesTheListEmpty) {
    std::ofstream(foundation::AppHome::documentsFile(BusinessDepartmentInfo::kCacheFileName)) << "not a plist";
    info.reloadForTesting();
    EXPECT_EQ(info.getVersion(), "");
    EXPECT_TRUE(info.getArray().empty());
    EXPECT_EQ(info.positionOf(5, 8), std::nullopt);
}

TEST_F(BranchListTest, PositionOfAChosenBranch) {
    info.setNewVersion("2", std::vector<BranchArea>{{5, "上海", {{8, 12, "浦东营业部"}, {9, 13, "徐汇营业部"}}},
                                                    {7, "北京", {{20, 30, "西城营业部"}, {21, 31, "东城营业部"}}}});
    struct Case {
        std::int32_t area, org;
        BranchPosition at;
    };
    for (const Case& c : {Case{7, 21, {1, 1}}, Case{7, 99, {1, 0}}, Case{6, 21, {0, 0}}, Case{-1, 21, {0, 0}},
                          Case{7, -1, {0, 0}}})
        EXPECT_EQ(info.positionOf(c.area, c.org), c.at) << c.area << "/" << c.org;
}

// The list is written as a binary property list, about the size of its
// reply (the XML form took some 4.6 times it), and reads back. A reply whose
// names all name one long text made the file hold the text once a branch
// (300 branches of a 256 KiB text: a file of 157 MB): such a list, whose
// names pass twice the reply's bytes, is shown for the run but not written,
// and the next start asks for it again.
TEST_F(BranchListTest, WhatIsWrittenOfAReplyStaysWithinItsBytes) {
    using B = RecordSetBuilder;
    const auto path = foundation::AppHome::documentsFile(BusinessDepartmentInfo::kCacheFileName);
    foundation::UserDefaults::standard().setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "3");
    B list;
    list.column("eb_area_id", B::Int32)
        .column("area_name", B::WText)
        .column("org_code", B::Int32)
        .column("prefix_code", B::Int32)
        .column("org_name", B::WText);
    for (int r = 0; r < 300; ++r)
        list.row({std::int64_t(r / 10), "上海" + std::to_string(r / 10), std::int64_t(1000 + r), std::int64_t(12),
                  "浦东新区陆家嘴" + std::to_string(r)});
    const auto ordinary = list.bytes();
    info.readBranchListReply(ZELTCRS::splitBody(ordinary));
    ASSERT_EQ(info.getArray().size(), 30u);
    EXPECT_LE(std::filesystem::file_size(path), 2 * ordinary.size());
    const auto shown = info.getArray();
    info.reloadForTesting();
    EXPECT_EQ(info.getArray(), shown);
    EXPECT_EQ(info.getVersion(), "3");

    std::vector<B::RecordCell> cells = {std::int64_t{5}, B::Reference{0, 256 << 10}, std::int64_t{8},
                                        std::int64_t{12}, B::Reference{0, 256 << 10}};
    const auto oneText = B::referring({{"eb_area_id", B::Int32, 0},
                                       {"area_name", B::Text, 4},
                                       {"org_code", B::Int32, 12},
                                       {"prefix_code", B::Int32, 16},
                                       {"org_name", B::Text, 20}},
                                      std::vector<std::vector<B::RecordCell>>(300, cells), B::lettersText(256 << 10));
    foundation::UserDefaults::standard().setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "4");
    info.readBranchListReply(ZELTCRS::splitBody(oneText));
    ASSERT_EQ(info.getArray().size(), 1u);
    EXPECT_EQ(info.getArray()[0].orgList.size(), 300u) << "shown";
    EXPECT_FALSE(info.isNeedUpdateForAnnouncedVersion()) << "for the run";
    EXPECT_LE(std::filesystem::file_size(path), 2 * ordinary.size()) << "the list before stays";
    info.reloadForTesting();
    EXPECT_EQ(info.getVersion(), "3");
    EXPECT_TRUE(info.isNeedUpdateForAnnouncedVersion()) << "at the next start";
}
