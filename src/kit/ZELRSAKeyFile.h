#pragma once

#include <cstdint>
#include <vector>

// Writes a public-key file in the format that ZELLoadRSAKey reads, from the
// modulus and the public exponent as unsigned big-endian bytes (the form that
// libcrypto's BN_bn2bin gives; leading zero bytes are allowed). blockSize is
// the key's block size in bytes, normally the modulus length rounded up to
// 32, 64, 128 or 256.
std::vector<std::uint8_t> ZELWriteRSAKeyFile(std::uint32_t blockSize,
                                             const std::vector<std::uint8_t>& modulus,
                                             const std::vector<std::uint8_t>& exponent);

// Words of an unsigned big-endian number, least significant first, without
// leading zero words.
std::vector<std::uint32_t> ZELRSAWordsFromBigEndian(const std::vector<std::uint8_t>& bytes);

// Rotations of a byte string taken as one big-endian bit string.
void ZELRSARotateLeftOneBit(std::vector<std::uint8_t>& bytes);
void ZELRSARotateRightOneBit(std::vector<std::uint8_t>& bytes);
