// Reading stored files that may be damaged: property lists (XML or binary)
// and keyed archives. The first byte chooses the reader. Whatever reads is
// written back, and what the writer makes must read again.
#include "foundation/KeyedArchiver.h"
#include "foundation/PropertyList.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

std::uint64_t bigEndian(const std::uint8_t* p, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = v << 8 | p[i];
    return v;
}

// Known fault, left to the property-list reader: libplist 2.2 aborts (an
// assertion in plist_get_key_val) on a dictionary key that holds a NUL
// character. Binary lists with any text object holding a NUL are skipped
// here so that the fuzzer keeps looking for other faults.
bool holdsTextWithNul(const foundation::Bytes& b) {
    const std::size_t size = b.size();
    if (size < 40 || std::memcmp(b.data(), "bplist", 6) != 0) return false;
    const std::uint8_t* trailer = b.data() + size - 32;
    const std::size_t offsetSize = trailer[6];
    const std::uint64_t count = bigEndian(trailer + 8, 8);
    const std::uint64_t table = bigEndian(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || table >= size) return false;
    for (std::uint64_t i = 0; i < count && i <= (size - table) / offsetSize; ++i) {
        const std::uint64_t at = table + i * offsetSize;
        if (at + offsetSize > size) break;
        std::uint64_t p = bigEndian(b.data() + at, offsetSize);
        if (p >= size) continue;
        const int kind = b[p] >> 4;
        if (kind != 5 && kind != 6) continue;
        std::uint64_t length = b[p] & 15;
        ++p;
        if (length == 15) {
            if (p >= size || (b[p] >> 4) != 1) continue;
            const std::size_t n = std::size_t(1) << (b[p] & 3);
            if (p + 1 + n > size) continue;
            length = bigEndian(b.data() + p + 1, n);
            p += 1 + n;
        }
        const std::uint64_t unit = kind == 6 ? 2 : 1;
        for (std::uint64_t k = 0; k < length && p + (k + 1) * unit <= size; ++k) {
            if (b[p + k * unit] == 0 && (unit == 1 || b[p + k * unit + 1] == 0)) return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const foundation::Bytes bytes(data + 1, data + size);
    if (holdsTextWithNul(bytes)) return 0;
    if (data[0] & 1) {
        auto root = foundation::unarchiveObjectWithData(bytes);
        if (!root) return 0;
        const auto again = foundation::archivedDataWithRootObject(*root);
        if (!again.empty() && !foundation::unarchiveObjectWithData(again)) std::abort();
        return 0;
    }
    auto value = foundation::propertyListFromBytes(bytes);
    if (!value) return 0;
    for (auto format : {foundation::PlistFormat::Binary, foundation::PlistFormat::Xml}) {
        auto written = foundation::propertyListToBytes(*value, format);
        if (written && !foundation::propertyListFromBytes(*written)) std::abort();
    }
    return 0;
}
