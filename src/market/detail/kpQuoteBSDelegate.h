#pragma once

#include <string>

// Takes a quick buy or sell at a price the user touched (the stock detail
// page, which opens the trade tab with it).
class kpQuoteBSDelegate {
public:
    virtual ~kpQuoteBSDelegate() = default;
    virtual void quickBuy(const std::string& price) {}
    virtual void quickSell(const std::string& price) {}
};
