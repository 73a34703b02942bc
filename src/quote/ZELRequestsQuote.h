/*
 * Declares the market data requests, whose public fields makeURL turns into a parameter text at
 * the time of the call. ZELRequest_Simplekmins and ZELRequest_kline start with an empty code and
 * market 0, and the caller must set both before the text is built. Those two keep the base class's
 * answer for sendsConfigId, while the search, tick, current-quote and intraday requests override
 * it with true.
 */
#pragma once

#include "quote/ZELBaseRequest.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Search, mini intraday, K-line, ticks, current quote and intraday requests.

class ZELRequest_Search : public ZELBaseRequest {
public:
    std::string stockCode;
    // Neither count nor type is a factory argument; a caller who wants other values sets them
    // after creation.
    std::int32_t count = 100;
    std::int32_t type = 1;

    static std::shared_ptr<ZELRequest_Search> requestWithObserver(ZELQuoteObserver* observer,
                                                                  std::string stockCode);
    const char* keyName() const override { return "ZELRequestSearch"; }
    bool sendsConfigId() const override { return true; }
    std::optional<std::string> makeURL() override;
};

class ZELRequest_Simplekmins : public ZELBaseRequest {
public:
    std::string strCode;
    std::int32_t market = 0;

    static std::shared_ptr<ZELRequest_Simplekmins> requestWithObserver(ZELQuoteObserver* observer);
    const char* keyName() const override { return "ZELRequestSimplekmins"; }
    std::optional<std::string> makeURL() override;
};

class ZELRequest_kline : public ZELBaseRequest {
public:
    std::string strCode;
    std::int32_t market = 0;
    std::int32_t klnPeriod = 0;
    // Has to be set by the caller: left alone, the text asks for "count=0".
    std::int32_t count = 0;
    std::int32_t direct = 0;
    std::array<std::int32_t, 5> vargInd{};
    // Picks the addition to the moving averages: 1 appends AVOLMA, and 2 to 10 take a definition
    // from the "tech" parameter if it has one. Other values, such as the initial -1, add nothing.
    std::int32_t ind = -1;

    static std::shared_ptr<ZELRequest_kline> requestWithObserver(ZELQuoteObserver* observer);
    const char* keyName() const override { return "ZELRequestkline"; }
    std::int32_t* varg_ind() { return vargInd.data(); }
    std::optional<std::string> makeURL() override;
};

class ZELRequest_StockCJMX : public ZELBaseRequest {
public:
    std::string strCode;
    std::int32_t market = 0;
    // Sent as given beside the count, while the direction in this text is fixed at 1.
    std::int32_t offset = 0;
    std::int32_t count = 0;

    static std::shared_ptr<ZELRequest_StockCJMX> requestWithObserver(ZELQuoteObserver* observer,
                                                                     std::string strCode, std::int32_t market,
                                                                     std::int32_t count, std::int32_t offset);
    const char* keyName() const override { return "ZELRequestStockCJMX"; }
    bool sendsConfigId() const override { return true; }
    std::optional<std::string> makeURL() override;
};

class ZELRequest_StockCurData : public ZELBaseRequest {
public:
    std::string strCode;
    std::int32_t market = 0;

    static std::shared_ptr<ZELRequest_StockCurData>
    requestWithObserver(ZELQuoteObserver* observer, std::string strCode, std::int32_t market);
    const char* keyName() const override { return "ZELRequestStockCurData"; }
    bool sendsConfigId() const override { return true; }
    std::optional<std::string> makeURL() override;
};

class ZELRequest_StockFschart : public ZELBaseRequest {
public:
    std::string strCode;
    std::int32_t market = 0;
    std::int16_t stockTime = 0;
    // Holds 64 bits and is formatted with %lld, unlike the narrower numbers, so type and format
    // must change together.
    std::int64_t maxVol = 0;

    static std::shared_ptr<ZELRequest_StockFschart>
    requestWithObserver(ZELQuoteObserver* observer, std::string strCode, std::int32_t market,
                        std::int32_t time, std::int64_t maxVolumn);
    const char* keyName() const override { return "ZELRequestStockFschart"; }
    bool sendsConfigId() const override { return true; }
    std::optional<std::string> makeURL() override;
};
