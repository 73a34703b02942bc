#include "firmsim/counter/MarginAccount.h"

namespace firmsim::counter {

std::int64_t MarginAccount::financingDebt(const std::string& moneytype) const {
    std::int64_t owed = 0;
    for (const auto& contract : contracts)
        if (contract.kind == "0" && contract.moneytype == moneytype) owed += contract.amount - contract.repaidAmount;
    return owed;
}

std::int64_t MarginAccount::shortUsed() const {
    std::int64_t used = 0;
    for (const auto& contract : contracts)
        if (contract.kind == "1" && contract.quantity > 0)
            used += contract.amount * (contract.quantity - contract.repaidQty) / contract.quantity;
    return used;
}

std::int64_t MarginAccount::sharesOwed(const std::string& stkcode) const {
    std::int64_t owed = 0;
    for (const auto& contract : contracts)
        if (contract.kind == "1" && contract.stkcode == stkcode) owed += contract.quantity - contract.repaidQty;
    return owed;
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
    earlier.repaidAmount = 3800 * 1000;
    account.contracts.push_back(earlier);
    return account;
}

} // namespace firmsim::counter
