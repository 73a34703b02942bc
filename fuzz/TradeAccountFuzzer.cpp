// The remembered trade account's plain record, as a damaged or foreign
// setting may hold it once opened: reading must stay inside the record, and
// what it reads must write back into a record that reads the same.
#include "trade/framework/TradeAccount.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto account = TradeAccount::fromRecordBytes(bytes);
    if (!account) return 0;
    if (account->strAccount.size() + 15 > size) std::abort();
    const auto record = account->recordBytes();
    if (!record) std::abort();
    const auto again = TradeAccount::fromRecordBytes(*record);
    if (!again || !(*again == *account)) std::abort();
    return 0;
}
