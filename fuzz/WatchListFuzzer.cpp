// The stored watch list in its three layouts, as a damaged settings file may
// hold it. The first byte chooses the layout (newest, middle, oldest) and
// whether the records are sealed with the device key as the client seals
// them (so that their contents are read) or stored as they come; the next
// eight bytes are the stored count (any 64-bit number: a damaged count must
// cost no more than the records there are); the rest is cut into records,
// each led by one length byte. Loading must end quickly, keep the list
// within its limit and without doubles, and read nothing past a record.
#include "foundation/AppHome.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"
#include "shell/WatchList.h"
#include "FuzzHome.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace {


void clearStore(foundation::UserDefaults& store) {
    for (const auto& key : store.keysWithPrefix("zxg"))
        store.removeObjectForKey(key);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useFuzzHome("watchlist");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    auto& store = foundation::UserDefaults::standard();
    clearStore(store);
    const int layout = data[0] % 3;
    const bool sealed = (data[0] / 3) % 2 == 0;
    std::int64_t count;
    std::memcpy(&count, data + 1, sizeof count);
    const char* countKey[] = {"zxg_countNewE", "zxg_countE", "zxg_count"};
    store.setInteger(countKey[layout], count);

    std::size_t pos = 9;
    for (int index = 0; pos < size && index < 200; ++index) {
        const std::size_t declared = data[pos++];
        const std::size_t length = std::min(declared, size - pos);
        const std::vector<std::uint8_t> record(data + pos, data + pos + length);
        pos += length;
        const std::string n = std::to_string(index);
        if (layout == 2) {
            // The oldest layout keeps plain values under four keys.
            std::int64_t number = 0;
            if (!record.empty())
                std::memcpy(&number, record.data(), std::min<std::size_t>(record.size(), sizeof number));
            store.setInteger("zxg_id" + n, number);
            store.setInteger("zxg_idLen" + n, record.empty() ? 0 : record[0] % 10);
            store.setInteger("zxg_marketid" + n, number >> 8);
            store.setString("zxg_name" + n, std::string(record.begin(), record.end()));
            continue;
        }
        std::vector<std::uint8_t> stored = record;
        if (sealed) stored = ZELEncryptLocalData(record).value_or(record);
        store.setData((layout == 0 ? "zxg_dataNewE" : "zxg_dataE") + n, stored);
    }

    WatchList().clear();
    (void)LoadStockList(StockListWatch, "zxg");
    if (WatchList().size() > kWatchListLimit) std::abort();
    std::set<std::pair<std::string, std::int32_t>> seen;
    for (const auto& stock : WatchList())
        if (!seen.emplace(stock.strCode, stock.market).second) std::abort();
    WatchList().clear();
    clearStore(store);
    return 0;
}
