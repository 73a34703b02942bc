#pragma once

#include "kit/ZELCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Values kept on the device (user name, phone number, watch list, remembered
// trade accounts, the server list) are sealed under a key that belongs to
// the device. The keys are made on first use and kept for the process; they
// are never stored or logged.

// User-defaults key of the fallback key text; unset, the built-in default.
inline constexpr const char* ZELLocalFallbackKeySetting = "ZELLocalFallbackKey";
inline constexpr const char* ZELLocalFallbackKeyDefault = "qmzwrxkbvtjdhgpfnlycoeuais";

// The device key: the device's global identifier (MD5 hex of its hardware
// address), or the fallback key text when the device gives none.
void ZELDeviceKey(_zel_key_& key);
// The terminal key: the text stored under `zel_utid`, or the fallback key.
void ZELTerminalKey(_zel_key_& key);

// Sealed text as Base64; nothing for an empty text. Texts are sealed as their
// UTF-8 bytes (ASCII texts give the same bytes as ever).
std::optional<std::string> ZELEncryptLocalString(const std::string& text);
// Nothing for an empty text, a text that is not Base64 or a seal that does
// not open under the device key.
std::optional<std::string> ZELDecryptLocalString(const std::string& text);
std::optional<std::vector<std::uint8_t>> ZELEncryptLocalData(const std::vector<std::uint8_t>& data);
std::optional<std::vector<std::uint8_t>> ZELDecryptLocalData(const std::vector<std::uint8_t>& data);
// Opens records sealed by earlier versions under the terminal key.
std::optional<std::vector<std::uint8_t>> ZELDecryptWithTerminalKey(const std::vector<std::uint8_t>& data);

// The key record made from an identifier text: its first 64 bytes.
_zel_key_ ZELLocalKeyFromText(const std::string& text);

// Tests: forgets the keys made so far, as a new process would.
void ZELResetLocalKeysForTesting();
