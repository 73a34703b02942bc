#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the trade menus hand to the pages they open on a jump or a quick
// trade. The pages live in the screen folders; each implements the hook that
// concerns it, and the menus find it on the page they built (a page without
// it simply opens empty).

// The order forms: a code to fill in (and ask the stock information for),
// with the account and quantity of a position row, or a quick trade's price.
class TradeStockCodeTarget {
public:
    virtual ~TradeStockCodeTarget() = default;
    virtual void setStockCode(const std::string& code) {}
    virtual void setStockCode(const std::string& code, const std::string& account, const std::string& quantity) {
        setStockCode(code);
    }
    virtual void setQuickTradeWithCode(const std::string& code, const std::optional<std::string>& price) {}
};

// The open-end fund container: 0 opens "基金申购", 1 "基金认购", filled with
// the fund's code and TA code.
class TradeFundCodeTarget {
public:
    virtual ~TradeFundCodeTarget() = default;
    virtual void fundConvertType(std::int32_t type, const std::string& code, const std::string& taCode) {}
};

// The positions page: whether its rows offer the cost-price change.
class TradePositionsTarget {
public:
    virtual ~TradePositionsTarget() = default;
    virtual void setM_hasChangePriceFun(bool on) {}
};
