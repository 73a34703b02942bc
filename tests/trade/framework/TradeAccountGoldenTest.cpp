// The remembered account's stored bytes, fixed: a record written by an earlier
// build must still open after a change to the writer and the reader together.
// The device key is the digest of a fixed hardware address.
#include "trade/framework/TradeAccount.h"

#include "device/DeviceInfo.h"
#include "foundation/Bytes.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"

#include <gtest/gtest.h>

namespace {

class TradeAccountGolden : public ::testing::Test {
protected:
    void SetUp() override {
        device::DeviceInfo::current().setOverrideHardwareAddress(std::string("00:1A:2B:3C:4D:5E"));
        ZELResetLocalKeysForTesting();
        clear();
    }
    void TearDown() override {
        clear();
        device::DeviceInfo::current().resetOverrides();
        ZELResetLocalKeysForTesting();
    }
    static void clear() {
        removeTradeAccount(kTradeModeOrdinary);
        removeTradeAccount(kTradeModeMargin);
    }
};

// cy_account_ptjy (ordinary) and cy_account_rzrg (margin): the record (account
// length u16 LE, account, kind code, area, dynamic-password switch, branch,
// each u32 LE) sealed under the device key.
TEST_F(TradeAccountGolden, SealedRecordPerMode) {
    const TradeAccount ordinary{'Z', "12345678", 3, 15, 1};
    const TradeAccount margin{'1', "A123456789", -1, -1, 0};
    const char* const sealedOrdinary = "17000000d9aab89fc725cae92d6702fbde8d23082a82774722bd0d7db2d1a603";
    const char* const sealedMargin =
        "190000003feb66cf1957ca13accee0eef2414b0e46ea76f9d1bf09c4f59a0d419ed409e7efb52e95";
    auto& store = foundation::UserDefaults::standard();

    saveTradeAccount(kTradeModeOrdinary, ordinary);
    saveTradeAccount(kTradeModeMargin, margin);
    EXPECT_EQ(foundation::toHex(store.dataForKey("cy_account_ptjy").value_or(std::vector<std::uint8_t>{})),
              sealedOrdinary);
    EXPECT_EQ(foundation::toHex(store.dataForKey("cy_account_rzrg").value_or(std::vector<std::uint8_t>{})),
              sealedMargin);

    clear();
    store.setData("cy_account_ptjy", foundation::fromHex(sealedOrdinary).value_or(std::vector<std::uint8_t>{}));
    store.setData("cy_account_rzrg", foundation::fromHex(sealedMargin).value_or(std::vector<std::uint8_t>{}));
    EXPECT_EQ(loadTradeAccount(kTradeModeOrdinary), ordinary);
    EXPECT_EQ(loadTradeAccount(kTradeModeMargin), margin);
}

} // namespace
