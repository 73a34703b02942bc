/*
 * Composes the parameter texts for search, intraday, K-line, tick and current-quote requests. The
 * mini intraday and K-line factories take only the observer, so the caller has to fill the public
 * fields before makeURL runs; the other factories store what they are given. A stock is written as
 * code, dot and market, and market 99 also puts BK in front: 0475 becomes BK0475.99. Only the
 * K-line text depends on outside data, the "tech" parameter of the shared ZELMenuTree.
 */
#include "quote/ZELRequestsQuote.h"

#include "foundation/Format.h"
#include "quote/ZELMenuTree.h"

namespace {

using foundation::format;

// These labels are searched for byte by byte in the server's "tech" text, so they are data, not
// display strings: changing one makes its definition impossible to find. Numbers without a label,
// 0 and 1 among them, give a null pointer.
const char* indicatorLabel(std::int32_t ind) {
    switch (ind) {
    case 2:
        return "MACD指标";
    case 3:
        return "KDJ指标";
    case 4:
        return "RSI指标";
    case 5:
        return "WR指标";
    case 6:
        return "BOLL叠加";
    case 7:
        return "DMA指标";
    case 8:
        return "AROON指标";
    case 9:
        return "CCI指标";
    case 10:
        return "SAR叠加";
    default:
        return nullptr;
    }
}

// The definition of an indicator in the server's "tech" parameter: the text
// of the first "#"-separated piece holding the label, before the one
// separator character in front of the label.
std::optional<std::string> techDefinition(const std::string& value, const std::string& label) {
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find('#', start);
        if (end == std::string::npos) end = value.size();
        const std::string piece = value.substr(start, end - start);
        if (auto at = piece.find(label); at != std::string::npos) {
            // A piece that starts with its label has no definition.
            if (at == 0) return std::nullopt;
            // In "MACD|12|26|9,MACD指标" the label is at 13, so the first 12 bytes, "MACD|12|26|9",
            // are the answer. Exactly one byte is dropped, so the separator must be a single-byte
            // character.
            return piece.substr(0, at - 1);
        }
        // After the last piece end equals the size, so start moves past it and the loop stops. An
        // empty value is tried once, as an empty piece.
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<ZELRequest_Search> ZELRequest_Search::requestWithObserver(ZELQuoteObserver* observer,
                                                                          std::string stockCode) {
    auto r = std::make_shared<ZELRequest_Search>();
    r->setUp(observer);
    r->stockCode = std::move(stockCode);
    return r;
}

std::optional<std::string> ZELRequest_Search::makeURL() {
    // The offset is fixed at 0, so a search asks for the first matches only, and count sets how
    // many.
    return format("tc_mfuncno=31000&tc_sfuncno=10&type=%d&offset=0&count=%d&pattern=%@", type, count,
                  stockCode);
}

std::shared_ptr<ZELRequest_Simplekmins>
ZELRequest_Simplekmins::requestWithObserver(ZELQuoteObserver* observer) {
    auto r = std::make_shared<ZELRequest_Simplekmins>();
    r->setUp(observer);
    return r;
}

std::optional<std::string> ZELRequest_Simplekmins::makeURL() {
    if (market == 99)
        return format("tc_mfuncno=31000&tc_sfuncno=100&code=BK%@.%i&time=0&date=0&freq=1&maxvol=999999999",
                      strCode, market);
    return format("tc_mfuncno=31000&tc_sfuncno=100&code=%@.%i&time=0&date=0&freq=1&maxvol=999999999", strCode,
                  market);
}

std::shared_ptr<ZELRequest_kline> ZELRequest_kline::requestWithObserver(ZELQuoteObserver* observer) {
    auto r = std::make_shared<ZELRequest_kline>();
    r->setUp(observer);
    r->ind = -1;
    return r;
}

std::optional<std::string> ZELRequest_kline::makeURL() {
    std::string text = market == 99 ? format("tc_mfuncno=31000&tc_sfuncno=22&code=BK%@.%i", strCode, market)
                                    : format("tc_mfuncno=31000&tc_sfuncno=22&code=%@.%i", strCode, market);
    text += "&date=0";
    text += format("&type=%i", klnPeriod);
    text += format("&direct=%i", direct);
    text += format("&count=%i", count);
    // Default that stays in place when ind is negative or has no label, or when the "tech"
    // parameter or the definition is missing; the request still gets a usable text.
    std::string techname = "&techname=USEMA|3|5|10|30";
    const ZELParamInfo* tech = ZELMenuTree::shared().paramNamed("tech");
    if (tech && ind >= 0) {
        if (const char* label = indicatorLabel(ind)) {
            // With ind 2 and the definition "MACD|12|26|9" the result is
            // "&techname=USEMA|3|5|10|30:MACD|12|26|9".
            if (auto definition = techDefinition(tech->sys_conf_value, label))
                techname = format("&techname=USEMA|3|5|10|30:%@", *definition);
        }
    }
    text += techname;
    // Number 1 has no label, so techname is still the default here and the text ends in
    // "USEMA|3|5|10|30:AVOLMA|0".
    if (ind == 1) text += ":AVOLMA|0";
    return text;
}

// The count comes before the offset and both are plain integers, so swapped arguments compile.
std::shared_ptr<ZELRequest_StockCJMX>
ZELRequest_StockCJMX::requestWithObserver(ZELQuoteObserver* observer, std::string strCode,
                                          std::int32_t market, std::int32_t count, std::int32_t offset) {
    auto r = std::make_shared<ZELRequest_StockCJMX>();
    r->setUp(observer);
    r->strCode = std::move(strCode);
    r->market = market;
    r->offset = offset;
    r->count = count;
    return r;
}

std::optional<std::string> ZELRequest_StockCJMX::makeURL() {
    if (market == 99)
        return format("tc_mfuncno=31000&tc_sfuncno=39&code=BK%@.99&direct=1&count=%i&offset=%i", strCode,
                      count, offset);
    return format("tc_mfuncno=31000&tc_sfuncno=39&code=%@.%i&direct=1&count=%i&offset=%i", strCode, market,
                  count, offset);
}

std::shared_ptr<ZELRequest_StockCurData>
ZELRequest_StockCurData::requestWithObserver(ZELQuoteObserver* observer, std::string strCode,
                                             std::int32_t market) {
    auto r = std::make_shared<ZELRequest_StockCurData>();
    r->setUp(observer);
    r->strCode = std::move(strCode);
    r->market = market;
    return r;
}

std::optional<std::string> ZELRequest_StockCurData::makeURL() {
    if (market == 99) return format("tc_mfuncno=31000&tc_sfuncno=40&code=BK%@.99&date=0", strCode);
    return format("tc_mfuncno=31000&tc_sfuncno=40&code=%@.%i&date=0", strCode, market);
}

std::shared_ptr<ZELRequest_StockFschart>
ZELRequest_StockFschart::requestWithObserver(ZELQuoteObserver* observer, std::string strCode,
                                             std::int32_t market, std::int32_t time, std::int64_t maxVolumn) {
    auto r = std::make_shared<ZELRequest_StockFschart>();
    r->setUp(observer);
    r->strCode = std::move(strCode);
    r->market = market;
    // Narrowed to 16 bits: a time must lie between -32768 and 32767 to reach the text unchanged.
    r->stockTime = static_cast<std::int16_t>(time);
    r->maxVol = maxVolumn;
    return r;
}

std::optional<std::string> ZELRequest_StockFschart::makeURL() {
    // Built once so that both forms of the code end alike, then inserted as a value, not as part
    // of the format.
    const std::string tail = format("&time=%d&date=0&freq=1&maxvol=%lld", stockTime, maxVol);
    if (market == 99) return format("tc_mfuncno=31000&tc_sfuncno=1&code=BK%@.99%@", strCode, tail);
    return format("tc_mfuncno=31000&tc_sfuncno=1&code=%@.%i%@", strCode, market, tail);
}
