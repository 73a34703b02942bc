/*
 * Does the counter's money arithmetic in whole thousandths and looks up accounts and positions
 * inside a customer. heldCost is the common basis for changing a position: addShares and
 * takeShares both start from it, and averagePrice turns the new total into the price shown. The
 * lookups return pointers into the customer's own vectors, or null when nothing matches.
 */
#include "firmsim/counter/CounterModel.h"

#include <algorithm>

namespace firmsim::counter {

std::optional<Money> parseMoney(const std::string& text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    Money whole = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        // Checked before the next digit is added, which keeps whole below about 10^13, so the
        // later multiplication by 1000 fits in 64 bits.
        if (whole > 1'000'000'000'000) return std::nullopt;
        whole = whole * 10 + (text[i] - '0');
    }
    Money fraction = 0;
    int decimals = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // A fourth decimal is refused rather than rounded, even when it is a zero.
            if (++decimals > 3) return std::nullopt;
            fraction = fraction * 10 + (text[i] - '0');
        }
    }
    // Left-over characters refuse the text, as do "", "-" and "."; "5." and ".5" both pass.
    if (i != text.size() || (digits == 0 && decimals == 0)) return std::nullopt;
    // Brings the fraction to thousandths: "1.5" has fraction 5 after one decimal, which becomes
    // 500 and gives 1500.
    for (int d = decimals; d < 3; ++d)
        fraction *= 10;
    const Money value = whole * 1000 + fraction;
    return negative ? -value : value;
}

std::string formatMoney(Money value, int decimals) {
    decimals = decimals < 0 ? 0 : decimals > 3 ? 3 : decimals;
    const bool negative = value < 0;
    const Money magnitude = negative ? -value : value;
    Money scale = 1;
    for (int d = decimals; d < 3; ++d)
        scale *= 10;
    // Rounding the magnitude sends halves away from zero: 12345 with two decimals has scale 10 and
    // gives 1235, shown as "12.35", and -12345 gives "-12.35".
    const Money rounded = (magnitude + scale / 2) / scale; // in units of 10^-decimals
    Money unit = 1;
    for (int d = 0; d < decimals; ++d)
        unit *= 10;
    std::string text = std::to_string(rounded / unit);
    if (decimals > 0) {
        std::string fraction = std::to_string(rounded % unit);
        // The remainder loses its leading zeros as a number, so they are put back: 1205 splits
        // into 12 and 5 and reads "12.05".
        text += "." + std::string(std::size_t(decimals) - fraction.size(), '0') + fraction;
    }
    // An amount that rounds to nothing drops its sign: -4 with two decimals is "0.00".
    return negative && rounded ? "-" + text : text;
}

Money averagePrice(Money amount, std::int64_t quantity, int decimals) {
    if (quantity <= 0) return 0;
    Money step = 1; // thousandths per unit of the last decimal shown
    for (int d = std::clamp(decimals, 0, 3); d < 3; ++d)
        step *= 10;
    // One division covers both the quantity and the rounding step, so nothing is rounded twice.
    // For 10000 over 3 with two decimals the divisor is 30, the quotient 333 and the answer 3330,
    // still in thousandths.
    const Money divisor = quantity * step;
    const Money magnitude = amount < 0 ? -amount : amount;
    const Money rounded = (magnitude + divisor / 2) / divisor * step;
    return amount < 0 ? -rounded : rounded;
}

std::string marketName(std::int32_t market) {
    switch (market) {
    case kMarketShenzhenA: return "深A";
    case kMarketShanghaiA: return "沪A";
    case kMarketShenzhenB: return "深B";
    case kMarketShanghaiB: return "沪B";
    case kMarketTransferA: return "三板A";
    case kMarketTransferB: return "三板B";
    default: return "其他";
    }
}

std::string currencyName(const std::string& moneytype) {
    if (moneytype == "1") return "港币";
    if (moneytype == "2") return "美元";
    return "人民币";
}

int quoteMarketOf(std::int32_t market) {
    return market == kMarketShanghaiA || market == kMarketShanghaiB ? 2 : 1;
}

Money heldCost(const Position& position) {
    // The exact total wins over the rounded price: 3 shares bought for 10000 have a cost price of
    // 3333, which would give back only 9999.
    return position.paid.value_or(position.costPrice * position.quantity);
}

void addShares(Position& position, std::int64_t quantity, Money amount) {
    // Read before the quantity changes, because without paid the old cost is worked out from the
    // old quantity.
    const Money cost = heldCost(position) + amount;
    position.quantity += quantity;
    position.paid = cost;
    position.costPrice = averagePrice(cost, position.quantity);
}

Money takeShares(Position& position, std::int64_t quantity) {
    // Repeated sales lose nothing to rounding when paid is set: of 3 shares that cost 10000,
    // taking one at a time removes 3333, 3333 and finally 3334.
    const Money cost = heldCost(position);
    // Multiplied before it is divided, in a width the product always fits.
    const Money part = position.quantity > 0 ? Money(__int128(cost) * std::min(quantity, position.quantity) /
                                                     position.quantity)
                                             : 0;
    position.quantity -= quantity;
    // Without paid there is nothing to reduce, since the cost follows from the smaller quantity.
    if (position.paid) position.paid = cost - part;
    return part;
}

FundAccount* Customer::fundAccount(const std::string& fundid) {
    for (auto& fund : fundAccounts)
        if (fund.fundid == fundid) return &fund;
    return nullptr;
}

const ShareholderAccount* Customer::account(const std::string& secuid) const {
    for (const auto& a : accounts)
        if (a.secuid == secuid) return &a;
    return nullptr;
}

const ShareholderAccount* Customer::accountOf(std::int32_t market, std::int32_t secuidType) const {
    for (const auto& a : accounts)
        if (a.market == market && a.secuidType == secuidType) return &a;
    return nullptr;
}

std::int32_t Customer::accountType(const std::string& secuid) const {
    const ShareholderAccount* found = account(secuid);
    return found ? found->secuidType : 0;
}

Position* Customer::position(const std::string& secuid, const std::string& stkcode) {
    for (auto& p : positions)
        if (p.secuid == secuid && p.stkcode == stkcode) return &p;
    return nullptr;
}

Position& Customer::holding(const std::string& secuid, std::int32_t market, const std::string& stkcode,
                            const std::string& stkname) {
    if (Position* held = position(secuid, stkcode)) return *held;
    // Growing the vector may move its elements, so Position pointers and references obtained
    // earlier must not be used afterwards. paid stays unset, and the zeros make the new position
    // cost nothing.
    positions.push_back({secuid, market, stkcode, stkname, 0, 0, 0});
    return positions.back();
}

} // namespace firmsim::counter
