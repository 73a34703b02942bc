/*
 * Fills the cash-management book with demo data and answers look-ups in it by walking its lists.
 * The products come first, because the contracts, orders and bookings copy their codes and names
 * from them. Dates are counted from the demo clock through demoDay, so the history stays recent
 * whatever day that clock shows.
 */
#include "firmsim/counter/CashManagementBook.h"

#include "firmsim/charts/DemoPricePath.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace firmsim::counter {

namespace {
constexpr const char* kDemoFund = "001210018888";
constexpr const char* kDemoShanghai = "A112233445";
} // namespace

std::string demoDay(int offsetDays) {
    // The eight hours are added before a UTC conversion, so the host's time zone plays no part:
    // 17:00 UTC already counts as the next day.
    const std::time_t t = demo::now() + 8 * 3600 + std::time_t(offsetDays) * 86400;
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &parts);
    return text;
}

CashManagementBook CashManagementBook::demo() {
    CashManagementBook book;
    book.products = {
        {"CL0007", "澄利通7天", 10, 7, "3.200", true, 365, kMarketShanghaiA},
        {"CL0014", "澄利通14天", 10, 14, "3.450", false, 0, kMarketShanghaiA},
        {"CL0030", "澄利通30天", 50, 30, "3.700", true, 180, kMarketShenzhenA},
    };
    // These refer into the products list, so it must not grow while they are in use.
    const auto& p7 = book.products[0];
    const auto& p14 = book.products[1];
    book.contracts = {
        {kDemoFund, kDemoShanghai, demoDay(-3), "L00001", p7.pdctcode, p7.pdctname, 30, 30 * kUnitPrice, p7.rate, true,
         demoDay(300), "", true},
        {kDemoFund, kDemoShanghai, demoDay(-6), "L00002", p14.pdctcode, p14.pdctname, 12, 12 * kUnitPrice, p14.rate,
         false, "", "", true},
    };
    // Two orders a day over the last month (none today).
    for (int day = 30; day >= 1; --day)
        for (int k = 0; k < 2; ++k) {
            const auto& p = k == 0 ? p7 : p14;
            // Quantities fall in 10..49: day 30 with k = 0 gives 10 + 210 % 40 = 20.
            const std::int64_t qty = 10 + (day * 7 + k * 3) % 40;
            char sno[16], time[16];
            // Numbers run from L00102 to L00161 without a repeat, as each day takes two.
            std::snprintf(sno, sizeof sno, "L%05d", 100 + day * 2 + k);
            std::snprintf(time, sizeof time, "%02d%02d00", 9 + k * 4, (day * 11) % 60);
            book.orders.push_back({kDemoFund, sno, demoDay(-day), time, p.pdctcode, p.pdctname, "买入", qty,
                                   qty * kUnitPrice});
        }
    // Both bookings name L00009, which no contract above has, so the next contract becomes L00010.
    book.bookings.push_back({kDemoFund, "Y00001", demoDay(-2), p14.pdctcode, p14.pdctname, "预约提前购回",
                             demoDay(-1), "L00009", 5});
    book.bookings.push_back({kDemoFund, "Y00002", demoDay(-2), p14.pdctcode, p14.pdctname, "取消预约", demoDay(-1),
                             "L00009", 5});
    return book;
}

std::string CashManagementBook::nextContractCode() const {
    long last = 0;
    auto see = [&](const std::string& code) {
        // Codes of another form are passed over, which also keeps stol to five digits. An empty
        // book yields L00001.
        if (code.size() == 6 && code[0] == 'L' && code.find_first_not_of("0123456789", 1) == std::string::npos)
            last = std::max(last, std::stol(code.substr(1)));
    };
    for (const auto& c : contracts) see(c.matchcode);
    for (const auto& b : bookings) see(b.matchcode);
    char code[24]; // room for any long the format could take
    std::snprintf(code, sizeof code, "L%05ld", last + 1);
    return code;
}

const CashManagementProduct* CashManagementBook::product(const std::string& pdctcode) const {
    for (const auto& p : products)
        if (p.pdctcode == pdctcode) return &p;
    return nullptr;
}

// All three keys must match and the contract must still be open; a repurchased one gives null. The
// pointer allows changes in place, but holds only until the list grows.
CashManagementContract* CashManagementBook::contract(const std::string& fundid, const std::string& matchcode,
                                                     const std::string& orderdate) {
    for (auto& c : contracts)
        if (c.open && c.fundid == fundid && c.matchcode == matchcode && c.orderdate == orderdate) return &c;
    return nullptr;
}

} // namespace firmsim::counter
