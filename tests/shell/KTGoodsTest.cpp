/*
 * Checks the rules that sort instruments by numeric id, show volumes as text and map trading times
 * to chart positions. The time functions take a flag that selects the Hong Kong sessions, whose
 * hours differ. The tests are mostly tables of cases placed at the edges of ranges, because a
 * bound moved by one shows up there.
 */
#include "shell/KTGoods.h"
#include "quote/stockSelf.h"

#include <gtest/gtest.h>

// The ranges are not exclusive: 5'500'001 is accepted by both isZS and isHK. They can also have
// gaps, as isBK accepts 959 and 2'003'999 but neither 960 nor 2'000'999.
TEST(KTGoodsTest, RangeTables) {
    struct Case {
        bool (*test)(std::int32_t);
        std::int32_t id;
        bool expected;
    };
    const Case cases[] = {
        {KTGoods::isZS, 0, false},
        {KTGoods::isZS, 1, true},
        {KTGoods::isZS, 8'999, true},
        {KTGoods::isZS, 9'000, false},
        {KTGoods::isZS, 5'500'001, true},
        {KTGoods::isZS, 1'399'999, true},
        {KTGoods::isZQ, 9'001, true},
        {KTGoods::isZQ, 209'999, true},
        {KTGoods::isZQ, 210'000, false},
        {KTGoods::isQZ, 580'000, true},
        {KTGoods::isQZ, 1'039'999, true},
        {KTGoods::isFund, 599'999, true},
        {KTGoods::isFund, 9'999'999, true},
        {KTGoods::isSHB, 900'000, true},
        {KTGoods::isNormalVolume, 1'400'000, true},
        {KTGoods::isHK, 5'500'001, true},
        {KTGoods::isHK, 6'000'000, false},
        {KTGoods::isAH, 3'000'000, true},
        {KTGoods::isGZ, 4'999'999, true},
        {KTGoods::isBK, 959, true},
        {KTGoods::isBK, 960, false},
        {KTGoods::isBK, 2'000'999, false},
        {KTGoods::isBK, 2'003'999, true},
        {KTGoods::isST, -1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.test(c.id), c.expected) << c.id;
}

TEST(KTGoodsTest, StockReferences) {
    stockSelf index("000001", 2, 2), sector("0001", 99, 0);
    EXPECT_TRUE(KTGoods::isZELZS(&index));
    EXPECT_FALSE(KTGoods::isZELZS(&sector));
    EXPECT_TRUE(KTGoods::isZELBK(&sector));
    // A null reference belongs to no group and is answered with false.
    EXPECT_FALSE(KTGoods::isZELZS(nullptr));
    EXPECT_FALSE(KTGoods::isZELBK(nullptr));
}

TEST(KTGoodsTest, VolumesInLots) {
    // Stocks are shown in lots of 100, rounded half up; indexes, warrants,
    // bonds and GZ ids as the server sent them.
    struct Case {
        std::int32_t id;
        std::int32_t volume;
        const char* text;
    };
    const Case cases[] = {
        {600'000, 149, "1"},     {600'000, 150, "2"},     {210'000, 150, "2"},   {1, 149, "149"},
        {1, 150, "150"},         {9'001, 150, "150"},     {209'999, 150, "150"}, {1'080'000, 150, "150"},
        {1'100'000, 150, "150"}, {1'139'999, 150, "150"}, {580'000, 150, "150"}, {4'000'000, 150, "150"},
    };
    // The call takes the volume before the id, the reverse of the table. For a stock, 149 gives 1
    // lot and 150 gives 2.
    for (const auto& c : cases)
        EXPECT_EQ(KTGoods::curVol2String(c.volume, c.id), c.text) << c.id << " volume " << c.volume;
    const std::int32_t stock = 600'000;
    // Adding 50 before dividing would overflow 32 bits here. The remainder of 47 is below half a
    // lot, so the result rounds down.
    EXPECT_EQ(KTGoods::volumn2String(2'147'483'647, stock, 0), "21474836"); // no overflow near the limit
}

// Seconds are dropped and the time counts towards the minute that ends next, so 9:30:00 becomes
// 931 and 9:59:59 carries over to 1000. Results are held inside the session: 11:30:05 stays at
// 1130, and with the Hong Kong flag 9:59:59 is raised to 1001.
TEST(KTGoodsTest, TimeToMinute) {
    struct Case {
        std::int32_t time;
        bool hk;
        std::int32_t minute;
    };
    const Case cases[] = {
        {93000, false, 931},   {93005, false, 931},  {113005, false, 1130}, {130000, false, 1301},
        {150001, false, 1500}, {95959, false, 1000}, {143000, true, 1431},  {95959, true, 1001},
        {123001, true, 1230},  {160500, true, 1600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KTGoods::time2Min(c.time, c.hk), c.minute) << c.time << " hk " << c.hk;
}

// A day has 240 positions, 0 to 239. The usual sessions split them 120 and 120, the Hong Kong ones
// 150 and 90, so 1301 is position 120 but 1431 is position 150. Minutes in the midday break stay
// on the morning's last position.
TEST(KTGoodsTest, MinuteToPositionAndBack) {
    struct Case {
        std::int16_t minute;
        bool hk;
        std::int32_t pos;
    };
    const Case cases[] = {
        {900, false, 0},    {931, false, 0},    {1130, false, 119}, {1200, false, 119}, {1301, false, 120},
        {1500, false, 239}, {1600, false, 239}, {1000, true, 0},    {1001, true, 0},    {1230, true, 149},
        {1400, true, 149},  {1431, true, 150},  {1600, true, 239},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KTGoods::min2Pos(c.minute, c.hk), c.pos) << c.minute << " hk " << c.hk;
    // This direction counts minutes since the opening, so 0 is 930 itself, 120 is 1130 and 121 is
    // 1301. It is therefore one step off from min2Pos, which puts 931 at 0. Positions outside 0 to
    // 240 are held at the ends.
    EXPECT_EQ(KTGoods::pos2Time(-1), 930);
    EXPECT_EQ(KTGoods::pos2Time(0), 930);
    EXPECT_EQ(KTGoods::pos2Time(30), 1000);
    EXPECT_EQ(KTGoods::pos2Time(120), 1130);
    EXPECT_EQ(KTGoods::pos2Time(121), 1301);
    EXPECT_EQ(KTGoods::pos2Time(240), 1500);
    EXPECT_EQ(KTGoods::pos2Time(300), 1500);
}

TEST(KTGoodsTest, Instances) {
    KTGoodsData data;
    EXPECT_EQ(data.m_pnValue.size(), 100u);
    EXPECT_EQ(data.m_nLinesPerPage, 18);
    EXPECT_FALSE(data.m_bOutofTest);
    EXPECT_TRUE(data.m_goods);
    EXPECT_FALSE(data.m_strName);
}
