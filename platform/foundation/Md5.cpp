/*
 * Computes MD5 digests through OpenSSL; the overloads for containers and text end in the
 * pointer-and-size one, and md5Hex makes hex of the result.
 */
#include "foundation/Md5.h"

#include <openssl/evp.h>

#include <memory>

namespace foundation {

Md5Digest md5(const std::uint8_t* data, std::size_t size) {
    Md5Digest digest{};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned int length = 0;
    // Gives OpenSSL a valid address for empty input, whose data may be null; with size 0 it is not
    // read.
    static const std::uint8_t empty = 0;
    if (context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) == 1 &&
        EVP_DigestUpdate(context.get(), size ? data : &empty, size) == 1 &&
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) == 1 && length == digest.size()) {
        return digest;
    }
    // A digest of zeros is how failure shows, without an exception.
    return Md5Digest{};
}

Md5Digest md5(const Bytes& bytes) {
    return md5(bytes.data(), bytes.size());
}

Md5Digest md5(std::string_view text) {
    return md5(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string md5Hex(const Md5Digest& digest) {
    return toHex(digest.data(), digest.size());
}
std::string md5Hex(const Bytes& bytes) {
    return md5Hex(md5(bytes));
}
std::string md5Hex(std::string_view text) {
    return md5Hex(md5(text));
}

} // namespace foundation
