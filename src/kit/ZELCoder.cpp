/*
 * Converts byte buffers between the forms the kit stores and exchanges: hex text, object archives,
 * compressed bodies, sealed buffers and UTF-16LE text. Compressing and uncompressing share a
 * four-byte length prefix, and encrypting and decrypting share the sealed layout and CBC mode, so
 * each pair has to change together. A key record drawn by privateKeyWithLength can key the sealing
 * and can also be wrapped for a public key as hex. Input is checked before buffers are sized from
 * it, and operations with an optional result answer nothing on failure instead of a partial
 * result.
 */
#include "kit/ZELCoder.h"

#include "kit/ZELBlowfish.h"
#include "kit/ZELRSA.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/Md5.h"
#include "foundation/Text.h"

#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// A key record of length 0 or above 64 cannot be scheduled from its bytes.
bool usableKey(const _zel_key_& key) {
    return key.length >= 1 && key.length <= sizeof key.bytes;
}

// Largest output a zlib stream can give per input byte (deflate's limit),
// with a margin. A declared length beyond what the stream could ever yield
// is a lying header, not a short stream.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// Output made per inflate call: the buffer grows with what the stream gives.
constexpr std::size_t kInflateSlice = 256u << 10;

} // namespace

std::string ZELCoder::hexDataWithData(const Bytes& data) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text(data.size() * 2, '0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The high nibble goes first: 0xAF gives "AF".
        text[2 * i] = digits[data[i] >> 4];
        text[2 * i + 1] = digits[data[i] & 15];
    }
    return text;
}

bool ZELCoder::encodeObject(const foundation::Value& object, const std::string& path) {
    return foundation::archiveRootObject(object, path);
}

ZELCoder::Bytes ZELCoder::encodeObject(const foundation::Value& object) {
    return foundation::archivedDataWithRootObject(object);
}

std::optional<foundation::Value> ZELCoder::decodeWithFile(const std::string& path) {
    return foundation::unarchiveObjectWithFile(path);
}

std::optional<foundation::Value> ZELCoder::decodeWithData(const Bytes& data) {
    return foundation::unarchiveObjectWithData(data);
}

std::optional<ZELCoder::Bytes> ZELCoder::dataByCompressData(const Bytes& data) {
    // The upper bound is the largest length the four-byte prefix can hold.
    if (data.empty() || data.size() > 0xffffffffu) return std::nullopt;
    Bytes out(4 + data.size());
    uLongf streamLength = uLongf(data.size());
    // The room after the prefix equals the input size, so compress2 fails when the stream would be
    // longer. A one-byte input is always refused, as the zlib header and checksum alone take 6
    // bytes.
    if (compress2(out.data() + 4, &streamLength, data.data(), uLong(data.size()), Z_DEFAULT_COMPRESSION) !=
        Z_OK)
        return std::nullopt;
    for (int i = 0; i < 4; ++i)
        out[i] = std::uint8_t(data.size() >> (8 * i));
    out.resize(4 + streamLength);
    return out;
}

std::optional<ZELCoder::Bytes> ZELCoder::dataByUncompressData(const Bytes& data, std::size_t maxPlainBytes) {
    return dataByUncompressData(data.data(), data.size(), maxPlainBytes);
}

std::optional<ZELCoder::Bytes> ZELCoder::dataByUncompressData(const std::uint8_t* data, std::size_t size,
                                                             std::size_t maxPlainBytes) {
    if (data == nullptr || size < 4) return std::nullopt;
    const std::uint32_t declared = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                                   std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24;
    // The declared length comes from the input, so it is bounded before it steers any allocation.
    if (declared > maxPlainBytes) return std::nullopt;
    const std::uint64_t streamLength = size - 4;
    // A 10-byte stream may declare at most 10 * 1032 + 64 = 10384 bytes.
    if (declared > streamLength * kMaxInflateRatio + 64) return std::nullopt;
    // zlib counts its input in a uInt, so a longer stream would be cut by the cast below.
    if (streamLength > std::numeric_limits<uInt>::max()) return std::nullopt;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = const_cast<Bytef*>(data + 4);
    stream.avail_in = uInt(streamLength);
    Bytes out;
    bool ended = false;
    bool failed = false;
    while (!ended && !failed) {
        // The output grows a slice at a time up to the declared size; one
        // spare byte past it tells a stream that would give more.
        std::uint8_t spare = 0;
        const std::size_t made = out.size();
        // A declared 600000 bytes takes slices of 262144, 262144 and 75712, then 0. The zero slice
        // switches to the spare byte, which also lets inflate reach the stream's end and checksum
        // when the output is already full.
        const std::size_t slice = std::min<std::size_t>(kInflateSlice, declared - made);
        if (slice > 0) {
            out.resize(made + slice);
            stream.next_out = out.data() + made;
            stream.avail_out = uInt(slice);
        } else {
            stream.next_out = &spare;
            stream.avail_out = 1;
        }
        const int status = inflate(&stream, Z_NO_FLUSH);
        // Trims the slice to what inflate really wrote, so that made is the true output count on
        // the next pass.
        if (slice > 0) out.resize(made + slice - stream.avail_out);
        if (status == Z_STREAM_END) {
            // On the spare pass the end counts only if the spare byte is untouched; if it was
            // used, the stream held more than declared.
            ended = slice > 0 || stream.avail_out == 1;
            failed = !ended;
        } else if (status != Z_OK || (slice == 0 && stream.avail_out == 0)) {
            // Damaged, cut short, or more than declared.
            failed = true;
        } else if (stream.avail_in == 0 && stream.avail_out != 0) {
            failed = true; // the input ran out before the stream's end
        }
    }
    // Reached on success and failure alike, because the loop has no early return; zlib's inflate
    // state would leak otherwise.
    inflateEnd(&stream);
    if (failed) return std::nullopt;
    out.resize(declared); // a shorter stream leaves the rest zero
    return out;
}

_zel_key_ ZELCoder::privateKeyWithLength(int length) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    _zel_key_ key;
    if (length < 0) length = 0;
    // Clamping keeps both the random draw and the key within their 64-byte arrays: 100 becomes 64,
    // and -5 has become 0 above.
    if (length > int(sizeof key.bytes)) length = int(sizeof key.bytes);
    key.length = std::uint32_t(length);
    std::uint8_t random[64];
    if (length > 0 && RAND_bytes(random, length) != 1) {
        // No secure randomness: an empty key, which every sealing refuses,
        // rather than a guessable one.
        key.length = 0;
        return key;
    }
    for (int i = 0; i < length; ++i)
        key.bytes[i] = std::uint8_t(alphabet[random[i] & 63]);
    std::memset(random, 0, sizeof random);
    return key;
}

std::optional<std::string> ZELCoder::hexDataWithRsaEncryptKey(const _zel_key_& key,
                                                              const Bytes& publicKeyFile) {
    if (publicKeyFile.empty() || key.length > sizeof key.bytes) return std::nullopt;
    ZELRSAKey rsa(0);
    if (!ZELLoadRSAKey(rsa, publicKeyFile.data(), publicKeyFile.size())) return std::nullopt;
    std::uint8_t out[2048];
    // Goes in as the buffer's size and is read afterwards as the number of bytes to turn into hex.
    std::size_t outLength = sizeof out;
    if (ZELRSAEncryptBlocks(rsa, key.bytes, key.length, out, outLength, false) != ZELRSAOK)
        return std::nullopt;
    return hexDataWithData(Bytes(out, out + outLength));
}

ZELCoder::Bytes ZELCoder::dataWithMD5EncodeData(const Bytes& data) {
    const foundation::Md5Digest digest = foundation::md5(data);
    return Bytes(digest.begin(), digest.end());
}

std::optional<ZELCoder::Bytes> ZELCoder::dataByEncryptData(const Bytes& data, const _zel_key_& key) {
    if (!usableKey(key) || data.size() > 0x7fffffffu) return std::nullopt;
    ZELBlowfishContext context;
    ZELBlowfishSetKey(&context, key.bytes, key.length);
    // Must match the size ZELBlowfishSeal works out, or it reports no room: 13 bytes need 24, and
    // empty data needs just the 8-byte header.
    std::size_t capacity = 8 + (data.size() + 7) / 8 * 8;
    Bytes out(capacity);
    if (ZELBlowfishSeal(&context, data.data(), data.size(), out.data(), capacity, ZELBlowfishModeCBC) !=
        ZELBlowfishOK)
        return std::nullopt;
    out.resize(capacity);
    return out;
}

std::optional<ZELCoder::Bytes> ZELCoder::dataByDecryptData(const Bytes& data, const _zel_key_& key) {
    return dataByDecryptData(data.data(), data.size(), key);
}

std::optional<ZELCoder::Bytes> ZELCoder::dataByDecryptData(const std::uint8_t* data, std::size_t size,
                                                           const _zel_key_& key) {
    // The size test also keeps size - 8 below from wrapping.
    if (!usableKey(key) || data == nullptr || size < 8) return std::nullopt;
    ZELBlowfishContext context;
    ZELBlowfishSetKey(&context, key.bytes, key.length);
    // Sized for the whole ciphertext with its padding, which is what ZELBlowfishOpen needs as
    // room; the plain length is known only afterwards.
    Bytes out(size - 8);
    std::size_t length = out.size();
    // A checksum mismatch counts as failure too, so bytes decrypted under a wrong key are dropped
    // here, not returned.
    if (ZELBlowfishOpen(&context, data, size, out.data(), length, ZELBlowfishModeCBC) != ZELBlowfishOK)
        return std::nullopt;
    out.resize(length);
    return out;
}

std::vector<std::uint8_t> ZELStringEncode::unicodeBytes(const std::string& text) {
    return foundation::text::toUtf16le(text);
}

std::optional<std::string> ZELStringEncode::stringWithUnicodeBytes(const std::uint8_t* bytes,
                                                                   std::size_t length) {
    if (bytes == nullptr || length == 0 || length % 2 != 0) return std::nullopt;
    std::size_t units = 0;
    // A unit ends the text only when both its bytes are zero, since plain Latin letters have a
    // zero high byte. The bytes 41 00 00 00 42 00 stop after one unit and give "A".
    while (units < length / 2 && (bytes[2 * units] | bytes[2 * units + 1]) != 0)
        ++units;
    return foundation::text::fromUtf16le(bytes, units * 2);
}
