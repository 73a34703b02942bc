// Loading public-key files, and encrypting a key record with what loads.
#include "kit/ZELRSA.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZELRSAKey key(0);
    if (!ZELLoadRSAKey(key, data, size)) return 0;
    // Keep the work per input small: only moduli up to 4096 bits are tried.
    if (key.modulus.size() > 128 || key.exponent.size() > 128) return 0;
    const std::uint8_t record[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                     '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::uint8_t out[4096];
    std::size_t outLength = sizeof out;
    (void)ZELRSAEncryptBlocks(key, record, sizeof record, out, outLength);
    return 0;
}
