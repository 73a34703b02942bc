// The page budget's scan over any page, before the layout engine: it must
// read a page in time in proportion to its bytes (pages up to the web
// fetcher's cap, larger than the document fuzzer's), hand on no more than
// its limits allow, and count what it hands on.
#include "html/PageBudget.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8 * 1024 * 1024) return 0;
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    const html::PreparedPage prepared = html::preparePage(page);
    if (prepared.withinBudget) {
        if (prepared.html.size() != prepared.measure.bytes) std::abort();
        if (!html::withinBudget(prepared.measure)) std::abort();
    }
    return 0;
}
