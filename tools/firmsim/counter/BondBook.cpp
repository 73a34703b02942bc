/*
 * Keeps the bond side of the demo counter: repos, pledging bonds and taking them back, converting
 * bonds into shares and selling them back to the issuer. placeBondOrder checks a ticket, moves
 * cash, holdings and pledges, and records an order that is filled at once, while bondMaxQuantity
 * tells how much a ticket may ask for. Pledged bonds give standard bonds at their ratio and
 * financing repos use them up, so both functions rest on the balances of CustomerBonds. That state
 * lives in a side book of the counter, made on first use.
 */
#include "firmsim/counter/BondBook.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace firmsim::counter {

namespace {

constexpr const char* kBookName = "bond";
constexpr Money kFaceValue = 100000; // 100 yuan per 张, in thousandths
// A lot is 10 张 of 100 yuan, so repos go in steps of 1000 yuan.
constexpr std::int64_t kRepoLot = 10;

BondBook demoBook() {
    // Pledges are keyed by shareholder account and bond code. At a ratio of 0.98 these 200 give
    // 196 standard bonds.
    BondBook book;
    // 张明 has pledged part of his treasury bonds already.
    book.customers["001288880001"].pledged[{"A112233445", "019666"}] = 200;
    return book;
}

// yyyyMMdd days after a yyyyMMdd date.
std::string daysAfter(const std::string& date, int days) {
    // The date must be eight digits, as std::stoi throws on text that is not a number. The day may
    // run past the end of the month, because timegm carries it over: 20240131 plus 1 is January 32
    // and comes out as 20240201.
    std::tm parts{};
    parts.tm_year = std::stoi(date.substr(0, 4)) - 1900;
    parts.tm_mon = std::stoi(date.substr(4, 2)) - 1;
    parts.tm_mday = std::stoi(date.substr(6, 2)) + days;
    parts.tm_hour = 12;
    const std::time_t t = timegm(&parts);
    std::tm out{};
    gmtime_r(&t, &out);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &out);
    return text;
}

// Records a business carried out at once: the order, filled; its deals
// are the caller's.
const Order& filledOrder(Counter& counter, Customer& customer, FundAccount& fund, const OrderTicket& ticket,
                         const DemoBond& bond) {
    Order& order = placeFilledOrder(counter, customer, fund, ticket, bond.security.name);
    order.stkcode = bond.security.code;
    return order;
}

// The same with its one deal, at a price for an amount.
std::string record(Counter& counter, Customer& customer, FundAccount& fund, const OrderTicket& ticket,
                   const DemoBond& bond, Money price, Money amount) {
    // The amount is passed in because it is not always price times quantity: a repo's price is an
    // interest rate, and a pledge moves no money at all.
    const Order& order = filledOrder(counter, customer, fund, ticket, bond);
    bookDeal(counter, customer, order, price, order.quantity, amount);
    return order.ordersno;
}

std::int64_t heldAvailable(const Customer& customer, const std::string& secuid, const std::string& code) {
    return maxSellQuantity(customer, secuid, code);
}

// A conversion: the bonds go with what was paid for them. Their face value
// buys whole shares at the conversion price and the rest is paid in cash,
// so the shares cost what the bonds did less that cash. Its deals are the
// two legs, the bonds out and the shares in, each with what it cost.
std::string convert(Counter& counter, Customer& customer, FundAccount& fund, const OrderTicket& ticket,
                    const DemoBond& bond, Position& held) {
    // takeShares gives back what the bonds taken had cost, which is the basis for the cost of the
    // new shares.
    const Money paid = takeShares(held, ticket.quantity);
    held.available -= ticket.quantity;
    const std::int32_t market = held.market; // held is not to be used once a position is opened
    const Money face = ticket.quantity * kFaceValue;
    // The division drops the part of a share that the face value can't pay for. At a conversion
    // price of 12.300 yuan, one 张 (100000) gives 8 shares for 98400 and 1600 back in cash; had the
    // bond cost 121300, the shares would cost 119700.
    const std::int64_t shares = face / bond.conversionPrice;
    const Money change = face - shares * bond.conversionPrice;
    // Cash back above what the bonds had cost would make the cost negative, so it stops at zero.
    const Money sharesCost = std::max<Money>(0, paid - change);
    Cash& cash = fund.cash["0"];
    cash.balance += change;
    cash.available += change;
    const demo::Security* stock = findSecurity(bond.stockCode);
    const std::string stockName = stock ? stock->name : bond.stockCode;
    const Order& order = filledOrder(counter, customer, fund, ticket, bond);
    // The cash paid out goes with the bond leg alone; the share leg carries 0, so it is not
    // counted twice.
    bookLeg(counter, customer, order, bond.security.code, bond.security.name, ticket.quantity, paid, change);
    if (shares > 0) {
        Position& into = customer.holding(ticket.secuid, market, bond.stockCode, stockName);
        addShares(into, shares, sharesCost);
        into.available += shares;
        bookLeg(counter, customer, order, bond.stockCode, stockName, shares, sharesCost, 0);
    }
    return order.ordersno;
}

} // namespace

const std::vector<DemoBond>& demoBonds() {
    using Kind = DemoBond::Kind;
    // Built once and kept for the whole run, so the pointers from findBond stay valid. After the
    // security come the kind, the days of a repo, the standard ratio, the share's code, the
    // conversion price and the put price, both prices in thousandths of a yuan.
    static const std::vector<DemoBond> bonds = {
        {{"204001", 2, 106, "GC001", 2.150, 0.8, 9000000}, Kind::Repo, 1, 0, "", 0, 0},
        {{"131810", 1, 106, "R-001", 2.080, 1.6, 7000000}, Kind::Repo, 1, 0, "", 0, 0},
        {{"019666", 2, 104, "22国债06", 100.250, 2.2, 40000}, Kind::Treasury, 0, 0.98, "", 0, 0},
        {{"113050", 2, 105, "华辰转债", 121.300, 0.5, 120000}, Kind::Convertible, 0, 0, "600100", 10000, 100300},
        {{"127021", 1, 105, "北岳转债", 115.600, 1.9, 90000}, Kind::Convertible, 0, 0, "002111", 12500, 100300},
    };
    return bonds;
}

// Null means that the code is not one of the demo bonds.
const DemoBond* findBond(const std::string& code) {
    for (const auto& bond : demoBonds())
        if (bond.security.code == code) return &bond;
    return nullptr;
}

std::int64_t CustomerBonds::standardBalance(const std::string& secuid) const {
    double standard = 0;
    for (const auto& [key, quantity] : pledged)
        if (key.first == secuid)
            if (const DemoBond* bond = findBond(key.second)) standard += double(quantity) * bond->standardRatio;
    // The fractions of the different bonds are added up first and cut once at the end. The small
    // addend keeps a sum that should be 196 but lands a hair below it from being cut to 195.
    return std::int64_t(std::floor(standard + 1e-9));
}

std::int64_t CustomerBonds::standardUsed(const std::string& secuid) const {
    std::int64_t used = 0;
    // Lending repos are left out, as they tie up cash and not standard bonds.
    for (const auto& repo : repos)
        if (repo.financing && repo.secuid == secuid) used += repo.quantity;
    return used;
}

std::int64_t CustomerBonds::standardAvailable(const std::string& secuid) const {
    return std::max<std::int64_t>(0, standardBalance(secuid) - standardUsed(secuid));
}

BondBook& BondBook::of(Counter& counter) {
    // The slot starts out empty and is filled with the demo pledges on the first call. The cast
    // relies on nothing else being stored under this name.
    auto& slot = counter.sideBooks()[kBookName];
    if (!slot) slot = std::make_shared<BondBook>(demoBook());
    return *static_cast<BondBook*>(slot.get());
}

// "0n" pledges bonds, "0p" takes them back, "G" converts and "H" sells back to the issuer. Repos
// use "B" and "S" and are not among these.
bool isBondBusiness(const std::string& bsflag) {
    return bsflag == "0n" || bsflag == "0p" || bsflag == "G" || bsflag == "H";
}

std::int64_t bondMaxQuantity(Counter& counter, Customer& customer, FundAccount& fund, const std::string& secuid,
                             const DemoBond& bond, const std::string& bsflag) {
    CustomerBonds& bonds = BondBook::of(counter).of(customer);
    if (bond.kind == DemoBond::Kind::Repo) {
        // Rounded down to whole lots: 196 standard bonds allow a financing repo of 190.
        if (bsflag == "B") return bonds.standardAvailable(secuid) / kRepoLot * kRepoLot;
        // Lending is bounded by cash, at 1000 yuan a lot: 25500 yuan covers 25 lots, or 250.
        return fund.cash["0"].available / (kFaceValue * kRepoLot) * kRepoLot;
    }
    if (bsflag == "0n") return bond.standardRatio > 0 ? heldAvailable(customer, secuid, bond.security.code) : 0;
    if (bsflag == "0p") {
        // Looking the key up with find keeps a mere question from adding an empty pledge to the
        // book.
        const auto at = bonds.pledged.find({secuid, bond.security.code});
        return at == bonds.pledged.end() ? 0 : at->second;
    }
    if (bsflag == "G" || bsflag == "H")
        return bond.kind == DemoBond::Kind::Convertible ? heldAvailable(customer, secuid, bond.security.code) : 0;
    return 0;
}

// Returns the order number, or an empty string with the reason in error, which may be null. Repos
// are finished in their own branch; the four bond businesses follow and share the limit from
// bondMaxQuantity. Refusals come before any cash or holding is changed.
std::string placeBondOrder(Counter& counter, Customer& customer, FundAccount& fund, const OrderTicket& ticket,
                           const DemoBond& bond, std::string* error) {
    auto refuse = [&](const char* message) {
        if (error) *error = message;
        return std::string();
    };
    const ShareholderAccount* account = customer.account(ticket.secuid);
    // The account must belong to the market the bond trades in, and the ticket must name that same
    // market.
    if (!account || account->market != tradeMarketOf(bond.security) || ticket.market != account->market)
        return refuse("股东账号不存在");
    if (ticket.quantity <= 0) return refuse("委托数量不正确");
    CustomerBonds& bonds = BondBook::of(counter).of(customer);
    Cash& cash = fund.cash["0"];
    const std::string& code = bond.security.code;

    if (bond.kind == DemoBond::Kind::Repo) {
        if (ticket.bsflag != "B" && ticket.bsflag != "S") return refuse("委托方式不正确");
        if (ticket.price <= 0) return refuse("回购利率不正确");
        if (ticket.quantity % kRepoLot != 0) return refuse("回购数量必须是10的整数倍");
        const bool financing = ticket.bsflag == "B";
        // The cash follows from the face value, since the ticket's price is the rate: a quantity
        // of 100 moves 10000 yuan. "B" brings the cash in against standard bonds, "S" lends it
        // out.
        const Money amount = ticket.quantity * kFaceValue;
        if (financing && ticket.quantity > bonds.standardAvailable(ticket.secuid)) return refuse("标准券可用数量不足");
        if (!financing && amount > cash.available) return refuse("可用资金不足");
        const Money change = financing ? amount : -amount;
        cash.balance += change;
        cash.available += change;
        const std::string ordersno = record(counter, customer, fund, ticket, bond, ticket.price, amount);
        const std::string today = demoDate();
        // The repo is noted after its order because it carries the order's number. From here on a
        // financing one lowers standardAvailable for its account.
        bonds.repos.push_back({ordersno, today, daysAfter(today, bond.repoDays), ticket.secuid, code,
                               bond.security.name, financing, ticket.quantity, ticket.price, amount});
        return ordersno;
    }

    if (ticket.bsflag == "B" || ticket.bsflag == "S") return refuse("委托方式不正确");
    if (!isBondBusiness(ticket.bsflag)) return refuse("委托方式不正确");
    const std::int64_t most = bondMaxQuantity(counter, customer, fund, ticket.secuid, bond, ticket.bsflag);
    // An unsuitable bond also has a limit of 0, so these tests stand before the quantity test to
    // give the real reason instead of a shortage.
    if (ticket.bsflag == "0n" && bond.standardRatio <= 0) return refuse("该债券不能质押入库");
    if ((ticket.bsflag == "G" || ticket.bsflag == "H") && bond.kind != DemoBond::Kind::Convertible)
        return refuse("该债券不是可转债");
    if (ticket.quantity > most) return refuse(ticket.bsflag == "0p" ? "质押库数量不足" : "可用数量不足");

    Position& held = customer.holding(ticket.secuid, account->market, code, bond.security.name);
    if (ticket.bsflag == "G") return convert(counter, customer, fund, ticket, bond, held);
    if (ticket.bsflag == "H") {
        // The issuer pays its put price for each 张.
        takeShares(held, ticket.quantity);
        held.available -= ticket.quantity;
        const Money amount = ticket.quantity * bond.putPrice;
        cash.balance += amount;
        cash.available += amount;
        return record(counter, customer, fund, ticket, bond, bond.putPrice, amount);
    }
    // Pledged bonds leave the holding and count towards the standard balance; no cash changes
    // hands.
    if (ticket.bsflag == "0n") {
        takeShares(held, ticket.quantity);
        held.available -= ticket.quantity;
        bonds.pledged[{ticket.secuid, code}] += ticket.quantity;
    } else {
        auto& pledged = bonds.pledged[{ticket.secuid, code}];
        pledged -= ticket.quantity;
        // The pledge is lowered first so that the balance can be worked out as it would be, and is
        // put back if open financing repos need more. With 200 pledged at 0.98 and 100 in use,
        // taking back 100 leaves 98 and is refused, while taking back 97 leaves 100 and passes.
        if (bonds.standardBalance(ticket.secuid) < bonds.standardUsed(ticket.secuid)) {
            pledged += ticket.quantity;
            return refuse("标准券已被回购占用");
        }
        // Bonds back from the pledge come at the holding's cost price.
        addShares(held, ticket.quantity, ticket.quantity * held.costPrice);
        held.available += ticket.quantity;
    }
    // Pledging and releasing are recorded with an amount of 0, as they are not paid for.
    return record(counter, customer, fund, ticket, bond, ticket.price, 0);
}

} // namespace firmsim::counter
