#pragma once

#include "firmsim/DemoData.h"

#include <array>
#include <cstdint>

namespace firmsim::demo {

// The order book of a demo security: five bid and five ask levels around
// its price now, the one book behind every screen that shows levels (the
// stock page's five levels, the order forms' panel) and behind the trade
// counter's fills. Prices are thousandths of a yuan, on the security's
// price tick; volumes are shares (whole lots of 100).
//
// The last deal was at the best bid and the best offer is one tick above
// it; each further level is one tick further out. The exchange takes no
// price beyond the day's limits, so a level past a limit is empty (price
// and volume 0). The book is the market's: it is made afresh each session
// minute from the price path, and the customer's own orders do not change
// it.
struct BookLevel {
    std::int64_t price = 0;  // thousandths; 0 for an empty level
    std::int64_t shares = 0; // 0 for an empty level
};

struct Book {
    std::int64_t last = 0;         // the latest deal's price, thousandths
    std::array<BookLevel, 5> bids; // best (highest) first
    std::array<BookLevel, 5> asks; // best (lowest) first
};

// The tick of a price with these decimals (3 for funds and bonds, else 2),
// in thousandths.
std::int64_t tickOf(int decimals);
// A price in thousandths, on the tick of these decimals.
std::int64_t onTick(double price, int decimals);
// The day's limits: the previous close up and down 10 per cent, on the
// tick; indices and sectors have none (0).
std::int64_t limitUpOf(const Security& s, int decimals);
std::int64_t limitDownOf(const Security& s, int decimals);

// The book at a session minute (0 to 240), its prices at these decimals.
Book bookAt(const Security& s, int minute, int decimals);

} // namespace firmsim::demo
