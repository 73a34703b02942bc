/*
 * Checks the key file format and the RSA encryption with OpenSSL as the independent counterpart. A
 * generated key pair supplies the numbers: the public half is written to a key file and loaded by
 * the code under test, and the private half decrypts what that code produced. Byte order changes
 * on the way, since the key numbers are handed over big-endian while cipher blocks are read
 * little-endian.
 */
#include "kit/ZELRSA.h"
#include "kit/ZELCoder.h"
#include "kit/ZELRSAKeyFile.h"

#include "foundation/Bytes.h"

#include <gtest/gtest.h>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct KeyPair {
    Bytes modulus, exponent, privateExponent; // big-endian
};

Bytes bigEndian(const BIGNUM* n) {
    // BN_num_bytes leaves out leading zero bytes, so a number can come out shorter than the key
    // size.
    Bytes out(std::size_t(BN_num_bytes(n)));
    BN_bn2bin(n, out.data());
    return out;
}

// One key pair for the whole file: generating is slow under the sanitizers.
const KeyPair& keyPair() {
    static const KeyPair pair = [] {
        KeyPair k;
        EVP_PKEY* key = EVP_RSA_gen(1024);
        // Null pointers make EVP_PKEY_get_bn_param allocate the numbers, which is why each one is
        // freed below.
        BIGNUM *n = nullptr, *e = nullptr, *d = nullptr;
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n);
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e);
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_D, &d);
        k.modulus = bigEndian(n);
        k.exponent = bigEndian(e);
        k.privateExponent = bigEndian(d);
        BN_free(n);
        BN_free(e);
        BN_free(d);
        EVP_PKEY_free(key);
        return k;
    }();
    return pair;
}

// What the server does with one block: c^d mod n, little-endian words out.
Bytes decryptBlock(const Bytes& block) {
    const KeyPair& k = keyPair();
    BIGNUM* c = BN_lebin2bn(block.data(), int(block.size()), nullptr);
    BIGNUM* n = BN_bin2bn(k.modulus.data(), int(k.modulus.size()), nullptr);
    BIGNUM* d = BN_bin2bn(k.privateExponent.data(), int(k.privateExponent.size()), nullptr);
    BIGNUM* m = BN_new();
    BN_CTX* ctx = BN_CTX_new();
    BN_mod_exp(m, c, d, n, ctx);
    Bytes out(block.size());
    // Pads with zeros up to the block size, so a small number still fills the block and its zero
    // high bytes come last.
    BN_bn2lebinpad(m, out.data(), int(out.size()));
    BN_CTX_free(ctx);
    BN_free(m);
    BN_free(d);
    BN_free(n);
    BN_free(c);
    return out;
}

Bytes keyFile() {
    const KeyPair& k = keyPair();
    return ZELWriteRSAKeyFile(128, k.modulus, k.exponent);
}

TEST(ZELRSAKeyFile, RotationsAreInverse) {
    Bytes b = {0x80, 0x01, 0xFF, 0x00};
    ZELRSARotateLeftOneBit(b);
    // The top bit of 0x80 wraps round to the lowest bit of the last byte, and the top bit of 0xFF
    // carries into 0x01, which becomes 0x03.
    EXPECT_EQ(b, (Bytes{0x00, 0x03, 0xFE, 0x01}));
    ZELRSARotateRightOneBit(b);
    EXPECT_EQ(b, (Bytes{0x80, 0x01, 0xFF, 0x00}));
}

TEST(ZELRSAKeyFile, WrittenFileLoadsTheSameNumbers) {
    const Bytes file = keyFile();
    ASSERT_GE(file.size(), 30u);
    EXPECT_EQ(std::memcmp(file.data(), "ZELKEY", 6), 0);
    // The payload length is a little-endian word at offset 10; the 30 header bytes and the payload
    // make up the whole file.
    EXPECT_EQ(file.size(), 30 + foundation::readLe32(file.data() + 10));
    ZELRSAKey key(0);
    ASSERT_TRUE(ZELLoadRSAKey(key, file.data(), file.size()));
    EXPECT_EQ(key.blockSize, 128u);
    EXPECT_EQ(key.modulus, ZELRSAWordsFromBigEndian(keyPair().modulus));
    // EVP_RSA_gen uses the exponent 65537, bytes 01 00 01, which fits in a single 32-bit word.
    EXPECT_EQ(key.exponent, (std::vector<std::uint32_t>{65537}));
}

TEST(ZELRSA, KeyRecordRoundTripsThroughTheServersPrivateKey) {
    const Bytes file = keyFile();
    _zel_key_ record;
    record.length = 16;
    std::memcpy(record.bytes, "AbCdEfGh+/012345", 16);
    auto hex = ZELCoder::hexDataWithRsaEncryptKey(record, file);
    ASSERT_TRUE(hex);
    EXPECT_EQ(*hex, ZELCoder::hexDataWithRsaEncryptKey(record, file)) << "no random padding";
    auto cipher = foundation::fromHex(*hex);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 128u);
    const Bytes plain = decryptBlock(*cipher);
    // The block opens with the length 16 as a little-endian word, the key bytes take up 4 to 19,
    // and the rest is zero.
    EXPECT_EQ(foundation::readLe32(plain.data()), 16u);
    EXPECT_EQ(std::memcmp(plain.data() + 4, "AbCdEfGh+/012345", 16), 0);
    for (std::size_t i = 20; i < plain.size(); ++i)
        EXPECT_EQ(plain[i], 0) << i;
}

TEST(ZELRSA, LongInputsSplitIntoFixedWidthBlocks) {
    ZELRSAKey key(0);
    const Bytes file = keyFile();
    ASSERT_TRUE(ZELLoadRSAKey(key, file.data(), file.size()));
    Bytes input(300);
    // As 7 is odd, the pattern repeats only after 256 bytes, so a lost or swapped block shows up
    // in the comparison.
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = std::uint8_t(i * 7 + 1);
    Bytes out(1024);
    // Goes in as the room in out and comes back as the number of bytes written.
    std::size_t outLength = out.size();
    ASSERT_EQ(ZELRSAEncryptBlocks(key, input.data(), input.size(), out.data(), outLength), ZELRSAOK);
    // 301 words, 31 a block: 10 blocks of 128 bytes would not fit; 304 bytes
    // of plain buffer make ceil(76 / 31) = 3 blocks.
    ASSERT_EQ(outLength, 3 * 128u);
    Bytes plain;
    for (std::size_t b = 0; b < 3; ++b) {
        Bytes block = decryptBlock(Bytes(out.begin() + long(b * 128), out.begin() + long((b + 1) * 128)));
        // Only 31 of the 32 words carry data, as 124 bytes are below a 1024-bit modulus whatever
        // they hold. Three blocks give 372 bytes, of which the first 304 are the length and the
        // input.
        plain.insert(plain.end(), block.begin(), block.begin() + 31 * 4);
    }
    EXPECT_EQ(foundation::readLe32(plain.data()), 300u);
    EXPECT_EQ(Bytes(plain.begin() + 4, plain.begin() + 304), input);

    // Enough for one block of 128 bytes but not for the 384 that three blocks take.
    std::size_t small = 200;
    EXPECT_EQ(ZELRSAEncryptBlocks(key, input.data(), input.size(), out.data(), small), ZELRSANoRoom);
    EXPECT_EQ(ZELRSAEncryptBlocks(key, input.data(), 0, out.data(), outLength), ZELRSANoInput);
    EXPECT_EQ(ZELRSAEncryptBlocks(key, nullptr, 4, out.data(), outLength), ZELRSANoInput);
}

TEST(ZELRSA, BadKeyFilesAreRefused) {
    const Bytes good = keyFile();
    // Flips one bit and keeps the file size, so each such case fails for the field at that offset
    // and not for its length.
    auto changed = [&](std::size_t at) {
        Bytes b = good;
        b[at] ^= 0x40;
        return b;
    };
    Bytes longer = good;
    longer.push_back(0);
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"29 bytes", Bytes(good.begin(), good.begin() + 29)},
        {"one byte longer", longer},
        {"one byte shorter", Bytes(good.begin(), good.end() - 1)},
        {"magic", changed(0)},
        {"payload length", changed(10)},
        {"digest", changed(20)},
        {"payload", changed(40)},
    };
    for (const auto& c : cases) {
        ZELRSAKey key(0);
        EXPECT_FALSE(ZELLoadRSAKey(key, c.file.data(), c.file.size())) << c.name;
        EXPECT_FALSE(ZELCoder::hexDataWithRsaEncryptKey(_zel_key_{}, c.file)) << c.name;
    }
}

TEST(ZELRSA, FileWithoutModulusLoadsButCannotEncrypt) {
    const Bytes file = ZELWriteRSAKeyFile(128, {}, {1, 0, 1});
    ZELRSAKey key(0);
    ASSERT_TRUE(ZELLoadRSAKey(key, file.data(), file.size()));
    EXPECT_TRUE(key.modulus.empty());
    // Four bytes of input and 256 of room are enough for a single block, so the missing modulus is
    // the cause left for the refusal.
    std::uint8_t in[4] = {1, 2, 3, 4}, out[256];
    std::size_t outLength = sizeof out;
    EXPECT_EQ(ZELRSAEncryptBlocks(key, in, 4, out, outLength), ZELRSABadKey);
    _zel_key_ record;
    record.length = 16;
    EXPECT_FALSE(ZELCoder::hexDataWithRsaEncryptKey(record, file));
}

} // namespace
