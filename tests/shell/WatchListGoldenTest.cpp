// The watch list's stored bytes, fixed for each layout a customer's phone may
// hold. Round trips cannot see a change made to the writer and the reader
// together; these fail on it. The device key is the digest of a fixed
// hardware address.
#include "shell/WatchList.h"

#include "device/DeviceInfo.h"
#include "foundation/Bytes.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes hex(std::string_view text) {
    return foundation::fromHex(text).value();
}

class WatchListGolden : public ::testing::Test {
protected:
    void SetUp() override {
        device::DeviceInfo::current().setOverrideHardwareAddress(std::string("00:1A:2B:3C:4D:5E"));
        ZELResetLocalKeysForTesting();
        clearStore();
        WatchList().clear();
    }
    void TearDown() override {
        clearStore();
        WatchList().clear();
        device::DeviceInfo::current().resetOverrides();
        ZELResetLocalKeysForTesting();
    }
    static foundation::UserDefaults& store() { return foundation::UserDefaults::standard(); }
    static void clearStore() {
        for (const char* key :
             {"zxg_countNewE", "zxg_dataNewE0", "zxg_dataNewE1", "zxg_countE", "zxg_dataE0", "zxg_count"})
            store().removeObjectForKey(key);
    }
    static std::vector<std::string> loaded() {
        std::vector<std::string> out;
        for (const auto& s : WatchList())
            out.push_back(s.strCode + "." + std::to_string(s.market) + " " + s.goodsName.value_or(""));
        return out;
    }
};

// The newest layout, one record a stock: code length (u16 LE), code, market
// (u32 LE), name length (u16 LE), UTF-8 name; sealed, under zxg_dataNewE<i>,
// with the count under zxg_countNewE.
TEST_F(WatchListGolden, NewestLayout) {
    const Bytes plain = hex("0600"
                            "363030303030"
                            "01000000"
                            "0c00"
                            "e6b5a6e58f91e993b6e8a18c");
    const stockSelf pufa("600000", 1, 0, std::string("浦发银行"));
    EXPECT_EQ(StockListRecord(pufa), plain);
    const char* const sealed[] = {
        "1a00000078a11aa0cbea561b69f87fce067abf7f11dda5b2697587f547937012bc5f73ad5c91a631",
        "12000000119ea1102413747488da2bf094aede633e49fc3aff805c03ca1023b4"};

    WatchList() = {pufa, stockSelf("0001", 99, 0, std::string("板块"))};
    SaveStockList(StockListWatch, "zxg");
    EXPECT_EQ(store().integerForKey("zxg_countNewE"), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(foundation::toHex(store().dataForKey("zxg_dataNewE" + std::to_string(i)).value_or(Bytes{})),
                  sealed[i])
            << i;

    clearStore();
    WatchList().clear();
    store().setInteger("zxg_countNewE", 2);
    for (int i = 0; i < 2; ++i)
        store().setData("zxg_dataNewE" + std::to_string(i), hex(sealed[i]));
    EXPECT_EQ(LoadStockList(StockListWatch, "zxg"), 2);
    EXPECT_EQ(loaded(), (std::vector<std::string>{"600000.1 浦发银行", "0001.99 板块"}));
}

// The middle layout: code number (u32 LE), its digits (u32 LE), market (u32
// LE), name length (u16 LE), name; sealed, under zxg_dataE<i>.
TEST_F(WatchListGolden, MiddleLayout) {
    store().setInteger("zxg_countE", 1);
    store().setData("zxg_dataE0",
                    hex("1a000000c8fb82383a775aa4e4868e315b9023926f550f8dfeab0d78049e6a245ee0eed507aa116e"));
    EXPECT_EQ(LoadStockList(StockListWatch, "zxg"), 1);
    EXPECT_EQ(loaded(), (std::vector<std::string>{"000001.2 上证指数"}));
}

// The oldest layout, plain values: zxg_count, then per stock the code as a
// number (zxg_id<i>) with its digit count (zxg_idLen<i>), the market
// (zxg_marketid<i>) and the name (zxg_name<i>). Read once, then left for the
// newest layout.
TEST_F(WatchListGolden, OldestLayout) {
    store().setInteger("zxg_count", 2);
    store().setInteger("zxg_id0", 1);
    store().setInteger("zxg_idLen0", 6);
    store().setInteger("zxg_marketid0", 2);
    store().setString("zxg_name0", "上证指数");
    store().setInteger("zxg_id1", 700);
    store().setInteger("zxg_idLen1", 5);
    store().setInteger("zxg_marketid1", 3);
    store().setString("zxg_name1", "腾讯控股");
    EXPECT_EQ(LoadStockList(StockListWatch, "zxg"), 2);
    EXPECT_EQ(loaded(), (std::vector<std::string>{"000001.2 上证指数", "00700.3 腾讯控股"}));
    EXPECT_FALSE(store().objectForKey("zxg_count"));
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        for (const char* key : {"zxg_id", "zxg_idLen", "zxg_marketid", "zxg_name"})
            store().removeObjectForKey(key + n);
    }
}

} // namespace
