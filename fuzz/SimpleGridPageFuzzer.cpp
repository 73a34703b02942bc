// The simple grid pages' JSON replies (futures, fund and product lists) as a
// broken or hostile server may send them: reading must end without
// recursing as deep as the nesting, keep the page within its row limit, and
// a reply that is refused must leave the rows shown before it.
#include "market/kpSimpleGridController.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // One page of each kind, made once (the first byte picks it).
    static kpSimpleGridController* pages[kpSimpleGridController::kKinds] = {};
    const std::int32_t kind = data[0] % kpSimpleGridController::kKinds;
    if (!pages[kind]) {
        pages[kind] = new kpSimpleGridController(kind);
        pages[kind]->setBaseURL("http://0.0.0.0:9");
    }
    auto& page = *pages[kind];
    page.saveArray();
    const auto before = page.jsonArray().size();
    const bool read = page.handleCMSPackage(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (page.jsonArray().size() > kpSimpleGridController::kMaxRows) std::abort();
    if (!read && page.jsonArray().size() != before) std::abort();
    return 0;
}
