#pragma once

#include <cstdint>

// PLACEHOLDER until the trade session store is built: only the idle-lock
// minutes that the shell reads.
class TradeDataBase {
public:
    static constexpr const char* kLockTimeKey = "TradeLockTimeUserDefaultsKey";
    static constexpr std::int32_t kDefaultLockMinutes = 5;

    // The stored idle-lock minutes (0: the lock is off); 5, stored, when
    // none is stored; 5 when the store is unavailable.
    static std::int32_t getLockTimeMinites();
};
