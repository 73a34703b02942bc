// Reading stored files that may be damaged: property lists (XML or binary)
// and keyed archives. The first byte chooses the reader. Whatever reads is
// written back, and what the writer makes must read again.
#include "foundation/KeyedArchiver.h"
#include "foundation/PropertyList.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const foundation::Bytes bytes(data + 1, data + size);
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
