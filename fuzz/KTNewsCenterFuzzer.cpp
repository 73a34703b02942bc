// The news read-state file as a damaged one may hold it: decoding must end
// in time linear in the bytes, and whatever it reads must be written back
// into bytes that read the same again.
#include "news/KTNewsCenter.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto columns = KTNewsCenter::decode(bytes);
    if (!columns) return 0;
    if (4 + columns->size() * 13 > size) std::abort(); // a column takes at least 13 bytes
    const auto again = KTNewsCenter::decode(KTNewsCenter::encode(*columns));
    if (!again || again->size() != columns->size()) std::abort();
    for (std::size_t i = 0; i < columns->size(); ++i) {
        const auto& a = *(*columns)[i];
        const auto& b = *(*again)[i];
        if (a.text() != b.text() || a.unread() != b.unread() || a.readsID() != b.readsID()) std::abort();
    }
    return 0;
}
