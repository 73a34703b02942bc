// Sealed texts kept on the device (settings, watch-list records, the phone
// number, the user name, the server-list file): opening arbitrary bytes and
// texts with the device key, and with the terminal key of earlier versions.
// A seal opens only when its length and checksum agree; whatever opens (and
// is not empty: a header of length 0 and checksum 0 opens to nothing under
// any key, and nothing is never sealed) must seal and open again to the same
// bytes.
#include "foundation/AppHome.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"
#include "FuzzHome.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useFuzzHome("localcrypt");
    foundation::UserDefaults::standard().setString("zel_utid", "U1234567890");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    if (auto plain = ZELDecryptLocalData(bytes); plain && !plain->empty()) {
        auto again = ZELEncryptLocalData(*plain);
        if (!again || ZELDecryptLocalData(*again) != plain) std::abort();
    }
    (void)ZELDecryptWithTerminalKey(bytes);
    const std::string text(bytes.begin(), bytes.end());
    if (auto plain = ZELDecryptLocalString(text); plain && !plain->empty()) {
        auto again = ZELEncryptLocalString(*plain);
        if (!again || ZELDecryptLocalString(*again) != plain) std::abort();
    }
    return 0;
}
