// Inflating length-prefixed zlib bodies.
#include "kit/ZELCoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> body(data, data + size);
    auto plain = ZELCoder::dataByUncompressData(body);
    if (plain && size >= 4) {
        // The first four bytes are the length, lowest byte first: 05 00 00 00 declares 5. Whatever
        // inflates must have exactly that size; shorter bodies have no prefix to compare.
        const std::uint32_t declared = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                                       std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24;
        if (plain->size() != declared) std::abort();
    }
    return 0;
}
