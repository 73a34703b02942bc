#pragma once

#include "market/charts/kpSimpleMinute.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The mini chart's points in time order, handed out as kpSimpleMinute: each
// point's price, and its average only once some point's average differs
// from its price (a mini answer's never does): 4 bytes a point as a long
// answer's are drawn.
class kpSimpleMinutes {
public:
    std::size_t size() const { return prices_.size(); }
    bool empty() const { return prices_.empty(); }
    std::size_t capacity() const { return prices_.capacity(); }
    kpSimpleMinute operator[](std::size_t i) const { return {prices_[i], averaged_ ? averages_[i] : prices_[i]}; }
    kpSimpleMinute back() const { return (*this)[size() - 1]; }

    void reserve(std::size_t points) {
        prices_.reserve(points);
        if (averaged_) averages_.reserve(points);
    }
    void clear() {
        prices_.clear();
        averages_ = {};
        averaged_ = false;
    }
    // `count` points whose averages are their prices.
    void assignPrices(const std::int32_t* prices, std::size_t count) {
        prices_.assign(prices, prices + count);
        averages_ = {};
        averaged_ = false;
    }
    void push_back(const kpSimpleMinute& point) {
        if (!averaged_ && point.ival_average_price != point.ival_price) {
            averages_.reserve(prices_.capacity() > prices_.size() ? prices_.capacity() : prices_.size() + 1);
            averages_.assign(prices_.begin(), prices_.end());
            averaged_ = true;
        }
        prices_.push_back(point.ival_price);
        if (averaged_) averages_.push_back(point.ival_average_price);
    }

private:
    std::vector<std::int32_t> prices_;
    std::vector<std::int32_t> averages_; // while averaged_
    bool averaged_ = false;
};
