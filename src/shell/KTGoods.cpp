/*
 * Sorts goods ids by inclusive number ranges, turns volumes into text and maps trading minutes to
 * chart positions. The range tests go through inAny and may overlap, so one id can pass several:
 * 580'000 passes isQZ, isFund, isSHB and isNormalVolume. The time helpers form a chain: time2Min
 * turns a clock time into a session minute, which min2Pos turns into a position.
 */
#include "shell/KTGoods.h"

#include "quote/stockSelf.h"

#include <initializer_list>
#include <utility>

namespace {

using Range = std::pair<std::int32_t, std::int32_t>;

bool inAny(std::int32_t id, std::initializer_list<Range> ranges) {
    for (const auto& [low, high] : ranges)
        if (id >= low && id <= high) return true;
    return false;
}

} // namespace

// Parentheses matter: they give 100 zeros, where braces would give a vector of the two values 100
// and 0.
KTGoods::KTGoods() : m_pnValue(100, 0) {}

KTGoodsData::KTGoodsData() : m_goods(std::make_shared<KTGoods>()) {}

bool KTGoods::isZS(std::int32_t id) {
    return inAny(id, {{1, 8'999}, {800'000, 899'999}, {1'390'000, 1'399'999}, {5'500'001, 5'500'001}});
}
bool KTGoods::isZQ(std::int32_t id) {
    return inAny(id, {{9'001, 209'999}, {1'080'000, 1'089'999}, {1'100'000, 1'139'999}});
}
bool KTGoods::isQZ(std::int32_t id) {
    return inAny(id, {{580'000, 589'999}, {1'030'000, 1'039'999}});
}
bool KTGoods::isFund(std::int32_t id) {
    return inAny(id, {{500'000, 599'999}, {1'150'000, 1'189'999}, {9'000'000, 9'999'999}});
}
bool KTGoods::isSHB(std::int32_t id) {
    return inAny(id,
                 {{500'000, 599'999}, {900'000, 999'999}, {1'030'000, 1'039'999}, {1'150'000, 1'189'999}});
}
bool KTGoods::isNormalVolume(std::int32_t id) {
    return inAny(id, {{200'000, 299'999},
                      {500'000, 599'999},
                      {900'000, 999'999},
                      {1'030'000, 1'039'999},
                      {1'150'000, 1'189'999},
                      {1'400'000, 1'499'999}});
}
bool KTGoods::isHK(std::int32_t id) {
    return inAny(id, {{5'000'000, 5'999'999}});
}
bool KTGoods::isAH(std::int32_t id) {
    return inAny(id, {{3'000'000, 3'999'999}});
}
bool KTGoods::isGZ(std::int32_t id) {
    return inAny(id, {{4'000'000, 4'999'999}});
}
bool KTGoods::isBK(std::int32_t id) {
    return inAny(id, {{959, 959}, {2'001'000, 2'003'999}});
}
bool KTGoods::isST(std::int32_t) {
    return true;
}

bool KTGoods::isZELZS(const stockSelf* stock) {
    return stock && stock->classID == 2;
}
bool KTGoods::isZELBK(const stockSelf* stock) {
    return stock && stock->market == 99;
}

std::string KTGoods::volumn2String(std::int32_t volume, std::int32_t goodsId, std::int32_t) {
    return curVol2String(volume, goodsId);
}

// Adding 50 before the division does the rounding: 149 gives "1" and 150 gives "2", while an index
// id keeps "150".
std::string KTGoods::curVol2String(std::int32_t volume, std::int32_t goodsId) {
    if (isZS(goodsId) || isQZ(goodsId) || isZQ(goodsId) || isGZ(goodsId)) return std::to_string(volume);
    // Widened so that volumes near the 32-bit limit do not overflow.
    return std::to_string((static_cast<std::int64_t>(volume) + 50) / 100);
}

std::int32_t KTGoods::time2Min(std::int32_t t, bool hk) {
    if (hk) {
        if (t >= 123001 && t <= 142959) t = 123000;
    } else {
        // Times inside the break are pulled back to its start before seconds round up; else 113015
        // would become 1131 and then 1301 instead of 1130.
        if (t >= 113001 && t <= 125959) t = 113000;
    }
    std::int32_t h = t / 10000;
    std::int32_t m = (t / 100) % 100;
    // A started minute counts as the next one: 93015 gives 931, and 105900 stays 1059 while 105901
    // carries to 1100.
    if (t % 100 != 0) {
        if (m == 59) {
            m = 0;
            ++h;
        } else {
            ++m;
        }
    }
    const std::int32_t minute = h * 100 + m;
    if (hk) {
        if (minute <= 1000) return 1001;
        if (minute <= 1230) return minute;
        if (minute <= 1430) return 1431;
        if (minute <= 1600) return minute;
        return 1600;
    }
    if (minute <= 930) return 931;
    if (minute <= 1130) return minute;
    if (minute <= 1300) return 1301;
    if (minute <= 1500) return minute;
    return 1500;
}

std::int32_t KTGoods::min2Pos(std::int16_t minute, bool hk) {
    // HHMM becomes minutes of the day so that the break can be cut out by subtraction: 1130 is 690
    // - 571 = 119 and 1301 is 781 - 661 = 120, so the sessions join without a gap.
    const std::int32_t M = (minute / 100) * 60 + minute % 100;
    if (hk) {
        if (minute <= 1000) return 0;
        if (minute <= 1230) return M - 601;
        if (minute < 1431) return 149;
        if (minute <= 1600) return M - 721;
        return 239;
    }
    if (minute < 931) return 0;
    if (minute <= 1130) return M - 571;
    if (minute < 1301) return 119;
    if (minute <= 1500) return M - 661;
    return 239;
}

// Position 0 is 930 here, so 120 gives 1130 and 121 gives 1301.
std::int32_t KTGoods::pos2Time(std::int32_t pos) {
    auto hhmm = [](std::int32_t minutesOfDay) { return (minutesOfDay / 60) * 100 + minutesOfDay % 60; };
    if (pos < 0) return 930;
    if (pos <= 120) return hhmm(9 * 60 + 30 + pos);
    if (pos <= 240) return hhmm(13 * 60 + pos - 120);
    return 1500;
}
