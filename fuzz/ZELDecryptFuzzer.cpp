// Opening sealed bodies: any bytes, under a fixed session key and under a key
// taken from the input's first byte.
#include "kit/ZELCoder.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    _zel_key_ key;
    key.length = 16;
    std::memcpy(key.bytes, "0123456789abcdef", 16);
    (void)ZELCoder::dataByDecryptData(data, size, key);
    if (size > 0) {
        _zel_key_ odd;
        odd.length = data[0]; // lengths above 64 must be refused, not read
        std::memcpy(odd.bytes, "0123456789abcdef", 16);
        (void)ZELCoder::dataByDecryptData(data + 1, size - 1, odd);
    }
    return 0;
}
