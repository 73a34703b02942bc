#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The account a trade login remembers on the device when the customer
// leaves the remember switch on: one record for ordinary trading (mode 1)
// and one for margin trading (any other mode, the login passes 2), sealed
// under the device key in the user-defaults store.
struct TradeAccount {
    char cAccountType = 'Z';   // the account kind's code (AccountType)
    std::string strAccount;    // the account as typed
    std::int32_t nAreaId = -1; // the chosen area, -1 when none
    std::int32_t nOrgId = -1;  // the chosen branch code, -1 when none
    std::int32_t nDyncPwd = 0; // 1 when the dynamic password was switched on

    bool operator==(const TradeAccount&) const = default;

    // The plain record (integers little-endian): the account's length (2
    // bytes), the account, the kind code, the area, the dynamic-password
    // switch and the branch code (4 bytes each): 15 bytes plus the account.
    // An account longer than 65535 bytes does not fit: nothing.
    std::optional<std::vector<std::uint8_t>> recordBytes() const;
    // Reads a plain record; nothing when it is shorter than its fields need.
    static std::optional<TradeAccount> fromRecordBytes(const std::vector<std::uint8_t>& bytes);
};

inline constexpr int kTradeModeOrdinary = 1;
inline constexpr int kTradeModeMargin = 2;
// User-defaults keys of the two records.
inline constexpr const char* kTradeAccountKeyOrdinary = "cy_account_ptjy";
inline constexpr const char* kTradeAccountKeyMargin = "cy_account_rzrg";

// The key of a mode's record.
const char* tradeAccountKey(int mode);
// Seals the record and stores it under the mode's key (nothing when the
// record is absent or cannot be sealed).
void saveTradeAccount(int mode, const std::optional<TradeAccount>& account);
// The mode's record, opened under the device key or else under the
// terminal key of earlier versions; nothing when neither opens it or it is
// too short.
std::optional<TradeAccount> loadTradeAccount(int mode);
void removeTradeAccount(int mode);
