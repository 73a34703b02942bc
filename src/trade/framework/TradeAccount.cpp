#include "trade/framework/TradeAccount.h"

#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"

namespace {

void putWord(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto u = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(u >> (8 * i)));
}

std::int32_t wordAt(const std::vector<std::uint8_t>& in, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(in[at + std::size_t(i)]) << (8 * i);
    return std::int32_t(u);
}

constexpr std::size_t kFixedBytes = 15;

} // namespace

std::optional<std::vector<std::uint8_t>> TradeAccount::recordBytes() const {
    if (strAccount.size() > 0xffff) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(kFixedBytes + strAccount.size());
    out.push_back(std::uint8_t(strAccount.size() & 0xff));
    out.push_back(std::uint8_t(strAccount.size() >> 8));
    out.insert(out.end(), strAccount.begin(), strAccount.end());
    out.push_back(std::uint8_t(cAccountType));
    putWord(out, nAreaId);
    putWord(out, nDyncPwd);
    putWord(out, nOrgId);
    return out;
}

std::optional<TradeAccount> TradeAccount::fromRecordBytes(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kFixedBytes) return std::nullopt;
    const std::size_t length = std::size_t(bytes[0]) | std::size_t(bytes[1]) << 8;
    if (kFixedBytes + length > bytes.size()) return std::nullopt;
    TradeAccount account;
    account.strAccount.assign(bytes.begin() + 2, bytes.begin() + 2 + std::ptrdiff_t(length));
    account.cAccountType = char(bytes[2 + length]);
    account.nAreaId = wordAt(bytes, 3 + length);
    account.nDyncPwd = wordAt(bytes, 7 + length);
    account.nOrgId = wordAt(bytes, 11 + length);
    return account;
}

const char* tradeAccountKey(int mode) {
    return mode == kTradeModeOrdinary ? kTradeAccountKeyOrdinary : kTradeAccountKeyMargin;
}

void saveTradeAccount(int mode, const std::optional<TradeAccount>& account) {
    if (!account) return;
    auto plain = account->recordBytes();
    if (!plain) return;
    auto sealed = ZELEncryptLocalData(*plain);
    if (!sealed) return;
    auto& store = foundation::UserDefaults::standard();
    store.setData(tradeAccountKey(mode), std::move(*sealed));
    store.synchronize();
}

std::optional<TradeAccount> loadTradeAccount(int mode) {
    auto sealed = foundation::UserDefaults::standard().dataForKey(tradeAccountKey(mode));
    if (!sealed) return std::nullopt;
    auto plain = ZELDecryptLocalData(*sealed);
    if (!plain) plain = ZELDecryptWithTerminalKey(*sealed);
    if (!plain) return std::nullopt;
    return TradeAccount::fromRecordBytes(*plain);
}

void removeTradeAccount(int mode) {
    auto& store = foundation::UserDefaults::standard();
    store.removeObjectForKey(tradeAccountKey(mode));
    store.synchronize();
}
