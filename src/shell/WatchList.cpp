#include "shell/WatchList.h"

#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"
#include "shell/StoreWriteFailure.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian reader that refuses to run past the end.
class RecordReader {
public:
    explicit RecordReader(const Bytes& bytes) : bytes_(bytes) {}
    std::optional<std::uint32_t> u(std::size_t width) {
        if (bytes_.size() - pos_ < width || pos_ > bytes_.size()) return std::nullopt;
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < width; ++i)
            v |= std::uint32_t(bytes_[pos_ + i]) << (8 * i);
        pos_ += width;
        return v;
    }
    std::optional<std::string> text(std::size_t length) {
        if (bytes_.size() - pos_ < length) return std::nullopt;
        std::string s(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                      bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + length));
        pos_ += length;
        return s;
    }

private:
    const Bytes& bytes_;
    std::size_t pos_ = 0;
};

void put(Bytes& out, std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::optional<stockSelf> parseMiddleRecord(const Bytes& record) {
    RecordReader r(record);
    auto number = r.u(4), digits = r.u(4), market = r.u(4), nameLength = r.u(2);
    if (!number || !digits || !market || !nameLength) return std::nullopt;
    auto name = r.text(*nameLength);
    if (!name) return std::nullopt;
    return stockSelf(FormatCodeDigits(*number, *digits), static_cast<std::int32_t>(*market), 0, *name);
}

// The positions below count that have an entry stored under one of the
// stems followed by the decimal position, in order. A stored count is only a
// claim: walking it (a damaged one may say 2^40) would take for ever, so the
// walk covers the entries there are.
std::vector<std::int64_t> storedPositions(const foundation::UserDefaults& store,
                                          std::initializer_list<std::string> stems, std::int64_t count) {
    std::vector<std::int64_t> positions;
    for (const auto& stem : stems) {
        for (const auto& key : store.keysWithPrefix(stem)) {
            const std::string digits = key.substr(stem.size());
            if (digits.empty() || digits.size() > 18 || (digits.size() > 1 && digits[0] == '0') ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            const std::int64_t position = std::stoll(digits);
            if (position < count) positions.push_back(position);
        }
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

void addLoaded(std::int32_t listType, const stockSelf& stock) {
    if (listType == StockListWatch)
        AddStockToList(stock.strCode, stock.market, stock.goodsName, true, false, false);
    if (listType == StockListRecent)
        AddStockToList(stock.strCode, stock.market, stock.goodsName, false, true, true);
}

using Entries = std::vector<std::pair<std::string, foundation::Value>>;

// Why the last save failed, in the customer's words.
std::string& whyNotSaved() {
    static std::string why;
    return why;
}

// The stored entries of a list in the newest layout: the count and every
// record; nothing when a record cannot be sealed (the count would claim
// it).
std::optional<Entries> newestLayout(const std::vector<stockSelf>& list, const std::string& prefix) {
    Entries entries;
    entries.emplace_back(prefix + "_countNewE", foundation::Value(static_cast<std::int64_t>(list.size())));
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto sealed = ZELEncryptLocalData(StockListRecord(list[i]));
        if (!sealed) return std::nullopt;
        entries.emplace_back(prefix + "_dataNewE" + std::to_string(i), foundation::Value(std::move(*sealed)));
    }
    return entries;
}

// Sets the entries (a null value removes its key) and writes the settings
// file once, so that a kill or a full storage leaves the file with every
// one of them or with none. When the write fails the entries go back to
// what they were, so that the store holds what its file holds, and
// whyNotSaved() says why.
bool storeTogether(foundation::UserDefaults& store, const Entries& entries) {
    Entries before;
    for (const auto& [key, value] : entries) {
        before.emplace_back(key, store.objectForKey(key).value_or(foundation::Value()));
        store.setObject(key, value);
    }
    errno = 0;
    if (store.synchronize()) return true;
    const int failed = foundation::isOutOfReach(store.path()) ? EACCES : errno;
    for (const auto& [key, value] : before)
        store.setObject(key, value);
    whyNotSaved() = WhyNotWritten(store.path(), failed);
    return false;
}

std::int32_t readStockList(std::int32_t listType, const std::string& prefix, bool migrate);

// Puts the list of the type back to what the store holds (the watch list
// to its seeds when that is nothing), as the next start would read it.
void readStoredListAgain(std::int32_t listType, const std::string& prefix) {
    if (listType == StockListWatch) {
        WatchList().clear();
        readStockList(listType, prefix, false);
        if (WatchList().empty()) ResetWatchListToSeeds();
    } else if (listType == StockListRecent) {
        RecentList().clear();
        readStockList(listType, prefix, false);
    }
}

} // namespace

std::vector<stockSelf>& WatchList() {
    static std::vector<stockSelf> list;
    return list;
}

std::vector<stockSelf>& RecentList() {
    static std::vector<stockSelf> list;
    return list;
}

void AddStockToList(const std::string& code, std::int32_t market, const std::optional<std::string>& name,
                    bool toWatchList, bool toRecentList, bool atFront) {
    const stockSelf stock(code, market, 0, name);
    auto& watch = WatchList();
    if (toWatchList && watch.size() < kWatchListLimit && !IsInWatchList(code, market)) {
        if (atFront)
            watch.insert(watch.begin(), stock);
        else
            watch.push_back(stock);
    }
    if (toRecentList) {
        auto& recent = RecentList();
        auto same =
            std::find_if(recent.begin(), recent.end(), [&](const stockSelf& s) { return s.strCode == code; });
        if (same != recent.end())
            recent.erase(same);
        else if (recent.size() >= kRecentListLimit)
            recent.pop_back();
        recent.insert(recent.begin(), stock);
    }
}

void AddRecentStock(const stockSelf* stock) {
    if (stock) AddStockToList(stock->strCode, stock->market, stock->goodsName, false, true, true);
}

bool IsInWatchList(const std::string& code, std::int32_t market) {
    const auto& watch = WatchList();
    return std::any_of(watch.begin(), watch.end(),
                       [&](const stockSelf& s) { return s.strCode == code && s.market == market; });
}

bool RemoveFromWatchList(const stockSelf& stock) {
    auto& watch = WatchList();
    auto it = std::find_if(watch.begin(), watch.end(), [&](const stockSelf& s) {
        return s.strCode == stock.strCode && s.market == stock.market;
    });
    if (it == watch.end()) return false;
    watch.erase(it);
    return true;
}

void ResetWatchListToSeeds() {
    WatchList().clear();
    AddStockToList("000001", 2, std::string("上证指数"), true, false, false);
    AddStockToList("399001", 1, std::string("深圳成指"), true, false, false);
}

std::string FormatCodeDigits(std::int64_t number, std::int64_t digits) {
    char buffer[32];
    if (digits >= 3 && digits <= 6)
        std::snprintf(buffer, sizeof buffer, "%0*lld", static_cast<int>(digits),
                      static_cast<long long>(number));
    else
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(number));
    return buffer;
}

std::vector<std::uint8_t> StockListRecord(const stockSelf& stock) {
    Bytes out;
    // Texts longer than a 16-bit length can hold are cut at the limit.
    const std::string code = stock.strCode.substr(0, 0xffff);
    const std::string name = stock.goodsName.value_or("").substr(0, 0xffff);
    put(out, static_cast<std::uint32_t>(code.size()), 2);
    out.insert(out.end(), code.begin(), code.end());
    put(out, static_cast<std::uint32_t>(stock.market), 4);
    put(out, static_cast<std::uint32_t>(name.size()), 2);
    out.insert(out.end(), name.begin(), name.end());
    return out;
}

std::optional<stockSelf> ParseStockListRecord(const std::vector<std::uint8_t>& record) {
    RecordReader r(record);
    auto codeLength = r.u(2);
    if (!codeLength) return std::nullopt;
    auto code = r.text(*codeLength);
    auto market = r.u(4);
    auto nameLength = r.u(2);
    if (!code || !market || !nameLength) return std::nullopt;
    auto name = r.text(*nameLength);
    if (!name) return std::nullopt;
    return stockSelf(*code, static_cast<std::int32_t>(*market), 0, *name);
}

std::int32_t LoadStockList(std::int32_t listType, const std::string& prefix) {
    return readStockList(listType, prefix, true);
}

namespace {

std::int32_t readStockList(std::int32_t listType, const std::string& prefix, bool migrate) {
    auto& store = foundation::UserDefaults::standard();
    if (store.isUnavailable()) return 0;
    std::int64_t count = store.integerForKey(prefix + "_countNewE");
    if (count > 0) {
        for (std::int64_t i : storedPositions(store, {prefix + "_dataNewE"}, count)) {
            auto sealed = store.dataForKey(prefix + "_dataNewE" + std::to_string(i));
            if (!sealed) continue;
            auto plain = ZELDecryptLocalData(*sealed);
            if (!plain) continue;
            if (auto stock = ParseStockListRecord(*plain)) addLoaded(listType, *stock);
        }
    } else if (store.objectForKey(prefix + "_countE")) {
        count = store.integerForKey(prefix + "_countE");
        for (std::int64_t i : storedPositions(store, {prefix + "_dataE"}, count)) {
            auto sealed = store.dataForKey(prefix + "_dataE" + std::to_string(i));
            if (!sealed) continue;
            auto plain = ZELDecryptLocalData(*sealed);
            if (!plain) continue;
            if (auto stock = parseMiddleRecord(*plain)) addLoaded(listType, *stock);
        }
    } else {
        count = store.integerForKey(prefix + "_count");
        const auto positions =
            storedPositions(store, {prefix + "_id", prefix + "_idLen", prefix + "_marketid", prefix + "_name"}, count);
        for (std::int64_t i : positions) {
            const std::string n = std::to_string(i);
            const std::string code = FormatCodeDigits(store.integerForKey(prefix + "_id" + n),
                                                      store.integerForKey(prefix + "_idLen" + n));
            addLoaded(listType,
                      stockSelf(code,
                                static_cast<std::int32_t>(store.integerForKey(prefix + "_marketid" + n)), 0,
                                store.stringForKey(prefix + "_name" + n)));
        }
        if (migrate) {
            // The layout is read once: its count goes. A list read from it
            // is stored in the newest layout in the same write, so that a
            // start ended before the next save still finds it.
            const auto& list = listType == StockListWatch ? WatchList() : RecentList();
            if (listType == StockListNone || list.empty()) {
                store.removeObjectForKey(prefix + "_count");
            } else if (auto entries = newestLayout(list, prefix)) {
                entries->emplace_back(prefix + "_count", foundation::Value());
                storeTogether(store, *entries);
            }
        }
        return clampToInt32(count);
    }
    if (prefix == "zxg" && count != static_cast<std::int64_t>(WatchList().size())) {
        ResetWatchListToSeeds();
        return static_cast<std::int32_t>(WatchList().size());
    }
    return clampToInt32(count);
}

} // namespace

bool SaveStockList(std::int32_t listType, const std::string& prefix) {
    auto& store = foundation::UserDefaults::standard();
    if (store.isUnavailable() || listType == StockListNone) return true;
    const auto& list = listType == StockListWatch ? WatchList() : RecentList();
    if (list.empty()) return true;
    const auto entries = newestLayout(list, prefix);
    if (entries && storeTogether(store, *entries)) return true;
    if (!entries) whyNotSaved() = WhyNotWritten(store.path(), 0);
    readStoredListAgain(listType, prefix);
    return false;
}

std::string StockListNotSavedText() {
    return "本机无法保存自选股（" + whyNotSaved() + "），请处理后重试";
}
