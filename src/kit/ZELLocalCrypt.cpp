/*
 * Seals and opens local values with ZELCoder under two keys that are made on first use and shared
 * by the whole process. The string functions wrap the data functions, adding Base64 outside the
 * seal and a UTF-8 check on the opened text. The data functions share one helper that fetches a
 * copy of the chosen key for the call. Sealing is done only under the device key, while the
 * terminal key serves only for opening.
 */
#include "kit/ZELLocalCrypt.h"

#include "foundation/Base64.h"
#include "foundation/Md5.h"
#include "foundation/Text.h"
#include "foundation/UserDefaults.h"

#include "device/DeviceInfo.h"

#include <cstring>
#include <mutex>

namespace {

// The device's global identifier: the MD5 hex of its hardware address.
std::optional<std::string> deviceIdentifier() {
    auto address = device::DeviceInfo::current().hardwareAddress();
    if (!address || address->empty()) return std::nullopt;
    return foundation::md5Hex(*address);
}

// One mutex guards both keys; an empty optional means the key has not been made yet.
struct LocalKeys {
    std::mutex mutex;
    std::optional<_zel_key_> device;
    std::optional<_zel_key_> terminal;
};

LocalKeys& keys() {
    static LocalKeys instance;
    return instance;
}

// An empty setting counts as unset.
std::string fallbackKeyText() {
    auto setting = foundation::UserDefaults::standard().stringForKey(ZELLocalFallbackKeySetting);
    return setting && !setting->empty() ? *setting : std::string(ZELLocalFallbackKeyDefault);
}

// Invalid UTF-8 is altered here, so the text can differ from the bytes that were sealed. Callers
// who need the exact bytes use the data functions.
std::string openedText(const std::vector<std::uint8_t>& plain) {
    std::string text(plain.begin(), plain.end());
    return foundation::text::isValidUtf8(text) ? text : foundation::text::sanitizeUtf8(text);
}

} // namespace

_zel_key_ ZELLocalKeyFromText(const std::string& text) {
    _zel_key_ key;
    // Text beyond the key's room is cut off, and length records the bytes really used: a
    // 32-character MD5 hex gives 32.
    const std::size_t n = text.size() < sizeof key.bytes ? text.size() : sizeof key.bytes;
    std::memcpy(key.bytes, text.data(), n);
    key.length = std::uint32_t(n);
    return key;
}

// Sealed values open only under the key that sealed them, so changing how the identifier or its
// text becomes a key makes the values already kept on the device unreadable.
void ZELDeviceKey(_zel_key_& key) {
    LocalKeys& k = keys();
    std::lock_guard lock(k.mutex);
    if (!k.device) {
        // Runs with the lock held. The mutex is not recursive, so nothing called from here may ask
        // for either key again.
        std::optional<std::string> identifier = deviceIdentifier();
        k.device = ZELLocalKeyFromText(identifier && !identifier->empty() ? *identifier : fallbackKeyText());
    }
    key = *k.device;
}

void ZELTerminalKey(_zel_key_& key) {
    LocalKeys& k = keys();
    std::lock_guard lock(k.mutex);
    if (!k.terminal) {
        // Read once: text stored under zel_utid after the first use has no effect until the keys
        // are reset.
        auto utid = foundation::UserDefaults::standard().stringForKey("zel_utid");
        k.terminal = ZELLocalKeyFromText(utid && !utid->empty() ? *utid : fallbackKeyText());
    }
    key = *k.terminal;
}

std::optional<std::string> ZELEncryptLocalString(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto sealed = ZELEncryptLocalData(std::vector<std::uint8_t>(text.begin(), text.end()));
    if (!sealed) return std::nullopt;
    return foundation::base64Encode(*sealed);
}

std::optional<std::string> ZELDecryptLocalString(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto sealed = foundation::base64Decode(text);
    // Text that decodes to no bytes is refused like text that is not Base64.
    if (!sealed || sealed->empty()) return std::nullopt;
    auto plain = ZELDecryptLocalData(*sealed);
    if (!plain) return std::nullopt;
    return openedText(*plain);
}

namespace {

// Seals or opens bytes under a key made for the call and wiped after it.
template <typename Operation>
std::optional<std::vector<std::uint8_t>> withLocalKey(const std::vector<std::uint8_t>& data,
                                                      void (*makeKey)(_zel_key_&), Operation operation) {
    // Empty input is refused before a key is made, so the caller sees the same empty result as for
    // a failed operation.
    if (data.empty()) return std::nullopt;
    _zel_key_ key;
    makeKey(key);
    auto result = operation(data, key);
    std::memset(key.bytes, 0, sizeof key.bytes);
    return result;
}

// Both wrappers have the same parameters, which lets withLocalKey take either one as its
// operation.
auto sealBytes = [](const std::vector<std::uint8_t>& data, const _zel_key_& key) {
    return ZELCoder::dataByEncryptData(data, key);
};
auto openBytes = [](const std::vector<std::uint8_t>& data, const _zel_key_& key) {
    return ZELCoder::dataByDecryptData(data, key);
};

} // namespace

std::optional<std::vector<std::uint8_t>> ZELEncryptLocalData(const std::vector<std::uint8_t>& data) {
    return withLocalKey(data, ZELDeviceKey, sealBytes);
}

std::optional<std::vector<std::uint8_t>> ZELDecryptLocalData(const std::vector<std::uint8_t>& data) {
    return withLocalKey(data, ZELDeviceKey, openBytes);
}

// There is no matching seal function, so a record opened here and saved again through this file
// moves to the device key.
std::optional<std::vector<std::uint8_t>> ZELDecryptWithTerminalKey(const std::vector<std::uint8_t>& data) {
    return withLocalKey(data, ZELTerminalKey, openBytes);
}

void ZELResetLocalKeysForTesting() {
    LocalKeys& k = keys();
    std::lock_guard lock(k.mutex);
    // The next use of each key reads its source and the fallback setting again.
    k.device.reset();
    k.terminal.reset();
}
