#pragma once

#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Key record: every Blowfish key of the kit (session, device and terminal
// keys) travels in one. Only the first `length` bytes are the key.
struct _zel_key_ {
    std::uint32_t length = 0;
    std::uint8_t bytes[64] = {};
};

// The kit's codec operations on byte buffers. Every operation is a pure
// computation; nothing is kept between calls.
class ZELCoder {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Two characters per byte from "0123456789ABCDEF", high nibble first.
    static std::string hexDataWithData(const Bytes& data);

    // Keyed archives of value graphs (the foundation's archiver).
    static bool encodeObject(const foundation::Value& object, const std::string& path);
    static Bytes encodeObject(const foundation::Value& object);
    static std::optional<foundation::Value> decodeWithFile(const std::string& path);
    static std::optional<foundation::Value> decodeWithData(const Bytes& data);

    // Length-prefixed zlib: the plain length (u32 LE), then the zlib stream at
    // the default level. Nothing when the stream would be longer than the input.
    static std::optional<Bytes> dataByCompressData(const Bytes& data);
    // Largest plain body inflated: no reply comes near it, and it bounds the
    // memory and the time one body can take whatever the stream holds.
    static constexpr std::size_t kMaxPlainBytes = 8u << 20;
    // The declared number of bytes, or nothing when the buffer is shorter than
    // 4 bytes, declares more than maxPlainBytes, the stream is damaged or
    // inflates to more than it declares. Inflating stops at the declared
    // size; a stream that yields fewer bytes leaves the rest zero. Memory
    // grows with the output made, never to the declared size ahead of it.
    static std::optional<Bytes> dataByUncompressData(const Bytes& data,
                                                     std::size_t maxPlainBytes = kMaxPlainBytes);
    static std::optional<Bytes> dataByUncompressData(const std::uint8_t* data, std::size_t size,
                                                     std::size_t maxPlainBytes = kMaxPlainBytes);

    // A key record of `length` (0 to 64) characters from the Base64 alphabet,
    // drawn from the system's secure random source.
    static _zel_key_ privateKeyWithLength(int length);

    // Upper-case hex of the RSA encryption of the key's bytes under the public
    // key file's key; nothing for an empty, refused or unusable key file.
    static std::optional<std::string> hexDataWithRsaEncryptKey(const _zel_key_& key,
                                                               const Bytes& publicKeyFile);

    // 16-byte MD5 digest.
    static Bytes dataWithMD5EncodeData(const Bytes& data);

    // The sealed buffer (length, CRC-32, Blowfish-CBC with a zero vector) of
    // data under the key; nothing for a key record of length 0 or above 64.
    static std::optional<Bytes> dataByEncryptData(const Bytes& data, const _zel_key_& key);
    // The plain bytes of a sealed buffer; nothing when its header is bad, the
    // CRC-32 does not match, or the key record is unusable.
    static std::optional<Bytes> dataByDecryptData(const Bytes& data, const _zel_key_& key);
    static std::optional<Bytes> dataByDecryptData(const std::uint8_t* data, std::size_t size,
                                                  const _zel_key_& key);
};

// UTF-16LE text operations of the reply and record-set readers.
struct ZELStringEncode {
    // The text (UTF-8) as UTF-16LE bytes, low byte first, no terminator.
    static std::vector<std::uint8_t> unicodeBytes(const std::string& text);
    // The UTF-8 text of UTF-16LE bytes up to the first zero unit or the end;
    // nothing when the count is 0 or odd. Unpaired surrogates read as U+FFFD.
    static std::optional<std::string> stringWithUnicodeBytes(const std::uint8_t* bytes, std::size_t length);
    static std::optional<std::string> initWithUnicodeBytes(const std::uint8_t* bytes, std::size_t length) {
        return stringWithUnicodeBytes(bytes, length);
    }
};
