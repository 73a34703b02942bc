/*
 * Encrypts and decrypts byte buffers with libcrypto's Blowfish, and wraps a buffer in a header
 * that lets the reader check the result. A context has to be keyed with ZELBlowfishSetKey first;
 * the other calls only read it, so one schedule serves many buffers. Sealing writes length and
 * checksum, then hands the plain bytes to the encrypting function; opening runs the same path
 * backwards and compares the checksum last. Each size reference carries the room in and the length
 * produced out.
 */
#include "kit/ZELBlowfish.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <zlib.h>

#include <cstring>

namespace {

using Word = BF_LONG;

// The casts between the two types rely on this: both are 18 + 1024 words of 4 bytes, 4168 bytes in
// all.
static_assert(sizeof(BF_KEY) == sizeof(ZELBlowfishContext), "the context holds libcrypto's key schedule");
static_assert(sizeof(BF_LONG) == 4);

const BF_KEY* schedule(const ZELBlowfishContext* context) {
    return reinterpret_cast<const BF_KEY*>(context);
}

// Each half is read high byte first, so 01 02 03 04 becomes 0x01020304 on any host. libcrypto's
// CBC routine uses the same order, which lets the hand-made tail block join its chain.
inline void loadBlock(const std::uint8_t* p, BF_LONG block[2]) {
    block[0] = (Word(p[0]) << 24) | (Word(p[1]) << 16) | (Word(p[2]) << 8) | Word(p[3]);
    block[1] = (Word(p[4]) << 24) | (Word(p[5]) << 16) | (Word(p[6]) << 8) | Word(p[7]);
}

inline void storeBlock(const BF_LONG block[2], std::uint8_t* p) {
    for (int half = 0; half < 2; ++half) {
        p[half * 4 + 0] = std::uint8_t(block[half] >> 24);
        p[half * 4 + 1] = std::uint8_t(block[half] >> 16);
        p[half * 4 + 2] = std::uint8_t(block[half] >> 8);
        p[half * 4 + 3] = std::uint8_t(block[half]);
    }
}

// Copies the block at `offset`, zero-filling bytes beyond `length`.
inline void takeBlock(const std::uint8_t* input, std::size_t length, std::size_t offset,
                      std::uint8_t out[8]) {
    // Callers keep offset below length, so the subtraction cannot wrap. With length 13 and offset
    // 8, 5 bytes are copied and 3 zeroed.
    std::size_t n = length - offset < 8 ? length - offset : 8;
    std::memcpy(out, input + offset, n);
    if (n < 8) std::memset(out + n, 0, 8 - n);
}

std::size_t roundUp8(std::size_t n) {
    return (n + 7) / 8 * 8;
}

} // namespace

void ZELBlowfishSetKey(ZELBlowfishContext* context, const std::uint8_t* key, std::size_t keyLength) {
    static const std::uint8_t zero = 0;
    if (keyLength == 0 || key == nullptr) {
        key = &zero;
        keyLength = 1;
    }
    // 72 bytes fill the 18 words of the P-array once; later key bytes would have no effect.
    if (keyLength > 72) keyLength = 72;
    BF_set_key(reinterpret_cast<BF_KEY*>(context), int(keyLength), key);
}

int ZELBlowfishEncryptBuffer(const ZELBlowfishContext* context, const std::uint8_t* input,
                             std::size_t inputLength, std::uint8_t* output, std::size_t& capacity, int mode) {
    const std::size_t outLength = roundUp8(inputLength);
    // Checked before anything is written, so a refusal leaves output and capacity as they were.
    if (capacity < outLength) return ZELBlowfishNoRoom;
    const BF_KEY* key = schedule(context);
    if (mode == ZELBlowfishModeCBC) {
        unsigned char iv[8] = {};
        // libcrypto zero-pads a short last block itself when encrypting and writes all 8 bytes of
        // it. It also updates iv, hence a fresh one for each call.
        if (inputLength > 0) BF_cbc_encrypt(input, output, long(inputLength), key, iv, BF_ENCRYPT);
    } else {
        std::uint8_t block[8];
        BF_LONG data[2];
        BF_LONG previous[2] = {0, 0};
        for (std::size_t offset = 0; offset < inputLength; offset += 8) {
            takeBlock(input, inputLength, offset, block);
            if (mode == ZELBlowfishModeCFB) {
                // The previous ciphertext block is encrypted into a keystream; XOR with the plain
                // block then turns previous into the new ciphertext, ready to feed the next round.
                BF_encrypt(previous, key);
                loadBlock(block, data);
                previous[0] ^= data[0];
                previous[1] ^= data[1];
                storeBlock(previous, output + offset);
            } else {
                loadBlock(block, data);
                BF_encrypt(data, key);
                storeBlock(data, output + offset);
            }
        }
    }
    capacity = outLength;
    return ZELBlowfishOK;
}

int ZELBlowfishDecryptBuffer(const ZELBlowfishContext* context, const std::uint8_t* input,
                             std::size_t inputLength, std::uint8_t* output, std::size_t& capacity, int mode) {
    if (capacity < inputLength) return ZELBlowfishNoRoom;
    const BF_KEY* key = schedule(context);
    const std::size_t whole = inputLength / 8 * 8;
    BF_LONG previous[2] = {0, 0};
    BF_LONG data[2];
    std::uint8_t block[8];
    if (mode == ZELBlowfishModeCBC) {
        unsigned char iv[8] = {};
        // libcrypto reads a full block even for a partial tail, so it gets the
        // whole blocks only; the tail is done below.
        if (whole > 0) {
            BF_cbc_encrypt(input, output, long(whole), key, iv, BF_DECRYPT);
            // The tail chains to the last whole ciphertext block, so input must still hold its
            // ciphertext after output was written. With no whole block, previous stays at the zero
            // vector.
            loadBlock(input + whole - 8, previous);
        }
        if (whole < inputLength) {
            takeBlock(input, inputLength, whole, block);
            loadBlock(block, data);
            BF_decrypt(data, key);
            data[0] ^= previous[0];
            data[1] ^= previous[1];
            storeBlock(data, block);
            std::memcpy(output + whole, block, inputLength - whole);
        }
    } else {
        for (std::size_t offset = 0; offset < inputLength; offset += 8) {
            takeBlock(input, inputLength, offset, block);
            loadBlock(block, data);
            if (mode == ZELBlowfishModeCFB) {
                // CFB runs the cipher forwards in both directions, since only the keystream is
                // needed. The ciphertext, not the plain block, is carried on.
                BF_encrypt(previous, key);
                BF_LONG plain[2] = {previous[0] ^ data[0], previous[1] ^ data[1]};
                previous[0] = data[0];
                previous[1] = data[1];
                storeBlock(plain, block);
            } else {
                BF_decrypt(data, key);
                storeBlock(data, block);
            }
            std::size_t n = inputLength - offset < 8 ? inputLength - offset : 8;
            std::memcpy(output + offset, block, n);
        }
    }
    capacity = inputLength;
    return ZELBlowfishOK;
}

int ZELBlowfishSeal(const ZELBlowfishContext* context, const std::uint8_t* plain, std::size_t length,
                    std::uint8_t* output, std::size_t& capacity, int mode) {
    // 13 plain bytes seal into 8 + 16 = 24.
    const std::size_t sealedLength = 8 + roundUp8(length);
    if (capacity < sealedLength || length > 0x7fffffffu) return ZELBlowfishNoRoom;
    const std::uint32_t crc = ZELCrc32(plain, length);
    for (int i = 0; i < 4; ++i) {
        // Low byte first: a length of 300 (0x12C) is stored as 2C 01 00 00.
        output[i] = std::uint8_t(length >> (8 * i));
        output[4 + i] = std::uint8_t(crc >> (8 * i));
    }
    std::size_t room = capacity - 8;
    int rc = ZELBlowfishEncryptBuffer(context, plain, length, output + 8, room, mode);
    if (rc != ZELBlowfishOK) return rc;
    capacity = sealedLength;
    return ZELBlowfishOK;
}

int ZELBlowfishOpen(const ZELBlowfishContext* context, const std::uint8_t* sealed, std::size_t length,
                    std::uint8_t* output, std::size_t& outLength, int mode) {
    if (length <= 7) return ZELBlowfishBadHeader;
    std::uint32_t word = std::uint32_t(sealed[0]) | std::uint32_t(sealed[1]) << 8 |
                         std::uint32_t(sealed[2]) << 16 | std::uint32_t(sealed[3]) << 24;
    std::uint32_t crc = std::uint32_t(sealed[4]) | std::uint32_t(sealed[5]) << 8 |
                        std::uint32_t(sealed[6]) << 16 | std::uint32_t(sealed[7]) << 24;
    // The length test above keeps length - 8 from wrapping. A 24-byte buffer may declare up to 16
    // plain bytes; 17 is refused.
    if (word > 0x7fffffffu || length - 8 < word) return ZELBlowfishBadHeader;
    // Decryption reports the padded size, 16 for a 13-byte text, so it gets its own variable and
    // outLength takes the declared length.
    std::size_t room = outLength;
    int rc = ZELBlowfishDecryptBuffer(context, sealed + 8, length - 8, output, room, mode);
    if (rc != ZELBlowfishOK) return rc;
    outLength = word;
    // The checksum covers the declared bytes only, not the padding. On a mismatch output and
    // outLength are already filled in, so callers must go by the result code.
    return ZELCrc32(output, word) == crc ? ZELBlowfishOK : ZELBlowfishBadCRC;
}

std::uint32_t ZELCrc32(const std::uint8_t* bytes, std::size_t length) {
    if (length == 0) return 0;
    return std::uint32_t(crc32_z(0L, bytes, length));
}
