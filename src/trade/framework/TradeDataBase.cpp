#include "trade/framework/TradeDataBase.h"

#include "foundation/UserDefaults.h"

std::int32_t TradeDataBase::getLockTimeMinites() {
    auto& store = foundation::UserDefaults::standard();
    if (store.isUnavailable()) return kDefaultLockMinutes;
    if (!store.objectForKey(kLockTimeKey)) {
        store.setInteger(kLockTimeKey, kDefaultLockMinutes);
        return kDefaultLockMinutes;
    }
    return std::int32_t(store.integerForKey(kLockTimeKey));
}
