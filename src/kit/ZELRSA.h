#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Public-key RSA of the kit. Numbers are kept as unsigned 32-bit words,
// least significant first, with no leading zero words.
struct ZELRSAKey {
    // Key types 0 to 3 give block sizes of 32, 64, 128 and 256 bytes; a key
    // file replaces the block size with its own.
    explicit ZELRSAKey(int type = 0);

    std::uint32_t blockSize = 32;
    std::vector<std::uint32_t> exponent;
    std::vector<std::uint32_t> modulus;
    // Present only on keys that a test or the server fills in itself.
    std::vector<std::uint32_t> privateExponent;
};

// Result codes of ZELRSAEncryptBlocks.
enum : int {
    ZELRSAOK = 1,
    ZELRSANoMemory = -1,
    ZELRSANoInput = -2,
    ZELRSANoRoom = -3,
    ZELRSABadKey = -4,
};

// Reads a public-key file: "ZELKEY", block size K (u32 LE), payload length P
// (u32 LE), MD5 of the stored payload, then the payload rotated right by one
// bit. The payload holds the exponent and then the modulus, each as a word
// count and its words. Answers false when the file is refused (too short, of
// the wrong length, another magic or a digest mismatch); the key is then
// left unchanged.
bool ZELLoadRSAKey(ZELRSAKey& key, const std::uint8_t* file, std::size_t length);

// Encrypts the plain buffer (the input length as u32 LE, then the input)
// block by block: each block is at most one word less than the modulus, the
// first word least significant, raised to the exponent (the private exponent
// with usePrivate) modulo the modulus. Every result block is written as
// exactly as many little-endian words as the modulus has, so that the blocks
// can be told apart again. outLength is the room at output and becomes the
// bytes written. Answers 1, -2 for no input, -4 for a key without a usable
// modulus or exponent, -3 when the room is short and -1 when memory runs out.
int ZELRSAEncryptBlocks(const ZELRSAKey& key, const std::uint8_t* input, std::size_t inputLength,
                        std::uint8_t* output, std::size_t& outLength, bool usePrivate = false);
