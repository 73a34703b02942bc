/*
 * Feeds hand-made HTTP responses to the reply reader and checks the message that comes out. The
 * status header decides the path: it gives a status, a package id and two flags, by which the body
 * is opened, inflated, taken as it is or turned into an error with a code and a text. The helpers
 * build bodies in the reverse order of reading, compressing first and sealing last with the
 * session key.
 */
#include "kit/ZELReplyReader.h"

#include "kit/ZELCoder.h"
#include "kit/ZELSessionKey.h"

#include "foundation/Bytes.h"

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

ZELHTTPResponse responseWith(const std::string& etag, Bytes body, const std::string& name = "ETag") {
    ZELHTTPResponse::Headers headers;
    // An empty etag under the default name means no header at all, which is not the same as a
    // header with an empty value.
    if (!etag.empty() || name != "ETag") headers[name] = etag;
    return ZELHTTPResponse::initWithData(std::move(body), std::move(headers));
}

Bytes sealed(const Bytes& plain) {
    _zel_key_ key;
    ZELSessionKey(key);
    // value() throws when sealing fails, so a test stops here and does not go on with a missing
    // body.
    return ZELCoder::dataByEncryptData(plain, key).value();
}

Bytes compressed(const Bytes& plain) {
    return ZELCoder::dataByCompressData(plain).value();
}

} // namespace

TEST(ZELReplyStatus, ReadsTheFourItems) {
    struct Case {
        std::string etag;
        std::string status;
        std::int32_t id;
        bool compressed, encrypted;
    };
    // The id is read as a leading number: 12abc gives 12, x12 gives 0, and 99999999999 is held at
    // INT32_MAX. The flags are read apart from the id, so 18 still means compressed where the id
    // falls back to 0.
    const Case cases[] = {
        {"0,12,18,36", "0", 12, true, true},
        {"0,12,0,0", "0", 12, false, false},
        {"0", "0", 0, false, false},
        {"0,12,18", "0", 0, true, false}, // fewer than four items: id 0
        {"0,x12,18,36", "0", 0, true, true},
        {"0,12abc,18,36,extra", "0", 12, true, true},
        {"0,99999999999,0,0", "0", INT32_MAX, false, false},
        {"0,12, 18,36 ", "0", 12, false, false}, // flags compared exactly
        {"100,7,0,0", "100", 7, false, false},
    };
    for (const auto& c : cases) {
        ZELHTTPResponse::Headers headers{{"ETag", c.etag}};
        auto status = ZELReadReplyStatus(headers);
        ASSERT_TRUE(status) << c.etag;
        EXPECT_EQ(status->status, c.status) << c.etag;
        EXPECT_EQ(status->packageID, c.id) << c.etag;
        EXPECT_EQ(status->isCompressed(), c.compressed) << c.etag;
        EXPECT_EQ(status->isEncrypted(), c.encrypted) << c.etag;
    }
}

TEST(ZELReplyStatus, EtagIsReadOnlyWhenETagIsMissingOrEmpty) {
    // Header names are matched by exact case: ETag wins when it has a value, Etag is the fallback,
    // and etag or ETAG count as no header.
    EXPECT_EQ(ZELReadReplyStatus({{"Etag", "0,3,0,0"}})->packageID, 3);
    EXPECT_EQ(ZELReadReplyStatus({{"ETag", ""}, {"Etag", "0,4,0,0"}})->packageID, 4);
    EXPECT_EQ(ZELReadReplyStatus({{"ETag", "0,5,0,0"}, {"Etag", "0,4,0,0"}})->packageID, 5);
    EXPECT_FALSE(ZELReadReplyStatus({{"etag", "0,5,0,0"}, {"ETAG", "0,5,0,0"}}));
    EXPECT_FALSE(ZELReadReplyStatus({}));
}

TEST(ZELReplyReader, OpensThenInflatesAFlaggedBody) {
    const Bytes plain = bytesOf(std::string(500, 'q') + "end");
    // The seal is the outer layer, so the reader has to open before it inflates; the other order
    // would hand sealed bytes to the inflater.
    auto message = ZELMessageWithResponse(responseWith("0,12,18,36", sealed(compressed(plain))));
    ASSERT_FALSE(message->isError);
    EXPECT_EQ(message->packageID, 12);
    EXPECT_EQ(message->data, plain);

    // Only one of the two flags.
    message = ZELMessageWithResponse(responseWith("0,13,0,36", sealed(plain)));
    EXPECT_EQ(message->data, plain);
    message = ZELMessageWithResponse(responseWith("0,14,18,0", compressed(plain)));
    EXPECT_EQ(message->data, plain);
}

TEST(ZELReplyReader, UnflaggedBodiesGoThroughAsTheyCame) {
    auto message = ZELMessageWithResponse(responseWith("0,12,0,0", bytesOf("raw")));
    EXPECT_FALSE(message->isError);
    EXPECT_EQ(message->data, bytesOf("raw"));
    message = ZELMessageWithResponse(responseWith("0,12,0,0", {}));
    EXPECT_FALSE(message->isError); // empty data, not an error
    EXPECT_TRUE(message->data.empty());
    // A bare status has neither id nor flags, so the id is 0 and the body is left alone.
    message = ZELMessageWithResponse(responseWith("0", bytesOf("raw")));
    EXPECT_EQ(message->packageID, 0);
    EXPECT_EQ(message->data, bytesOf("raw"));
}

TEST(ZELReplyReader, FailuresCarryTheirCodeTextAndPackageId) {
    const Bytes plain = bytesOf(std::string(300, 'z'));
    Bytes garbled = sealed(plain);
    // One flipped bit in the middle leaves the length as it was, so opening has to notice the
    // changed content itself.
    garbled[garbled.size() / 2] ^= 0x40;
    Bytes truncated = compressed(plain);
    // Half of the bytes still include the length prefix but lack the end of the stream, so the
    // failure comes from inflating.
    truncated.resize(truncated.size() / 2);
    const Bytes utf16 = ZELStringEncode::unicodeBytes("服务器忙");
    Bytes utf16Nul = ZELStringEncode::unicodeBytes("abc");
    // Adds a two-byte NUL and an x, so the error text has to stop at abc.
    utf16Nul.insert(utf16Nul.end(), {0, 0, 'x', 0});

    struct Case {
        const char* name;
        ZELHTTPResponse response;
        int code;
        std::string text;
        std::int32_t id;
    };
    // Code 5 stands for both opening and inflating, told apart by the text alone. Status 100 has a
    // code of its own. The other statuses give 101: -1, 7 and err are quoted in the text, while
    // 120 and 200 take the text from the body as two-byte units. Three bytes do not divide into
    // such units, so that case gets the general text, just as an empty body does.
    const Case cases[] = {
        {"no status header", responseWith("", bytesOf("x")), 50, "非法数据", 0},
        {"lower-case name only", responseWith("0,1,0,0", {}, "etag"), 50, "非法数据", 0},
        {"garbled seal", responseWith("0,8,0,36", garbled), 5, "解密错误", 8},
        {"short seal", responseWith("0,8,0,36", bytesOf("ab")), 5, "解密错误", 8},
        {"truncated stream", responseWith("0,9,18,0", truncated), 5, "解压错误", 9},
        {"shorter than the length prefix", responseWith("0,9,18,0", bytesOf("ab")), 5, "解压错误", 9},
        {"session expired", responseWith("100,7,0,0", {}), 100, "session超时", 7},
        {"negative status", responseWith("-1,7,0,0", bytesOf("ignored")), 101, "后台异常(-1)", 7},
        {"status 7", responseWith("7,7,0,0", {}), 101, "后台异常(7)", 7},
        {"status without number", responseWith("err,7,0,0", {}), 101, "后台异常(err)", 7},
        {"status 120 with text", responseWith("120,7,0,0", ZELStringEncode::unicodeBytes("abc")), 101, "abc",
         7},
        {"status 120 with Chinese", responseWith("120,7,0,0", utf16), 101, "服务器忙", 7},
        {"text up to its NUL", responseWith("200,7,0,0", utf16Nul), 101, "abc", 7},
        {"status 120, empty body", responseWith("120,7,0,0", {}), 101, "后台异常", 7},
        {"status 120, odd body", responseWith("120,7,0,0", bytesOf("abc")), 101, "后台异常", 7},
    };
    for (const auto& c : cases) {
        auto message = ZELMessageWithResponse(c.response);
        ASSERT_TRUE(message->isError) << c.name;
        ASSERT_TRUE(message->error) << c.name;
        EXPECT_EQ(message->error->code, c.code) << c.name;
        EXPECT_EQ(message->error->message, c.text) << c.name;
        EXPECT_EQ(message->packageID, c.id) << c.name;
        // None of these errors hands on body bytes, not even the "ignored" ones sent with status
        // -1.
        EXPECT_TRUE(message->data.empty()) << c.name;
    }
}

namespace {

// Plain text of n letters from a small alphabet, deflated as literals only:
// the slowest kind of stream to inflate per output byte.
Bytes literalsOnly(std::size_t n, std::uint32_t declared) {
    Bytes plain(n);
    std::uint32_t seed = 7;
    for (auto& b : plain) {
        // The fixed start value gives the same letters on each run; two bits of the state pick one
        // of the four.
        seed = seed * 1103515245u + 12345u;
        b = std::uint8_t("ACGT"[(seed >> 16) & 3]);
    }
    z_stream stream{};
    // Z_HUFFMAN_ONLY turns off the search for repeats, so each input byte is coded as a symbol of
    // its own.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_HUFFMAN_ONLY), Z_OK);
    // deflateBound needs the initialised stream and gives a size that one Z_FINISH call stays
    // within. The 4 extra bytes hold the declared length in front of the stream.
    Bytes out(4 + deflateBound(&stream, uLong(n)));
    foundation::writeLe32(out.data(), declared);
    stream.next_in = plain.data();
    stream.avail_in = uInt(n);
    stream.next_out = out.data() + 4;
    stream.avail_out = uInt(out.size() - 4);
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // total_out counts only what deflate wrote, so the 4 prefix bytes are added back.
    out.resize(4 + stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

// Whether a reply reads depends on its bytes alone: a body at the plain cap
// inflates however long the machine takes for it, and one that declares a
// byte more is refused before any of it is made.
TEST(ZELReplyReader, PlainCapDecidesAndTimeDoesNot) {
    constexpr std::size_t cap = ZELCoder::kMaxPlainBytes;
    static_assert(cap == 8u << 20);
    const auto whole = ZELMessageWithResponse(responseWith("0,9,18,0", literalsOnly(cap, cap)));
    // The streamed text is evaluated only when the assertion fails, so error is not touched for a
    // good message.
    ASSERT_FALSE(whole->isError) << whole->error->message;
    EXPECT_EQ(whole->data.size(), cap);

    const Bytes bomb = compressed(Bytes(cap + 1, 0));
    // The body itself stays under 64 KiB, so it is only the plain size, 8388609 bytes, that goes
    // over the cap.
    ASSERT_LT(bomb.size(), 64u << 10);
    for (const auto& message : {ZELMessageWithResponse(responseWith("0,9,18,0", bomb)),
                                ZELMessageWithResponse(responseWith("0,9,18,36", sealed(bomb)))}) {
        ASSERT_TRUE(message->isError);
        EXPECT_EQ(message->error->code, 5);
        // The sealed variant gives the inflate text too, which shows that opening went well and
        // the cap was applied afterwards.
        EXPECT_EQ(message->error->message, "解压错误");
        EXPECT_EQ(message->packageID, 9);
    }
    // A lower cap given by the caller holds the same way.
    EXPECT_TRUE(ZELMessageWithResponse(responseWith("0,9,18,0", compressed(Bytes(1001, 'a'))), 1000)->isError);
    // The cap is inclusive: 1000 bytes pass at a cap of 1000, while the 1001 above do not.
    EXPECT_FALSE(ZELMessageWithResponse(responseWith("0,9,18,0", compressed(Bytes(1000, 'a'))), 1000)->isError);
}
