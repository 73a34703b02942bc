#pragma once

#include "kit/ZELCoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The process's session key, the user key that carries it to the server and
// the session token sent with every envelope. The key is made once per
// process from the system's secure random source and never logged or stored.

// Copies the session key record (16 characters), making it on first use.
void ZELSessionKey(_zel_key_& key);

// The text's ASCII bytes sealed with the session key, as standard Base64;
// nothing when the seal cannot be made.
std::optional<std::string> ZELEncryptWithSessionKey(const std::string& text);
// Opens a sealed reply body with the session key; nothing when it does not
// open (bad length, CRC-32 mismatch).
std::optional<std::vector<std::uint8_t>> ZELDecryptWithSessionKey(const std::vector<std::uint8_t>& data);
// Inflates a length-prefixed zlib body; nothing when it does not inflate
// or declares more than maxPlainBytes.
std::optional<std::vector<std::uint8_t>> ZELUncompressBody(const std::vector<std::uint8_t>& data,
                                                           std::size_t maxPlainBytes = ZELCoder::kMaxPlainBytes);

// The largest public-key file read: a key file is a few hundred bytes.
inline constexpr std::size_t ZELMaxPublicKeyFileBytes = 64 * 1024;

// Upper-case hex of the session key RSA-encrypted with the bundle's public
// key file (resource "pubkey.bin"); nothing when the file is missing, larger
// than ZELMaxPublicKeyFileBytes or refused. The same text on every call
// within a process.
std::optional<std::string> ZELUserKey();

// Keeps a copy of the text as the session token (an empty text is kept as
// it is: the envelope leaves an empty token out).
void ZELSetSessionToken(const std::string& token);
// The token, or nothing before the first one was set.
std::optional<std::string> ZELCurrentSessionToken();

// Tests: a new session key on next use (as a new process would make), no
// token, the public key file read again.
void ZELResetSessionForTesting();
// Tests and fuzzing: a fixed session key from now on.
void ZELSetSessionKeyForTesting(const _zel_key_& key);
