/*
 * Builds a five-level order book for a security at a given minute, computed from its arguments
 * without stored state. Prices are integers in thousandths, rounded to the tick; bookAt steps
 * outward from the last price and drops levels outside the daily limits.
 */
#include "firmsim/charts/DemoBook.h"

#include <algorithm>
#include <cmath>

namespace firmsim::demo {

namespace {

bool hasLimits(const Security& s) {
    return s.classId != 2 && s.market != 99;
}

// A number in [0, 1) that looks random but is fixed by its arguments.
double scatter(double a, double b) {
    const double x = std::sin(a * 91.3458 + b * 47.853) * 24634.6345;
    // Subtracting the floor also brings negatives into range: -0.3 becomes 0.7.
    return x - std::floor(x);
}

// The shares waiting at a level: more further out, scattered by minute,
// level and side, at least ten lots.
std::int64_t levelShares(const Security& s, int minute, int level, bool ask) {
    const double base = double(s.baseVolume) / 50.0;
    const double spread = 0.4 + 1.2 * scatter(minute + 0.17 * level, s.phase + (ask ? 3.1 : 7.7));
    const double depth = 1.0 + 0.2 * level;
    // Integer division cuts to whole lots of 100: 2470 becomes 2400.
    return std::max<std::int64_t>(1000, std::int64_t(base * spread * depth) / 100 * 100);
}

} // namespace

std::int64_t tickOf(int decimals) {
    return decimals >= 3 ? 1 : 10;
}

std::int64_t onTick(double price, int decimals) {
    const std::int64_t tick = tickOf(decimals);
    // With two decimals, 12.346 is 1234.6 ticks, rounded to 1235 and returned as 12350.
    return std::llround(price * 1000.0 / double(tick)) * tick;
}

std::int64_t limitUpOf(const Security& s, int decimals) {
    // Zero means no limit; bookAt relies on this.
    return hasLimits(s) ? onTick(s.prevClose * 1.1, decimals) : 0;
}

std::int64_t limitDownOf(const Security& s, int decimals) {
    return hasLimits(s) ? onTick(s.prevClose * 0.9, decimals) : 0;
}

Book bookAt(const Security& s, int minute, int decimals) {
    minute = std::clamp(minute, 0, 240);
    const std::int64_t tick = tickOf(decimals);
    const std::int64_t up = limitUpOf(s, decimals), down = limitDownOf(s, decimals);
    Book book;
    book.last = onTick(priceAt(s, minute), decimals);
    for (int n = 0; n < 5; ++n) {
        // The best bid is the last price itself and asks start one tick above, so the sides never
        // cross: 10000 gives bids 10000 to 9960, asks 10010 to 10050.
        const std::int64_t bid = book.last - tick * n;
        if (bid > 0 && bid >= down) book.bids[std::size_t(n)] = {bid, levelShares(s, minute, n, false)};
        const std::int64_t ask = book.last + tick * (n + 1);
        // With the last price at the upper limit, no ask is filled in.
        if (up == 0 || ask <= up) book.asks[std::size_t(n)] = {ask, levelShares(s, minute, n, true)};
    }
    return book;
}

} // namespace firmsim::demo
