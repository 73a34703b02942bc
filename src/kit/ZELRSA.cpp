/*
 * Loads RSA public keys from a checked binary file and encrypts byte strings with them through
 * libcrypto's big numbers. ZELLoadRSAKey verifies the file, undoes its bit rotation and fills the
 * exponent and modulus of a ZELRSAKey. ZELRSAEncryptBlocks then puts the input's length in front
 * of it, cuts the result into word blocks and raises each block to the chosen exponent. Both sides
 * use 32-bit words, least significant first, whatever the byte order of the machine.
 */
#include "kit/ZELRSA.h"

#include "kit/ZELRSAKeyFile.h"

#include "foundation/Md5.h"

#include <openssl/bn.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

std::uint32_t readWord(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// One deleter with two overloads, so the same type serves the smart pointers of both BIGNUM and
// BN_CTX.
struct BnFree {
    void operator()(BIGNUM* n) const { BN_free(n); }
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

Bn bnFromWords(const std::uint32_t* words, std::size_t count) {
    std::vector<unsigned char> le(count * 4);
    for (std::size_t i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b)
            le[i * 4 + b] = static_cast<unsigned char>(words[i] >> (8 * b));
    return Bn(BN_lebin2bn(le.data(), int(le.size()), nullptr));
}

} // namespace

// Shifts 32 left by the type, so type 2 gives 128 bytes. A type outside 0 to 3 falls back to 32.
ZELRSAKey::ZELRSAKey(int type) : blockSize(type >= 0 && type <= 3 ? 32u << type : 32u) {}

bool ZELLoadRSAKey(ZELRSAKey& key, const std::uint8_t* file, std::size_t length) {
    if (file == nullptr || length < 30) return false;
    if (std::memcmp(file, "ZELKEY", 6) != 0) return false;
    const std::uint32_t payloadLength = readWord(file + 10);
    // Summed in 64 bits, since a payload length near 0xffffffff would wrap in 32 bits and could
    // match a short file.
    if (std::uint64_t(length) != 30 + std::uint64_t(payloadLength)) return false;

    std::vector<std::uint8_t> payload(file + 30, file + length);
    const foundation::Md5Digest digest = foundation::md5(payload);
    // The digest covers the payload as stored, so it has to be checked before the rotation is
    // undone.
    if (std::memcmp(digest.data(), file + 14, 16) != 0) return false;
    ZELRSARotateLeftOneBit(payload);

    // Filled as a copy and moved into key at the end. A private exponent already in key is carried
    // over.
    ZELRSAKey loaded = key;
    loaded.blockSize = readWord(file + 6);
    loaded.exponent.clear();
    loaded.modulus.clear();

    std::size_t remaining = payloadLength / 4;
    const std::uint8_t* p = payload.data();
    for (int number = 0; number < 2 && remaining > 0; ++number) {
        const std::uint32_t count = readWord(p);
        // Written as a subtraction because count + 1 could wrap; remaining is at least 1 here. A
        // count that runs past the payload ends the reading, and a number left empty makes
        // ZELRSAEncryptBlocks answer ZELRSABadKey.
        if (count > remaining - 1) break;
        std::vector<std::uint32_t> words(count);
        for (std::uint32_t i = 0; i < count; ++i)
            words[i] = readWord(p + 4 + 4 * std::size_t(i));
        while (!words.empty() && words.back() == 0)
            words.pop_back();
        (number == 0 ? loaded.exponent : loaded.modulus) = std::move(words);
        p += 4 + 4 * std::size_t(count);
        remaining -= std::size_t(count) + 1;
    }
    key = std::move(loaded);
    return true;
}

int ZELRSAEncryptBlocks(const ZELRSAKey& key, const std::uint8_t* input, std::size_t inputLength,
                        std::uint8_t* output, std::size_t& outLength, bool usePrivate) {
    if (input == nullptr || inputLength < 1) return ZELRSANoInput;
    if (inputLength > 0xffffffffu) return ZELRSANoInput;
    const std::vector<std::uint32_t>& power = usePrivate ? key.privateExponent : key.exponent;
    const std::size_t modulusWords = key.modulus.size();
    // One word less than both the block size and the modulus keeps every
    // block below the modulus, whatever block size the file claims.
    std::size_t blockWords = std::min<std::size_t>(key.blockSize / 4, modulusWords);
    // At least two words are needed, so that one is left after the subtraction and the block loop
    // can advance.
    if (blockWords < 2 || power.empty()) return ZELRSABadKey;
    blockWords -= 1;

    // The plain buffer: the length, then the input; a last partial word is
    // filled with zero bytes above the input's.
    std::vector<std::uint32_t> plain(1 + (inputLength + 3) / 4, 0);
    plain[0] = std::uint32_t(inputLength);
    for (std::size_t i = 0; i < inputLength; ++i)
        plain[1 + i / 4] |= std::uint32_t(input[i]) << (8 * (i % 4));

    // Rounded up. With a 128-byte modulus and block size, blockWords is 31; 200 input bytes make
    // 51 plain words, hence 2 blocks and 256 output bytes.
    const std::size_t blocks = (plain.size() + blockWords - 1) / blockWords;
    const std::size_t needed = blocks * modulusWords * 4;
    if (outLength < needed) return ZELRSANoRoom;

    std::unique_ptr<BN_CTX, BnFree> ctx(BN_CTX_new());
    Bn modulus = bnFromWords(key.modulus.data(), key.modulus.size());
    Bn exponent = bnFromWords(power.data(), power.size());
    Bn result(BN_new());
    if (!ctx || !modulus || !exponent || !result) return ZELRSANoMemory;

    std::size_t written = 0;
    for (std::size_t first = 0; first < plain.size(); first += blockWords) {
        const std::size_t count = std::min(blockWords, plain.size() - first);
        Bn m = bnFromWords(plain.data() + first, count);
        if (!m || !BN_mod_exp(result.get(), m.get(), exponent.get(), modulus.get(), ctx.get()))
            return ZELRSANoMemory;
        // Pads with zero bytes to the full modulus width, so a small result still fills its block.
        if (BN_bn2lebinpad(result.get(), output + written, int(modulusWords * 4)) < 0) return ZELRSANoMemory;
        written += modulusWords * 4;
    }
    // Changed only on success; after an error the caller's value stands, though some blocks may
    // already have been written to output.
    outLength = written;
    return ZELRSAOK;
}
