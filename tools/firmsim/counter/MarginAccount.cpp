/*
 * Works out debts, remaining credit and repayments by walking one list of contracts, with no
 * running totals to keep in step. Orders append a contract when placed, and its amount, quantity
 * and committed fields drive the sums here. Repayments walk the same list from the front, so its
 * order decides which debt is paid first. The demo account at the end seeds the list with one
 * partly repaid financing contract.
 */
#include "firmsim/counter/MarginAccount.h"

#include <algorithm>

namespace firmsim::counter {

std::int64_t MarginAccount::financingDebt(const std::string& moneytype) const {
    std::int64_t owed = 0;
    for (const auto& contract : contracts)
        if (contract.kind == "0" && contract.moneytype == moneytype) owed += contract.amount - contract.repaidAmount;
    return owed;
}

// A contract uses its unfilled hold plus the sale value of the shares still owed. With amount
// 30000000, quantity 1000 and 400 returned, the second part is 30000000 * 600 / 1000 = 18000000.
std::int64_t MarginAccount::shortUsed() const {
    std::int64_t used = 0;
    for (const auto& contract : contracts) {
        if (contract.kind != "1") continue;
        used += contract.committed;
        // A contract whose order has no fills yet has quantity 0, which would divide by zero
        // below.
        if (contract.quantity > 0)
            used += contract.amount * (contract.quantity - contract.repaidQty) / contract.quantity;
    }
    return used;
}

std::int64_t MarginAccount::financingAvailable() const {
    std::int64_t committed = 0;
    for (const auto& contract : contracts)
        if (contract.kind == "0") committed += contract.committed;
    return financingLimit - financingDebt() - committed;
}

// The pointer goes into the contracts vector, so adding or removing contracts can invalidate it;
// null when no number matches.
CreditContract* MarginAccount::contract(const std::string& sno) {
    for (auto& contract : contracts)
        if (contract.sno == sno) return &contract;
    return nullptr;
}

std::int64_t MarginAccount::sharesOwed(const std::string& stkcode) const {
    std::int64_t owed = 0;
    for (const auto& contract : contracts)
        if (contract.kind == "1" && contract.stkcode == stkcode) owed += contract.quantity - contract.repaidQty;
    return owed;
}

// Adds to *freed without clearing it, so the caller sets the starting value.
std::int64_t MarginAccount::returnShares(const std::string& stkcode, std::int64_t quantity, std::int64_t* freed) {
    std::int64_t taken = 0;
    for (auto& contract : contracts) {
        if (taken >= quantity) break;
        if (contract.kind != "1" || contract.stkcode != stkcode) continue;
        const std::int64_t owed = contract.quantity - contract.repaidQty;
        const std::int64_t part = std::min(quantity - taken, owed);
        if (part <= 0) continue;
        // Dividing by the shares still owed, before repaidQty moves, lets the last return release
        // whatever rounding left. Proceeds of 10 on 3 shares returned singly free 3, 3 and 4.
        const std::int64_t released = contract.proceeds * part / owed;
        contract.proceeds -= released;
        if (freed) *freed += released;
        contract.repaidQty += part;
        taken += part;
    }
    return taken;
}

// A dry run of returnShares: the same walk and rounding, changing nothing. The two must stay alike
// for a forecast to match what a return frees.
std::int64_t MarginAccount::proceedsFor(const std::string& stkcode, std::int64_t quantity) const {
    std::int64_t taken = 0, freed = 0;
    for (const auto& contract : contracts) {
        if (taken >= quantity) break;
        if (contract.kind != "1" || contract.stkcode != stkcode) continue;
        const std::int64_t owed = contract.quantity - contract.repaidQty;
        const std::int64_t part = std::min(quantity - taken, owed);
        if (part <= 0) continue;
        freed += contract.proceeds * part / owed;
        taken += part;
    }
    return freed;
}

std::int64_t MarginAccount::heldProceeds(const std::string& stkcode) const {
    std::int64_t held = 0;
    for (const auto& contract : contracts)
        if (contract.kind == "1" && contract.stkcode == stkcode && contract.open()) held += contract.proceeds;
    return held;
}

std::int64_t MarginAccount::repayFinancing(std::int64_t amount, const std::string& moneytype) {
    std::int64_t taken = 0;
    for (auto& contract : contracts) {
        if (taken >= amount) break;
        if (contract.kind != "0" || contract.moneytype != moneytype) continue;
        // A fully repaid contract gives 0 here and is passed over.
        const std::int64_t part = std::min(amount - taken, contract.amount - contract.repaidAmount);
        contract.repaidAmount += part;
        taken += part;
    }
    return taken;
}

MarginAccount demoMarginAccount() {
    MarginAccount account;
    account.financingLimit = 500000 * 1000;
    account.shortLimit = 300000 * 1000;
    account.shortSellable = {{"600114", 70}, {"600100", 65}};
    // Last month's financing buy of 1000 江临银行, partly repaid.
    CreditContract earlier;
    earlier.sno = "900001";
    earlier.opendate = "20261112";
    earlier.kind = "0";
    earlier.secuid = "E055667788";
    earlier.market = 1;
    earlier.stkcode = "600114";
    earlier.stkname = "江临银行";
    earlier.quantity = 1000;
    earlier.amount = 18800 * 1000;
    // Leaves 15000000 owed, so financingAvailable starts at 485000000.
    earlier.repaidAmount = 3800 * 1000;
    account.contracts.push_back(earlier);
    return account;
}

} // namespace firmsim::counter
