/*
 * Checks the kit's byte-level coding from the cipher upwards: Blowfish buffers against libcrypto,
 * the CRC-32, the seal built from both, the length-prefixed zlib packing, random keys, MD5,
 * UTF-16LE text and keyed archives. Results are held against fixed vectors or a second library
 * where there is one, and against a round trip elsewhere. Damaged input is opened from guarded
 * copies, so a read past its end faults instead of passing unseen. Refusals show as an empty
 * optional, or as a negative return from the buffer functions.
 */
#include "kit/ZELCoder.h"
#include "kit/ZELBlowfish.h"

#include "foundation/Bytes.h"
#include "support/GuardedBytes.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <zlib.h>

#include <cstring>
#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The text must be valid hex, since the result is dereferenced unchecked.
Bytes hex(const char* text) {
    return *foundation::fromHex(text);
}

// Copies the text as raw key bytes with no length check, so it must fit key.bytes. The longest
// text used here has 64 characters.
_zel_key_ keyOf(const std::string& text) {
    _zel_key_ key;
    key.length = std::uint32_t(text.size());
    std::memcpy(key.bytes, text.data(), text.size());
    return key;
}

// A fixed seed gives the same bytes on each run, so a failure can be repeated.
Bytes randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes out(n);
    for (auto& b : out)
        b = std::uint8_t(rng());
    return out;
}

TEST(ZELBlowfish, StandardEcbVector) {
    ZELBlowfishContext context;
    const Bytes key(8, 0), plain(8, 0);
    ZELBlowfishSetKey(&context, key.data(), key.size());
    Bytes out(8);
    std::size_t capacity = out.size();
    ASSERT_EQ(ZELBlowfishEncryptBuffer(&context, plain.data(), 8, out.data(), capacity, ZELBlowfishModeECB),
              1);
    EXPECT_EQ(foundation::toHex(out), "4ef997456198dd78");
}

// Lengths on both sides of a block edge are tried in the three modes. The round trip covers all of
// them, the comparison with libcrypto just 8 and 64.
TEST(ZELBlowfish, ModesRoundTripAndMatchLibcryptoOnWholeBlocks) {
    const Bytes key = hex("0123456789abcdeff0e1d2c3b4a59687");
    ZELBlowfishContext context;
    ZELBlowfishSetKey(&context, key.data(), key.size());
    BF_KEY reference;
    BF_set_key(&reference, int(key.size()), key.data());
    for (int mode : {ZELBlowfishModeECB, ZELBlowfishModeCBC, ZELBlowfishModeCFB}) {
        for (std::size_t length : {1u, 7u, 8u, 9u, 64u, 1001u}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " length " << length);
            const Bytes plain = randomBytes(length, unsigned(length));
            // Room is rounded up to whole blocks of 8: length 7 needs 8 bytes, 9 needs 16 and 1001
            // needs 1008.
            Bytes cipher((length + 7) / 8 * 8);
            std::size_t capacity = cipher.size();
            ASSERT_EQ(ZELBlowfishEncryptBuffer(&context, plain.data(), length, cipher.data(), capacity, mode),
                      1);
            EXPECT_EQ(capacity, cipher.size());
            // With whole blocks there is no tail to fill up, so the output has to equal
            // libcrypto's byte for byte.
            if (length % 8 == 0) {
                Bytes expected(length);
                // libcrypto updates the vector and the CFB position as it goes, so both start
                // afresh for each case.
                unsigned char iv[8] = {};
                int num = 0;
                if (mode == ZELBlowfishModeCBC)
                    BF_cbc_encrypt(plain.data(), expected.data(), long(length), &reference, iv, BF_ENCRYPT);
                else if (mode == ZELBlowfishModeCFB)
                    BF_cfb64_encrypt(plain.data(), expected.data(), long(length), &reference, iv, &num,
                                     BF_ENCRYPT);
                else
                    for (std::size_t i = 0; i < length; i += 8)
                        BF_ecb_encrypt(plain.data() + i, expected.data() + i, &reference, BF_ENCRYPT);
                EXPECT_EQ(cipher, expected);
            }
            // Decrypting gives back whole blocks, filler included. The true length is not in the
            // cipher text, so the test cuts the result to it before comparing.
            Bytes back(cipher.size());
            std::size_t room = back.size();
            ASSERT_EQ(
                ZELBlowfishDecryptBuffer(&context, cipher.data(), cipher.size(), back.data(), room, mode), 1);
            back.resize(length);
            EXPECT_EQ(back, plain);
        }
    }
}

TEST(ZELBlowfish, RefusesShortRoomAndNeverWritesPastAPartialTail) {
    ZELBlowfishContext context;
    const Bytes key = hex("00112233");
    ZELBlowfishSetKey(&context, key.data(), key.size());
    // Nine plain bytes need two blocks, that is 16 bytes. With 15 the call returns -3 and leaves
    // the capacity as it was.
    Bytes plain(9, 0x41), out(16);
    std::size_t capacity = 15;
    EXPECT_EQ(ZELBlowfishEncryptBuffer(&context, plain.data(), 9, out.data(), capacity, 1), -3);
    EXPECT_EQ(capacity, 15u);
    // A ciphertext of 11 bytes decrypts into exactly 11 bytes.
    Bytes cipher = randomBytes(11, 3);
    // The buffer is larger than the room declared, and its 0xEE filler shows a write to bytes 11
    // to 15 that a buffer of exact size could not.
    Bytes guarded(16, 0xEE);
    std::size_t room = 11;
    ASSERT_EQ(ZELBlowfishDecryptBuffer(&context, cipher.data(), 11, guarded.data(), room, 1), 1);
    EXPECT_EQ(room, 11u);
    for (std::size_t i = 11; i < 16; ++i)
        EXPECT_EQ(guarded[i], 0xEE);
    // One byte less than the 11 needed is refused, so the room is measured against the real length
    // and not against whole blocks.
    room = 10;
    EXPECT_EQ(ZELBlowfishDecryptBuffer(&context, cipher.data(), 11, guarded.data(), room, 1), -3);
}

TEST(ZELCoder, Crc32OfAbc) {
    const Bytes abc = foundation::bytesOf("abc");
    EXPECT_EQ(ZELCrc32(abc.data(), abc.size()), 0x352441C2u);
    EXPECT_EQ(ZELCrc32(nullptr, 0), 0u);
}

TEST(ZELCoder, SealVectorAndSizes) {
    const _zel_key_ key = keyOf("0123456789abcdef");
    auto sealed = ZELCoder::dataByEncryptData(foundation::bytesOf("abc"), key);
    ASSERT_TRUE(sealed);
    // Read in parts: 03000000 is the length 3 and C2412435 the CRC 0x352441C2, both little-endian,
    // and the last eight bytes are the one cipher block.
    EXPECT_EQ(ZELCoder::hexDataWithData(*sealed), "03000000C24124359FB6D76F6B2571A2");

    struct Case {
        std::size_t plain, sealed;
    };
    // A seal is 8 header bytes plus the plain bytes rounded up to blocks of 8: 8 plain bytes give
    // 8 + 8 = 16, and 9 give 8 + 16 = 24.
    for (Case c : {Case{0, 8}, Case{1, 16}, Case{8, 16}, Case{9, 24}}) {
        auto s = ZELCoder::dataByEncryptData(Bytes(c.plain, 7), key);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->size(), c.sealed) << c.plain;
        auto opened = ZELCoder::dataByDecryptData(*s, key);
        ASSERT_TRUE(opened);
        EXPECT_EQ(*opened, Bytes(c.plain, 7));
    }
    // An empty text has no cipher block. Its length and its CRC are both 0, which leaves eight
    // zero bytes.
    EXPECT_EQ(*ZELCoder::dataByEncryptData({}, key), Bytes(8, 0));
}

// The seal opened from a copy that ends at a guard page: libcrypto reads the
// cipher text where the sanitizers cannot see, so a read past the end must
// fault here rather than go unnoticed.
std::optional<Bytes> openGuarded(const Bytes& sealed, const _zel_key_& key) {
    const testsupport::GuardedBytes guarded(sealed);
    return ZELCoder::dataByDecryptData(guarded.data(), guarded.size(), key);
}

// Corrupt seals: each is refused, none reads out of bounds.
TEST(ZELCoder, OpeningRefusesBadSeals) {
    const _zel_key_ key = keyOf("0123456789abcdef");
    // The text has 19 bytes, so this seal is 4 length bytes, 4 CRC bytes and 24 cipher bytes, 32
    // in all. The offsets and lengths in the cases below follow from that.
    const Bytes good = *ZELCoder::dataByEncryptData(foundation::bytesOf("hello, sealed world"), key);
    // Overwrites just the declared length in bytes 0 to 3. The value 25 used below is one more
    // than the 24 cipher bytes can hold.
    auto lengthSet = [&](std::uint32_t length) {
        Bytes b = good;
        foundation::writeLe32(b.data(), length);
        return b;
    };
    // Offset 5 falls in the CRC (bytes 4 to 7) and offset 12 in the first cipher block (bytes 8 to
    // 15), so the two flips damage the two sides of the same check.
    auto flipped = [&](std::size_t at) {
        Bytes b = good;
        b[at] ^= 0x01;
        return b;
    };
    // The truncated case leaves 16 cipher bytes for a declared length of 19, so it fails on the
    // length before the contents matter.
    struct Case {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"seven bytes", Bytes(good.begin(), good.begin() + 7)},
        {"length beyond ciphertext", lengthSet(25)},
        {"negative length", lengthSet(0x80000000u)},
        {"huge length", lengthSet(0xffffffffu)},
        {"flipped ciphertext", flipped(12)},
        {"flipped crc", flipped(5)},
        {"truncated", Bytes(good.begin(), good.end() - 8)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(openGuarded(c.data, key)) << c.name;
    // The header is not encrypted, so its length still looks right under a wrong key. The CRC of
    // the decrypted bytes is what gives the key away.
    EXPECT_FALSE(openGuarded(good, keyOf("0123456789abcdeX")));
    EXPECT_EQ(openGuarded(good, key), foundation::bytesOf("hello, sealed world"));
    // A stray byte after the last block is decrypted without reading past
    // the input; the plain bytes before it still check.
    Bytes odd = good;
    // The cipher part is now 25 bytes, no whole number of blocks, while the declared length is
    // still 19.
    odd.push_back(0);
    auto opened = openGuarded(odd, key);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, foundation::bytesOf("hello, sealed world"));

    _zel_key_ unusable = key;
    // 65 is one past the longest key length in use, and 0 means no key at all. Both are refused
    // before any sealing or opening.
    unusable.length = 65;
    EXPECT_FALSE(ZELCoder::dataByEncryptData(foundation::bytesOf("x"), unusable));
    EXPECT_FALSE(ZELCoder::dataByDecryptData(good, unusable));
    unusable.length = 0;
    EXPECT_FALSE(ZELCoder::dataByEncryptData(foundation::bytesOf("x"), unusable));
}

TEST(ZELCoder, SixtyFourByteKeysCycleWithoutCutting) {
    // Keys longer than 56 bytes must change the cipher: a key that differs
    // only in byte 60 seals differently.
    std::string a(64, 'k'), b(64, 'k');
    // The Blowfish key schedule mixes the key into 72 bytes of subkeys, repeating it as needed, so
    // byte 60 has an effect unless the key is cut at 56.
    b[60] = 'z';
    auto sa = ZELCoder::dataByEncryptData(foundation::bytesOf("abcdefgh"), keyOf(a));
    auto sb = ZELCoder::dataByEncryptData(foundation::bytesOf("abcdefgh"), keyOf(b));
    ASSERT_TRUE(sa && sb);
    EXPECT_NE(*sa, *sb);
}

TEST(ZELCoder, HexIsUpperCase) {
    EXPECT_EQ(ZELCoder::hexDataWithData({0x0A, 0xFF}), "0AFF");
    EXPECT_EQ(ZELCoder::hexDataWithData({}), "");
}

// Builds a packed record by hand: a little-endian length, then a zlib stream. The declared length
// is a separate argument so that it can disagree with what the stream really holds.
Bytes withPrefix(std::uint32_t declared, const Bytes& plain) {
    // compressBound gives the worst-case size. compress then puts the real size in n, and only
    // that many bytes are copied below.
    Bytes stream(compressBound(uLong(plain.size())));
    uLongf n = uLongf(stream.size());
    compress(stream.data(), &n, plain.data(), uLong(plain.size()));
    Bytes out(4);
    foundation::writeLe32(out.data(), declared);
    out.insert(out.end(), stream.begin(), stream.begin() + long(n));
    return out;
}

TEST(ZELCoder, CompressionRoundTripAndRefusals) {
    const Bytes text(1000, 'q');
    auto packed = ZELCoder::dataByCompressData(text);
    ASSERT_TRUE(packed);
    // The first four bytes carry the plain length, which the reader needs to size its output.
    EXPECT_EQ(foundation::readLe32(packed->data()), 1000u);
    EXPECT_EQ(*ZELCoder::dataByUncompressData(*packed), text);

    // Sixteen random bytes do not shrink, and packing gives no result rather than a longer one.
    // Empty input gives none either.
    EXPECT_FALSE(ZELCoder::dataByCompressData(randomBytes(16, 1)));
    EXPECT_FALSE(ZELCoder::dataByCompressData({}));
}

// Inflated from a copy that ends at a guard page: zlib reads the stream
// where the sanitizers cannot see.
std::optional<Bytes> inflateGuarded(const Bytes& packed) {
    const testsupport::GuardedBytes guarded(packed);
    return ZELCoder::dataByUncompressData(guarded.data(), guarded.size());
}

TEST(ZELCoder, InflatingChecksTheDeclaredLength) {
    const Bytes six = foundation::bytesOf("sixsix");
    // The stream holds 6 bytes but 10 are declared, so the result has 10 with zeros at the end.
    // Too short a stream of this kind is accepted, unlike one that is cut off.
    auto padded = inflateGuarded(withPrefix(10, six));
    ASSERT_TRUE(padded);
    // The explicit count of 10 keeps the trailing zeros, which a plain C string would end at.
    EXPECT_EQ(*padded, foundation::bytesOf(std::string("sixsix\0\0\0\0", 10)));
    // One byte more than declared is refused, while the next line shows the exact length passing.
    EXPECT_FALSE(inflateGuarded(withPrefix(10, Bytes(11, 'x'))));
    EXPECT_EQ(inflateGuarded(withPrefix(11, Bytes(11, 'x')))->size(), 11u);

    const Bytes whole = withPrefix(1000, Bytes(1000, 'y'));
    // Tries each shorter form of the record, from one byte missing down to a single byte left, so
    // cuts inside the zlib trailer and inside the length prefix are both covered.
    for (std::size_t cut = 1; cut < whole.size(); ++cut)
        EXPECT_FALSE(inflateGuarded(Bytes(whole.begin(), whole.end() - long(cut)))) << cut;
    // Three bytes cannot even hold the length prefix. The next record has a prefix but no zlib
    // stream after it.
    EXPECT_FALSE(inflateGuarded({1, 0, 0}));
    EXPECT_FALSE(inflateGuarded({5, 0, 0, 0, 'g', 'a', 'r', 'b'}));
    // A header that claims far more than any stream of this size can give
    // is refused before anything is allocated.
    EXPECT_FALSE(inflateGuarded(withPrefix(0xfffffff0u, six)));
}

// Bytes past the key's length must stay zero, and the requested length is held to the range 0 to
// 64, so 100 gives 64 and -1 gives 0.
TEST(ZELCoder, RandomKeysAreBase64CharactersAndDifferWithinOneSecond) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const _zel_key_ a = ZELCoder::privateKeyWithLength(16);
    const _zel_key_ b = ZELCoder::privateKeyWithLength(16);
    EXPECT_EQ(a.length, 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(alphabet.find(char(a.bytes[i])), std::string::npos);
    for (int i = 16; i < 64; ++i)
        EXPECT_EQ(a.bytes[i], 0);
    // The two keys are made back to back, so a generator seeded from the clock in whole seconds
    // would give the same key twice.
    EXPECT_NE(std::memcmp(a.bytes, b.bytes, 16), 0);
    EXPECT_EQ(ZELCoder::privateKeyWithLength(100).length, 64u);
    EXPECT_EQ(ZELCoder::privateKeyWithLength(-1).length, 0u);
}

TEST(ZELCoder, Md5Digest) {
    EXPECT_EQ(foundation::toHex(ZELCoder::dataWithMD5EncodeData(foundation::bytesOf("abc"))),
              "900150983cd24fb0d6963f7d28e17f72");
}

TEST(ZELStringEncode, Utf16le) {
    // "AB", a zero unit, then "C". Decoding stops at the zero unit, so the C is not returned.
    const Bytes ab = {0x41, 0, 0x42, 0, 0, 0, 0x43, 0};
    EXPECT_EQ(ZELStringEncode::stringWithUnicodeBytes(ab.data(), ab.size()), "AB");
    // Three bytes are one and a half UTF-16 units, so they are refused; so is an empty input.
    EXPECT_FALSE(ZELStringEncode::stringWithUnicodeBytes(ab.data(), 3));
    EXPECT_FALSE(ZELStringEncode::stringWithUnicodeBytes(ab.data(), 0));
    // U+4E2D becomes 2D 4E, low byte first, with no byte order mark in front and no zero unit
    // after it.
    EXPECT_EQ(ZELStringEncode::unicodeBytes("A中"), (Bytes{0x41, 0, 0x2D, 0x4E}));
    const Bytes back = ZELStringEncode::unicodeBytes("后台异常");
    EXPECT_EQ(ZELStringEncode::initWithUnicodeBytes(back.data(), back.size()), "后台异常");
}

// Archives in memory and through a file. Bytes that are no archive and a path that does not exist
// both give an empty result, not an error thrown at the caller.
TEST(ZELCoder, KeyedArchiveRoundTrip) {
    const foundation::Value value(std::string("archived"));
    auto data = ZELCoder::encodeObject(value);
    auto back = ZELCoder::decodeWithData(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
    EXPECT_FALSE(ZELCoder::decodeWithData(foundation::bytesOf("garbage")));

    testsupport::TemporaryFolder folder;
    const std::string path = folder.string() + "/value.archive";
    ASSERT_TRUE(ZELCoder::encodeObject(value, path));
    EXPECT_EQ(ZELCoder::decodeWithFile(path), value);
    EXPECT_FALSE(ZELCoder::decodeWithFile(folder.string() + "/missing"));
}

} // namespace
