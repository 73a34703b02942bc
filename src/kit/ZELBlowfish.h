#pragma once

#include <cstddef>
#include <cstdint>

// Blowfish context: the 18-word P-array followed by the four S-boxes. The key
// schedule starts from the standard tables every time a key is set.
struct ZELBlowfishContext {
    std::uint32_t P[18];
    std::uint32_t S[4 * 256];
};

// Chaining modes of the buffer functions; any other value means electronic
// code book.
enum : int {
    ZELBlowfishModeECB = 0,
    ZELBlowfishModeCBC = 1,
    ZELBlowfishModeCFB = 2,
};

// Result codes of the buffer functions.
enum : int {
    ZELBlowfishOK = 1,
    ZELBlowfishBadCRC = 0,
    ZELBlowfishBadHeader = -2,
    ZELBlowfishNoRoom = -3,
};

// Key schedule over keyLength bytes (1 to 72; the bytes cycle over the key's
// length). A key of no bytes schedules as a single zero byte.
void ZELBlowfishSetKey(ZELBlowfishContext* context, const std::uint8_t* key, std::size_t keyLength);

// Encrypts inputLength bytes, zero-padding the last block. capacity is the
// room at output; on success it becomes the output length (inputLength
// rounded up to a multiple of 8). Answers 1, or -3 when the room is short.
int ZELBlowfishEncryptBuffer(const ZELBlowfishContext* context, const std::uint8_t* input,
                             std::size_t inputLength, std::uint8_t* output, std::size_t& capacity, int mode);

// Decrypts inputLength bytes into as many output bytes. A trailing partial
// block is decrypted as if zero-padded, and only its own bytes are written.
// Answers 1, or -3 when the room is short.
int ZELBlowfishDecryptBuffer(const ZELBlowfishContext* context, const std::uint8_t* input,
                             std::size_t inputLength, std::uint8_t* output, std::size_t& capacity, int mode);

// Sealed buffer: plain length (u32 LE), CRC-32 of the plain bytes (u32 LE),
// then the ciphertext. Seal answers 1, or -3 when capacity is below
// 8 + 8 * ceil(length / 8); on success capacity becomes that size.
int ZELBlowfishSeal(const ZELBlowfishContext* context, const std::uint8_t* plain, std::size_t length,
                    std::uint8_t* output, std::size_t& capacity, int mode);

// Opens a sealed buffer of `length` bytes. `outLength` is the room at output
// (at least length - 8); on return it holds the plain length. Answers 1 when
// the CRC-32 matches, 0 when it does not, -2 for a bad header and -3 when the
// room is short.
int ZELBlowfishOpen(const ZELBlowfishContext* context, const std::uint8_t* sealed, std::size_t length,
                    std::uint8_t* output, std::size_t& outLength, int mode);

// The standard CRC-32 (reflected polynomial 0xEDB88320, as zlib computes it).
std::uint32_t ZELCrc32(const std::uint8_t* bytes, std::size_t length);
