#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class stockSelf;

// Classification of goods ids by fixed ranges, volumes in lots and the
// mapping of trading minutes onto the 240 positions of an intraday chart.
class KTGoods {
public:
    KTGoods();
    virtual ~KTGoods() = default;

    std::int32_t m_nTime = 0;
    std::int32_t m_nGoodsID = 0;
    std::vector<std::int32_t> m_pnValue; // 100 values, zero at start
    std::optional<std::string> m_strName;

    static bool isZS(std::int32_t goodsId);
    static bool isZQ(std::int32_t goodsId);
    static bool isQZ(std::int32_t goodsId);
    static bool isFund(std::int32_t goodsId);
    static bool isSHB(std::int32_t goodsId);
    static bool isNormalVolume(std::int32_t goodsId);
    static bool isHK(std::int32_t goodsId);
    static bool isAH(std::int32_t goodsId);
    static bool isGZ(std::int32_t goodsId);
    static bool isBK(std::int32_t goodsId);
    static bool isST(std::int32_t goodsId);

    static bool isZELZS(const stockSelf* stock);
    static bool isZELBK(const stockSelf* stock);

    // Volume as "%d": unchanged for index, warrant, bond and GZ ids, else in
    // lots of 100 rounded half up.
    static std::string volumn2String(std::int32_t volume, std::int32_t goodsId, std::int32_t font);
    static std::string curVol2String(std::int32_t volume, std::int32_t goodsId);

    // HHMMSS time of day -> HHMM minute of the session.
    static std::int32_t time2Min(std::int32_t time, bool hk);
    // HHMM minute -> chart position 0..239.
    static std::int32_t min2Pos(std::int16_t minute, bool hk);
    // Chart position -> HHMM minute (A-share session).
    static std::int32_t pos2Time(std::int32_t pos);
};

// One security with paging data.
class KTGoodsData : public KTGoods {
public:
    KTGoodsData();
    std::shared_ptr<KTGoods> m_goods;
    bool m_bOutofTest = false;
    std::int32_t m_nLinesPerPage = 18;

    void setGoods(std::shared_ptr<KTGoods> goods) { m_goods = std::move(goods); }
};
