#pragma once

#include <string>

// One bank link of a fund account, as the bank-transfer pages read it from
// their bank-link query.
struct FundTransferInfo {
    std::string bankcode;
    std::string bankname;
    std::string moneytype;    // currency code: "0" yuan, "1" Hong Kong dollar, "2" US dollar
    std::string banktrantype; // bank transfer type
    std::string fundpwdflag;  // the fund password is asked for
    std::string bankpwdflag;  // the bank password is asked for
    std::string fundid;       // fund account
    std::string fundseq;      // fund account sequence; "0" marks the main fund account

    // The same link: bank code, currency, transfer type and fund account
    // agree (name, flags and sequence are not compared).
    bool isEqualByObject(const FundTransferInfo& other) const {
        return bankcode == other.bankcode && moneytype == other.moneytype &&
               banktrantype == other.banktrantype && fundid == other.fundid;
    }
};
