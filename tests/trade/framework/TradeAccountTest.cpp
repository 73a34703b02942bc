/*
 * Checks the table of account kinds and the remembered account at each stage: as plain record
 * bytes, as a damaged record, and as a sealed entry in the user defaults. The kind code looked up
 * in the first test is the one byte a record keeps for its kind. The storage test writes to the
 * shared defaults under one key per trade mode, so it removes both records before it starts and
 * leaves none behind.
 */
#include <gtest/gtest.h>

#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"
#include "trade/framework/AccountType.h"
#include "trade/framework/TradeAccount.h"

TEST(AccountTypeTest, KindsByIndexCodeAndName) {
    const std::string names[] = {"客户代码", "资金账号", "深A股东", "沪A股东", "深B股东", "沪B股东", "三板A股东", "三板美股东"};
    const char codes[] = {'C', 'Z', '0', '1', '2', '3', '6', '7'};
    // Names and codes are matched by position, so a new kind needs an entry in both arrays;
    // otherwise this loop reads past their ends.
    for (int i = 0; i < AccountType::kCount; ++i) {
        EXPECT_EQ(AccountType::getTypeByIndex(i), codes[i]);
        EXPECT_EQ(AccountType::getIndexByType(codes[i]), i);
        EXPECT_EQ(AccountType::getContentByIndex(i), names[i]);
        EXPECT_EQ(AccountType::getContentByType(codes[i]), names[i]);
        EXPECT_EQ(AccountType::getTypeByName(names[i]), codes[i]);
    }
    // The fallbacks differ: an index out of range gives 'Z', which is index 1, an unknown code
    // gives index 0 and its name, and an unknown name gives -1. The short name 资金 counts as
    // unknown.
    EXPECT_EQ(AccountType::getTypeByIndex(8), 'Z');
    EXPECT_EQ(AccountType::getTypeByIndex(-1), 'Z');
    EXPECT_EQ(AccountType::getIndexByType('9'), 0);
    EXPECT_EQ(AccountType::getContentByType('9'), "客户代码");
    EXPECT_EQ(AccountType::getTypeByName("资金"), -1);
    EXPECT_EQ(AccountType::getTypeNameByType('Z'), "资金");
    EXPECT_EQ(AccountType::getTypeNameByType('0'), "深A");
    EXPECT_EQ(AccountType::getTypeNameByType('7'), "三板美");
}

TEST(TradeAccountTest, RecordBytes) {
    const TradeAccount account{'Z', "12345678", 3, 15, 1};
    // 23 bytes: length 8 in two, eight digits, 'Z' as 5A, then three four-byte numbers, low byte
    // first. The switch (1) is stored before the branch (15), the reverse of their order in the
    // initialiser above.
    const std::vector<std::uint8_t> expected{0x08, 0x00, '1',  '2',  '3',  '4',  '5',  '6',
                                             '7',  '8',  0x5A, 0x03, 0x00, 0x00, 0x00, 0x01,
                                             0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00};
    EXPECT_EQ(account.recordBytes(), expected);
    EXPECT_EQ(TradeAccount::fromRecordBytes(expected), account);

    const TradeAccount none{'C', "", -1, -1, 0};
    auto bytes = none.recordBytes();
    ASSERT_TRUE(bytes);
    // The smallest record: 2 for the length, none for the account, 1 for the kind and 12 for the
    // numbers. Both -1 values must survive the trip through four bytes.
    EXPECT_EQ(bytes->size(), 15u);
    EXPECT_EQ(TradeAccount::fromRecordBytes(*bytes), none);
}

TEST(TradeAccountTest, ShortRecordsCountAsAbsent) {
    const auto whole = *TradeAccount{'Z', "12345678", 3, 15, 1}.recordBytes();
    // Sizes 0 and 1 cannot hold the length, 14 is one short of the smallest record, and 22 is one
    // short of this one.
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(14), std::size_t(22)}) {
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
        EXPECT_EQ(TradeAccount::fromRecordBytes(cut), std::nullopt) << size;
    }
    auto lying = whole;
    lying[0] = 0xff; // a length past the end
    EXPECT_EQ(TradeAccount::fromRecordBytes(lying), std::nullopt);
}

TEST(TradeAccountTest, StoredSealedPerMode) {
    auto& defaults = foundation::UserDefaults::standard();
    removeTradeAccount(kTradeModeOrdinary);
    removeTradeAccount(kTradeModeMargin);
    const TradeAccount ordinary{'Z', "12345678", 3, 15, 1};
    const TradeAccount margin{'Z', "87654321", 4, 16, 0};
    saveTradeAccount(kTradeModeOrdinary, ordinary);
    saveTradeAccount(kTradeModeMargin, margin);
    // Saving no account keeps the stored one, as the margin load below shows; only
    // removeTradeAccount deletes it.
    saveTradeAccount(kTradeModeMargin, std::nullopt);

    auto sealed = defaults.dataForKey("cy_account_ptjy");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(ZELDecryptLocalData(*sealed), ordinary.recordBytes()) << "sealed under the device key";
    EXPECT_EQ(loadTradeAccount(kTradeModeOrdinary), ordinary);
    EXPECT_EQ(loadTradeAccount(kTradeModeMargin), margin);
    EXPECT_TRUE(defaults.dataForKey("cy_account_rzrg"));

    removeTradeAccount(kTradeModeOrdinary);
    EXPECT_EQ(loadTradeAccount(kTradeModeOrdinary), std::nullopt);
    EXPECT_EQ(loadTradeAccount(kTradeModeMargin), margin) << "only the mode's record goes";

    // Bytes that were never sealed: the key exists, yet loading reports no account.
    defaults.setData("cy_account_rzrg", {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(loadTradeAccount(kTradeModeMargin), std::nullopt) << "a record that does not open";
    removeTradeAccount(kTradeModeMargin);
}
