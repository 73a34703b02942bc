/*
 * Makes or loads an RSA key pair, writes its public half in a binary file format, and wraps and
 * opens session keys with it. Generation and PEM loading both end with the modulus and both
 * exponents pulled out as big numbers, and the other methods rely on these being set. Numbers are
 * laid out in little-endian order throughout, in whole 32-bit words. userKeyFor and openUserKey
 * are inverses: a length word, the key bytes and zeros above them form one number, which is raised
 * to the public or the private exponent.
 */
#include "firmsim/Keys.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace firmsim {

namespace {

struct BnFree {
    // Wipes the number before freeing it, which matters for the private exponent and the opened
    // session key.
    void operator()(BIGNUM* b) const { BN_clear_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

struct CtxFree {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};

Bn param(EVP_PKEY* key, const char* name) {
    BIGNUM* out = nullptr;
    // With out null, OpenSSL allocates the number and the caller owns it, hence the wrapping in
    // Bn.
    if (EVP_PKEY_get_bn_param(key, name, &out) != 1) return nullptr;
    return Bn(out);
}

// Words of a number, least significant first, with a leading word count.
void putNumber(Bytes& out, const BIGNUM* n) {
    // Rounds up to whole words: an exponent of 65537 takes 3 bytes, and (3 + 3) / 4 gives 1 word,
    // stored as 01 00 01 00 after a count of 1.
    const int words = (BN_num_bytes(n) + 3) / 4;
    Bytes le(static_cast<std::size_t>(words) * 4, 0);
    BN_bn2lebinpad(n, le.data(), static_cast<int>(le.size()));
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(words >> (8 * i)));
    out.insert(out.end(), le.begin(), le.end());
}

void putU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

struct KeyPair::Impl {
    EVP_PKEY* key = nullptr;
    Bn n, e, d;
    // Owns the key, so the early returns in generate and fromPem free it too once impl holds it.
    ~Impl() { EVP_PKEY_free(key); }
};

KeyPair::KeyPair(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// The destructor and moves are defined here because unique_ptr needs the complete Impl to delete
// it.
KeyPair::~KeyPair() = default;
KeyPair::KeyPair(KeyPair&&) noexcept = default;
KeyPair& KeyPair::operator=(KeyPair&&) noexcept = default;

std::optional<KeyPair> KeyPair::generate(int bits) {
    EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned int>(bits));
    if (!key) return std::nullopt;
    auto impl = std::make_unique<Impl>();
    impl->key = key;
    impl->n = param(key, OSSL_PKEY_PARAM_RSA_N);
    impl->e = param(key, OSSL_PKEY_PARAM_RSA_E);
    impl->d = param(key, OSSL_PKEY_PARAM_RSA_D);
    if (!impl->n || !impl->e || !impl->d) return std::nullopt;
    return KeyPair(std::move(impl));
}

std::optional<KeyPair> KeyPair::fromPem(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return std::nullopt;
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!key) return std::nullopt;
    auto impl = std::make_unique<Impl>();
    impl->key = key;
    impl->n = param(key, OSSL_PKEY_PARAM_RSA_N);
    impl->e = param(key, OSSL_PKEY_PARAM_RSA_E);
    impl->d = param(key, OSSL_PKEY_PARAM_RSA_D);
    if (!impl->n || !impl->e || !impl->d) return std::nullopt;
    return KeyPair(std::move(impl));
}

std::string KeyPair::privatePem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, impl_->key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long len = BIO_get_mem_data(bio, &data);
    // The data pointer refers to memory inside the BIO, so the text is copied before the BIO is
    // freed.
    std::string out(data, static_cast<std::size_t>(len));
    BIO_free(bio);
    return out;
}

int KeyPair::modulusBytes() const {
    return BN_num_bytes(impl_->n.get());
}

Bytes KeyPair::publicKeyFile() const {
    Bytes payload;
    putNumber(payload, impl_->e.get());
    putNumber(payload, impl_->n.get());
    // Stored rotated right by one bit as a whole; the reader rotates it back.
    Bytes stored(payload.size());
    for (std::size_t i = 0; i < payload.size(); ++i) {
        // The first byte takes its top bit from the last one, closing the circle: the bytes 01 02
        // become 00 81.
        const std::uint8_t prev = payload[i == 0 ? payload.size() - 1 : i - 1];
        stored[i] = static_cast<std::uint8_t>((payload[i] >> 1) | ((prev & 1) << 7));
    }
    unsigned char digest[16];
    unsigned int dlen = 0;
    // The digest covers the rotated bytes as stored, so a reader checks it before rotating back.
    EVP_Digest(stored.data(), stored.size(), digest, &dlen, EVP_md5(), nullptr);

    // The payload starts at offset 30: 6 bytes of tag, two 4-byte numbers and the 16-byte digest.
    Bytes file = {'Z', 'E', 'L', 'K', 'E', 'Y'};
    putU32(file, static_cast<std::uint32_t>(modulusBytes()));
    putU32(file, static_cast<std::uint32_t>(stored.size()));
    file.insert(file.end(), digest, digest + 16);
    file.insert(file.end(), stored.begin(), stored.end());
    return file;
}

std::optional<std::string> KeyPair::openUserKey(const std::string& hexText) const {
    auto cipher = codec::unhex(hexText);
    // Whole words are required, matching what userKeyFor produces, and a text that is not hex ends
    // here as well.
    if (!cipher || cipher->empty() || cipher->size() % 4 != 0 ||
        cipher->size() > static_cast<std::size_t>(modulusBytes()))
        return std::nullopt;
    std::unique_ptr<BN_CTX, CtxFree> ctx(BN_CTX_new());
    Bn c(BN_lebin2bn(cipher->data(), static_cast<int>(cipher->size()), nullptr));
    // A value at or above the modulus cannot be a result of the public operation, which reduces by
    // it.
    if (!c || BN_cmp(c.get(), impl_->n.get()) >= 0) return std::nullopt;
    Bn m(BN_new());
    if (!BN_mod_exp(m.get(), c.get(), impl_->d.get(), impl_->n.get(), ctx.get())) return std::nullopt;
    Bytes plain(static_cast<std::size_t>(modulusBytes()), 0);
    BN_bn2lebinpad(m.get(), plain.data(), static_cast<int>(plain.size()));
    const std::uint32_t length = std::uint32_t(plain[0]) | std::uint32_t(plain[1]) << 8 |
                                 std::uint32_t(plain[2]) << 16 | std::uint32_t(plain[3]) << 24;
    // Checking for at most 64 first keeps 4 + length from wrapping around when the decrypted word
    // is garbage.
    if (length == 0 || length > 64 || 4 + length > plain.size()) return std::nullopt;
    // Everything above the key must be zero, or this was not our block.
    for (std::size_t i = 4 + length; i < plain.size(); ++i)
        if (plain[i] != 0) return std::nullopt;
    return std::string(plain.begin() + 4, plain.begin() + 4 + length);
}

// The padded block has to stay below the modulus, or the reduction loses part of it. openUserKey
// gives back keys of 1 to 64 bytes.
std::string KeyPair::userKeyFor(const std::string& sessionKey) const {
    Bytes plain;
    putU32(plain, static_cast<std::uint32_t>(sessionKey.size()));
    plain.insert(plain.end(), sessionKey.begin(), sessionKey.end());
    // A 5-byte key makes 4 + 5 = 9 bytes, padded to 12. The zeros are the highest bytes, so they
    // do not change the number.
    while (plain.size() % 4)
        plain.push_back(0);
    std::unique_ptr<BN_CTX, CtxFree> ctx(BN_CTX_new());
    Bn m(BN_lebin2bn(plain.data(), static_cast<int>(plain.size()), nullptr));
    Bn c(BN_new());
    BN_mod_exp(c.get(), m.get(), impl_->e.get(), impl_->n.get(), ctx.get());
    // Sized by the result and not by the modulus, so a small result gives a shorter text, which
    // openUserKey accepts.
    const int words = (BN_num_bytes(c.get()) + 3) / 4;
    Bytes out(static_cast<std::size_t>(words) * 4, 0);
    BN_bn2lebinpad(c.get(), out.data(), static_cast<int>(out.size()));
    return codec::hex(out);
}

} // namespace firmsim
