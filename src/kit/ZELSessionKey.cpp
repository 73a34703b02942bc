/*
 * Holds the session's key, token and derived values in one process-wide state behind a mutex, and
 * seals and opens data with them. The key is made on first use; the Blowfish schedule and the
 * RSA-encrypted user key are derived from it and cached, so they must be dropped whenever it
 * changes. Request text is sealed in CBC mode and then Base64 encoded, while data to open is taken
 * as raw bytes.
 */
#include "kit/ZELSessionKey.h"

#include "foundation/AppHome.h"
#include "foundation/Base64.h"
#include "foundation/PropertyList.h"
#include "kit/ZELBlowfish.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace {

struct SessionState {
    std::mutex mutex;
    std::optional<_zel_key_> key;
    // The key's Blowfish schedule, made once: scheduling costs far more than
    // sealing a small request.
    std::shared_ptr<const ZELBlowfishContext> cipher;
    std::optional<std::string> token;
    // Tells "not tried yet" from "tried, without a result", which an empty userKey alone could
    // not.
    bool userKeyRead = false;
    std::optional<std::string> userKey;
};

SessionState& state() {
    static SessionState s;
    return s;
}

// The caller must hold the mutex. The key is returned as a copy, so it stays usable after the lock
// is released.
_zel_key_ sessionKeyLocked(SessionState& s) {
    if (!s.key) s.key = ZELCoder::privateKeyWithLength(16);
    return *s.key;
}

// The schedule of the session key; null when the key is unusable (no secure
// randomness gave an empty key).
std::shared_ptr<const ZELBlowfishContext> sessionCipher() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    const auto key = sessionKeyLocked(s);
    if (!s.cipher && key.length > 0 && key.length <= sizeof key.bytes) {
        auto cipher = std::make_shared<ZELBlowfishContext>();
        ZELBlowfishSetKey(cipher.get(), key.bytes, key.length);
        s.cipher = std::move(cipher);
    }
    // The shared pointer lets callers seal and open outside the lock, even if a reset drops the
    // cached schedule meanwhile.
    return s.cipher;
}

std::optional<std::vector<std::uint8_t>> readPublicKeyFile() {
    auto path = foundation::AppHome::resourcePath("pubkey", "bin");
    if (!path) return std::nullopt;
    auto bytes = foundation::readFile(*path, ZELMaxPublicKeyFileBytes);
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
}

} // namespace

void ZELSessionKey(_zel_key_& key) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    key = sessionKeyLocked(s);
}

std::optional<std::string> ZELEncryptWithSessionKey(const std::string& text) {
    auto cipher = sessionCipher();
    if (!cipher || text.size() > 0x7fffffffu) return std::nullopt;
    // Eight extra bytes plus the text rounded up to whole 8-byte blocks: 13 bytes of text need 8 +
    // 16 = 24, and an empty text needs 8.
    std::size_t capacity = 8 + (text.size() + 7) / 8 * 8;
    std::vector<std::uint8_t> sealed(capacity);
    if (ZELBlowfishSeal(cipher.get(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                        sealed.data(), capacity, ZELBlowfishModeCBC) != ZELBlowfishOK)
        return std::nullopt;
    return foundation::base64Encode(sealed.data(), capacity);
}

std::optional<std::vector<std::uint8_t>> ZELDecryptWithSessionKey(const std::vector<std::uint8_t>& data) {
    auto cipher = sessionCipher();
    // With fewer than 8 bytes the unsigned subtraction below would wrap to a huge size.
    if (!cipher || data.size() < 8) return std::nullopt;
    std::vector<std::uint8_t> plain(data.size() - 8);
    // Goes in as the room available; the value left after opening is the size the result is cut
    // to.
    std::size_t length = plain.size();
    if (ZELBlowfishOpen(cipher.get(), data.data(), data.size(), plain.data(), length, ZELBlowfishModeCBC) !=
        ZELBlowfishOK)
        return std::nullopt;
    plain.resize(length);
    return plain;
}

std::optional<std::vector<std::uint8_t>> ZELUncompressBody(const std::vector<std::uint8_t>& data,
                                                           std::size_t maxPlainBytes) {
    return ZELCoder::dataByUncompressData(data, maxPlainBytes);
}

std::optional<std::string> ZELUserKey() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.userKeyRead) {
        // Set before the attempt, so a missing or empty key file is not looked for again until a
        // reset. The key is fetched with sessionKeyLocked because ZELSessionKey would lock the
        // same non-recursive mutex again.
        s.userKeyRead = true;
        if (auto file = readPublicKeyFile())
            s.userKey = ZELCoder::hexDataWithRsaEncryptKey(sessionKeyLocked(s), *file);
    }
    return s.userKey;
}

void ZELSetSessionToken(const std::string& token) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.token = token;
}

std::optional<std::string> ZELCurrentSessionToken() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.token;
}

void ZELResetSessionForTesting() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.key.reset();
    s.cipher.reset();
    s.token.reset();
    s.userKeyRead = false;
    s.userKey.reset();
}

void ZELSetSessionKeyForTesting(const _zel_key_& key) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.key = key;
    // The cached schedule belongs to the former key; if kept, sealing would go on with that key.
    // The user key is cleared for the same reason, while the token does not depend on the key and
    // stays.
    s.cipher.reset();
    s.userKeyRead = false;
    s.userKey.reset();
}
