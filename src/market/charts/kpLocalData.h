#pragma once

#include "market/charts/kpLineGoodsInfo.h"
#include "quote/ZELManager.h"
#include "quote/stockSelf.h"

#include <cstdint>
#include <memory>

class ZELTCRS;

// One stock's intraday data kept between refreshes of the stock detail
// page: its chart header, its minute record set and its marker set, so the
// page can draw the chart at once on its return and then ask only for the
// minutes after the last one it holds. The entries live in the quote
// service's stockDataArray (at most two stocks, the older dropped first);
// nothing is stored on the device.
class kpLocalData : public ZELStockDataEntry {
public:
    kpLocalData() = default;

    const std::shared_ptr<stockSelf>& stock() const { return stock_; }
    void setStock(std::shared_ptr<stockSelf> stock) { stock_ = std::move(stock); }
    // Same code and same market.
    bool isEqualStock(const stockSelf* stock) const;

    // hqtm of the last minute held (HHMM), 0 without minutes.
    std::int16_t getLastTime() const;
    // The largest minute volume the chart reported; 999999999 until one
    // above 0 is known.
    std::int64_t getMaxVolume() const;
    // Keeps the larger of the held and the given volume.
    void setMaxVolume(std::int64_t volume);

    // Takes the header, or updates the held one: previous close and price
    // from the new one, the day's extremes kept. False for none.
    bool updataGoodsInfo(const std::shared_ptr<kpLineGoodsInfo>& info);
    // Takes the minutes of a first reply whole; later, appends the rows
    // after the last minute held. False when the given set's columns differ
    // from the held set's (count, names or types): the held minutes are then
    // dropped, and the caller forgets the entry and asks for the whole day.
    bool updataCurData(const std::shared_ptr<ZELTCRS>& set);
    // Takes a marker set ("get xxld"), or appends its rows to the held one.
    void setXXLDData(const std::shared_ptr<ZELTCRS>& set);

    const std::shared_ptr<ZELTCRS>& getCurData() const { return curData_; }
    const std::shared_ptr<kpLineGoodsInfo>& getGoodsInfo() const { return goodsInfo_; }
    const std::shared_ptr<ZELTCRS>& xxldData() const { return xxldData_; }

    // ---- The detail page's cache (ZELManager::stockDataArray)
    static constexpr std::size_t kMaxEntries = 2;
    // The stock's entry, or null.
    static std::shared_ptr<kpLocalData> entryFor(const stockSelf& stock);
    // A new entry for the stock, dropping the oldest when two are held.
    static std::shared_ptr<kpLocalData> makeEntry(std::shared_ptr<stockSelf> stock);
    static void dropEntry(const stockSelf& stock);
    static void clearEntries();
    // What the next intraday request asks for: the cached last minute and
    // largest volume, or the whole day (0 and 999999999) without an entry.
    struct Since {
        std::int16_t time;
        std::int64_t maxVolume;
    };
    static Since requestSince(const stockSelf& stock);

private:
    std::shared_ptr<stockSelf> stock_;
    std::shared_ptr<kpLineGoodsInfo> goodsInfo_;
    std::int64_t maxVolume_ = 0;
    std::shared_ptr<ZELTCRS> curData_;
    std::shared_ptr<ZELTCRS> xxldData_;
};
