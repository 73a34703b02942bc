/*
 * Appends one line to the customer's cash movements, stamped with the demo clock, the number of
 * deals so far and the balance found at that moment, or 0 when the account has no entry for the
 * currency.
 */
#include "firmsim/counter/CashMovements.h"

#include "firmsim/counter/StockOrders.h"

namespace firmsim::counter {

void recordCashMovement(Customer& customer, const FundAccount& fund, const std::string& moneytype,
                        const std::string& business, Money amount) {
    const auto cash = fund.cash.find(moneytype);
    CashMovement movement;
    movement.date = demoDate();
    movement.time = demoTime();
    movement.fundid = fund.fundid;
    movement.moneytype = moneytype;
    movement.business = business;
    movement.amount = amount;
    movement.balanceAfter = cash == fund.cash.end() ? 0 : cash->second.balance;
    movement.dealsBefore = customer.deals.size();
    customer.cashMovements.push_back(std::move(movement));
}

} // namespace firmsim::counter
