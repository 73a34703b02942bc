// The server's codec against the client kit's: the two were written apart,
// so agreement here means both read the wire format the same way.
#include "firmsim/Codec.h"
#include "firmsim/DemoData.h"
#include "firmsim/RecordSet.h"
#include "firmsim/ServerSetup.h"
#include "firmsim/charts/DemoQuotes.h"

#include "kit/ZELCoder.h"
#include "kit/ZELTCRS.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace firmsim;

namespace {

// The text must fit into key.bytes, since the copy does not check; the callers here pass 16
// characters. No terminator is written, so length alone marks the end.
_zel_key_ keyRecord(const std::string& text) {
    _zel_key_ key;
    key.length = static_cast<std::uint32_t>(text.size());
    std::memcpy(key.bytes, text.data(), text.size());
    return key;
}

} // namespace

// The client encrypts each session text under the public key read from the file and gives hex; the
// server's private side must turn that hex back into the same text. A key file that does not
// belong to the server's key fails here.
TEST(KitInterop, ClientUserKeyFromTheShippedKeyFileOpensOnTheServer) {
    // Binary mode keeps the key bytes from being changed by line-end translation on platforms that
    // do it.
    std::ifstream in(defaultResourceDir() + "/pubkey.bin", std::ios::binary);
    ASSERT_TRUE(in);
    const Bytes file{std::istreambuf_iterator<char>(in), {}};
    for (const std::string session : {"AbCdEfGh12345+/z", "0000000000000000", "zzzzzzzzzzzzzzzz"}) {
        auto hex = ZELCoder::hexDataWithRsaEncryptKey(keyRecord(session), file);
        ASSERT_TRUE(hex) << session;
        EXPECT_EQ(serverKey({})->openUserKey(*hex), session);
    }
}

TEST(KitInterop, SealsAndCompressionAgreeBothWays) {
    const std::string key = "Kx9+a/Zq8WmT3bYc";
    // Covers empty input and the lengths on both sides of eight, where a difference in padding
    // would show.
    for (std::size_t size : {0u, 1u, 7u, 8u, 9u, 1000u}) {
        Bytes plain(size);
        // The values wrap at 256: index 8 gives 255, index 9 gives 286 and is stored as 30.
        for (std::size_t i = 0; i < size; ++i)
            plain[i] = static_cast<std::uint8_t>(i * 31 + 7);
        EXPECT_EQ(ZELCoder::dataByDecryptData(codec::seal(plain, key), keyRecord(key)), plain) << size;
        auto sealed = ZELCoder::dataByEncryptData(plain, keyRecord(key));
        ASSERT_TRUE(sealed);
        // Stricter than a round trip: both sides must produce the same bytes for the same key and
        // text, so sealing can't contain anything random.
        EXPECT_EQ(*sealed, codec::seal(plain, key));
    }
    // Compressed bytes are not compared with each other; it is enough that each side unpacks what
    // the other packed.
    const Bytes text(3000, 'q');
    EXPECT_EQ(ZELCoder::dataByUncompressData(codec::compress(text)), text);
    auto packed = ZELCoder::dataByCompressData(text);
    ASSERT_TRUE(packed);
    EXPECT_EQ(codec::inflate(*packed), text);
}

TEST(KitInterop, ClientReaderReadsEveryWrittenFieldType) {
    RecordSet set("hq.zx");
    set.column("i8", FieldType::Int8, "小")
        .column("i16", FieldType::Int16)
        .column("i32", FieldType::Int32)
        .column("i64", FieldType::Int64)
        .column("f", FieldType::Float)
        .column("d", FieldType::Double)
        .column("t", FieldType::Text, "text")
        .column("b", FieldType::Bytes)
        .column("u", FieldType::Unicode)
        .column("p", FieldType::Packed);
    // The values are picked to show a wrong width or sign: negatives for the small integers, 2 to
    // the 40th for the 64-bit one. 12.5 and 0.25 are exact in binary, so their text has no
    // rounding tail.
    set.row({std::int64_t{-3}, std::int64_t{-300}, std::int64_t{123456}, std::int64_t{1} << 40, 12.5, 0.25,
             std::string("abc"), Bytes{9, 8}, std::string("浦发"), packDecimal(10.05, 2)});
    // A row without cells is still a record; its fields are read back below as empty text and
    // zero.
    set.row({});
    auto sets = ZELTCRS::buildMuTableTCRSWithData(joinSets({set, RecordSet::error("失败")}));
    ASSERT_TRUE(sets);
    ASSERT_EQ(sets->size(), 2u);
    auto& rs = *(*sets)[0];
    EXPECT_EQ(rs.RecordsetInfo(), "hq.zx");
    EXPECT_EQ(rs.rowsAffected(), 2);
    // This description is written as UTF-16LE and the one at index 6 as 8-bit text, so both forms
    // are read.
    EXPECT_EQ(rs.getFieldDescAtIndex(0), "小");
    EXPECT_EQ(rs.getFieldDescAtIndex(6), "text");
    EXPECT_EQ(rs.toStringWithFieldName("i8"), "-3");
    EXPECT_EQ(rs.toStringWithFieldName("i16"), "-300");
    EXPECT_EQ(rs.toStringWithFieldName("i32"), "123456");
    EXPECT_EQ(rs.toStringWithFieldName("i64"), "1099511627776");
    EXPECT_EQ(rs.toStringWithFieldName("f"), "12.5");
    EXPECT_EQ(rs.toStringWithFieldName("d"), "0.25");
    EXPECT_EQ(rs.toStringWithFieldName("t"), "abc");
    EXPECT_EQ(rs.fieldValueWithName("b"), ZELTCRSCell(std::vector<std::uint8_t>{9, 8}));
    EXPECT_EQ(rs.toStringWithFieldName("u"), "浦发");
    // Read as an integer, a packed field gives its raw word: 10.05 with two decimals is 1005 * 4 +
    // 2 = 4022. The next line unpacks it again.
    EXPECT_EQ(rs.toIntWithFieldName("p"), 1005 * 4 + 2);
    EXPECT_EQ(rs.toZELFloatWithFieldName("p")->toString(), "10.05");
    // The reader stands on the first record from the start, so one fetchNext() reaches the empty
    // row.
    ASSERT_TRUE(rs.fetchNext());
    EXPECT_EQ(rs.toStringWithFieldName("t"), "");
    EXPECT_EQ(rs.toIntWithFieldName("i32"), 0);
    EXPECT_TRUE((*sets)[1]->isError());
    EXPECT_EQ((*sets)[1]->getError(), "失败");
}

TEST(KitInterop, DemoMenuAnswerReadsAsTheMenuTree) {
    auto sets = ZELTCRS::buildMuTableTCRSWithData(joinSets(demo::menuSets()));
    ASSERT_TRUE(sets);
    // The order of the sets matters to the reader: the menu is taken from index 0 and the
    // parameters from index 3.
    ASSERT_EQ(sets->size(), 4u);
    auto& menu = *(*sets)[0];
    ASSERT_GT(menu.rowsAffected(), 10);
    EXPECT_EQ(menu.toStringWithFieldName("cm_menu_name"), "自选股");
    EXPECT_EQ(menu.toIntWithFieldName("cm_menu_pid"), -1);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the link open.
    EXPECT_EQ(menu.toStringWithFieldName("cm_menu_link").rfind("zxhq?tc_mfuncno=31000", 0), 0u);
    auto& params = *(*sets)[3];
    EXPECT_EQ(params.toStringWithFieldName("sys_conf_key"), "sort");
}

TEST(KitInterop, QuoteRowsWriteSectorCodesWithTheirPrefix) {
    // The client drops a sector's first two code characters and asks for
    // "BK" + code: the rows must carry the prefix, other codes stay bare.
    struct Case {
        std::string code;
        int market;
        std::string wire;
    };
    const Case cases[] = {
        {"0001", 99, "BK0001"}, {"0003", 99, "BK0003"}, {"600100", 2, "600100"}, {"399001", 1, "399001"}};
    for (const auto& c : cases) {
        // The lookup takes the bare code with its market; the prefix appears only in the written
        // row. 0001 in market 99 is found as 0001 and goes out as BK0001.
        const demo::Security* s = demo::find(c.code, c.market);
        ASSERT_TRUE(s) << c.code;
        auto sets = ZELTCRS::buildMuTableTCRSWithData(joinSets({demo::quoteRow(*s, 10, "hq")}));
        ASSERT_TRUE(sets && !sets->empty()) << c.code;
        EXPECT_EQ((*sets)[0]->toStringWithFieldName("code"), c.wire);
    }
}

TEST(KitInterop, DemoListedFundsCarryAFundClass) {
    // The stock page picks its F10 columns by the class id: 102 and 103 are
    // the fund columns, 5 the warrant columns.
    for (const char* code : {"510010", "159901"}) {
        // The market follows from the first digit: 510010 is looked up in market 2, 159901 in
        // market 1.
        const demo::Security* s = demo::find(code, code[0] == '5' ? 2 : 1);
        ASSERT_TRUE(s) << code;
        auto sets = ZELTCRS::buildMuTableTCRSWithData(joinSets({demo::quoteRow(*s, 10, "hq")}));
        ASSERT_TRUE(sets && !sets->empty()) << code;
        EXPECT_EQ((*sets)[0]->toIntWithFieldName("classid"), 102) << code;
    }
}
