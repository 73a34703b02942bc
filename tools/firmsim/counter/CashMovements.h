#pragma once

#include "firmsim/counter/CounterModel.h"

#include <string>

// Cash that moves outside a deal leaves a line on the customer's statement
// (500/54): call this right after the fund account's balance has changed.
namespace firmsim::counter {

// Books `amount` (positive in, negative out) of a currency on the fund
// account under a business name, with the balance it left.
void recordCashMovement(Customer& customer, const FundAccount& fund, const std::string& moneytype,
                        const std::string& business, Money amount);

} // namespace firmsim::counter
