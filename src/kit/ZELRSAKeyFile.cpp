/*
 * Builds public-key files and supplies the number conversion and bit rotations they need. The
 * writer turns both big-endian numbers into counted little-endian words, rotates the joined
 * payload right by one bit, and puts a 30-byte header with the MD5 in front. ZELLoadRSAKey undoes
 * these steps in reverse order with the left rotation, so a change of layout or order must be made
 * on both sides.
 */
#include "kit/ZELRSAKeyFile.h"

#include "foundation/Md5.h"

#include <cstring>

namespace {

void appendWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(word >> (8 * i)));
}

void appendNumber(std::vector<std::uint8_t>& out, const std::vector<std::uint32_t>& words) {
    appendWord(out, std::uint32_t(words.size()));
    for (std::uint32_t word : words)
        appendWord(out, word);
}

} // namespace

// The bytes 01 02 03 04 05 give the words 0x02030405 and 0x00000001. An empty or all-zero input
// gives no words.
std::vector<std::uint32_t> ZELRSAWordsFromBigEndian(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint32_t> words((bytes.size() + 3) / 4, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::size_t fromLow = bytes.size() - 1 - i; // byte index counted from the least significant end
        words[fromLow / 4] |= std::uint32_t(bytes[i]) << (8 * (fromLow % 4));
    }
    while (!words.empty() && words.back() == 0)
        words.pop_back();
    return words;
}

// Goes forward so that bytes[i + 1] is still unrotated when its top bit is taken. The very first
// bit wraps round to the end: 80 01 becomes 00 03.
void ZELRSARotateLeftOneBit(std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return;
    const std::uint8_t firstTop = bytes.front() >> 7;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        bytes[i] = std::uint8_t((bytes[i] << 1) | (bytes[i + 1] >> 7));
    bytes.back() = std::uint8_t((bytes.back() << 1) | firstTop);
}

// Goes backward for the same reason, reading bytes[i - 1] before it changes: 00 03 becomes 80 01.
void ZELRSARotateRightOneBit(std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return;
    const std::uint8_t lastLow = bytes.back() & 1;
    for (std::size_t i = bytes.size() - 1; i > 0; --i)
        bytes[i] = std::uint8_t((bytes[i] >> 1) | ((bytes[i - 1] & 1) << 7));
    bytes.front() = std::uint8_t((bytes.front() >> 1) | (lastLow << 7));
}

std::vector<std::uint8_t> ZELWriteRSAKeyFile(std::uint32_t blockSize,
                                             const std::vector<std::uint8_t>& modulus,
                                             const std::vector<std::uint8_t>& exponent) {
    std::vector<std::uint8_t> payload;
    // The exponent goes first, although the modulus is the earlier parameter; the loader tells the
    // two apart by position alone.
    appendNumber(payload, ZELRSAWordsFromBigEndian(exponent));
    appendNumber(payload, ZELRSAWordsFromBigEndian(modulus));
    ZELRSARotateRightOneBit(payload);
    const foundation::Md5Digest digest = foundation::md5(payload);

    // Header layout: magic at 0, block size at 6, payload length at 10, digest at 14, payload from
    // 30.
    std::vector<std::uint8_t> file(30 + payload.size());
    std::memcpy(file.data(), "ZELKEY", 6);
    for (int i = 0; i < 4; ++i) {
        file[6 + i] = std::uint8_t(blockSize >> (8 * i));
        file[10 + i] = std::uint8_t(payload.size() >> (8 * i));
    }
    std::memcpy(file.data() + 14, digest.data(), digest.size());
    if (!payload.empty()) std::memcpy(file.data() + 30, payload.data(), payload.size());
    return file;
}
