#pragma once

#include <cstdint>
#include <string>

// One shareholder account of the customer, as the trade login's reply lists
// them.
struct AccountInfo {
    std::string secuid;          // shareholder account number (reply field "secuid")
    std::string marketName;      // the market's display name ("~market")
    std::string secuName;        // the account holder's name ("name")
    std::string custid;          // customer number ("custid")
    std::int32_t marketCode = 0; // the counter's market code ("market"): 0 Shenzhen, 1 Shanghai, ...

    bool operator==(const AccountInfo&) const = default;
};
