#pragma once

#include <string>

// One row of the customer's positions, as the order forms keep them from a
// position query.
struct CCInfo {
    std::string secuid;  // shareholder account
    std::string stkcode; // stock code
    std::string stkname; // stock name
    std::string stkqty;  // quantity held

    bool operator==(const CCInfo&) const = default;
};
