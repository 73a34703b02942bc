/*
 * Converts bytes between plain and wire forms: a Blowfish seal with a length and checksum header,
 * length-prefixed zlib, Base64 and hexadecimal. Each encoder has a decoder that checks its input
 * and returns nullopt when it does not fit. The two binary formats share little-endian header
 * helpers, and both seal directions build the cipher key the same way. No state is kept between
 * calls, so each call stands alone.
 */
#include "firmsim/Codec.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <zlib.h>

#include <cstring>

namespace firmsim::codec {

namespace {

void putU32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The bytes are widened before shifting, because a plain uint8_t would be promoted to int and a
// high at[3] would shift into the sign bit.
std::uint32_t getU32(const std::uint8_t* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

// Only the first 64 bytes of the key count, so longer keys that share them give the same schedule.
// seal and open must both go through here to agree.
BF_KEY schedule(const std::string& key) {
    BF_KEY bf;
    std::string k = key.substr(0, 64);
    BF_set_key(&bf, static_cast<int>(k.size()), reinterpret_cast<const unsigned char*>(k.data()));
    return bf;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::uint32_t crc32(const Bytes& data) {
    return static_cast<std::uint32_t>(::crc32(0L, data.data(), static_cast<uInt>(data.size())));
}

Bytes seal(const Bytes& plain, const std::string& key) {
    // Rounds up to whole 8-byte blocks: 13 bytes become 16, 8 stay 8, 0 stays 0. A full last block
    // gets no extra padding, so only the length in the header tells data from padding.
    const std::size_t padded = (plain.size() + 7) / 8 * 8;
    Bytes out(8 + padded, 0);
    putU32(out.data(), static_cast<std::uint32_t>(plain.size()));
    // The checksum covers the unpadded plain bytes, and the header itself stays unencrypted.
    putU32(out.data() + 4, crc32(plain));
    if (padded == 0) return out;
    Bytes in(padded, 0);
    std::memcpy(in.data(), plain.data(), plain.size());
    BF_KEY bf = schedule(key);
    // BF_cbc_encrypt updates the IV as it runs, so each call needs a fresh zeroed one.
    unsigned char iv[8] = {};
    BF_cbc_encrypt(in.data(), out.data() + 8, static_cast<long>(padded), &bf, iv, BF_ENCRYPT);
    return out;
}

std::optional<Bytes> open(const Bytes& sealed, const std::string& key) {
    if (sealed.size() < 8) return std::nullopt;
    // Read as signed, so a length of 2^31 or more turns negative and is refused below.
    const auto length = static_cast<std::int32_t>(getU32(sealed.data()));
    const std::size_t cipher = sealed.size() - 8;
    if (length < 0 || cipher < static_cast<std::size_t>(length) || cipher % 8 != 0) return std::nullopt;
    Bytes out(cipher, 0);
    if (cipher > 0) {
        BF_KEY bf = schedule(key);
        unsigned char iv[8] = {};
        BF_cbc_encrypt(sealed.data() + 8, out.data(), static_cast<long>(cipher), &bf, iv, BF_DECRYPT);
    }
    // The padding must go before the checksum is compared, since seal computed it without padding.
    // A wrong key normally shows up here as a mismatch.
    out.resize(static_cast<std::size_t>(length));
    if (crc32(out) != getU32(sealed.data() + 4)) return std::nullopt;
    return out;
}

Bytes compress(const Bytes& plain) {
    // bound goes in as the room available and comes back as the bytes written, hence the second
    // resize.
    uLongf bound = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(4 + bound, 0);
    putU32(out.data(), static_cast<std::uint32_t>(plain.size()));
    if (::compress2(out.data() + 4, &bound, plain.data(), static_cast<uLong>(plain.size()),
                    Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(4 + bound);
    return out;
}

std::optional<Bytes> inflate(const Bytes& packed) {
    if (packed.size() < 4) return std::nullopt;
    const std::uint32_t length = getU32(packed.data());
    // The length comes from the input, so it is capped at 64 MiB before anything is allocated.
    if (length > (64u << 20)) return std::nullopt;
    Bytes out(length, 0);
    uLongf got = length;
    if (::uncompress(out.data(), &got, packed.data() + 4, static_cast<uLong>(packed.size() - 4)) != Z_OK)
        return std::nullopt;
    // A stream shorter than announced is accepted and trimmed; a longer one makes uncompress fail.
    out.resize(got);
    return out;
}

std::string base64(const Bytes& data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    // Three bytes form a 24-bit group, cut into four 6-bit digits. "Hi" gives 0x486900, digits 18,
    // 6 and 36, so "SGk=".
    for (std::size_t i = 0; i < data.size(); i += 3) {
        std::uint32_t v = std::uint32_t(data[i]) << 16;
        if (i + 1 < data.size()) v |= std::uint32_t(data[i + 1]) << 8;
        if (i + 2 < data.size()) v |= data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::optional<Bytes> unbase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        int pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            int d;
            if (c == '=') {
                // Padding only at the very end, and at most two.
                if (i + 4 != text.size() || k < 2) return std::nullopt;
                ++pad;
                d = 0;
            } else {
                // Once a '=' was seen, a digit may not follow in the same group, so "AB=C" is
                // refused.
                if (pad) return std::nullopt;
                // strchr also finds the terminating zero, so a NUL character needs its own test or
                // it would decode as 64.
                const char* p = std::strchr(kAlphabet, c);
                if (c == 0 || !p) return std::nullopt;
                d = static_cast<int>(p - kAlphabet);
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        // Each '=' removes one output byte: "SGk=" has one and yields two bytes.
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

// Accepts both letter cases, while hex writes upper case. An odd length or a foreign character
// refuses the whole text.
std::optional<Bytes> unhex(const std::string& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes out;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return out;
}

std::string hex(const Bytes& data) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (auto b : data) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace firmsim::codec
