#pragma once

#include "firmsim/Codec.h"

#include <memory>
#include <optional>
#include <string>

namespace firmsim {

// The server's RSA key pair. The client encrypts its session key with the
// public half (raw RSA, no padding: the plain block is the key length as a
// 32-bit little-endian word followed by the key bytes, read as little-endian
// words); the server opens it with the private half.
class KeyPair {
public:
    ~KeyPair();
    KeyPair(KeyPair&&) noexcept;
    KeyPair& operator=(KeyPair&&) noexcept;

    static std::optional<KeyPair> generate(int bits = 1024);
    static std::optional<KeyPair> fromPem(const std::string& pem);

    std::string privatePem() const;
    int modulusBytes() const;

    // The public key in the client's "ZELKEY" file layout.
    Bytes publicKeyFile() const;

    // The session key carried by a userKey value (upper-case hexadecimal of
    // the encrypted block), or nothing when it does not open.
    std::optional<std::string> openUserKey(const std::string& hexText) const;

    // The client's side, for tests and tools: the userKey text for a key.
    std::string userKeyFor(const std::string& sessionKey) const;

private:
    struct Impl;
    explicit KeyPair(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace firmsim
