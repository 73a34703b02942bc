// The binary share-transfer bodies against hand-built bytes: fixed-width
// text fields with explicit lengths, big-endian integers, the padding.
#include <gtest/gtest.h>

#include "trade/stock/StockTransferCenter.h"
#include "trade/stock/stockTransferQueryPackage.h"
#include "trade/stock/stockTransferTradePackage.h"
#include "trade/stock/stockTransferbsOrderPackage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes text at an offset of a zeroed body.
void at(Bytes& body, std::size_t offset, const std::string& text) {
    // The text has to fit between offset and the end of the body, since the copy does no bounds
    // check. No terminating zero is written; the zeros already in the body stand for the padding.
    std::copy(text.begin(), text.end(), body.begin() + std::ptrdiff_t(offset));
}

// Writes the highest byte first: for i = 0 to 3 the shift is 24, 16, 8 and 0, so 12345 (0x3039)
// becomes 00 00 30 39.
void intAt(Bytes& body, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) body[offset + std::size_t(i)] = std::uint8_t(value >> (24 - 8 * i));
}

TEST(StockTransferPackagesTest, OrderBodyLaysOutEveryField) {
    stockTransferTradePackage package;
    package.m_cbourse = '2';
    package.m_cAccount = '6';
    package.setUserName("0011223344");
    package.setPassword("111111");
    package.setScode("430001");
    package.m_cbs = 'J';
    package.m_price = 12345;
    package.m_volume = -1;
    package.setSeat("123456");
    package.setOrderNum("A0001");
    package.m_branchCode = 8;
    // Starting from zeros makes the whole-body comparison cover the padding too: a stray byte
    // between two fields fails the test as surely as a wrong field.
    Bytes expected(96, 0);
    expected[0] = '2';
    expected[1] = '6';
    at(expected, 2, "0011223344");
    at(expected, 24, "111111");
    at(expected, 34, "430001");
    expected[41] = 'J';
    intAt(expected, 42, 12345);
    // The volume of -1 goes out in two's complement, so all four bytes are FF.
    intAt(expected, 46, 0xFFFFFFFF);
    at(expected, 50, "123456");
    at(expected, 61, "A0001");
    const auto body = package.makeData();
    EXPECT_EQ(body.body, expected);
    EXPECT_EQ(body.function, 871);
    EXPECT_EQ(body.length, 96u);
    EXPECT_EQ(body.encrypID, 1020);
    EXPECT_EQ(body.branchCode, 8);
    EXPECT_EQ(body.desCode, 8);
}

TEST(StockTransferPackagesTest, TextsFillTheirFieldAtMostAndNeverSpillOver) {
    stockTransferQueryPackage package;
    package.setUserName("ABCDEFGHIJKLMNOP"); // 16 bytes into 12
    package.setScode("1234567");             // exactly 7: no zero byte after it
    package.setScode("12345678");            // a second text replaces, cut to 7
    package.m_cbs = 'E';
    package.m_start = 20;
    package.setOrderNum("");
    // Market, account and password were not set and the order number is empty, so their bytes must
    // stay zero.
    Bytes expected(96, 0);
    at(expected, 2, "ABCDEFGHIJKL");
    // The seven characters fill bytes 34 to 40 and 'E' follows at 41, so an extra character or a
    // terminating zero would show up there.
    at(expected, 34, "1234567");
    expected[41] = 'E';
    intAt(expected, 42, 20);
    const auto body = package.makeData();
    EXPECT_EQ(body.body, expected);
    EXPECT_EQ(body.function, 873);
    EXPECT_EQ(body.length, 96u);
}

TEST(StockTransferPackagesTest, CenterFillsPackagesFromItsParameters) {
    // The center is shared by the whole process, so parameters set here remain in it after the
    // test.
    auto& center = StockTransferCenter::sharedTransferCenter();
    EXPECT_EQ(&center, &StockTransferCenter::sharedTransferCenter());
    struct Case {
        char cbs;
        bool carriesSeat;
    };
    // 'J' and 'j' must send the seat and order number; 'E' must leave both out even though the
    // parameters hold them.
    for (const Case c : {Case{'J', true}, Case{'j', true}, Case{'E', false}}) {
        center.transferbsParam() = {"430001", c.cbs, 100, 2000, "778899", "X9"};
        EXPECT_EQ(center.SendRequest(871), 0);
        const auto& body = center.lastBody()->body;
        EXPECT_EQ(body[41], std::uint8_t(c.cbs));
        EXPECT_EQ(body[50] == '7', c.carriesSeat) << c.cbs;
        EXPECT_EQ(body[61] == 'X', c.carriesSeat) << c.cbs;
        // The volume fills bytes 46 to 49, so byte 49 is its lowest: 2000 is 0x07D0, which gives
        // 0xD0, or 208.
        EXPECT_EQ(body[49], 2000 % 256);
    }
    center.intentQuotedParam() = {'F', "430002", "Q1", 3};
    center.SendRequest(873);
    EXPECT_EQ(center.lastBody()->body[41], 'F');
    // In the 873 body the start position fills bytes 42 to 45 and the order number begins at 46,
    // where an 871 body has its volume.
    EXPECT_EQ(center.lastBody()->body[45], 3);
    EXPECT_EQ(center.lastBody()->body[46], 'Q');

    center.SendRequest(523);
    EXPECT_EQ(center.lastBody()->body, Bytes(4, 0));
    EXPECT_EQ(center.lastBody()->encrypID, 1000);
    stockTransferbsOrderPackage key;
    key.m_scode = 430001;
    // 430001 is 0x00068FB1, so this body is the code as a big-endian integer, not as text.
    EXPECT_EQ(key.makeData().body, (Bytes{0x00, 0x06, 0x8F, 0xB1}));
}

} // namespace
