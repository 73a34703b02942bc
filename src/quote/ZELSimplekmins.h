#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

// One point of a mini intraday chart: its time, price and average price,
// the magnification the three 64-bit values are scaled by, and the
// previous close.
struct ZELSimplekmin {
    ZELSimplekmin() = default;
    ZELSimplekmin(std::int32_t time, std::int64_t priceValue, std::int64_t avgPriceValue,
                  std::int32_t magnification, std::int64_t closeValue)
        : time(time), magnification(magnification), priceValue(priceValue), avgPriceValue(avgPriceValue),
          closeValue(closeValue) {}

    std::int32_t time = 0;
    std::int32_t magnification = 0;
    std::int64_t priceValue = 0;
    std::int64_t avgPriceValue = 0;
    std::int64_t closeValue = 0;
};

// The mini intraday points of a quote row, in time order, handed out as
// whole points. A mini answer's points differ only in time and price (the
// average is the price; magnification and close are the answer's): such a
// list keeps a point in 8 bytes while its prices fit 32 bits (12 bytes
// after; 4 less while every time is 0), and the rest once. A point that differs in more turns the list
// into whole points, so that every point reads back as it was put in.
class ZELSimplekmins {
public:
    // What a point of a mini answer's list holds at the most.
    static constexpr std::size_t kPointBytes = sizeof(std::int32_t) + sizeof(std::int64_t);

    ZELSimplekmins() = default;
    ZELSimplekmins(std::initializer_list<ZELSimplekmin> points);

    // The scale of the points that follow by append.
    void setScale(std::int32_t magnification, std::int64_t closeValue);
    // A point at the scale set: its average is its price.
    void append(std::int32_t time, std::int64_t priceValue) {
        if (whole_) {
            points_.emplace_back(time, priceValue, priceValue, magnification_, close_);
            return;
        }
        if (!widePrices_ && std::int32_t(priceValue) != priceValue) widen();
        if (!timed_ && time != 0) giveTimes();
        if (timed_) times_.push_back(time);
        if (!widePrices_)
            narrow_.push_back(std::int32_t(priceValue));
        else
            wide_.push_back(priceValue);
    }
    // Appends `count` points of time 0 at the scale set, point i's price
    // price(i): as append(0, price(i)) for each, the list's kind chosen once
    // while the prices fit.
    template <class Price>
    void appendUntimed(std::size_t count, Price price) {
        std::size_t i = 0;
        if (!whole_ && !timed_ && !widePrices_) {
            narrow_.reserve(narrow_.size() + count);
            for (; i < count; ++i) {
                const std::int64_t v = price(i);
                if (std::int32_t(v) != v) break;
                narrow_.push_back(std::int32_t(v));
            }
        }
        for (; i < count; ++i)
            append(0, price(i));
    }
    void push_back(const ZELSimplekmin& point);
    void reserve(std::size_t points);
    void clear();

    std::size_t size() const { return whole_ ? points_.size() : widePrices_ ? wide_.size() : narrow_.size(); }
    bool empty() const { return size() == 0; }
    ZELSimplekmin operator[](std::size_t i) const {
        if (whole_) return points_[i];
        const std::int64_t price = priceValue(i);
        return ZELSimplekmin(timed_ ? times_[i] : 0, price, price, magnification_, close_);
    }
    ZELSimplekmin front() const { return (*this)[0]; }
    ZELSimplekmin back() const { return (*this)[size() - 1]; }
    // Point i's price and average without making the point.
    std::int64_t priceValue(std::size_t i) const {
        return whole_ ? points_[i].priceValue : widePrices_ ? wide_[i] : narrow_[i];
    }
    std::int64_t avgPriceValue(std::size_t i) const { return whole_ ? points_[i].avgPriceValue : priceValue(i); }
    // The prices back to back, each its point's average too, while the
    // points differ only in time and price and every price fits 32 bits;
    // null otherwise (read each point).
    const std::int32_t* narrowPrices() const { return whole_ || widePrices_ ? nullptr : narrow_.data(); }

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ZELSimplekmin;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ZELSimplekmin;
        const_iterator() = default;
        const_iterator(const ZELSimplekmins* list, std::size_t i) : list_(list), i_(i) {}
        ZELSimplekmin operator*() const { return (*list_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }

    private:
        const ZELSimplekmins* list_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    // Turns the list into whole points.
    void makeWhole();
    // Holds the prices in 64 bits from now on.
    void widen();
    // Holds each point's time from now on (the points before at 0).
    void giveTimes();

    // While the points differ only in time and price: each point's price
    // (narrow_ while every price fits 32 bits, else wide_), its time (none
    // held while every time is 0, as without a time column) and the scale
    // of all. Once whole: every point in points_.
    bool whole_ = false;
    bool widePrices_ = false;
    bool timed_ = false;
    std::vector<std::int32_t> times_;
    std::vector<std::int32_t> narrow_;
    std::vector<std::int64_t> wide_;
    std::vector<ZELSimplekmin> points_;
    std::int32_t magnification_ = 0;
    std::int64_t close_ = 0;
};
