/*
 * Pins down the byte formats that server and client must agree on: the sealed message, the
 * length-prefixed compression, base64 and hex, and the RSA key material. The codec tests set round
 * trips and known values beside malformed input, which has to come back as an empty optional. The
 * key tests decode the public key file with a separate reader written here, so a mistake in the
 * writer cannot be hidden by a matching mistake in its own reader.
 */
#include "firmsim/Codec.h"
#include "firmsim/Envelope.h"
#include "firmsim/Keys.h"
#include "firmsim/ServerSetup.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <fstream>
#include <iterator>

using namespace firmsim;

TEST(ServerCodec, SealLayoutAndRoundTrip) {
    const std::string key = "0123456789abcdef";
    // An empty plain text seals to the bare 8-byte header, with length and CRC both zero.
    // Otherwise the cipher text is rounded up to whole 8-byte blocks: 1 byte gives 8 + 8 = 16, and
    // 8 bytes also give 16, so a full block gets no extra padding block.
    EXPECT_EQ(codec::seal({}, key), Bytes(8, 0));
    EXPECT_EQ(codec::seal({1}, key).size(), 16u);
    EXPECT_EQ(codec::seal(Bytes(8, 7), key).size(), 16u);
    EXPECT_EQ(codec::crc32(codec::bytesOf("abc")), 0x352441C2u);

    // These 39 bytes fill five blocks of 8 with one byte to spare, so open has to cut the result
    // back to the header's length. Being under 256, the length also fits in sealed[0] alone.
    const Bytes plain = codec::bytesOf("code=600000.2&date=0&supportCompress=18");
    const Bytes sealed = codec::seal(plain, key);
    // Header: the plain length and its CRC-32, little-endian.
    EXPECT_EQ(sealed[0], plain.size());
    // The top byte is widened first because shifting a promoted int left by 24 can run into its
    // sign bit.
    EXPECT_EQ(sealed[4] | sealed[5] << 8 | sealed[6] << 16 | static_cast<std::uint32_t>(sealed[7]) << 24,
              codec::crc32(plain));
    EXPECT_EQ(codec::open(sealed, key), plain);
    EXPECT_FALSE(codec::open(sealed, "another key 1234"));
}

TEST(ServerCodec, BlowfishMatchesTheStandardVector) {
    // Standard test vector (Schneier): key 00.., plain 00.. -> 4EF997456198DD78.
    // A seal of 8 zero bytes under an 8-zero-byte key carries exactly that block.
    const Bytes sealed = codec::seal(Bytes(8, 0), std::string(8, '\0'));
    EXPECT_EQ(codec::hex(Bytes(sealed.begin() + 8, sealed.end())), "4EF997456198DD78");
}

TEST(ServerCodec, OpenRefusesDamagedSeals) {
    const std::string key = "k";
    // Five bytes seal to 16, the header and one block. The lambdas below each damage their own
    // copy in a single place, so a case fails for one reason.
    Bytes sealed = codec::seal(codec::bytesOf("hello"), key);
    const Bytes cases[] = {
        Bytes(sealed.begin(), sealed.begin() + 7), // shorter than the header
        Bytes(sealed.begin(), sealed.end() - 1),   // ciphertext not whole blocks
        [&] {
            auto b = sealed;
            b[0] = 40;
            return b;
        }(), // claims more than it holds
        [&] {
            auto b = sealed;
            b[3] = 0x80;
            return b;
        }(), // negative length
        [&] {
            auto b = sealed;
            b[9] ^= 1;
            return b;
        }(), // damaged: CRC mismatch
    };
    for (const auto& c : cases)
        EXPECT_FALSE(codec::open(c, key));
}

TEST(ServerCodec, CompressionIsLengthPrefixed) {
    const Bytes plain(1000, 'x');
    const Bytes packed = codec::compress(plain);
    ASSERT_GT(packed.size(), 4u);
    // 1000 is 0x03E8, stored with its low byte first.
    EXPECT_EQ((Bytes{packed.begin(), packed.begin() + 4}), (Bytes{0xE8, 0x03, 0, 0}));
    EXPECT_EQ(codec::inflate(packed), plain);
    EXPECT_FALSE(codec::inflate({1, 2, 3}));
    EXPECT_FALSE(codec::inflate({10, 0, 0, 0, 1, 2, 3, 4}));
    Bytes liar = packed;
    liar[0] = 10; // declares fewer bytes than the stream holds
    EXPECT_FALSE(codec::inflate(liar));
}

TEST(ServerCodec, Base64AndHex) {
    EXPECT_EQ(codec::base64(codec::bytesOf("ab?")), "YWI/");
    EXPECT_EQ(codec::base64(codec::bytesOf("a")), "YQ==");
    EXPECT_EQ(codec::unbase64("YWI/"), codec::bytesOf("ab?"));
    EXPECT_EQ(codec::unbase64("YQ=="), codec::bytesOf("a"));
    // In turn: a length that is no multiple of four, too much padding, padding in the middle, a
    // character outside the alphabet, and padding in front.
    for (const char* bad : {"YQ=", "Y===", "YQ==YQ==", "Y!==", "=AAA"})
        EXPECT_FALSE(codec::unbase64(bad)) << bad;
    EXPECT_EQ(codec::hex({0x0A, 0xFF}), "0AFF");
    EXPECT_EQ(codec::unhex("0aFF"), (Bytes{0x0A, 0xFF}));
    EXPECT_FALSE(codec::unhex("0G"));
    EXPECT_FALSE(codec::unhex("ABC"));
}

namespace {

// Reads a key file back the way the client does: magic, block size, length,
// MD5 of the stored payload, rotate left by one bit, then exponent and modulus.
struct ReadKey {
    std::uint32_t blockSize = 0;
    Bytes exponent, modulus; // little-endian words
};

std::uint32_t u32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Offsets in the file: magic at 0, block size at 6, payload length at 10, MD5 at 14, payload from
// 30 to the end. The digest covers the bytes as stored, so it is checked before the rotation is
// undone.
std::optional<ReadKey> readKeyFile(const Bytes& file) {
    if (file.size() < 30 || std::string(file.begin(), file.begin() + 6) != "ZELKEY") return std::nullopt;
    const std::uint32_t p = u32(file, 10);
    if (file.size() != 30 + p) return std::nullopt;
    Bytes stored(file.begin() + 30, file.end());
    unsigned char digest[16];
    unsigned int n = 0;
    EVP_Digest(stored.data(), stored.size(), digest, &n, EVP_md5(), nullptr);
    if (!std::equal(digest, digest + 16, file.begin() + 14)) return std::nullopt;
    Bytes payload(stored.size());
    // The payload is rotated as one long bit string: each byte takes the top bit of its successor,
    // and the last byte takes it from the first. Stored 40 80 becomes 81 00.
    for (std::size_t i = 0; i < stored.size(); ++i)
        payload[i] = static_cast<std::uint8_t>(stored[i] << 1 | stored[(i + 1) % stored.size()] >> 7);
    ReadKey key;
    key.blockSize = u32(file, 6);
    std::size_t at = 0;
    // Both numbers are a word count followed by that many 4-byte words. For a 1024-bit key the
    // exponent has 1 word and the modulus 32, so the offset runs 0, 4, 8, 12, 140.
    for (Bytes* out : {&key.exponent, &key.modulus}) {
        const std::uint32_t words = u32(payload, at);
        at += 4;
        out->assign(payload.begin() + static_cast<std::ptrdiff_t>(at),
                    payload.begin() + static_cast<std::ptrdiff_t>(at + words * 4));
        at += words * 4;
    }
    return key;
}

} // namespace

TEST(ServerKeys, PublicKeyFileReadsBackAndUserKeyOpens) {
    auto pair = KeyPair::generate(1024);
    ASSERT_TRUE(pair);
    auto read = readKeyFile(pair->publicKeyFile());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->blockSize, 128u);
    EXPECT_EQ(read->exponent, (Bytes{0x01, 0x00, 0x01, 0x00})); // 65537
    EXPECT_EQ(read->modulus.size(), 128u);

    const std::string sessionKey = "AbCdEfGh12345+/z";
    const std::string userKey = pair->userKeyFor(sessionKey);
    EXPECT_EQ(pair->openUserKey(userKey), sessionKey);
    // Raw RSA: the same key gives the same text every time.
    EXPECT_EQ(pair->userKeyFor(sessionKey), userKey);
}

TEST(ServerKeys, BadUserKeysAreRefused) {
    auto pair = KeyPair::generate(1024);
    ASSERT_TRUE(pair);
    const std::string good = pair->userKeyFor("0123456789abcdef");
    const std::string cases[] = {
        "", "XYZ", good.substr(1), std::string(264, 'F'), "00000000", good.substr(0, good.size() - 8)};
    for (const auto& c : cases)
        EXPECT_FALSE(pair->openUserKey(c)) << c;
    // Another pair's user key does not open.
    auto other = KeyPair::generate(1024);
    // Opening with the wrong private key must be noticed and refused, not answered with garbage as
    // a session key.
    EXPECT_FALSE(pair->openUserKey(other->userKeyFor("0123456789abcdef")));
}

TEST(ServerKeys, ShippedPublicKeyPairsWithTheDemoPrivateKey) {
    std::ifstream pub(defaultResourceDir() + "/pubkey.bin", std::ios::binary);
    ASSERT_TRUE(pub) << defaultResourceDir();
    // The stream iterators copy raw bytes without skipping white space, and the empty braces make
    // the end iterator.
    const Bytes file{std::istreambuf_iterator<char>(pub), {}};
    auto key = serverKey({});
    EXPECT_EQ(file, key->publicKeyFile());
    // A pair restored from its private PEM must write the same public key file, byte for byte.
    auto pem = KeyPair::fromPem(key->privatePem());
    ASSERT_TRUE(pem);
    EXPECT_EQ(pem->publicKeyFile(), file);
}
